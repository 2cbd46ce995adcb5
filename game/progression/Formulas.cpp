#include "game/progression/Formulas.h"

#include "engine/i18n/Translator.h"
#include "game/progression/GoldMath.h"

#include <array>
#include <cstdint>
#include <limits>

namespace game {

int Formulas::Att(int index, int level) {
    return GoldMath::Clamp(static_cast<int64_t>(level) * (index + 1) + 2LL * index + 1);
}

int Formulas::UpgradePrice(int index, int level) {
    // The step is worked in single precision on purpose: the curve's values
    // past level 100 depend on its rounding.
    const int k = static_cast<int>(static_cast<float>(index) + 1.5f);
    const int64_t p = (static_cast<int64_t>(level) + k) * 100;
    if (level <= 100) return GoldMath::Clamp(p);
    // p * level leaves 32 bits from about level 4600 on and 64 bits near
    // level 10^9; in double the curve simply keeps growing until the amount
    // is clamped (every price past the 32-bit range is the same anyway).
    const double q = static_cast<double>(p) * static_cast<double>(level);
    const float e = static_cast<float>(q) * 0.0001f;
    if (e >= static_cast<float>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return GoldMath::Clamp(p + static_cast<int64_t>(e));
}

int Formulas::PopulationUpgradePrice(int level) { return GoldMath::Clamp(static_cast<int64_t>(level) * 10000 + 10000); }

int Formulas::SummonUpgradePrice(int level) { return GoldMath::Clamp(static_cast<int64_t>(level) * 100000 + 100000); }

int Formulas::MaxPopulation(int populationLevel) { return GoldMath::Clamp(static_cast<int64_t>(populationLevel) + 30); }

int Formulas::GoldTeethReward(int stage) { return GoldMath::Clamp(static_cast<int64_t>(stage) * 100 + 100); }

int Formulas::UnlockReward(int index) { return GoldMath::Clamp(static_cast<int64_t>(index) * 1000 + 1000); }

int Formulas::TripleReward(int reward) { return GoldMath::Mul(reward, 3); }

std::string Formulas::UnitName(int index) {
    // One name per hero index, in Korean: the message id a label shows in
    // the player's language (pass it as an engine::Message).
    using engine::TrNoop;
    static const auto names = std::to_array<const char*>({
        TrNoop("약한 시민"), TrNoop("평범한 시민"), TrNoop("건강한 시민"), TrNoop("젊은 친구"),
        TrNoop("건장한 청년"), TrNoop("힘센 삼촌"), TrNoop("깡패"), TrNoop("경찰"),
        TrNoop("운동선수"), TrNoop("국가대표"), TrNoop("이병"), TrNoop("일병"),
        TrNoop("상병"), TrNoop("병장"), TrNoop("간닲"),
    });
    if (index < 0 || index >= static_cast<int>(names.size())) return TrNoop("시민");
    return names[static_cast<size_t>(index)];
}

int Formulas::SummonPossibleUnit(int summonLevel) {
    return static_cast<int>(static_cast<float>(summonLevel) * 0.1f) + 1;
}

int Formulas::SummonPossibility(int summonLevel) { return summonLevel % 10; }

int Formulas::SummonIndex(int summonLevel, int draw) {
    const int u = SummonPossibleUnit(summonLevel);
    return draw < SummonPossibility(summonLevel) ? u : u - 1;
}

}  // namespace game
