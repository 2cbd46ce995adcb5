/*
 * Plays a parsed script against the running game, moving time on only through the frame hook. Run
 * takes the actions in order and stops at the first failure or quit request, while Execute turns
 * each one into waiting, pointer or key input, or a screenshot. Objects are named by their path
 * under the main canvas and looked up when needed, since a frame may create or destroy them. The
 * frame hook must be set; the quit and screenshot hooks are tested before use.
 */
#include "engine/script/ScriptRunner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"

#include <fmt/format.h>

namespace engine {

namespace {

// Without a quit hook the run is simply not asked to stop.
bool Quitting(const ScriptRunner::Hooks& hooks) { return hooks.quitRequested && hooks.quitRequested(); }

ScriptRunner::Result Quit() {
    ScriptRunner::Result result;
    result.quit = true;
    return result;
}

ScriptRunner::Result Failure(const ScriptAction& action, std::string_view why) {
    return {false, fmt::format("line {}: {}: {}", action.line, action.Describe(), why)};
}

// The checks go from the object's existence to what covers it, so the message names the first
// obstacle met. No input is sent unless all of them pass.
ScriptRunner::Result Click(const ScriptAction& action, const ScriptRunner::Hooks& hooks) {
    GameObject* object = ScriptRunner::FindUnderCanvas(action.argument);
    if (!object) return Failure(action, "no such object");
    if (!object->ActiveInHierarchy()) return Failure(action, "the object is not active");
    auto* button = object->GetComponent<Button>();
    if (!button) return Failure(action, "the object is not a button");
    if (!button->IsEnabled() || !button->interactable) return Failure(action, "the button is not interactable");
    auto* events = EventSystem::Current();
    if (!events) return Failure(action, "no event system is running");

    const Vec3 centre = object->transform.Position();
    // A popup or a bar over the button would take the press; saying so here
    // beats a later action failing for a reason nobody sees.
    GameObject* hit = events->Raycast({centre.x, centre.y});
    // The ray may meet a child of the button, hence a test of ancestry rather than of the same
    // object.
    if (!hit || !hit->transform.IsChildOf(&object->transform)) {
        return Failure(action, hit ? fmt::format("the press lands on {} instead", ScriptRunner::PathUnderCanvas(*hit))
                                   : std::string("the press lands on nothing"));
    }
    // Press and release both come before the frame, at the point just tested, so nothing can move
    // in between.
    events->PointerDown({centre.x, centre.y});
    events->PointerUp({centre.x, centre.y});
    hooks.frame();
    return {};
}

ScriptRunner::Result Drag(const ScriptAction& action, const ScriptRunner::Hooks& hooks) {
    auto* events = EventSystem::Current();
    if (!events) return Failure(action, "no event system is running");
    // The press gets a frame of its own before the pointer moves.
    events->PointerDown(action.from);
    hooks.frame();
    for (int i = 1; i <= ScriptRunner::DragFrames; ++i) {
        // Runs from 1 / DragFrames to exactly 1, so the last move reaches `to` before the release.
        // With four frames, a drag from x 0 to 100 would pass 25, 50, 75 and 100.
        const float t = static_cast<float>(i) / ScriptRunner::DragFrames;
        events->PointerMove(action.from + (action.to - action.from) * t);
        hooks.frame();
    }
    events->PointerUp(action.to);
    hooks.frame();
    return {};
}

}  // namespace

// Without a main canvas this finds nothing, so a click fails with "no such object" and a wait for
// an active object runs to its limit.
GameObject* ScriptRunner::FindUnderCanvas(const std::string& path) {
    Canvas* canvas = Canvas::Main();
    return canvas ? canvas->gameObject->Find(path) : nullptr;
}

std::string ScriptRunner::PathUnderCanvas(const GameObject& object) {
    Canvas* canvas = Canvas::Main();
    const Transform* root = canvas ? &canvas->gameObject->transform : nullptr;
    std::string path(object.name);
    // Climbs from the object, putting each parent's name in front, and leaves out the canvas
    // itself: Play inside Menu gives "Menu/Play". Without a canvas it climbs to the top of the
    // hierarchy.
    for (const Transform* t = object.transform.Parent(); t && t != root; t = t->Parent()) {
        path = std::string(t->gameObject->name) + "/" + path;
    }
    return path;
}

std::vector<std::string> ScriptRunner::ClickablePaths() {
    std::vector<std::string> paths;
    Canvas* canvas = Canvas::Main();
    if (!canvas) return paths;
    std::vector<Button*> buttons;
    canvas->gameObject->GetComponentsInChildren<Button>(buttons, true);
    for (Button* button : buttons) {
        // A name with a slash could not be walked back to.
        std::string path = PathUnderCanvas(*button->gameObject);
        // A path is listed only if it leads back to this very button, so of two siblings with the
        // same name at most one appears. Whether the button is active or interactable is left for
        // Click to check.
        if (FindUnderCanvas(path) == button->gameObject) paths.push_back(std::move(path));
    }
    return paths;
}

ScriptRunner::Result ScriptRunner::Execute(const ScriptAction& action, const Hooks& hooks) {
    switch (action.kind) {
        case ScriptAction::Kind::Wait:
            for (int i = 0; i < action.frames; ++i) {
                // Asked before every frame, so a long wait ends soon after a quit request.
                if (Quitting(hooks)) return Quit();
                hooks.frame();
            }
            return {};
        case ScriptAction::Kind::WaitActive:
            // The object is tested before the limit: a limit of 0 tests once and runs no frame,
            // and a limit of 3 tests up to four times around three frames.
            for (int i = 0;; ++i) {
                GameObject* object = FindUnderCanvas(action.argument);
                if (object && object->ActiveInHierarchy()) return {};
                if (i == action.frames) return Failure(action, fmt::format("not active after {} frames", i));
                if (Quitting(hooks)) return Quit();
                hooks.frame();
            }
        case ScriptAction::Kind::WaitInactive:
            // An object that is gone is not active either.
            for (int i = 0;; ++i) {
                GameObject* object = FindUnderCanvas(action.argument);
                if (!object || !object->ActiveInHierarchy()) return {};
                if (i == action.frames) return Failure(action, fmt::format("still active after {} frames", i));
                if (Quitting(hooks)) return Quit();
                hooks.frame();
            }
        case ScriptAction::Kind::Click:
            return Click(action, hooks);
        case ScriptAction::Kind::Drag:
            return Drag(action, hooks);
        case ScriptAction::Kind::KeyEscape:
            // Pressed before the frame runs, so that frame can react to it.
            Input::PressKey(KeyCode::Escape);
            hooks.frame();
            return {};
        case ScriptAction::Kind::Screenshot: {
            // A missing hook fails the action instead of skipping it, so a script cannot pass
            // without its picture.
            if (!hooks.screenshot) return Failure(action, "screenshots are not available");
            std::string error;
            if (!hooks.screenshot(action.argument, error)) return Failure(action, error);
            return {};
        }
    }
    return {};
}

ScriptRunner::Result ScriptRunner::Run(const Script& script, const Hooks& hooks) {
    for (const ScriptAction& action : script.Actions()) {
        // Click and Drag do not ask about quitting themselves, so a request made during their
        // frames is caught here before the next action.
        if (Quitting(hooks)) return Quit();
        Result result = Execute(action, hooks);
        if (!result.ok || result.quit) return result;
    }
    return {};
}

}  // namespace engine
