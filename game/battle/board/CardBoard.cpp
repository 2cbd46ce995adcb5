// The board of hero cards: making, saving and loading cards, the drag and
// the merge, and the arrange grid.

#include "game/battle/board/CardBoard.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Sequence.h"
#include "engine/core/Template.h"
#include "engine/core/Tween.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/board/BoardHost.h"
#include "game/battle/board/DragDropUI.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/core/SavedStateCheck.h"
#include "game/ui/ScaleAndFade.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

namespace game {

engine::GameObject* CardBoard::AddCard(int index) {
    engine::GameObject* card = GetNewHeroInstance(index);
    if (!card) return nullptr;
    BoardHost* host = Host.Get();

    auto* hero = card->GetComponent<Hero>();
    if (hero) hero->TitleScript = host;

    engine::GameObject* area = SummonArea.Get();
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
    if (hero && host) hero->ATT = host->HeroAttack(HeroKind(index));
    SetCardColor(card, index);

    HeroList.emplace_back(card);
    SortCards();
    return card;
}

engine::GameObject* CardBoard::GetNewHeroInstance(int index) {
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

void CardBoard::SetCardColor(engine::GameObject* obj, int index) {
    if (!obj) return;
    auto* image = obj->GetComponent<engine::Image>();
    if (!image) return;
    // Each group of kinds runs from the lightest tint to the darkest.
    const HeroKind kind(index);
    const float k = static_cast<float>(kind.IsCommon() ? index : kind.TemplateEntry());
    image->color = engine::Color(1.0f - k / 10.0f, 1.0f - 0.46f * k / 10.0f, 1.0f, 1.0f);
}

void CardBoard::SortCards() {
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

void CardBoard::SaveCards() {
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

void CardBoard::LoadCards() {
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
        engine::GameObject* card = AddCard(index);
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

engine::Vec3 CardBoard::ClampToCardArea(engine::Vec3 position) const {
    return {ClampOrMiddle(position.x, CardAreaMin.x, CardAreaMax.x),
            ClampOrMiddle(position.y, CardAreaMin.y, CardAreaMax.y), position.z};
}

int CardBoard::IndexInHeroList(const engine::GameObject* card) const {
    if (!card) return -1;
    for (size_t i = 0; i < HeroList.size(); ++i) {
        if (HeroList[i].Get() == card) return static_cast<int>(i);
    }
    return -1;
}

void CardBoard::RemoveFromHeroList(const engine::GameObject* card) {
    std::erase_if(HeroList, [card](const engine::Handle<engine::GameObject>& h) { return h.Get() == card; });
}

namespace {

engine::Image* ImageOf(engine::GameObject* obj) { return obj ? obj->GetComponent<engine::Image>() : nullptr; }

engine::Image* ChildImage(engine::GameObject* obj, const char* child) {
    return obj ? ImageOf(obj->Find(child)) : nullptr;
}

// The pop every merged card plays; it ends at the resting scale of a card.
void PlayMergePop(engine::Transform& card) {
    card.localScale = {1.9f, 1.9f, 1.9f};
    engine::Sequence::Create()
        .Append(engine::Tween::Scale(card, 2.09f, 0.3f))
        .Append(engine::Tween::Scale(card, 1.4f, 0.2f));
}

}  // namespace

void CardBoard::OnDragStarted(DragDropUI& drag) {
    engine::Log::Info("drag start {0}", drag.SlotIndex);

    const bool inList = drag.SlotIndex >= 0 && drag.SlotIndex < static_cast<int>(HeroList.size());
    DraggingCard = inList ? HeroList[static_cast<size_t>(drag.SlotIndex)] : nullptr;
    if (engine::GameObject* card = DraggingCard.Get()) {
        if (engine::Image* own = ImageOf(card)) {
            own->raycastTarget = false;
            own->SetEnabled(false);
        }
        if (engine::Image* img = ChildImage(card, "img")) img->SetEnabled(false);
    }

    if (engine::GameObject* rep = DragRepresent.Get()) {
        rep->SetActive(true);
        // Start the image on the card, so a drag that ends before its first
        // move does not put the card where the previous drag ended.
        if (engine::GameObject* card = DraggingCard.Get()) rep->transform.SetPosition(card->transform.Position());
        const HeroKind kind(drag.UnitIndex());
        const engine::Sprite* sprite = GameManager::GetUnitSprite(kind.Index());
        engine::GameObject* img = rep->Find("img");
        engine::GameObject* heroImg = rep->Find("heroImg");
        if (img) {
            img->SetActive(kind.IsCommon());
            if (engine::Image* image = ImageOf(img)) {
                image->sprite = sprite;
                image->color = sprite ? engine::Color::White() : engine::Color::Clear();
            }
        }
        if (heroImg) {
            heroImg->SetActive(!kind.IsCommon());
            if (!kind.IsCommon()) {
                if (engine::Image* image = ImageOf(heroImg)) {
                    image->sprite = sprite;
                    image->color = sprite ? engine::Color::White() : engine::Color::Clear();
                    image->SetNativeSize();
                }
            }
        }
        if (engine::GameObject* lbl = rep->Find("lblIndex")) {
            if (auto* text = lbl->GetComponent<engine::Text>()) text->SetText(std::to_string(kind.Index()));
        }
        SetCardColor(rep, kind.Index());
    }

    if (DraggingCard) {
        IsDragging = true;
        _draggingSlotIndex = drag.SlotIndex;
    } else {
        _draggingSlotIndex = -1;
    }
}

void CardBoard::OnDraging(DragDropUI&, engine::PointerEventData& data) {
    if (IsDragging && DraggingCard && DragRepresent) {
        DragRepresent->transform.SetPosition({data.position.x, data.position.y, 0.0f});
    }
}

void CardBoard::OnDrop(DragDropUI& drag) {
    if (DragRepresent) DragRepresent->SetActive(false);
    engine::Log::Info("drop on {0}/ {1}->{2}", drag.gameObject->name, _draggingSlotIndex, drag.SlotIndex);

    if (drag.SlotIndex == _draggingSlotIndex || drag.UnitIndex() >= _maxUnitIndex) {
        engine::Log::Info("Moved but there is no unit at the point");
        SortCards();
        return;
    }

    // The dragged card is looked up by itself, not by the slot it had when the
    // drag began: an auto merge may renumber the board during a drag.
    engine::GameObject* dragged = DraggingCard.Get();
    engine::GameObject* target = drag.gameObject;
    const int draggedAt = IndexInHeroList(dragged);
    const int targetAt = IndexInHeroList(target);
    if (_draggingSlotIndex < 0 || draggedAt < 0 || targetAt < 0 || draggedAt == targetAt) {
        SortCards();
        return;
    }

    engine::Log::Info("merge success");
    auto* draggedUi = dragged->GetComponent<DragDropUI>();
    if (draggedUi && draggedUi->UnitIndex() == drag.UnitIndex()) {
        engine::Log::Info("merge summon: {0}", draggedUi->UnitIndex() + 1);
        MergeCards(*dragged, *target, drag.UnitIndex() + 1, true);
    }
    if (BoardHost* host = Host.Get()) host->UpdatePopulation();
    SaveCards();
    SortCards();
}

void CardBoard::MergeCards(engine::GameObject& moved, engine::GameObject& onto, int index, bool logRemovals) {
    CheckUnlock(index);
    MakeMergedCard(index, onto.transform);
    engine::Log::Info("card list count: {0}", HeroList.size());
    if (BoardHost* host = Host.Get()) host->PlaySound(MergeSound, 1.0f);
    AfterMergeTutorial();

    if (logRemovals) engine::Log::Info("hero list count {0}", HeroList.size());
    RemoveFromHeroList(&moved);
    if (logRemovals) engine::Log::Info("hero list count {0}", HeroList.size());
    RemoveFromHeroList(&onto);
    if (logRemovals) engine::Log::Info("hero list count {0}", HeroList.size());
    engine::Destroy(&moved);
    engine::Destroy(&onto);
}

void CardBoard::OnDragEnded() {
    if (engine::GameObject* card = DraggingCard.Get()) {
        auto* ui = card->GetComponent<DragDropUI>();
        if (engine::Image* own = ImageOf(card)) {
            own->raycastTarget = true;
            // A hero card's own picture stays off after its first drag.
            if (ui && HeroKind(ui->UnitIndex()).IsCommon()) own->SetEnabled(true);
        }
        if (engine::Image* img = ChildImage(card, "img")) img->SetEnabled(true);
        if (DragRepresent) card->transform.SetPosition(ClampToCardArea(DragRepresent->transform.Position()));
        // Where it was let go it lies on top, also over a card it could not
        // merge with.
        card->transform.SetAsLastSibling();
    }
    if (DragRepresent) DragRepresent->SetActive(false);
    SaveCards();
    SortCards();
}

void CardBoard::CheckUnlock(int index) {
    if (engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1) < index) {
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, index);
        if (BoardHost* host = Host.Get()) {
            host->ShowUnlockReward(index);
            host->PlaySound(NewFriendSound, 1.0f);
        }
    }
    if (BoardHost* host = Host.Get()) host->CheckMenuUnlock();
}

void CardBoard::AddMergeEffect(engine::Transform& tf) {
    engine::Camera* camera = engine::Camera::Main();
    ObjectPooler* pool = Pool.Get();
    if (!camera || !pool) return;
    const engine::Vec3 w = camera->ScreenToWorldPoint(tf.Position());

    if (GoldShineEffect) {
        if (engine::GameObject* shine = pool->GetPooledObject(GoldShineEffect, tf, 2.0f)) {
            if (auto* pop = shine->GetComponent<ScaleAndFade>()) pop->Play();
            shine->transform.localScale = {1.0f, 1.0f, 1.0f};
            shine->transform.SetPosition({w.x, w.y, -10.0f});
        }
    }
    if (HitCircleEffect) {
        if (engine::GameObject* ring = pool->GetPooledObject(HitCircleEffect, tf, 0.3f)) {
            ring->transform.localScale = {0.4f, 0.4f, 1.0f};
            ring->transform.SetPosition({w.x, w.y, 1.0f});
        }
    }
}

engine::GameObject* CardBoard::MakeMergedCard(int index, const engine::Transform& at) {
    engine::GameObject* card = AddCard(index);
    if (!card) return nullptr;
    card->transform.SetPosition(at.Position());
    PlayMergePop(card->transform);
    AddMergeEffect(card->transform);
    return card;
}

void CardBoard::AfterMergeTutorial() {
    if (!engine::Prefs::GetBool(Consts::Key_TutorialDone, false)) {
        engine::Prefs::SetInt(Consts::Key_TutorialIndex, 2);
        if (BoardHost* host = Host.Get()) host->CheckTutorial();
    }
}

engine::Routine CardBoard::AutoMerge(engine::Handle<engine::GameObject> obj0, engine::Handle<engine::GameObject> obj1) {
    if (!obj0 || !obj1) co_return;
    engine::Tween::Move(obj0->transform, obj1->transform.Position(), 0.3f);
    co_await engine::WaitForSeconds{0.3f};

    // The player may have merged one of the pair away during the slide;
    // merging a card that is gone would make a card out of nothing.
    engine::GameObject* a = obj0.Get();
    engine::GameObject* b = obj1.Get();
    if (!a || !b || IndexInHeroList(a) < 0 || IndexInHeroList(b) < 0) {
        engine::Log::Info("auto merge dropped: a card of the pair left the board");
        SortCards();
        co_return;
    }

    auto* hero = a->GetComponent<Hero>();
    if (!hero) co_return;
    MergeCards(*a, *b, hero->Index + 1, false);
    SortCards();
    if (BoardHost* host = Host.Get()) host->UpdatePopulation();
    SaveCards();
}

void CardBoard::MergeFirstPair() {
    const int count = static_cast<int>(HeroList.size());
    for (int i = 0; i + 1 < count; ++i) {
        auto* a = HeroList[static_cast<size_t>(i)] ? HeroList[static_cast<size_t>(i)]->GetComponent<DragDropUI>() : nullptr;
        if (!a || a->UnitIndex() >= _maxUnitIndex) continue;
        for (int j = i + 1; j < count; ++j) {
            auto* b =
                HeroList[static_cast<size_t>(j)] ? HeroList[static_cast<size_t>(j)]->GetComponent<DragDropUI>() : nullptr;
            if (b && a->UnitIndex() == b->UnitIndex()) {
                StartCoroutine(AutoMerge(HeroList[static_cast<size_t>(i)], HeroList[static_cast<size_t>(j)]));
                return;
            }
        }
    }
}

void CardBoard::OnArrangeClick() {
    if (BoardHost* host = Host.Get()) host->OnCloseUtil();
    StartCoroutine(ArrangeCards());
}

engine::Routine CardBoard::ArrangeCards() {
    auto* grid = Heroes ? Heroes->GetComponent<engine::GridLayout>() : nullptr;
    if (!grid) co_return;
    FitArrangeGrid();
    StackCardsInBoardOrder();
    grid->SetEnabled(true);
    co_await engine::WaitForSeconds{0.3f};
    if (Heroes) {
        // A drag let go meanwhile put its card on top again; the last
        // placing still follows the board.
        StackCardsInBoardOrder();
        grid->LayoutNow();
        // Off again, so the cards keep their grid places and move freely.
        grid->SetEnabled(false);
    }
    SaveCards();
}

void CardBoard::StackCardsInBoardOrder() {
    // A drag leaves its card last among the children so that it is drawn on
    // top, but the grid fills its cells in child order: before it lays the
    // board out, the children take HeroList's order again.
    for (const engine::Handle<engine::GameObject>& entry : HeroList) {
        if (engine::GameObject* card = entry.Get()) card->transform.SetAsLastSibling();
    }
}

void CardBoard::FitArrangeGrid() {
    engine::GameObject* heroes = Heroes.Get();
    auto* grid = heroes ? heroes->GetComponent<engine::GridLayout>() : nullptr;
    if (!grid) return;
    const int count = static_cast<int>(heroes->transform.ChildCount());
    if (count == 0) return;
    // The grid hangs from the top of its rectangle, centred across it; its
    // cells' centres (the cards' centres) must stay inside the card area,
    // however many cards there are. Past what fits at the full cell size the
    // cells shrink and neighbours overlap, each keeping a part of its own
    // that nothing covers, so every card can still be picked up.
    const engine::Vec3 centre = heroes->transform.Position();
    const float top = std::min(centre.y + heroes->transform.size.y / 2, CardAreaMax.y);
    const float height = top - CardAreaMin.y;
    const float halfWidth = std::min(centre.x - CardAreaMin.x, CardAreaMax.x - centre.x);
    const auto cellFor = [&](int columns) {
        const int rows = (count + columns - 1) / columns;
        float cell = ArrangeCellMax;
        if (columns > 1) cell = std::min(cell, 2 * halfWidth / static_cast<float>(columns - 1));
        if (rows > 1) cell = std::min(cell, height / (static_cast<float>(rows) - 0.5f));
        return cell;
    };
    // The scene's column count while it fits; otherwise the largest cell.
    int bestColumns = std::max(ArrangeColumns, 1);
    float bestCell = cellFor(bestColumns);
    for (int columns = 1; columns <= count && bestCell < ArrangeCellMax; ++columns) {
        const float cell = cellFor(columns);
        if (cell > bestCell) {
            bestCell = cell;
            bestColumns = columns;
        }
    }
    grid->constraintCount = bestColumns;
    grid->cellSize = {bestCell, bestCell};
}

}  // namespace game
