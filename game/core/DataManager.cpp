/*
 * Reads and writes two currency amounts straight through the preference store, keeping no copy
 * here. Each setter stores first and raises the shared event second, so a listener that reads back
 * sees the new amount. Loading runs the saved-state check before it touches either amount.
 */
#include "game/core/DataManager.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"
#include "game/core/SavedStateCheck.h"
#include "game/core/ServiceInstance.h"

namespace game {

DataManager* DataManager::Instance() {
    return ServiceInstance(
        _instance, [] { return "DataManager"; }, [](DataManager& created) { created.Init(); });
}

int DataManager::Gold() const { return engine::Prefs::GetInt(Consts::Key_Gold, 0); }

void DataManager::SetGold(int value) {
    engine::Prefs::SetInt(Consts::Key_Gold, value);
    OnCurrencyChanged.Invoke();
}

int DataManager::Gem() const { return engine::Prefs::GetInt(Consts::Key_Gem, 0); }

void DataManager::SetGem(int value) {
    engine::Prefs::SetInt(Consts::Key_Gem, value);
    OnCurrencyChanged.Invoke();
}

void DataManager::Init() { LoadProgress(); }

void DataManager::LoadProgress() {
    // Before anything reads the saved state, so every later read can trust it.
    SavedStateCheck::Run();
    // These writes also raise OnCurrencyChanged, once per currency, even when the amounts are
    // unchanged.
    SetGold(Gold());
    SetGem(Gem());
}

}  // namespace game
