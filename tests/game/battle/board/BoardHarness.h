#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "game/battle/board/DragDropUI.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/scenes/TitleScene.h"
#include "support/GameHarness.h"

#include <functional>
#include <vector>

namespace testsupport {

// The battle screen booted headless on a fresh store. The tutorial is marked
// done unless a test asks otherwise, so its pause does not hide what a test
// looks at; `prepare` may write more saved state before the screen starts.
class BoardHarness {
public:
    explicit BoardHarness(std::function<void()> prepare = {}, bool tutorialDone = true)
        : _prepare(std::move(prepare)), _tutorialDone(tutorialDone) {
        LoadBattle();
    }

    GameHarness h;

    // Ends the run and starts the battle screen again on the same store.
    void Restart() {
        h.Restart();
        _prepare = {};
        LoadBattle();
    }

    game::Title& T() const {
        auto* title = engine::World::Current().FindObjectOfType<game::Title>();
        if (!title) throw std::runtime_error("no battle controller");
        // What outlives the battle finds it through the services, never by searching.
        if (game::GameManager::Instance()->TitleScript.Get() != title)
            throw std::runtime_error("the battle controller is not the one the services hold");
        return *title;
    }

    std::vector<game::DragDropUI*> Cards() const {
        std::vector<game::DragDropUI*> out;
        for (auto& card : T().Board->HeroList) out.push_back(card ? card->GetComponent<game::DragDropUI>() : nullptr);
        return out;
    }

    std::vector<int> Indices() const {
        std::vector<int> out;
        for (auto* c : Cards()) out.push_back(c ? c->UnitIndex() : -99);
        return out;
    }

    // A card of `index` placed at `pos`, as a free summon makes it.
    engine::GameObject* Put(int index, engine::Vec2 pos) {
        engine::GameObject* card = T().SummonCard(index, true);
        card->transform.SetPosition({pos.x, pos.y, 0.0f});
        return card;
    }

    static engine::Vec2 At(const engine::GameObject* go) {
        const engine::Vec3 p = go->transform.Position();
        return {p.x, p.y};
    }

private:
    void LoadBattle() {
        engine::Prefs::SetBool(game::Consts::Key_TutorialDone, _tutorialDone);
        if (_prepare) _prepare();
        // The game's own "Title" scene, as the harness registered it.
        engine::SceneManager::LoadSceneImmediately("Title");
        h.Step();
    }

    std::function<void()> _prepare;
    bool _tutorialDone;
};

}  // namespace testsupport
