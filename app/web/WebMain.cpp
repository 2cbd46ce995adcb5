// The townguard program in the browser: boots the runtime on the saves that
// pre.js has read back from the browser's storage into /data, hands the
// frame loop to the browser, and copies the saves back to that storage after
// every frame that committed something and whenever the page is hidden, so
// closing the tab loses nothing that was committed.
//
// TownguardQuery is the page's window into the running game, for the
// browser tests and for anyone poking at it from the console.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/render/Letterbox.h"
#include "engine/runtime/Runtime.h"
#include "engine/script/ScriptRunner.h"
#include "game/battle/board/DragDropUI.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageSetting.h"
#include "game/scenes/Scenes.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* DataDir = "/data";
constexpr const char* FontDir = "assets/fonts";

std::unique_ptr<engine::Runtime> g_runtime;
uint64_t g_committed = 0;   // the store's commit count when a copy last started
uint64_t g_savedThrough = 0;  // every commit up to this one is in the browser's storage
// The copies under way, oldest first, by the commit count each started at.
std::deque<uint64_t> g_saving;
bool g_saveAgain = false;

void StartSave() {
    g_committed = g_runtime->Store().CommitCount();
    g_saving.push_back(g_committed);
    EM_ASM({ Module.townguardSave(); });
}

// Copies /data to the browser's storage when a frame committed something; one
// copy at a time, and the commits made meanwhile go in one more.
void SaveIfCommitted() {
    if (g_runtime->Store().CommitCount() == g_committed) return;
    if (!g_saving.empty()) {
        g_saveAgain = true;
        return;
    }
    StartSave();
}

void Frame() {
    const double start = emscripten_get_now();
    g_runtime->Frame();
    SaveIfCommitted();
    // The page keeps count, and of the time the program itself took.
    EM_ASM({ Module.townguardFrame($0); }, emscripten_get_now() - start);
}

// The page's size in CSS pixels, which is what the canvas fills.
engine::Letterbox PageLetterbox() {
    double w = 0;
    double h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return engine::Letterbox::Fit(static_cast<int>(w), static_cast<int>(h));
}

std::string PagePoint(engine::Vec2 canvas) {
    const engine::Vec2 p = PageLetterbox().CanvasToOutput(canvas);
    return fmt::format("\"x\":{:.1f},\"y\":{:.1f}", p.x, p.y);
}

// {"found":…,"active":…,"x":…,"y":…}: an object under the canvas, its centre in page pixels.
std::string QueryObject(const std::string& path) {
    engine::GameObject* object = engine::ScriptRunner::FindUnderCanvas(path);
    if (!object) return "{\"found\":false}";
    const engine::Vec3 centre = object->transform.Position();
    return fmt::format("{{\"found\":true,\"active\":{},{}}}", object->ActiveInHierarchy(),
                       PagePoint({centre.x, centre.y}));
}

// [{"index":…,"x":…,"y":…},…]: the cards on the board, in slot order.
std::string QueryCards() {
    const auto* title = dynamic_cast<const game::Title*>(game::GameManager::Instance()->TitleScript.Get());
    std::string out = "[";
    if (title) {
        for (const auto& handle : title->HeroList) {
            engine::GameObject* card = handle.Get();
            if (!card) continue;
            auto* drag = card->GetComponent<game::DragDropUI>();
            const engine::Vec3 p = card->transform.Position();
            if (out.size() > 1) out += ",";
            out += fmt::format("{{\"index\":{},{}}}", drag ? drag->UnitIndex() : -1, PagePoint({p.x, p.y}));
        }
    }
    return out + "]";
}

// The store tool's words ("list", "get KEY", "set KEY TYPE VALUE") on the live store.
std::string QueryPrefs(std::string_view words) {
    std::vector<std::string> args;
    std::istringstream in{std::string(words)};
    for (std::string word; in >> word;) args.push_back(word);
    std::ostringstream out;
    std::ostringstream err;
    const int code = engine::PrefsCommand::Run(g_runtime->Store(), args, out, err);
    return fmt::format("{}{}{}", code == 0 ? "" : "error: ", out.str(), err.str());
}

}  // namespace

extern "C" {

// Called by pre.js when a copy to the browser's storage has finished.
EMSCRIPTEN_KEEPALIVE void TownguardSaveDone(int failed) {
    if (g_saving.empty()) return;
    const uint64_t through = g_saving.front();
    g_saving.pop_front();
    if (failed) {
        engine::Log::Warn("cannot copy the saves to the browser's storage");
        g_saveAgain = true;
    } else {
        g_savedThrough = std::max(g_savedThrough, through);
    }
    if (g_saveAgain && g_saving.empty()) {
        g_saveAgain = false;
        StartSave();
    }
}

// Called by pre.js on pagehide and when the page turns hidden: the page may
// never run again, so whatever is committed goes out now, even beside a copy
// already under way.
EMSCRIPTEN_KEEPALIVE void TownguardPageHidden() {
    if (!g_runtime) return;
    engine::PrefStore& store = g_runtime->Store();
    if (store.HasPendingChanges()) store.Commit();
    g_saveAgain = false;
    StartSave();
}

// "object PATH", "cards", "saves" or "prefs WORDS..."; the answer stays valid
// until the next query.
EMSCRIPTEN_KEEPALIVE const char* TownguardQuery(const char* request) {
    static std::string answer;
    const std::string_view text = request ? request : "";
    if (!g_runtime) {
        answer = "error: not running";
    } else if (text.starts_with("object ")) {
        answer = QueryObject(std::string(text.substr(7)));
    } else if (text == "cards") {
        answer = QueryCards();
    } else if (text == "saves") {
        // Everything is in the browser's storage when saved reaches commits.
        const engine::PrefStore& store = g_runtime->Store();
        answer = fmt::format("{{\"commits\":{},\"pending\":{},\"saved\":{}}}", store.CommitCount(),
                             store.HasPendingChanges(), g_savedThrough);
    } else if (text.starts_with("prefs ")) {
        answer = QueryPrefs(text.substr(6));
    } else {
        answer = "error: unknown query";
    }
    return answer.c_str();
}

}  // extern "C"

int main() {
    engine::Runtime::Options options;
    options.headless = false;
    options.dataDir = DataDir;
    options.fontDir = FontDir;
    options.logFile = false;
    // The console shows warnings and errors; ?verbose in the address, every line.
    options.verbose = EM_ASM_INT({ return new URLSearchParams(location.search).has('verbose') ? 1 : 0; }) != 0;
    std::string error;
    g_runtime = engine::Runtime::Create(options, error);
    if (!g_runtime) {
        std::fprintf(stderr, "townguard: %s\n", error.c_str());
        EM_ASM({ Module.townguardFailed(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    game::LanguageSetting::Apply();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);
    g_committed = g_savedThrough = g_runtime->Store().CommitCount();
    // The browser calls Frame once per display refresh; main returns and the
    // runtime lives on in g_runtime.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
