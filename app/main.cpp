// The townguard program: parses the command line, boots the runtime and runs
// the frame loop, or runs the store tool.

#include "app/simulate/SimulateCommand.h"
#include "engine/ads/AdSettings.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Language.h"
#include "engine/core/Time.h"
#include "engine/prefs/DataDir.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/render/Fonts.h"
#include "engine/render/ImageFormat.h"
#include "engine/runtime/Runtime.h"
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"
#include "game/core/LanguageSetting.h"
#include "game/core/SavedKeys.h"
#include "game/core/SavedStateCheck.h"
#include "game/scenes/Scenes.h"

#include <fmt/format.h>

#include <csignal>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The process exit statuses that shell scripts test. The --help text repeats these numbers, so
// change both together. The 4 it also lists has no constant here, because main passes on whatever
// SimulateCommand::Run returns.
constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;
constexpr int ExitScriptFailed = 3;

// Shown only for --help, directly before Help, whose leading newline makes the blank line between
// them. A bad command line gets just the one-line reason from Fail.
constexpr const char* Usage =
    "usage: townguard [--headless] [--frames N | --seconds S] [--seed N] [--data-dir DIR]\n"
    "                 [--script FILE] [--screenshot FILE] [--font-dir DIR] [--ad-unit ID] [--lang ko|en]\n"
    "                 [--verbose] [--help] [--version]\n"
    "       townguard objects\n"
    "       townguard [--data-dir DIR] prefs list | get KEY | set [--force] KEY int|float|bool|string VALUE | delete KEY\n"
    "                                       | export FILE | import [--force] FILE\n"
    "       townguard [--data-dir DIR] simulate [--hours H] [--seed N] [--policy idle|greedy] [--report DIR]\n";

// --help: the synopsis, then one line for every option and action.
constexpr const char* Help =
    "\n"
    "Plays the game in a window; mouse: click and drag, Escape closes the open popup, F11 full screen.\n"
    "\n"
    "Options:\n"
    "  --headless         run without a window at a fixed 1/60 s frame (needs --frames, --seconds or --script)\n"
    "  --frames N         play N frames, counted after the script has finished\n"
    "  --seconds S        play S seconds of game time, counted after the script has finished\n"
    "  --seed N           fix the random draws (0 to 4294967295), so a headless run repeats exactly\n"
    "  --data-dir DIR     keep prefs.sqlite3 and townguard.log in DIR (default $XDG_DATA_HOME/townguard)\n"
    "  --script FILE      play the actions in FILE, one per line, before --frames or --seconds\n"
    "  --screenshot FILE  draw the last frame offscreen to FILE, a .png, .jpg or .jpeg (no display needed)\n"
    "  --font-dir DIR     take the fonts from DIR instead of the system's Nanum fonts\n"
    "  --ad-unit ID       the interstitial ad unit (default: the ad network's test unit)\n"
    "  --lang ko|en       the language on screen for this run: Korean or English (default: the player's choice)\n"
    "  --verbose          print every log line on the terminal, not only warnings and errors (townguard.log has all)\n"
    "  --help             print this help\n"
    "  --version          print the version\n"
    "\n"
    "Script actions (canvas units: 720 x 1280, origin lower left; '#' starts a comment):\n"
    "  wait N             let N frames pass\n"
    "  wait-active PATH [N]  wait until the object at PATH is active, at most N frames (default 3600)\n"
    "  wait-inactive PATH [N]  wait until the object at PATH is hidden or gone, at most N frames\n"
    "  click PATH         click the button at PATH (fails when something else would take the press)\n"
    "  drag X1 Y1 X2 Y2   press at X1 Y1, move to X2 Y2 and release\n"
    "  key escape         press the back key\n"
    "  screenshot FILE    draw the current frame to FILE (.png, .jpg or .jpeg)\n"
    "\n"
    "Actions:\n"
    "  objects            print the path of every clickable object of the battle screen and its popups\n"
    "  prefs list         print every stored key with its type and value\n"
    "  prefs get KEY      print the value stored under KEY\n"
    "  prefs set [--force] KEY TYPE VALUE  store VALUE as TYPE (int, float, bool, string); --force: a key, type or value the game does not keep\n"
    "  prefs delete KEY   remove KEY from the store\n"
    "  prefs export FILE  write the whole store to FILE as text: the way to back up a save\n"
    "  prefs import [--force] FILE  replace the whole store with FILE, an export (checked as set checks)\n"
    "  simulate           a simulated player plays the battle headless, pressing buttons as a person does\n"
    "    --hours H        hours of game time to play (default 1)\n"
    "    --seed N         the random draws of the run (default 1)\n"
    "    --policy P       idle (summons, merges and takes plain rewards) or greedy (also buys; the default)\n"
    "    --report DIR     write the progress table and chart into DIR\n"
    "\n"
    "Exit codes: 0 done, 1 failed (prefs get/delete: no such key), 2 bad command line, script, data folder\n"
    "or no display, 3 a script action that could not be done, 4 simulate found a stall.\n";

