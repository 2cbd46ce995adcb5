#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "game/ui/PanelHostHandle.h"

namespace engine {
class AudioSource;
class GameObject;
}  // namespace engine

namespace game {

// The menu bar "Bottom" it sits on: which menu buttons the heroes made so
// far open, the settings popup with its four sound switches and its language
// row, the stage popup and its reset, and the buttons that are not open yet.
class SettingsMenu final : public engine::Behaviour {
public:
    PanelHostHandle Host;
    engine::Handle<engine::GameObject> PnlSetting;
    engine::Handle<engine::GameObject> PnlStage;
    // The battle music; its switch acts at once.
    engine::Handle<engine::AudioSource> Music;

    // Shows the menu buttons the highest made hero index opens.
    void CheckMenuUnlock();
    void OnSettingClick();
    // Shows each switch as it is stored: its text and its shade.
    void CheckSetting();
    void OnSoundClick();
    void OnMusicClick();
    void OnZombieHitClick();
    void OnWeakThrowClick();
    // The language row: Korean and English in turn, stored and shown at once.
    void OnLanguageClick();
    void OnStageClick();
    void OnRankClick();
    void OnPvpClick();
    void OnResetClick();
};

}  // namespace game
