#include "game/core/SavedStateCheck.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"
#include "engine/core/FromChars.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsCommand.h"
#include "game/core/Consts.h"
#include "game/core/HeroKind.h"
#include "game/core/LanguageSetting.h"
#include "game/core/TimeManager.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <optional>
#include <string>

namespace game {

namespace {

using engine::PrefType;

constexpr int MaxHeroIndex = HeroKind::Max;
constexpr int MaxSummonLevel = 30;
constexpr int MaxTutorialStep = 7;
// The board holds level + 30 cards; more than MaxCards could never be shown.
constexpr int MaxPopulationLevel = SavedStateCheck::MaxCards - 30;

// The ranges kept, one table for the start-up check and the store tool. A
// value outside reads as the nearest end, or as `outside` when given.
struct IntRule {
    const char* pattern;
    int min, max;
    std::optional<int> outside;
};
const IntRule IntRules[] = {
    {Consts::Key_Gold, 0, INT_MAX, std::nullopt},
    {Consts::Key_Gem, 0, INT_MAX, std::nullopt},
    {Consts::Key_HeroCount, 0, SavedStateCheck::MaxCards, std::nullopt},
    // An unknown hero index is no card: it must not turn into a strong one.
    {Consts::Key_MergingHeroFormat, -1, MaxHeroIndex, -1},
    {Consts::Key_CurrentStage, 0, SavedStateCheck::MaxStage, std::nullopt},
    {Consts::Key_MaxStage_Format, 0, SavedStateCheck::MaxStage, std::nullopt},
    {Consts::Key_UnitLevelFormat, 0, INT_MAX - 1, std::nullopt},
    {Consts::Key_UnlockedIndex, -1, MaxHeroIndex, std::nullopt},
    {Consts::Key_PopulationLevel, 0, MaxPopulationLevel, std::nullopt},
    {Consts::Key_InitialUnitLevel, 0, MaxSummonLevel, std::nullopt},
    {Consts::Key_TutorialIndex, 0, MaxTutorialStep, std::nullopt},
    {Consts::Key_UpgradeCloseCount, 0, INT_MAX, std::nullopt},
    // The start-up check also holds it to the unlocked index stored beside it.
    {Consts::Key_PendingUnlockReward, -1, MaxHeroIndex, -1},
    {Consts::Key_PendingGoldTeethReward, -1, SavedStateCheck::MaxStage, -1},
};

// A card off the canvas could never be dragged back; a position that is not
// a number goes to the middle.
struct FloatRule {
    const char* pattern;
    float min, max, fallback;
};
const FloatRule FloatRules[] = {
    {Consts::Key_MergingHeroPosXFormat, 0.0f, 720.0f, 360.0f},
    {Consts::Key_MergingHeroPosYFormat, 0.0f, 1280.0f, 640.0f},
};

const char* const TimeStampKeys[] = {Consts::Key_PendingUnlockRewardTime, Consts::Key_PendingGoldTeethRewardTime,
                                     Consts::Key_AutoPlayTimeLeft, Consts::Key_FastPlayTimeLeft};

const IntRule& IntRuleOf(const char* pattern) {
    for (const IntRule& rule : IntRules) {
        if (rule.pattern == pattern) return rule;
    }
    std::abort();
}

const FloatRule& FloatRuleOf(const char* pattern) {
    for (const FloatRule& rule : FloatRules) {
        if (rule.pattern == pattern) return rule;
    }
    std::abort();
}

// The stamp as the game would write it back, or nullopt when it does not read.
std::optional<std::string> CanonicalStamp(const std::string& text) {
    const auto moment = TimeManager::DecodeUtcStamp(text);
    if (!moment) return std::nullopt;
    return TimeManager::EncodeUtcStamp(*moment);
}

class Checker {
public:
    explicit Checker(engine::PrefStore& store) : _store(store) {}

    int Repairs() const { return _repairs; }

    // A value of another type than the game reads is dropped, so the read's
    // default applies and the next write stores the right type.
    bool HasType(const std::string& key, PrefType type) {
        auto entry = _store.Find(key);
        if (!entry) return false;
        if (entry->type == type) return true;
        Repaired(key, fmt::format("{} {}", engine::PrefTypeName(entry->type), entry->text), "absent (default)");
        _store.DeleteKey(key);
        return false;
    }

