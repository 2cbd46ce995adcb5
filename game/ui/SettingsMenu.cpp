#include "game/ui/SettingsMenu.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/i18n/Translator.h"
#include "game/core/Consts.h"
#include "game/core/LanguageSetting.h"
#include "game/ui/Palette.h"

#include <array>

namespace game {

namespace {

// A menu button and the highest made hero index it needs to be above.
struct MenuButton {
    const char* name;
    int shownAbove;
};

constexpr std::array<MenuButton, 5> MenuButtons = {{
    {"btnUpgrade", 2},
    {"btnUtil", 3},
    {"btnAuto", 5},
    {"btnPvp", 6},
    {"btnRank", 6},
}};

struct SettingSwitch {
    const char* name;
    const char* key;
    const char* onText;
    const char* offText;
};

constexpr std::array<SettingSwitch, 4> SettingSwitches = {{
    {"btnSound", Consts::Key_SoundOn, engine::TrNoop("모든 효과음을 켰다"), engine::TrNoop("모든 효과음을 껐다")},
    {"btnMusic", Consts::Key_MusicOn, engine::TrNoop("음악을 켰다"), engine::TrNoop("음악을 껐다")},
    {"btnHit", Consts::Key_ZombieHitOn, engine::TrNoop("좀비 피격 소리를 켰다"), engine::TrNoop("좀비 피격 소리를 껐다")},
    {"btnThrow", Consts::Key_WeakThrowOn, engine::TrNoop("평민 물건 던지는 소리를 켰다"),
     engine::TrNoop("평민 물건 던지는 소리를 껐다")},
}};

constexpr const char* SwitchContentPath = "content/Scroll View/Viewport/Content";
// The language row, under the switches' list; it names the language on
// screen, so in English its text names English.
constexpr const char* LanguagePath = "btnLanguage/Text";

// Flips a stored switch (absent reads as on) and returns its old value.
bool Toggle(const char* key) {
    const bool v = engine::Prefs::GetBool(key, true);
    engine::Prefs::SetBool(key, !v);
    return v;
}

}  // namespace

void SettingsMenu::CheckMenuUnlock() {
    const int u = engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1);
    engine::Log::Info("check menu unlock {0}", u);
    for (const MenuButton& entry : MenuButtons) {
        if (engine::GameObject* button = gameObject->Find(entry.name)) button->SetActive(u > entry.shownAbove);
    }
}

void SettingsMenu::OnSettingClick() {
    if (PanelHost* host = Host.Get()) host->ShowPanel(PnlSetting.Get());
    CheckSetting();
}

void SettingsMenu::CheckSetting() {
    engine::GameObject* content = PnlSetting ? PnlSetting->Find(SwitchContentPath) : nullptr;
    if (!content) return;
    for (const SettingSwitch& entry : SettingSwitches) {
        engine::GameObject* button = content->Find(entry.name);
        if (!button) continue;
        const bool on = engine::Prefs::GetBool(entry.key, true);
        if (engine::GameObject* textObj = button->Find("Text")) {
            if (auto* label = textObj->GetComponent<engine::Text>()) {
                label->SetTranslated(on ? entry.onText : entry.offText);
            }
        }
        if (auto* image = button->GetComponent<engine::Image>()) image->color = on ? Palette::SwitchOn : Palette::SwitchOff;
    }
    if (engine::GameObject* language = PnlSetting->Find(LanguagePath)) {
        if (auto* label = language->GetComponent<engine::Text>()) label->SetTranslated("언어: 한국어");
    }
}

void SettingsMenu::OnLanguageClick() {
    // Korean and English take turns. Every label holds its text as a
    // message, so the whole screen, this popup included, turns at once and
    // the battle under it goes on as it was.
    const bool korean = engine::Translator::Current() == engine::Language::Korean;
    LanguageSetting::Choose(korean ? engine::Language::English : engine::Language::Korean);
    CheckSetting();
}

void SettingsMenu::OnSoundClick() {
    Toggle(Consts::Key_SoundOn);
    CheckSetting();
}

void SettingsMenu::OnMusicClick() {
    const bool wasOn = Toggle(Consts::Key_MusicOn);
    CheckSetting();
    // The only switch that acts at once: the music is already playing.
    engine::AudioSource* music = Music.Get();
    if (!music) return;
    if (wasOn) {
        music->Stop();
    } else {
        music->Play();
    }
}

void SettingsMenu::OnZombieHitClick() {
    Toggle(Consts::Key_ZombieHitOn);
    CheckSetting();
}

void SettingsMenu::OnWeakThrowClick() {
    Toggle(Consts::Key_WeakThrowOn);
    CheckSetting();
}

void SettingsMenu::OnStageClick() {
    // Shown directly: the stage popup neither pauses nor plays the open sound.
    if (engine::GameObject* popup = PnlStage.Get()) popup->SetActive(true);
}

void SettingsMenu::OnRankClick() {
    if (PanelHost* host = Host.Get()) {
        host->PlayRefusal();
        host->ShowMessage(engine::Message("1만 다운로드 달성 시 열릴 것이오"));
    }
}

void SettingsMenu::OnPvpClick() {
    if (PanelHost* host = Host.Get()) {
        host->PlayRefusal();
        host->ShowMessage(engine::Message("3만 다운로드 달성 시 열릴 것이오"));
    }
}

void SettingsMenu::OnResetClick() {
    // Only the stored stage: the battle under way keeps its stage, and the
    // next clear writes over the reset.
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 0);
}

}  // namespace game
