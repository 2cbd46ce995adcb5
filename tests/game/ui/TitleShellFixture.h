/*
 * Builds by hand a small battle screen for the shell tests: a canvas with menu bar, hints, popups,
 * toast and labels, and a controller wired to them. The constructor runs no frame, so a test can
 * first write the store and then let Frames(1) start the controller with those values. Presses go
 * through the controller, which shares the same objects with the menu and the tutorial, and the
 * tests read the result from active flags, label texts and the store. Object names and nesting
 * matter, because objects are looked up by path.
 */
#pragma once

#include "game/ui/ShellTestFixture.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/ads/VideoTypes.h"
#include "game/battle/board/Title.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/core/TimeManager.h"
#include "game/ui/AutoClose.h"
#include "game/ui/InstantMessageUI.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UINumberRaiser.h"

#include <array>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace game::shelltest {

// 44100 samples at a rate of 44100 make one second of sound on one channel. The constant value
// 1000 keeps the clip from being silent.
inline std::shared_ptr<engine::AudioClip> Clip(const char* name) {
    return engine::AudioClip::FromSamples(std::vector<int16_t>(44100, 1000), 44100, 1, name);
}

// The battle screen's shell: canvas, menu bar, popups, hints, toast and log.
class TitleShellTest : public ShellTest {
protected:
    // The base fixture is complete before this body runs, so the engine and the store are there
    // for Make. The scene registered here builds nothing: loading "Title" just raises titleLoads,
    // which lets a test count reloads.
    TitleShellTest() {
        engine::SceneManager::Register("Title", [this] { ++titleLoads; });
        canvasObj = Make("Canvas");
        canvasObj->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
        auto* canvas = canvasObj->AddComponent<engine::Canvas>();
        music = canvasObj->AddComponent<engine::AudioSource>();
        music->clip = Clip("music");
        music->loop = true;

        bottom = Make("Bottom", canvasObj);
        for (const char* name : {"btnUpgrade", "btnUtil", "btnAuto", "btnPvp", "btnRank"}) Make(name, bottom);
        engine::GameObject* summonHand = Make("hand", Make("btnSummon", bottom));
        engine::GameObject* boardHand = Make("hand", canvasObj);
        std::vector<engine::GameObject*> hints;
        // Hints, popups and the toast start inactive, so one that is found active was opened by
        // the code under test.
        for (const char* name : {"btnTutorial0", "btnTutorial1"}) {
            engine::GameObject* hint = Make(name, canvasObj);
            Make("Text", hint)->AddComponent<engine::Text>();
            hint->SetActive(false);
            hints.push_back(hint);
        }

        popups = Make("Popups", canvasObj);
        engine::GameObject* setting = Make("pnlSetting", popups);
        // The innermost Make runs first and becomes the parent of the next one, which gives
        // content/Scroll View/Viewport/Content under the popup. The first and last names differ in
        // case alone, and Switch spells out the same path.
        engine::GameObject* content =
            Make("Content", Make("Viewport", Make("Scroll View", Make("content", setting))));
        // A switch needs an Image for its colour and a child named "Text" for its wording.
        for (const char* name : {"btnSound", "btnMusic", "btnHit", "btnThrow"}) {
            engine::GameObject* button = Make(name, content);
            button->AddComponent<engine::Image>();
            Make("Text", button)->AddComponent<engine::Text>();
        }
        setting->SetActive(false);
        engine::GameObject* stage = Make("pnlStage", popups);
        stage->SetActive(false);

        engine::GameObject* toastObj = Make("MessageUI", canvasObj);
        toastObj->transform.SetPosition({360.0f, -34.0f, 0.0f});
        toastText = Make("Text", toastObj)->AddComponent<engine::Text>();
        toast = toastObj->AddComponent<InstantMessageUI>();
        toast->Text = toastText;
        toast->Target = Make("Target", canvasObj);
        toastObj->SetActive(false);

        lblLog = Make("LblLog", canvasObj)->AddComponent<engine::Text>();
        engine::GameObject* goldObj = Make("LblGold", canvasObj);
        lblGold = goldObj->AddComponent<engine::Text>();
        goldObj->AddComponent<UINumberRaiser>();

        engine::GameObject* titleObj = Make("Title");
        // The controller's sounds go through a source on its own object: the refusal test reads
        // the clip from there.
        titleObj->AddComponent<engine::AudioSource>();
        title = titleObj->AddComponent<Title>();
        title->TheCanvas = canvas;
        title->Popups = popups;
        title->MessageUI = toast;
        title->LblLog = lblLog;
        title->LblGold = lblGold;
        title->NagativeSound = Clip("refuse");

        // As the scene builds them: the menu on its bar, the tutorial on the
        // canvas, each handed its objects and the controller as its host.
        auto* menu = bottom->AddComponent<SettingsMenu>();
        // The links run both ways: the controller calls the menu and the tutorial through its
        // script fields, and they reach it through Host. All are set before any frame runs.
        menu->Host = title;
        menu->PnlSetting = setting;
        menu->PnlStage = stage;
        menu->Music = music;
        title->MenuScript = menu;
        auto* tutorial = canvasObj->AddComponent<Tutorial>();
        tutorial->Host = title;
        tutorial->Hint0 = hints[0];
        tutorial->Hint1 = hints[1];
        tutorial->SummonHand = summonHand;
        tutorial->BoardHand = boardHand;
        title->TutorialScript = tutorial;
    }

    // Paths start below the canvas. The helpers built on this do not check for null, so they need
    // a path that exists.
    engine::GameObject* Find(const char* path) const { return canvasObj->Find(path); }
    // Reads the object's own flag; an inactive parent does not make it false.
    bool Shown(const char* path) const { return Find(path)->ActiveSelf(); }
    std::string TextOf(const char* path) const { return Find(path)->Find("Text")->GetComponent<engine::Text>()->GetText(); }
    engine::GameObject* Switch(const char* name) const {
        return Find("Popups/pnlSetting/content/Scroll View/Viewport/Content")->Find(name);
    }
    int Gold() const { return DataManager::Instance()->Gold(); }

    // Plain pointers that own nothing: the objects live in the engine's world, and a pointer must
    // not be used once its object has been destroyed.
    engine::GameObject* canvasObj = nullptr;
    engine::GameObject* bottom = nullptr;
    engine::GameObject* popups = nullptr;
    engine::AudioSource* music = nullptr;
    engine::Text* toastText = nullptr;
    InstantMessageUI* toast = nullptr;
    engine::Text* lblLog = nullptr;
    engine::Text* lblGold = nullptr;
    Title* title = nullptr;
    int titleLoads = 0;
};

}  // namespace game::shelltest
