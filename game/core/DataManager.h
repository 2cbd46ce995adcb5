#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace game {

// The player's currencies. The amounts live only in the preference store;
// every write announces itself through OnCurrencyChanged so the gold label
// follows. Callers do their own arithmetic (read, compute in 64 bits, clamp,
// write back).
class DataManager : public engine::Behaviour {
public:
    // The single DataManager: the live one, else one placed in the scene, else
    // a new "DataManager" that runs Init and survives scene loads.
    static DataManager* Instance();

    // Raised after every currency write, even of an unchanged amount.
    // Listeners read Gold() again; a controller subscribes with itself as the
    // owner so the event never reaches a destroyed controller.
    engine::Event<> OnCurrencyChanged;

    int Gold() const;
    void SetGold(int value);
    // A second currency nothing spends or earns.
    int Gem() const;
    void SetGem(int value);

    void Init();
    // Stores both amounts again, so a fresh install holds explicit zeros.
    void LoadProgress();

private:
    static inline engine::Handle<DataManager> _instance;
};

}  // namespace game