// What ParseArguments read, before anything is acted on. The optionals tell "not given" from a
// given zero: --frames 0 plays no frame after the script, while no --frames in a window plays
// until the player quits. For the plain strings, empty means "not given", which is why the parser
// refuses empty values for them.
struct Options {
    bool headless = false;
    std::optional<int> frames;
    std::optional<double> seconds;
    std::optional<uint32_t> seed;
    std::string dataDir;
    std::string script;
    std::string screenshot;
    std::string fontDir;
    std::string adUnit;
    std::optional<engine::Language> language;
    bool verbose = false;
    bool help = false;
    bool version = false;
    // Words after "prefs", when the store tool was asked for.
    std::optional<std::vector<std::string>> prefsArgs;
    // Words after "simulate", when the simulated player was asked for.
    std::optional<std::vector<std::string>> simulateArgs;
    bool objects = false;
};

// Accepts the text only when all of it is one number that fits T: "12x" stops at the x and fails,
// "" fails, and so does a leading space or plus sign. Look at the result before using `out`,
// because "12x" has already stored 12 there when the second test rejects it.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Fills `options` or returns a one-line reason.
std::optional<std::string> ParseArguments(int argc, char** argv, Options& options) {
    // The program name is skipped. The views point into argv, which lives as long as main, so the
    // words handed on below need no copy until they are stored in `options`.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // An action word ends the parsing, and everything behind it belongs to the tool. Global
        // options therefore go in front: "--data-dir D prefs list" sets the folder, while "prefs
        // --help" passes --help to the tool. Returning here also skips the checks after the loop,
        // which concern a game run.
        if (arg == "prefs") {
            options.prefsArgs.emplace(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            return std::nullopt;
        }
        if (arg == "objects") {
            // The word has to be the last one; "objects x" is refused and the message names x.
            if (i + 1 != args.size()) return fmt::format("objects takes no arguments (got '{}')", args[i + 1]);
            options.objects = true;
            return std::nullopt;
        }
        if (arg == "simulate") {
            options.simulateArgs.emplace(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            return std::nullopt;
        }
        // Both "--flag value" and "--flag=value".
        std::optional<std::string_view> inlineValue;
        // Only words starting with "--" are split, and only at the first '=', so "--script=a=b"
        // gives the value "a=b". `arg` is cut down to the bare name for the comparisons below,
        // while args[i] keeps the whole word for the "unknown argument" message.
        if (auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
        }
        // Call this once per option at most: without an inline value it moves `i` onto the next
        // word, so a second call would swallow another one. For "--frames 10" at index 0, `i`
        // becomes 1 and the loop goes on at index 2. It gives nullopt when the option is the last
        // word.
        auto value = [&]() -> std::optional<std::string_view> {
            if (inlineValue) return inlineValue;
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        auto needs = [&](std::string_view what) { return fmt::format("{} needs {}", arg, what); };

        // A switch takes no value. "--headless=1" fails this test, matches none of the later
        // branches either and ends as an unknown argument, rather than being read as on or off.
        if (arg == "--headless" && !inlineValue) {
            options.headless = true;
        } else if (arg == "--verbose" && !inlineValue) {
            options.verbose = true;
        } else if (arg == "--help" && !inlineValue) {
            options.help = true;
        } else if (arg == "--version" && !inlineValue) {
            options.version = true;
        } else if (arg == "--frames") {
            auto v = value();
            int n = 0;
            // The test of `v` must come first, since the parse dereferences it. A negative count
            // such as -5 parses well as an int, so it needs its own test.
            if (!v || !ParseNumber(*v, n) || n < 0) return needs("a frame count (0 or more)");
            options.frames = n;
        } else if (arg == "--seconds") {
            auto v = value();
            double s = 0;
            // from_chars also reads "inf" and "nan" as doubles. An infinite length would never be
            // reached by the frame loop, and nan would slip past the test for negatives, since
            // comparing with it is false.
            if (!v || !ParseNumber(*v, s) || !std::isfinite(s) || s < 0) return needs("a number of seconds (0 or more)");
            options.seconds = s;
        } else if (arg == "--seed") {
            auto v = value();
            uint32_t seed = 0;
            // The type enforces the range: 4294967296 overflows uint32_t and fails, and "-1" fails
            // because from_chars takes no minus sign for an unsigned type.
            if (!v || !ParseNumber(*v, seed)) return needs("a whole number from 0 to 4294967295");
            options.seed = seed;
        } else if (arg == "--data-dir" || arg == "--script" || arg == "--screenshot" || arg == "--font-dir") {
            auto v = value();
            if (!v || v->empty()) return needs(arg == "--data-dir" || arg == "--font-dir" ? "a folder" : "a file");
            // The last arm stands for --font-dir without testing for it. An option added to the
            // condition above needs its own arm here, or its value would land in fontDir.
            std::string& target = arg == "--data-dir" ? options.dataDir
                                  : arg == "--script" ? options.script
                                  : arg == "--screenshot" ? options.screenshot
                                                          : options.fontDir;
            target = std::string(*v);
        } else if (arg == "--lang") {
            auto v = value();
            // A missing value and an unknown code both end as nullopt, so one message serves the
            // two cases.
            auto language = v ? engine::LanguageFromCode(*v) : std::nullopt;
            if (!language) return needs("ko or en");
            options.language = language;
        } else if (arg == "--ad-unit") {
            auto v = value();
            if (!v || v->empty()) return needs("an ad unit id");
            options.adUnit = std::string(*v);
        } else {
            return fmt::format("unknown argument '{}' (try --help)", args[i]);
        }
    }
    // These checks wait until all words are read, because options may come in any order and a
    // repeated one replaces its earlier value.
    if (options.frames && options.seconds) return std::string("--frames and --seconds cannot be used together");
    // The file is written only at the end of the run, so an unsupported format is refused now
    // instead of after everything has been played.
    if (!options.screenshot.empty() && !engine::ImageFormatFor(options.screenshot)) {
        return engine::UnsupportedImageMessage(options.screenshot);
    }
    // Without any of the three there is nothing to play: RunGame enters its open-ended loop only
    // when there is a window. "--headless --frames 0" does pass, and loads the scene without
    // playing a frame.
    if (options.headless && !options.frames && !options.seconds && options.script.empty()) {
        return std::string("--headless needs --frames, --seconds or --script");
    }
    return std::nullopt;
}

// Reports on stderr, which leaves stdout to the answers of the tools, and hands `code` back so
// that a caller can report and return in one statement.
int Fail(int code, std::string_view message) {
    // Messages carry file names and script lines; none may reach the
    // terminal as a control sequence or a second line.
    const std::string line = engine::Log::OneLine(message);
    std::fprintf(stderr, "townguard: %s\n", line.c_str());
    return code;
}

// The folder from the command line wins over the default one. Both callers treat an empty path as
// "no folder found" and stop with ExitUsage before they open anything.
std::filesystem::path ResolveDataDir(const Options& options) {
    if (!options.dataDir.empty()) return options.dataDir;
    return engine::DefaultDataDir();
}

// Call only when prefsArgs is set, as it is dereferenced below. The steps depend on each other:
// find the folder, lock it, open the store, print its notices, run the command, then close the
// store, whose result can still turn a success into a failure.
int RunPrefsTool(const Options& options) {
    const auto dir = ResolveDataDir(options);
    if (dir.empty()) return Fail(ExitUsage, "no data folder: set --data-dir, XDG_DATA_HOME or HOME");
    // The tool's output is the answer; diagnostics stay off the terminal.
    engine::Log::Init(false);
    std::string error;
    // Never under a running game: it holds the folder, and whatever the tool
    // wrote, the game's next save would overwrite.
    std::unique_ptr<engine::DataDirLock> lock;
    // A folder that does not exist yet cannot be held by a game, so `lock` stays null and
    // PrefStore::Open decides what to do. `lock` is declared before `store` and thus destroyed
    // after it, which keeps the folder held for as long as the store is open.
    if (std::error_code ec; std::filesystem::is_directory(dir, ec)) {
        lock = engine::DataDirLock::Acquire(dir, error);
        if (!lock) return Fail(ExitUsage, error);
    }
    auto store = engine::PrefStore::Open(dir, error);
    if (!store) return Fail(ExitUsage, error);
    // Whatever the store had to set aside on the way in is news to whoever
    // asked; it names the folder, which may hold anything.
    for (const std::string& notice : store->OpenNotices()) {
        std::cerr << "prefs: " << engine::Log::OneLine(notice) << '\n';
    }
    // Values the game would repair at its next start are refused by the
    // rules of that repair.
    const int code = engine::PrefsCommand::Run(*store, *options.prefsArgs, std::cout, std::cerr,
                                               game::SavedKeys::All(), &game::SavedStateCheck::KeptRange);
    // A change the tool reported as made must be on disk.
    if (!store->Close() && code == ExitOk) return ExitFailed;
    return code;
}

// Boots the battle headless on a throw-away store (the player's saves are not
// touched) and prints every button under the canvas, shown or not.
int RunObjects() {
    std::error_code ec;
    // The process id in the name keeps two of these runs going at the same time out of each
    // other's folder.
    const auto dir = std::filesystem::temp_directory_path(ec) / fmt::format("townguard-objects-{}", ::getpid());
    engine::Runtime::Options runtimeOptions;
    runtimeOptions.headless = true;
    runtimeOptions.dataDir = dir;
    // The optional is set, to zero, which asks for fixed draws rather than for none.
    runtimeOptions.seed = 0;
    runtimeOptions.logToStderr = false;
    int code = ExitOk;
    {
        // The inner block makes the runtime end before remove_all deletes the folder it was given.
        // Deleting first would pull the folder away from a runtime that is still alive.
        std::string error;
        auto runtime = engine::Runtime::Create(runtimeOptions, error);
        if (!runtime) {
            // The failure is kept in `code` instead of returned at once, so the cleanup after the
            // block still runs.
            code = Fail(ExitUsage, error);
        } else {
            game::RegisterScenes();
            engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);
            // The list is read after one frame has run, so it includes whatever the scene sets up
            // during its first frame.
            runtime->Frame();
            for (const std::string& path : engine::ScriptRunner::ClickablePaths()) std::printf("%s\n", path.c_str());
        }
    }
    // With the error_code overload a folder that cannot be removed neither throws nor changes the
    // exit code; the list has been printed by then.
    std::filesystem::remove_all(dir, ec);
    return code;
}

// Everything that can be checked without the engine comes first, so a wrong folder or script costs
// no start-up. After that the order is: create the runtime, apply settings, load the scene, play
// the script, play the requested length, take the screenshot, close. Close comes last because its
// result decides the exit code.
int RunGame(const Options& options) {
    engine::Runtime::Options runtimeOptions;
    runtimeOptions.headless = options.headless;
    runtimeOptions.dataDir = ResolveDataDir(options);
    runtimeOptions.seed = options.seed;
    runtimeOptions.fontDir = options.fontDir;
    runtimeOptions.verbose = options.verbose;
    if (runtimeOptions.dataDir.empty()) return Fail(ExitUsage, "no data folder: set --data-dir, XDG_DATA_HOME or HOME");

    // Fonts that are not there would give a game without a word on screen.
    if (!options.fontDir.empty()) {
        if (std::string why; !engine::Fonts::CheckDir(options.fontDir, why)) {
            return Fail(ExitUsage, fmt::format("--font-dir {}: {}", options.fontDir, why));
        }
    }

    // So is a screenshot that could not be written at the end of the run.
    if (!options.screenshot.empty()) {
        // A bare name such as "end.png" has an empty parent path and means the current folder, so
        // it is not tested. "shots/end.png" needs an existing folder "shots".
        const auto folder = std::filesystem::path(options.screenshot).parent_path();
        if (std::error_code ec; !folder.empty() && !std::filesystem::is_directory(folder, ec)) {
            return Fail(ExitUsage, fmt::format("--screenshot {}: the folder {} does not exist", options.screenshot,
                                               folder.string()));
        }
    }

    // A bad script is refused before anything starts.
    std::optional<engine::Script> script;
    if (!options.script.empty()) {
        std::string error;
        script = engine::Script::Load(options.script, error);
        if (!script) return Fail(ExitUsage, error);
    }

    std::string error;
    auto runtime = engine::Runtime::Create(runtimeOptions, error);
    if (!runtime) return Fail(ExitUsage, error);

    // The ad unit and the language are set before the scene is loaded, so whatever the scene reads
    // while loading already sees them. Apply is called without --lang too and then gets an empty
    // optional.
    if (!options.adUnit.empty()) engine::AdSettings::SetInterstitialUnitId(options.adUnit);
    game::LanguageSetting::Apply(options.language);
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);

    if (script) {
        engine::ScriptRunner::Hooks hooks;
        // The hooks hold references to the local `runtime` and must not outlive this block. Script
        // frames go through the same Frame call as the loops below, so the script and the rest of
        // the run are one continuous play.
        hooks.frame = [&] { runtime->Frame(); };
        hooks.screenshot = [&](const std::string& file, std::string& why) { return runtime->Screenshot(file, why); };
        hooks.quitRequested = [&] { return runtime->QuitRequested(); };
        // A failed action ends the run with code 3. After a failure or a quit, neither --frames,
        // --seconds nor --screenshot is carried out.
        auto result = engine::ScriptRunner::Run(*script, hooks);
        if (!result.ok) return Fail(ExitScriptFailed, fmt::format("{}: {}", options.script, result.message));
        // The player closed the window while the script played.
        if (result.quit) return runtime->Close() ? ExitOk : ExitFailed;
    }

    // Counting starts here, so frames spent by the script are not included: a script of 100 frames
    // with --frames 60 plays 160. A headless run with only a script enters none of the three
    // branches and is finished already.
    if (options.frames) {
        for (int i = 0; i < *options.frames && !runtime->QuitRequested(); ++i) runtime->Frame();
    } else if (options.seconds) {
        // The end is set from the present clock, because the script may have moved it. The 1e-9
        // absorbs rounding: sixty steps of 1/60 s can add up to slightly less than 1, and without
        // it --seconds 1 could play a 61st frame.
        const double end = engine::Time::unscaledTime + *options.seconds;
        while (engine::Time::unscaledTime + 1e-9 < end && !runtime->QuitRequested()) runtime->Frame();
    } else if (!options.headless) {
        while (!runtime->QuitRequested()) runtime->Frame();
    }

    // Drawn while the runtime is still open, and also when one of the loops above ended early
    // because the player quit.
    if (!options.screenshot.empty() && !runtime->Screenshot(options.screenshot, error)) {
        return Fail(ExitFailed, fmt::format("cannot write the screenshot: {}", error));
    }
    // The last changes not saved is a failed run; the log has said which.
    return runtime->Close() ? ExitOk : ExitFailed;
}

}  // namespace

// The order of the tests settles which request wins: a command line error first, then --help,
// --version, the three actions and at last the game. "--help prefs list" therefore prints the help
// and leaves the store alone.
int main(int argc, char** argv) {
    // A reader that goes away (`townguard ... | head`) must not end the game
    // and its saving: writes to a closed pipe just fail from then on.
    std::signal(SIGPIPE, SIG_IGN);
    Options options;
    if (auto error = ParseArguments(argc, argv, options)) {
        Fail(ExitUsage, *error);
        return ExitUsage;
    }
    if (options.help) {
        std::fputs(Usage, stdout);
        std::fputs(Help, stdout);
        return ExitOk;
    }
    if (options.version) {
        std::printf("townguard %s\n", TOWNGUARD_VERSION);
        return ExitOk;
    }
    if (options.prefsArgs) return RunPrefsTool(options);
    if (options.objects) return RunObjects();
    // The folder goes in as typed, empty without --data-dir, so ResolveDataDir's default is not
    // applied here. The simulated run's own settings, its --seed among them, come from the words
    // after "simulate".
    if (options.simulateArgs) return sim::SimulateCommand::Run(options.dataDir, *options.simulateArgs, stdout, stderr);
    return RunGame(options);
}
