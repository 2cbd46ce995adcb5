#include "engine/runtime/Runtime.h"

#include "engine/ads/HouseAdDriver.h"
#include "engine/ads/HouseAdProvider.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/DataDirLock.h"
#include "engine/prefs/PrefStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/prefs/PrefsCommitter.h"
#include "engine/render/Fonts.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/render/Window.h"
#include "engine/ui/EventSystem.h"

#include <unistd.h>

#include <chrono>
#include <optional>
#include <random>

namespace engine {

struct Runtime::Parts {
    std::unique_ptr<DataDirLock> lock;
    std::unique_ptr<PrefStore> store;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<PrefsCommitter> committer;
    std::unique_ptr<EventSystem> events;
    std::unique_ptr<PhysicsWorld> physics;
    std::unique_ptr<AudioSystem> audio;
    std::unique_ptr<NullRenderer> nullRenderer;
    std::unique_ptr<Window> window;
    std::unique_ptr<HouseAdProvider> ads;
    std::unique_ptr<HouseAdDriver> adDriver;
    std::chrono::steady_clock::time_point lastFrame;
    std::optional<bool> closed;
};

namespace {

// The browser build has no threads, so its ad service runs on the main loop.
#ifdef __EMSCRIPTEN__
constexpr bool AlwaysMainLoopAds = true;
// The browser copies the whole data folder at every save: a second copy of
// the store there would double every save.
constexpr bool KeepsBackups = false;
#else
constexpr bool AlwaysMainLoopAds = false;
constexpr bool KeepsBackups = true;
#endif

}  // namespace

Runtime::Runtime(Options options) : _options(std::move(options)), _parts(std::make_unique<Parts>()) {}

std::unique_ptr<Runtime> Runtime::Create(const Options& options, std::string& error) {
    std::unique_ptr<Runtime> runtime(new Runtime(options));
    Parts& p = *runtime->_parts;

    // The log file lives beside the store, and the store's own warnings (a
    // damaged file put aside) must reach it, so the folder comes first. If it
    // cannot be made, opening the store says why.
    std::error_code ignored;
    std::filesystem::create_directories(options.dataDir, ignored);
    const bool folderUsable =
        std::filesystem::is_directory(options.dataDir, ignored) && ::access(options.dataDir.c_str(), W_OK) == 0;
    // One game per folder, and the lock comes before the log file: a second
    // copy turned away must not write (or rotate) the first one's log.
    if (std::filesystem::is_directory(options.dataDir, ignored)) {
        p.lock = DataDirLock::Acquire(options.dataDir, error);
        if (!p.lock) return nullptr;
    }
    Log::Init(options.logToStderr,
              folderUsable && options.logFile ? options.dataDir / "townguard.log" : std::filesystem::path(),
              options.verbose);
    // Without a display there is nothing to play on: said before the store is
    // touched.
    if (!options.headless) {
        p.window = std::make_unique<Window>();
        if (!p.window->Open(error)) return nullptr;
    }
    // A data folder we cannot use ends the run.
    p.store = PrefStore::Open(options.dataDir, error);
    if (!p.store) return nullptr;
    p.store->GuardFolder(p.lock.get());
    if (KeepsBackups) p.store->KeepBackups();
    Prefs::Attach(p.store.get());

    if (!options.fontDir.empty()) Fonts::SetFontDir(options.fontDir);
    if (std::string fontError; !Fonts::Check(fontError)) Log::Warn("{}", fontError);

    Random::InitState(options.seed ? *options.seed : std::random_device{}());

    p.engine = std::make_unique<Engine>();
    // Headless, the house ads load on the frame clock, so a seeded run with
    // an interstitial in it repeats exactly; the windowed desktop game keeps
    // the threaded service, whose events come from elsewhere as a real SDK's
    // do. A provider set beforehand (a test's) stays.
    if ((options.headless || AlwaysMainLoopAds) && !AdProvider::Installed()) {
        p.ads = std::make_unique<HouseAdProvider>(HouseAdProvider::Options{.drive = HouseAdProvider::Drive::MainLoop});
        p.adDriver = std::make_unique<HouseAdDriver>(*p.ads);
        p.engine->AddSubsystem(p.adDriver.get());
        AdProvider::SetCurrent(p.ads.get());
    }
    // The window pumps platform events before the event system reads them, so
    // a click lands in the frame it happened in.
    if (options.headless) {
        p.nullRenderer = std::make_unique<NullRenderer>();
        p.engine->AddSubsystem(p.nullRenderer.get());
    } else {
        p.engine->AddSubsystem(p.window.get());
    }
    p.events = std::make_unique<EventSystem>();
    p.physics = std::make_unique<PhysicsWorld>();
    p.audio = std::make_unique<AudioSystem>();
    p.committer = std::make_unique<PrefsCommitter>(p.store.get());
    p.engine->AddSubsystem(p.events.get());
    p.engine->AddSubsystem(p.physics.get());
    p.engine->AddSubsystem(p.audio.get());
    p.engine->AddSubsystem(p.committer.get());
    p.audio->Open(options.headless && !options.soundWhenHeadless);
    p.lastFrame = std::chrono::steady_clock::now();
    return runtime;
}

bool Runtime::Close() {
    Parts& p = *_parts;
    if (p.closed) return *p.closed;
    if (p.engine) {
        // Objects go while the subsystems they call still exist; whatever
        // their OnDestroy saves is written below.
        p.engine->GetWorld().DestroyAll();
    }
    p.closed = !p.store || p.store->Close();
    return *p.closed;
}

Runtime::~Runtime() {
    Parts& p = *_parts;
    Close();
    // The ad service's ads went with the objects above.
    if (p.ads && AdProvider::Installed() == p.ads.get()) AdProvider::SetCurrent(nullptr);
    p.adDriver.reset();
    p.ads.reset();
    p.committer.reset();
    p.audio.reset();
    p.physics.reset();
    p.events.reset();
    p.window.reset();
    p.nullRenderer.reset();
    OffscreenRenderer::ReleaseShared();
    p.engine.reset();
    Prefs::Attach(nullptr);
    p.store.reset();
    p.lock.reset();
}

Engine& Runtime::GetEngine() { return *_parts->engine; }
PrefStore& Runtime::Store() { return *_parts->store; }

void Runtime::Frame() {
    Parts& p = *_parts;
    if (_options.headless) {
        p.engine->Frame(Engine::HeadlessFrameTime);
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const float dt = std::chrono::duration<float>(now - p.lastFrame).count();
    p.lastFrame = now;
    p.engine->Frame(dt);
}

bool Runtime::QuitRequested() const { return _parts->window && _parts->window->QuitRequested(); }

bool Runtime::Screenshot(const std::filesystem::path& file, std::string& error) {
    return OffscreenRenderer::Capture(file, error);
}

}  // namespace engine
