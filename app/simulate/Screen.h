#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

namespace sim {

// What the simulated player sees of the battle screen: the objects under the
// canvas by their paths, the numbers on its labels, the cards on the board
// with their index badges, the zombies on the road, and the saved progress
// (the stage counter and the gold the gold label counts to). It reads, it
// never acts.
class Screen {
public:
    struct Card {
        engine::GameObject* object;
        int index;
        engine::Vec2 position;  // canvas units
    };

    Screen();
    ~Screen();
    Screen(const Screen&) = delete;
    Screen& operator=(const Screen&) = delete;

    // Called once per frame: finds the objects of a freshly loaded battle
    // scene again. Counts the frames since the last load.
    void Refresh();
    int FramesSinceLoad() const { return _framesSinceLoad; }

    engine::GameObject* Find(const std::string& path) const;
    bool IsActive(const std::string& path) const;
    // The first whole number in the label's text; nullopt without one.
    std::optional<long long> Number(const std::string& path) const;
    // Every whole number in the label's text, in order ("인구 12/30": 12, 30).
    std::vector<long long> Numbers(const std::string& path) const;

    // The popup up on the screen ("pnlGoldTeeth", the house advertisement
    // "pnlHouseAd"), or empty. A popup or a tutorial hint holds the battle.
    std::string OpenPopup() const;
    bool TutorialHintUp() const;
    bool BattleHeld() const { return !OpenPopup().empty() || TutorialHintUp(); }
    bool GameOverShown() const;

    int Stage() const;         // as the screen numbers it: the first stage is 1
    int HighestStage() const;  // likewise
    int Gold() const;
    std::vector<Card> Cards() const;
    // Closings of the two panels counted towards the next advertisement.
    int PanelClosings() const;
    // The ad network has an advertisement loaded, and one is up now (from
    // its showing until the network says it closed).
    bool AdReady() const;
    bool AdShowing() const;
    // The zombies alive, each by an id that stays with it.
    std::vector<uint64_t> Enemies();

private:
    engine::Handle<engine::Canvas> _canvas;
    engine::Handle<engine::GameObject> _popups;
    engine::Handle<engine::GameObject> _heroes;
    engine::Handle<engine::GameObject> _gameOver;
    engine::Handle<engine::GameObject> _hint;
    int _framesSinceLoad = 0;
    // Ids of the enemies seen, kept while they live.
    std::map<engine::ObjectId, uint64_t> _enemyIds;
    uint64_t _nextEnemyId = 1;
};

}  // namespace sim
