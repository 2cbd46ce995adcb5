/*
 * Boots the game headless on a temporary store and drives it frame by frame for tests.
 * Construction installs the fake clock and then boots; stepping calls and script actions alike
 * advance the game through Frame, which waits for the store's writer. Failed script actions and
 * missing labels become test failures, while a failed boot throws. Scene, template and clock state
 * is reached through static calls, outside the harness object, so the destructor resets it for the
 * next harness.
 */
#include "support/GameHarness.h"

#include "engine/clock/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/script/Script.h"
#include "engine/ui/Text.h"
#include "game/scenes/Scenes.h"

#include <gtest/gtest.h>

namespace testsupport {

GameHarness::GameHarness() : GameHarness(Options{}) {}

GameHarness::GameHarness(Options options) : _options(std::move(options)) {
    if (_options.scene.empty()) _options.scene = game::DefaultSceneName;
    // Set before Boot, so that loading the scene already runs under the fake clock.
    engine::Clock::SetCurrent(&_clock);
    Boot();
}

GameHarness::~GameHarness() {
    // The runtime goes first, while the log capture and the fake clock it ran with still exist.
    _runtime.reset();
    _logs.reset();
    engine::SceneManager::ResetState();
    engine::Resources::ClearTemplates();
    engine::Clock::SetCurrent(nullptr);
}

void GameHarness::Boot() {
    engine::Runtime::Options runtime;
    runtime.headless = true;
    runtime.dataDir = _dir.Path();
    runtime.seed = _options.seed;
    runtime.logToStderr = false;
    runtime.soundWhenHeadless = _options.sound;
    // Made once and before the runtime, so it is in place during boot and the same capture carries
    // on through Restart.
    if (!_logs) _logs = std::make_unique<engine::LogCapture>();
    std::string error;
    _runtime = engine::Runtime::Create(runtime, error);
    if (!_runtime) throw std::runtime_error("the harness could not boot: " + error);
    engine::SceneManager::ResetState();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(_options.scene);
}

void GameHarness::Restart() {
    // Closed before Boot creates its successor, because an open store refuses a second connection
    // to its file.
    _runtime.reset();
    engine::Resources::ClearTemplates();
    Boot();
}

void GameHarness::Frame() {
    _runtime->Frame();
    // The store's writer is waited for, so what a frame saved (and what the
    // writer logged about it) is there once the frame is, at any speed of
    // the disk.
    _runtime->Store().WaitForWriter();
}

void GameHarness::Step(int frames) {
    for (int i = 0; i < frames; ++i) Frame();
}

void GameHarness::StepSeconds(double gameSeconds) {
    // The tolerance in the loop absorbs rounding in the summed frame times: a clock at
    // 0.9999999999 counts as having reached 1.0 instead of running one frame more.
    const double end = engine::Time::timeAsDouble + gameSeconds;
    while (engine::Time::timeAsDouble + 1e-9 < end) Frame();
}

engine::ScriptRunner::Hooks GameHarness::Hooks() {
    engine::ScriptRunner::Hooks hooks;
    hooks.frame = [this] { Frame(); };
    hooks.screenshot = [this](const std::string& file, std::string& error) {
        return _runtime->Screenshot(file, error);
    };
    return hooks;
}

bool GameHarness::Run(std::string_view scriptText) {
    std::string error;
    auto script = engine::Script::Parse(scriptText, error);
    if (!script) {
        ADD_FAILURE() << "script: " << error;
        return false;
    }
    auto result = engine::ScriptRunner::Run(*script, Hooks());
    if (!result.ok) ADD_FAILURE() << "script: " << result.message;
    return result.ok;
}

bool GameHarness::Click(const std::string& path) { return Run("click " + path); }

void GameHarness::Drag(engine::Vec2 from, engine::Vec2 to) {
    engine::ScriptAction action;
    action.kind = engine::ScriptAction::Kind::Drag;
    action.from = from;
    action.to = to;
    auto result = engine::ScriptRunner::Execute(action, Hooks());
    if (!result.ok) ADD_FAILURE() << result.message;
}

void GameHarness::PressBack() { Run("key escape"); }

engine::GameObject* GameHarness::Find(const std::string& path) const {
    return engine::ScriptRunner::FindUnderCanvas(path);
}

bool GameHarness::IsActive(const std::string& path) const {
    auto* object = Find(path);
    // A missing object gives false just as an inactive one does, so a mistyped path looks
    // inactive.
    return object && object->ActiveInHierarchy();
}

std::string GameHarness::Label(const std::string& path) const {
    auto* object = Find(path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    if (!text) {
        ADD_FAILURE() << "no label at " << path;
        return {};
    }
    return text->GetText();
}

engine::PrefStore& GameHarness::Store() { return _runtime->Store(); }

}  // namespace testsupport
