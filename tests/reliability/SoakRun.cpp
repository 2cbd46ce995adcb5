// soak_run DATA_DIR HOURS
//
// Plays the game headless for HOURS of game time at the fixed frame time on
// the store in DATA_DIR (the caller turns auto play on there), and watches
// the resident memory: it is read once the first ten minutes have passed and
// again every hour and at the end. Fails (exit 1) when the memory grew by
// 1 MB or more after those first ten minutes; a sanitizer report ends the run
// by itself.

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/prefs/PrefStore.h"
#include "engine/runtime/Runtime.h"
#include "game/scenes/Scenes.h"

#include <malloc.h>
#include <cstddef>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TOWNGUARD_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define TOWNGUARD_ASAN 1
#endif
#if defined(TOWNGUARD_ASAN)
// From the sanitizer runtime (not every compiler ships its header).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include <charconv>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

namespace {

constexpr double FrameTime = 1.0 / 60.0;
constexpr double WarmUpSeconds = 600.0;
constexpr long AllowedGrowthKb = 1024;

// Resident memory in kB, from the second field of /proc/self/statm (pages).
long ResidentKb() {
    std::ifstream statm("/proc/self/statm");
    long sizePages = 0;
    long residentPages = 0;
    statm >> sizePages >> residentPages;
    return residentPages * (sysconf(_SC_PAGESIZE) / 1024);
}

// Bytes of heap in use: the allocator's own count, which, unlike resident
// memory, is not blurred by the sanitizer's quarantine and shadow pages.
long HeapKb() {
#if defined(TOWNGUARD_ASAN)
    return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
    return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    double hours = 0;
    if (argc != 3) {
        std::fprintf(stderr, "usage: soak_run DATA_DIR HOURS\n");
        return 2;
    }
    const std::string_view hoursText = argv[2];
    const auto [ptr, ec] = std::from_chars(hoursText.data(), hoursText.data() + hoursText.size(), hours);
    if (ec != std::errc() || ptr != hoursText.data() + hoursText.size() || hours * 3600.0 <= WarmUpSeconds) {
        std::fprintf(stderr, "soak_run: HOURS must be a number above 1/6 (ten minutes)\n");
        return 2;
    }

    engine::Runtime::Options options;
    options.headless = true;
    options.dataDir = argv[1];
    options.seed = 7;
    options.logToStderr = false;
    std::string error;
    auto runtime = engine::Runtime::Create(options, error);
    if (!runtime) {
        std::fprintf(stderr, "soak_run: %s\n", error.c_str());
        return 2;
    }
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);

    // Counted in frames, so fast play (which doubles game time) does not
    // shorten the session.
    const auto totalFrames = static_cast<long long>(hours * 3600.0 / FrameTime);
    const auto warmUpFrames = static_cast<long long>(WarmUpSeconds / FrameTime);
    const auto hourFrames = static_cast<long long>(3600.0 / FrameTime);
    long baseKb = 0;
    long peakKb = 0;
    long baseHeapKb = 0;
    long peakHeapKb = 0;
    for (long long frame = 1; frame <= totalFrames; ++frame) {
        runtime->Frame();
        const bool sample = frame == warmUpFrames || (frame > warmUpFrames && (frame % hourFrames == 0 || frame == totalFrames));
        // Read with the store's writer at rest, so a transaction it happens to
        // be in the middle of (more likely on a busy machine) is not counted
        // as growth.
        if (sample) runtime->Store().WaitForWriter();
        if (frame == warmUpFrames) {
            baseKb = ResidentKb();
            peakKb = baseKb;
            baseHeapKb = HeapKb();
            peakHeapKb = baseHeapKb;
            std::printf("soak: after 10 min: resident %ld kB, heap %ld kB\n", baseKb, baseHeapKb);
            std::fflush(stdout);
        } else if (frame > warmUpFrames && (frame % hourFrames == 0 || frame == totalFrames)) {
            const long kb = ResidentKb();
            const long heapKb = HeapKb();
            if (kb > peakKb) peakKb = kb;
            if (heapKb > peakHeapKb) peakHeapKb = heapKb;
            std::printf("soak: after %.2f h: resident %ld kB (%+ld kB), heap %ld kB (%+ld kB)\n",
                        static_cast<double>(frame) / hourFrames, kb, kb - baseKb, heapKb, heapKb - baseHeapKb);
            std::fflush(stdout);
        }
    }
    const long growth = peakKb - baseKb;
    const long heapGrowth = peakHeapKb - baseHeapKb;
    std::printf("soak: %.2f h of game time, %lld frames; growth after 10 min: resident %ld kB, heap %ld kB"
                " (limit %ld kB)\n",
                hours, totalFrames, growth, heapGrowth, AllowedGrowthKb);
#if defined(TOWNGUARD_ASAN)
    // Under the address sanitizer resident memory also holds its quarantine
    // and shadow pages, which keep filling for hours; the heap count is the
    // measure there, resident memory is reported.
    return heapGrowth < AllowedGrowthKb ? 0 : 1;
#else
    return growth < AllowedGrowthKb && heapGrowth < AllowedGrowthKb ? 0 : 1;
#endif
}
