#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Template.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/board/DragDropUI.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/core/SavedStateCheck.h"
#include "game/progression/Formulas.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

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

engine::GameObject* Title::SummonCard(int index, bool free) {
    if (SummonStockCount <= 0 && !free) {
        engine::Log::Info("not enough stock!");
        return nullptr;
    }
    engine::GameObject* card = GetNewHeroInstance(index);
    if (!card) return nullptr;
    // Spent only once a card is really made, so a refused index costs nothing.
    if (!free) --SummonStockCount;
    UpdateStockCountText();

    auto* hero = card->GetComponent<Hero>();
    if (hero) hero->TitleScript = this;

    engine::GameObject* area = LblSummonDesc ? LblSummonDesc->transform->Parent()->gameObject : nullptr;
    engine::GameObject* lb = area ? area->Find("summonLB") : nullptr;
    engine::GameObject* rt = area ? area->Find("summonRT") : nullptr;
    if (lb && rt) {
        const engine::Vec3 a = lb->transform.Position();
        const engine::Vec3 b = rt->transform.Position();
        const float x = engine::Random::Range(a.x, b.x);
        const float y = engine::Random::Range(a.y, b.y);
        card->transform.SetPosition({x, y, 0.0f});
    }

    if (hero) hero->Index = index;
    if (auto* drag = card->GetComponent<DragDropUI>()) {
        drag->TitleScript = this;
        drag->SlotIndex = static_cast<int>(HeroList.size());
    }
    if (hero) hero->ATT = HeroAttack(HeroKind(index));
    SetCardColor(card, index);

    HeroList.emplace_back(card);
    SortCards();
    return card;
}

engine::GameObject* Title::GetNewHeroInstance(int index) {
    engine::Transform* parent = Heroes ? &Heroes->transform : nullptr;
    engine::GameObject* card = nullptr;
    const HeroKind kind(index);
    if (index >= 0 && kind.IsCommon()) {
        if (!CardTemplate) return nullptr;
        card = engine::Instantiate(*CardTemplate, parent);
        if (engine::GameObject* img = card->Find("img")) {
            if (auto* image = img->GetComponent<engine::Image>()) {
                image->sprite = GameManager::GetUnitSprite(index);
                // Without its picture the card still shows its tint and number.
                if (!image->sprite) image->color = engine::Color::Clear();
            }
        }
    } else {
        const int entry = kind.TemplateEntry();
        if (index < 0 || entry >= static_cast<int>(HeroTemplateList.size()) ||
            !HeroTemplateList[static_cast<size_t>(entry)]) {
            engine::Log::Error("no card template for hero index {0}", index);
            return nullptr;
        }
        card = engine::Instantiate(*HeroTemplateList[static_cast<size_t>(entry)], parent);
    }
    if (engine::GameObject* lbl = card->Find("lblIndex")) {
        if (auto* text = lbl->GetComponent<engine::Text>()) text->SetText(std::to_string(index));
    }
    return card;
}

void Title::SetCardColor(engine::GameObject* obj, int index) {
    if (!obj) return;
    auto* image = obj->GetComponent<engine::Image>();
    if (!image) return;
    // Each group of kinds runs from the lightest tint to the darkest.
    const HeroKind kind(index);
    const float k = static_cast<float>(kind.IsCommon() ? index : kind.TemplateEntry());
    image->color = engine::Color(1.0f - k / 10.0f, 1.0f - 0.46f * k / 10.0f, 1.0f, 1.0f);
}

void Title::OnSummonClick() {
    if (static_cast<int>(HeroList.size()) >= GetCurrentMaxPopulation()) {
        ShowMessage(engine::Message("인구가 이미 포화상태.\n기능을 올려보세!"));
        return;
    }
    if (SummonStockCount <= 0) {
        _summonStockTimeElapsed += 0.12f * SummonStockFullTime;
        if (LblSummonDesc) {
            engine::Transform& desc = *LblSummonDesc->transform;
            desc.localScale = {1.7f, 1.7f, 1.7f};
            _seq.Kill();
            _seq = engine::Sequence::Create();
            _seq.Append(engine::Tween::Scale(desc, 1.4f, 0.2f));
            _seq.SetEase(engine::Ease::OutBack);
        }
        PlaySound(TrySummonSound, 1.0f);
    } else {
        SummonCard(DrawSummonIndex(), false);
        PlaySound(SummonSound, 1.0f);
        SaveCards();
        CheckTutorial();
    }
    UpdatePopulation();
}

void Title::UpdateStockCountText() {
    if (LblStockCount) LblStockCount->SetText(fmt::format("({0}/{1})", SummonStockCount, SummonStockMaxCount));
}

void Title::SortCards() {
    int slot = 0;
    for (auto& card : HeroList) {
        if (card) {
            if (auto* drag = card->GetComponent<DragDropUI>()) drag->SlotIndex = slot;
        }
        ++slot;
    }
}

