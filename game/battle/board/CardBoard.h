#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"
#include "game/battle/board/BoardDrags.h"
#include "game/core/HeroKind.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class GameObject;
class Template;
class Transform;
}  // namespace engine

namespace game {

class BoardHost;
class ObjectPooler;

// The board of hero cards: the cards in slot order, their making, saving and
// loading, the drag and the merge, auto play's merge and the arrange grid.
// A behaviour on the controller's object; what a merge sets off beyond the
// board (sounds, the unlock reward, menus, tutorial, the utility panel) it
// asks its host.
class CardBoard final : public BoardDrags {
public:
    engine::Handle<BoardHost> Host;
    // The cards in order of arrival; a card's place here is its slot index.
    std::vector<engine::Handle<engine::GameObject>> HeroList;
    // The card of every common hero kind.
    const engine::Template* CardTemplate = nullptr;
    // The cards of the other kinds, by HeroKind::TemplateEntry.
    std::vector<const engine::Template*> HeroTemplateList;
    // The parent of every card; carries the grid layout of the arrange button.
    engine::Handle<engine::GameObject> Heroes;
    // Where a new card lands: between its children "summonLB" and "summonRT".
    engine::Handle<engine::GameObject> SummonArea;
    // Where a card's centre may stand, in canvas units: the part of the
    // screen between the top labels and the bottom bar where a whole card can
    // be seen and picked up. The scene sets it from its layout.
    engine::Vec2 CardAreaMin{0.0f, 0.0f};
    engine::Vec2 CardAreaMax{720.0f, 1280.0f};
    // The arrange grid: its cell while the board fits at that size (a card at
    // rest is drawn 84 wide), and its columns then.
    float ArrangeCellMax = 86.0f;
    int ArrangeColumns = 8;

    // The drag image (children "img" and "heroImg"); never a pointer target.
    engine::Handle<engine::GameObject> DragRepresent;
    engine::Handle<engine::GameObject> DraggingCard;
    bool IsDragging = false;
    engine::Handle<ObjectPooler> Pool;
    const engine::Template* GoldShineEffect = nullptr;
    const engine::Template* HitCircleEffect = nullptr;
    std::shared_ptr<engine::AudioClip> MergeSound;
    std::shared_ptr<engine::AudioClip> NewFriendSound;

    // A new card of `index` at a random place of the summon area, last in
    // the board; null when no card can be made for `index`. Spends nothing:
    // the summon stock is the battle's.
    engine::GameObject* AddCard(int index);
    engine::GameObject* GetNewHeroInstance(int index);
    void SetCardColor(engine::GameObject* obj, int index);
    void SortCards();
    void SaveCards();
    void LoadCards();
    // `position` moved into the card area.
    engine::Vec3 ClampToCardArea(engine::Vec3 position) const;
    int Count() const { return static_cast<int>(HeroList.size()); }
    bool CardsLoaded() const { return _cardsLoaded; }

    void OnDragStarted(DragDropUI& drag) override;
    void OnDraging(DragDropUI& drag, engine::PointerEventData& data) override;
    // `drag` is the card under the finger.
    void OnDrop(DragDropUI& drag) override;
    void OnDragEnded() override;
    void CheckUnlock(int index);
    void AddMergeEffect(engine::Transform& tf);
    engine::Routine AutoMerge(engine::Handle<engine::GameObject> obj0, engine::Handle<engine::GameObject> obj1);
    // Auto play's merge: starts AutoMerge on the first two cards of one
    // index below the highest, in board order; nothing when there are none.
    void MergeFirstPair();
    void OnArrangeClick();

private:
    int IndexInHeroList(const engine::GameObject* card) const;
    void RemoveFromHeroList(const engine::GameObject* card);
    // Sizes the arrange grid so the whole board fits the card area.
    void FitArrangeGrid();
    // Both merges, the player's drop and auto play's: the new card of `index`
    // at the place of `onto`, its unlock, sound and tutorial step, and the
    // pair off the board; the caller renumbers the slots. Only the drop logs
    // the board's count around each removal; auto play merges every second
    // and stays quiet (and free of the lines' allocations).
    void MergeCards(engine::GameObject& moved, engine::GameObject& onto, int index, bool logRemovals);
    engine::GameObject* MakeMergedCard(int index, const engine::Transform& at);
    void AfterMergeTutorial();
    engine::Routine ArrangeCards();
    void StackCardsInBoardOrder();

    // Until the saved board is read, a save would overwrite it with whatever
    // happens to be on the screen.
    bool _cardsLoaded = false;
    int _draggingSlotIndex = 0;
    int _maxUnitIndex = HeroKind::Max;
};

}  // namespace game
