// The townguard program in the browser: boots the runtime on the saves that
// storage.js has read back from the browser's IndexedDB, one record per key,
// hands the frame loop to the browser, and after every frame hands the keys
// that frame changed to the page, which writes them in one transaction before
// the frame returns: closing the tab right after a merge keeps the merge. The
// store itself runs on an in-memory folder; IndexedDB is the only copy that
// outlives the page.
//
// Storage may fail at any moment (cleared, blocked, full, absent): the game
// plays on, the page says so once and reconnects on its own clock, and the
// first batch after that writes every key.
//
// TownguardQuery is the page's window into the running game, for the
// browser tests and for anyone poking at it from the console.

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/prefs/WebPrefsMirror.h"
#include "engine/render/Letterbox.h"
#include "engine/runtime/Runtime.h"
#include "engine/script/ScriptRunner.h"
#include "game/battle/board/DragDropUI.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/LanguageSetting.h"
#include "game/scenes/Scenes.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* DataDir = "/data";
constexpr const char* FontDir = "assets/fonts";

std::unique_ptr<engine::Runtime> g_runtime;
std::unique_ptr<engine::WebPrefsMirror> g_mirror;
// Another tab took the store over: this one neither plays nor writes again.
bool g_handedOver = false;

// The changes since the last batch go to the page in one transaction, when
// the page has a connection to write them on; otherwise they wait, and the
// page reconnects by itself.
void SendChanges() {
    if (!g_mirror || g_handedOver || !g_mirror->HasChanges()) return;
    if (!EM_ASM_INT({ return Module.townguardStorage.ready() ? 1 : 0; })) return;
    const engine::WebPrefsMirror::Batch batch = g_mirror->TakeBatch();
    EM_ASM({ Module.townguardStorage.begin($0, $1); }, static_cast<double>(batch.sequence), batch.replaceAll);
    for (const engine::WebPrefsMirror::Record& r : batch.records) {
        EM_ASM({ Module.townguardStorage.put(UTF8ToString($0), $1, $2, $3, UTF8ToString($4)); }, r.key.c_str(),
               r.deleted, static_cast<int>(r.type), r.number, r.text.c_str());
    }
    EM_ASM({ Module.townguardStorage.end(); });
}

void Frame() {
    const double start = emscripten_get_now();
    g_runtime->Frame();
    SendChanges();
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
    if (const game::CardBoard* board = title ? title->Board.Get() : nullptr) {
        for (const auto& handle : board->HeroList) {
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

// Called by storage.js when batch `sequence` is written, or has failed.
EMSCRIPTEN_KEEPALIVE void TownguardSaveDone(double sequence, int failed) {
    if (!g_mirror) return;
    if (failed) engine::Log::Warn("cannot write the saves to the browser's storage; keeping them and retrying");
    g_mirror->Finished(static_cast<uint64_t>(sequence), failed != 0);
}

// Called by storage.js when it has a connection again after losing one: the
// storage may have been emptied meanwhile, so every key goes out.
EMSCRIPTEN_KEEPALIVE void TownguardStorageBack() {
    if (g_mirror) g_mirror->ReplaceAll();
}

// Called by storage.js for each record it read at start, before the scene.
EMSCRIPTEN_KEEPALIVE int TownguardRestore(const char* key, int type, double number, const char* text) {
    return g_mirror && g_mirror->Restore(key ? key : "", type, number, text ? text : "") ? 1 : 0;
}

// Called by storage.js on pagehide and when the page turns hidden: the page
// may never run again, so whatever is changed goes out now.
EMSCRIPTEN_KEEPALIVE void TownguardPageHidden() {
    if (!g_runtime) return;
    engine::PrefStore& store = g_runtime->Store();
    if (store.HasPendingChanges()) store.Commit();
    SendChanges();
}

// Called by storage.js when another tab asks for the store: the last changes
// go out, and this tab stops playing for good.
EMSCRIPTEN_KEEPALIVE void TownguardHandOver() {
    if (!g_runtime || g_handedOver) return;
    TownguardPageHidden();
    g_handedOver = true;
    emscripten_pause_main_loop();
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
        // Everything is in the browser's storage when nothing is pending and
        // saved reaches commits (the batches sent).
        const engine::PrefStore& store = g_runtime->Store();
        answer = fmt::format("{{\"commits\":{},\"pending\":{},\"saved\":{}}}", g_mirror->Sent(),
                             store.HasPendingChanges() || !g_mirror->AllSaved(), g_mirror->Saved());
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
    g_mirror = std::make_unique<engine::WebPrefsMirror>(g_runtime->Store());
    // The records go into the store before the scene reads any of them. A
    // save of an earlier build came in as the store's own file instead, and
    // is written out as records in full.
    if (EM_ASM_INT({ return Module.townguardStorage.restore(); })) g_mirror->ReplaceAll();
    // The language is a saved setting: read after the records are in.
    game::LanguageSetting::Apply();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);
    // The browser calls Frame once per display refresh; main returns and the
    // runtime lives on in g_runtime.
    emscripten_set_main_loop(Frame, 0, false);
    return 0;
}