namespace {

using CardKeyBuffer = std::array<char, 64>;

// A card entry's key (`format` holds one "{0}" for the entry's number),
// written into `buffer`.
std::string_view CardKey(const char* format, int entry, CardKeyBuffer& buffer) {
    const auto end = fmt::format_to_n(buffer.data(), buffer.size(), fmt::runtime(format), entry);
    return {buffer.data(), std::min(end.size, buffer.size())};
}

}  // namespace

void Title::SaveCards() {
    if (!_cardsLoaded) {
        engine::Log::Warn("board not saved: the saved board has not been loaded yet");
        return;
    }
    // Keys are formatted on the stack: the board is saved at every merge.
    CardKeyBuffer key;
    int n = 0;
    for (auto& card : HeroList) {
        engine::GameObject* go = card.Get();
        if (!go) continue;
        auto* drag = go->GetComponent<DragDropUI>();
        const engine::Vec3 pos = go->transform.Position();
        engine::Prefs::SetInt(CardKey(Consts::Key_MergingHeroFormat, n, key), drag ? drag->UnitIndex() : -1);
        engine::Prefs::SetFloat(CardKey(Consts::Key_MergingHeroPosXFormat, n, key), pos.x);
        engine::Prefs::SetFloat(CardKey(Consts::Key_MergingHeroPosYFormat, n, key), pos.y);
        ++n;
    }
    // The count is the number of entries written, so a gap never makes the
    // next load read an entry an earlier, larger save left behind.
    const int previous = std::min(engine::Prefs::GetInt(Consts::Key_HeroCount, 0), SavedStateCheck::MaxCards);
    engine::Prefs::SetInt(Consts::Key_HeroCount, n);
    // Nor does a count raised by hand: what lies past the board goes, in the
    // same commit. Up to the last count, then for as long as entries follow.
    for (int i = n;; ++i) {
        bool any = false;
        for (const char* format :
             {Consts::Key_MergingHeroFormat, Consts::Key_MergingHeroPosXFormat, Consts::Key_MergingHeroPosYFormat}) {
            const std::string_view name = CardKey(format, i, key);
            if (!engine::Prefs::HasKey(name)) continue;
            engine::Prefs::DeleteKey(name);
            any = true;
        }
        if (!any && i >= previous) break;
    }
}

void Title::LoadCards() {
    int count = engine::Prefs::GetInt(Consts::Key_HeroCount, 0);
    // No board holds more; a larger count is damage and must not stall the start.
    if (count > SavedStateCheck::MaxCards) {
        engine::Log::Warn("saved card count {0} is damaged, reading {1} at most", count, SavedStateCheck::MaxCards);
        count = SavedStateCheck::MaxCards;
    }
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        const int index = engine::Prefs::GetInt(fmt::format(Consts::Key_MergingHeroFormat, i), -1);
        if (index < 0) continue;
        if (index > _maxUnitIndex) {
            engine::Log::Warn("skipped saved card {0} of unknown hero index {1}", i, index);
            continue;
        }
        engine::GameObject* card = SummonCard(index, true);
        const float x = engine::Prefs::GetFloat(fmt::format(Consts::Key_MergingHeroPosXFormat, i), -1.0f);
        const float y = engine::Prefs::GetFloat(fmt::format(Consts::Key_MergingHeroPosYFormat, i), -1.0f);
        if (card) {
            // A position from an older layout (or damage) comes back where
            // the card can be seen and picked up again.
            const engine::Vec3 saved{x, y, 0.0f};
            const engine::Vec3 inside = ClampToCardArea(saved);
            if (inside.x != saved.x || inside.y != saved.y) {
                engine::Log::Info("saved card {0} at ({1}, {2}) moved into the board", i, x, y);
            }
            card->transform.SetPosition(inside);
            ++loaded;
        }
    }
    _cardsLoaded = true;
    engine::Log::Info("loaded count {0}", loaded);
    SortCards();
}

namespace {

// NaN passes no comparison; a card with such a place goes to the middle.
float ClampOrMiddle(float v, float lo, float hi) { return std::isnan(v) ? (lo + hi) / 2 : std::clamp(v, lo, hi); }

}  // namespace

engine::Vec3 Title::ClampToCardArea(engine::Vec3 position) const {
    return {ClampOrMiddle(position.x, CardAreaMin.x, CardAreaMax.x),
            ClampOrMiddle(position.y, CardAreaMin.y, CardAreaMax.y), position.z};
}

int Title::IndexInHeroList(const engine::GameObject* card) const {
    if (!card) return -1;
    for (size_t i = 0; i < HeroList.size(); ++i) {
        if (HeroList[i].Get() == card) return static_cast<int>(i);
    }
    return -1;
}

void Title::RemoveFromHeroList(const engine::GameObject* card) {
    std::erase_if(HeroList, [card](const engine::Handle<engine::GameObject>& h) { return h.Get() == card; });
}

}  // namespace game