    void IntInRange(const std::string& key, const IntRule& rule) {
        IntInRange(key, rule.min, rule.max, rule.outside);
    }
    void IntInRange(const std::string& key, int min, int max, std::optional<int> outside = std::nullopt) {
        if (!HasType(key, PrefType::Int)) return;
        const int value = _store.GetInt(key, 0);
        const int repaired = value >= min && value <= max ? value : outside.value_or(std::clamp(value, min, max));
        if (repaired == value) return;
        Repaired(key, std::to_string(value), std::to_string(repaired));
        _store.SetInt(key, repaired);
    }

    void FloatInRange(const std::string& key, const FloatRule& rule) {
        FloatInRange(key, rule.min, rule.max, rule.fallback);
    }
    void FloatInRange(const std::string& key, float min, float max, float fallback) {
        if (!HasType(key, PrefType::Float)) return;
        const float value = _store.GetFloat(key, 0.0f);
        const float repaired = std::isfinite(value) ? std::clamp(value, min, max) : fallback;
        if (repaired == value) return;
        Repaired(key, fmt::format("{}", value), fmt::format("{}", repaired));
        _store.SetFloat(key, repaired);
    }

    void Bool(const std::string& key) { HasType(key, PrefType::Bool); }

    // The card count decides how many entries the board reads, and the next
    // save rewrites them all: read as 0 it would wipe every card. A count no
    // save could have written (another type, out of range, absent beside
    // stored cards) is rebuilt from the entries actually there instead.
    void CardCount() {
        const int stored = StoredCardEntries();
        const auto entry = _store.Find(Consts::Key_HeroCount);
        if (entry && entry->type == PrefType::Int) {
            const int value = _store.GetInt(Consts::Key_HeroCount, 0);
            if (value >= 0 && value <= SavedStateCheck::MaxCards) return;
        }
        if (!entry && stored == 0) return;  // a board never saved
        Repaired(Consts::Key_HeroCount,
                 entry ? fmt::format("{} {}", engine::PrefTypeName(entry->type), entry->text) : "absent",
                 fmt::format("{} (the card entries stored)", stored));
        _store.SetInt(Consts::Key_HeroCount, stored);
    }

    // Entries past the count were left by an older, larger save; raising the
    // count by hand must not bring merged-away cards back.
    void StaleCardEntries(int count) {
        int removed = 0;
        for (int i = count; i < SavedStateCheck::MaxCards * 2; ++i) {
            bool any = false;
            for (const char* format : {Consts::Key_MergingHeroFormat, Consts::Key_MergingHeroPosXFormat,
                                       Consts::Key_MergingHeroPosYFormat}) {
                const std::string key = fmt::format(fmt::runtime(format), i);
                if (!_store.HasKey(key)) continue;
                _store.DeleteKey(key);
                any = true;
            }
            if (!any) break;
            ++removed;
        }
        if (removed == 0) return;
        engine::Log::Warn("repaired saved {}: removed {} stale card entries from {} on", Consts::Key_HeroCount, removed,
                          count);
        ++_repairs;
    }

    void TimeStamp(const std::string& key) {
        if (!HasType(key, PrefType::String)) return;
        const std::string text = _store.GetString(key, "");
        if (text.empty()) return;
        const auto canonical = CanonicalStamp(text);
        if (!canonical) {
            Repaired(key, text, "absent (now)");
            _store.DeleteKey(key);
            return;
        }
        // Every stamp the game writes comes back as its own text; only one it
        // could not have written (no local mark, out of range) is rewritten.
        if (*canonical == text) return;
        Repaired(key, text, *canonical);
        _store.SetString(key, *canonical);
    }

private:
    // The run of entries from 0 that each hold a hero index a save writes.
    int StoredCardEntries() const {
        int n = 0;
        while (n < SavedStateCheck::MaxCards) {
            const auto entry = _store.Find(fmt::format(Consts::Key_MergingHeroFormat, n));
            if (!entry || entry->type != PrefType::Int) break;
            const int index = _store.GetInt(entry->key, -2);
            if (index < -1 || index > MaxHeroIndex) break;
            ++n;
        }
        return n;
    }

    void Repaired(const std::string& key, const std::string& from, const std::string& to) {
        // `from` is whatever the file held: shown as a short, escaped excerpt.
        engine::Log::Warn("repaired saved {}: {} -> {}", engine::Log::Printable(key), engine::Log::Printable(from), to);
        ++_repairs;
    }

