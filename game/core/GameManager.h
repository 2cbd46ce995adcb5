#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Rng.h"

#include <string>
#include <vector>

namespace engine {
struct Sprite;
class Template;
}  // namespace engine

namespace game {

// The enemy templates, the unit sprites, the values the start button hands
// over to the next battle and the battle controller of the current scene.
// One per run; it survives scene loads.
class GameManager : public engine::Behaviour {
public:
    // Number of enemy kinds, and so of entries Init appends.
    static constexpr int EnemyTemplateCount = 3;

    // The single GameManager: the live one, else one placed in the scene, else
    // a new "GameManager Instance<n>" that runs Init and survives scene loads.
    static GameManager* Instance();
    // Numbers the holder object's name only; kept apart from the game's
    // seeded draws so making the service does not shift them.
    static inline engine::Rng Random{0x5EED1234u};

    // The battle controller of the current scene, as the behaviour it is; the
    // controller stores itself here when it is created, and it reads as empty
    // between scenes. Only what outlives a battle looks it up here (the
    // browser page, the tools), and knows what it looks for: every object of
    // the battle is handed its battle when it is made.
    engine::Handle<engine::Behaviour> TitleScript;
    // Enemy templates by enemy kind (0 normal, 1 boss, 2 gold teeth); an entry
    // is null when its resource is missing.
    std::vector<const engine::Template*> EnemyTemplateList;
    bool IsScheduledEnemiesLeft = false;
    // A popup the back key closes.
    engine::Handle<engine::GameObject> CurrentPopup;

    // Handed over by the start button to the battle start.
    int Stage = 0;
    bool IsFromTitle = false;
    bool IsBoss = false;

    // Appends the three enemy templates "enemy/enemyPrefab (0)" .. "(2)".
    void Init();

    // "unit{0}" with the hero index in plain decimal.
    static std::string GetUnitSpriteName(int index);
    // The card picture of a hero index; null when there is none.
    static const engine::Sprite* GetUnitSprite(int index);
    // The template of an enemy kind; null (and an error logged) for an index
    // outside the list, so a bad kind costs one enemy, not the frame.
    const engine::Template* GetEnemyTemplate(int index) const;

    void Update() override;

private:
    static inline engine::Handle<GameManager> _instance;
};

}  // namespace game
