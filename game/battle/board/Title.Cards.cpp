/*
 * Turns a tap on the summon button into a card on the board. The stored unit level and a random
 * draw choose the card's index through Formulas, CardBoard makes the card, and SummonStockCount
 * pays for it. Merging reuses SummonCard with free set, which neither checks nor spends stock.
 */
#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Tween.h"
#include "engine/ui/Text.h"
#include "game/battle/board/CardBoard.h"
#include "game/core/Consts.h"
#include "game/progression/Formulas.h"

#include <fmt/format.h>

namespace game {

int Title::GetSummonPossibleUnit() {
    return Formulas::SummonPossibleUnit(engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0));
}

int Title::GetSummonPossiblity() {
    return Formulas::SummonPossibility(engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0));
}

int Title::DrawSummonIndex() {
    // One draw of 0..9 per summon, so a seeded run summons the same cards.
    return Formulas::SummonIndex(engine::Prefs::GetInt(Consts::Key_InitialUnitLevel, 0), engine::Random::Range(0, 10));
}

// Returns null when the stock is empty or the board makes no card, so callers must check before
// using the result.
engine::GameObject* Title::SummonCard(int index, bool free) {
    if (SummonStockCount <= 0 && !free) {
        engine::Log::Info("not enough stock!");
        return nullptr;
    }
    CardBoard* board = Board.Get();
    engine::GameObject* card = board ? board->AddCard(index) : nullptr;
    if (!card) return nullptr;
    // Spent only once a card is really made, so a refused index costs nothing.
    if (!free) --SummonStockCount;
    UpdateStockCountText();
    return card;
}

void Title::OnSummonClick() {
    // Tested before the stock, so a tap on a full board spends nothing and adds no refill time.
    if (BoardCount() >= GetCurrentMaxPopulation()) {
        ShowMessage(engine::Message("인구가 이미 포화상태.\n기능을 올려보세!"));
        return;
    }
    if (SummonStockCount <= 0) {
        // A tap on an empty stock adds 12% of SummonStockFullTime to the elapsed time: with a full
        // time of 10, that is 1.2.
        _summonStockTimeElapsed += 0.12f * SummonStockFullTime;
        if (LblSummonDesc) {
            engine::Transform& desc = *LblSummonDesc->transform;
            desc.localScale = {1.7f, 1.7f, 1.7f};
            // Rapid taps would otherwise leave several sequences driving the same scale.
            _seq.Kill();
            _seq = engine::Sequence::Create();
            _seq.Append(engine::Tween::Scale(desc, 1.4f, 0.2f));
            _seq.SetEase(engine::Ease::OutBack);
        }
        PlaySound(TrySummonSound, 1.0f);
    } else {
        SummonCard(DrawSummonIndex(), false);
        PlaySound(SummonSound, 1.0f);
        // Saved after the summon, so the new card is on the board by then.
        SaveCards();
        CheckTutorial();
    }
    UpdatePopulation();
}

void Title::UpdateStockCountText() {
    if (LblStockCount) LblStockCount->SetText(fmt::format("({0}/{1})", SummonStockCount, SummonStockMaxCount));
}

}  // namespace game