    engine::PrefStore& _store;
    int _repairs = 0;
};

}  // namespace

int SavedStateCheck::Run() {
    engine::PrefStore* store = engine::Prefs::Store();
    if (!store) return 0;
    Checker check(*store);

    const auto rule = [](const char* pattern) -> const IntRule& { return IntRuleOf(pattern); };
    check.IntInRange(Consts::Key_Gold, rule(Consts::Key_Gold));
    check.IntInRange(Consts::Key_Gem, rule(Consts::Key_Gem));
    check.CardCount();
    const int cards = store->GetInt(Consts::Key_HeroCount, 0);
    check.StaleCardEntries(cards);
    for (int i = 0; i < cards; ++i) {
        check.IntInRange(fmt::format(Consts::Key_MergingHeroFormat, i), rule(Consts::Key_MergingHeroFormat));
        check.FloatInRange(fmt::format(Consts::Key_MergingHeroPosXFormat, i),
                           FloatRuleOf(Consts::Key_MergingHeroPosXFormat));
        check.FloatInRange(fmt::format(Consts::Key_MergingHeroPosYFormat, i),
                           FloatRuleOf(Consts::Key_MergingHeroPosYFormat));
    }
    check.IntInRange(Consts::Key_CurrentStage, rule(Consts::Key_CurrentStage));
    check.IntInRange(fmt::format(Consts::Key_MaxStage_Format, 0), rule(Consts::Key_MaxStage_Format));
    for (int i = 0; i <= MaxHeroIndex; ++i) {
        check.IntInRange(fmt::format(Consts::Key_UnitLevelFormat, i), rule(Consts::Key_UnitLevelFormat));
    }
    for (const char* key : {Consts::Key_UnlockedIndex, Consts::Key_PopulationLevel, Consts::Key_InitialUnitLevel,
                            Consts::Key_TutorialIndex, Consts::Key_UpgradeCloseCount}) {
        check.IntInRange(key, rule(key));
    }
    // A pending unlock reward is for an index a merge has made: never above
    // the record, or it would pay for a hero the player never had.
    check.IntInRange(Consts::Key_PendingUnlockReward, -1, store->GetInt(Consts::Key_UnlockedIndex, -1), -1);
    check.IntInRange(Consts::Key_PendingGoldTeethReward, rule(Consts::Key_PendingGoldTeethReward));
    for (const char* key : TimeStampKeys) check.TimeStamp(key);
    for (const char* key : {Consts::Key_MusicOn, Consts::Key_SoundOn, Consts::Key_WeakThrowOn, Consts::Key_ZombieHitOn,
                            Consts::Key_TutorialDone}) {
        check.Bool(key);
    }
    if (check.Repairs() > 0) engine::Log::Warn("repaired {} damaged saved values", check.Repairs());
    return check.Repairs();
}

std::optional<std::string> SavedStateCheck::KeptRange(const engine::PrefEntry& entry) {
    using engine::PrefsCommand;
    if (entry.type == PrefType::Int) {
        int value = 0;
        const auto [end, ec] = std::from_chars(entry.text.data(), entry.text.data() + entry.text.size(), value);
        for (const IntRule& rule : IntRules) {
            if (!PrefsCommand::MatchesPattern(rule.pattern, entry.key)) continue;
            if (ec == std::errc() && value >= rule.min && value <= rule.max) return std::nullopt;
            return fmt::format("whole numbers from {} to {}", rule.min, rule.max);
        }
    } else if (entry.type == PrefType::Float) {
        float value = 0;
        const auto [end, ec] = engine::FromChars(entry.text.data(), entry.text.data() + entry.text.size(), value);
        for (const FloatRule& rule : FloatRules) {
            if (!PrefsCommand::MatchesPattern(rule.pattern, entry.key)) continue;
            if (ec == std::errc() && std::isfinite(value) && value >= rule.min && value <= rule.max) return std::nullopt;
            return fmt::format("numbers from {} to {}", rule.min, rule.max);
        }
    } else if (entry.type == PrefType::String) {
        for (const char* key : TimeStampKeys) {
            if (entry.key != key) continue;
            if (entry.text.empty() || CanonicalStamp(entry.text) == entry.text) return std::nullopt;
            return std::string("an empty text or a time stamp as the game writes it");
        }
        // Anything but a language the game has reads as Korean: a typing
        // mistake would silently choose nothing.
        if (entry.key == LanguageSetting::Key_Language) {
            if (engine::LanguageFromCode(entry.text)) return std::nullopt;
            return std::string("ko or en");
        }
    }
    return std::nullopt;
}

}  // namespace game
