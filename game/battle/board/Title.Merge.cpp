#include "game/battle/board/Title.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/core/Tween.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/board/DragDropUI.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"

#include <algorithm>
#include <string>

namespace game {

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

void Title::OnDragStarted(DragDropUI& drag) {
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

void Title::OnDraging(DragDropUI&, engine::PointerEventData& data) {
    if (IsDragging && DraggingCard && DragRepresent) {
        DragRepresent->transform.SetPosition({data.position.x, data.position.y, 0.0f});
    }
}

void Title::OnDrop(DragDropUI& drag) {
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
    UpdatePopulation();
    SaveCards();
    SortCards();
}

void Title::MergeCards(engine::GameObject& moved, engine::GameObject& onto, int index, bool logRemovals) {
    CheckUnlock(index);
    MakeMergedCard(index, onto.transform);
    engine::Log::Info("card list count: {0}", HeroList.size());
    PlaySound(MergeSound, 1.0f);
    AfterMergeTutorial();

    if (logRemovals) engine::Log::Info("hero list count {0}", HeroList.size());
    RemoveFromHeroList(&moved);
    if (logRemovals) engine::Log::Info("hero list count {0}", HeroList.size());
    RemoveFromHeroList(&onto);
    if (logRemovals) engine::Log::Info("hero list count {0}", HeroList.size());
    engine::Destroy(&moved);
    engine::Destroy(&onto);
}

void Title::OnDragEnded() {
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

void Title::CheckUnlock(int index) {
    if (engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1) < index) {
        engine::Prefs::SetInt(Consts::Key_UnlockedIndex, index);
        ShowUnlockReward(index);
        PlaySound(NewFriendSound, 1.0f);
    }
    CheckMenuUnlock();
}

void Title::AddMergeEffect(engine::Transform& tf) {
    engine::Camera* camera = engine::Camera::Main();
    ObjectPooler* pool = Pool.Get();
    if (!camera || !pool) return;
    const engine::Vec3 w = camera->ScreenToWorldPoint(tf.Position());

    if (GoldShineEffect) {
        if (engine::GameObject* shine = pool->GetPooledObject(GoldShineEffect, tf, 2.0f)) {
            PlayShine(*shine);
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

engine::GameObject* Title::MakeMergedCard(int index, const engine::Transform& at) {
    engine::GameObject* card = SummonCard(index, true);
    if (!card) return nullptr;
    card->transform.SetPosition(at.Position());
    PlayMergePop(card->transform);
    AddMergeEffect(card->transform);
    return card;
}

void Title::AfterMergeTutorial() {
    if (!engine::Prefs::GetBool(Consts::Key_TutorialDone, false)) {
        engine::Prefs::SetInt(Consts::Key_TutorialIndex, 2);
        CheckTutorial();
    }
}

engine::Routine Title::AutoMerge(engine::Handle<engine::GameObject> obj0, engine::Handle<engine::GameObject> obj1) {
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
    UpdatePopulation();
    SaveCards();
}

void Title::OnArrangeClick() {
    OnCloseUtil();
    StartCoroutine(ArrangeCards());
}

engine::Routine Title::ArrangeCards() {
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

void Title::StackCardsInBoardOrder() {
    // A drag leaves its card last among the children so that it is drawn on
    // top, but the grid fills its cells in child order: before it lays the
    // board out, the children take HeroList's order again.
    for (const engine::Handle<engine::GameObject>& entry : HeroList) {
        if (engine::GameObject* card = entry.Get()) card->transform.SetAsLastSibling();
    }
}

void Title::FitArrangeGrid() {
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
