#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

namespace engine {
class Text;
}

namespace game {

// Counts the number written in its object's label towards `Number`, one step
// every `RaiseInterval` seconds of game time, with the largest step of 1000,
// 100, 10 or 1 that stays short of it, landing on it with steps of 1.
class UINumberRaiser : public engine::Behaviour {
public:
    bool IsRichLabel = false;
    float RaiseInterval = 0.2f;
    int Number = 0;

    // The value after one step from `cur` towards `target`.
    static int Step(int cur, int target);

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void FindLabels();
    engine::Text* LabelInUse() const;

    engine::Handle<engine::Text> _lblMesh;  // the rich-text label, if any
    engine::Handle<engine::Text> _lbl;      // the plain label, if any
    float _timeChecker = 0.0f;
};

}  // namespace game
