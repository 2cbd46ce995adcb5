// Every sound of the battle, heard: the game plays with SDL's file-writing
// audio driver, and the mixer's own channels say which clip was fed to it as
// audible samples. One seeded session (clicks, a drag, panels, a boss stage)
// is played with each sound switch off in turn.
#include "PlaySession.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "game/core/DataManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <optional>
#include <set>
#include <string>
#include <thread>

namespace e2e {

namespace {

using game::Consts;
using Clock = std::chrono::steady_clock;

// Every clip the battle plays, by the event that plays it. Not "new_hero": a
// first-made rank plays it on the controller's one source in the frame its
// merge plays the merge sound there, which cuts it off before it sounds.
const std::set<std::string> EffectClips = {
    "summon",     "stock_empty",  "merge", "refuse",    "popup_open",      "popup_close",   "throw_weak",
    "throw_strong", "laser",      "enemy_hit", "explosion_small", "explosion_big", "boss_enter",
    "goldteeth_enter", "gold_text", "upgrade",
};
const std::string Music = "music_battle";
// The music's length in output frames: 30.5 s, 672000 samples at 22050 Hz,
// twice as many at the mixer's 44100.
constexpr int64_t MusicFrames = 672000 * 2;

class EnvOverride {
public:
    EnvOverride(const char* name, std::string value) : _name(name) {
        if (const char* old = std::getenv(name)) _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~EnvOverride() {
        if (_old) setenv(_name, _old->c_str(), 1);
        else unsetenv(_name);
    }
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    const char* _name;
    std::optional<std::string> _old;
};

std::set<std::string> HeardNames() {
    std::set<std::string> names;
    for (const auto& [name, heard] : engine::AudioSystem::Heard()) {
        if (heard.loudFrames > 0) names.insert(name);
    }
    return names;
}

// The audio thread mixes at its own pace: give it the time to reach what was
// just played. Waiting is bounded; nothing here measures speed.
bool WaitUntilHeard(const std::set<std::string>& clips, std::chrono::seconds patience = std::chrono::seconds(20)) {
    const auto end = Clock::now() + patience;
    while (Clock::now() < end) {
        const auto heard = HeardNames();
        if (std::all_of(clips.begin(), clips.end(), [&](const std::string& c) { return heard.count(c) > 0; })) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

struct Switches {
    const char* name;
    const char* key;  // the switch turned off; nullptr: all on
    std::set<std::string> silenced;
};

void PrintTo(const Switches& s, std::ostream* os) { *os << s.name; }

class SoundTest : public ::testing::TestWithParam<Switches> {};

TEST_P(SoundTest, EveryClipIsHeardUnlessItsSwitchIsOff) {
    const Switches& c = GetParam();
    testsupport::TempDir out;
    const auto file = out.Path() / "mix.raw";
    EnvOverride driver("SDL_AUDIODRIVER", "disk");
    EnvOverride diskFile("SDL_DISKAUDIOFILE", file.string());
    // A buffer every 2 ms instead of every 23: the audio runs ahead of real
    // time, so the music's 30 seconds pass in a few.
    EnvOverride delay("SDL_DISKAUDIODELAY", "2");
    engine::AudioSystem::SetListening(true);

    testsupport::GameHarness h({.seed = 3, .sound = true});
    // Two citizens of rank 3 to merge into a first rank 4, weak and strong
    // throwers (one with the laser, two with each kind of explosion), a boss
    // stage with a gold-teeth zombie, and gold for an upgrade.
    PlaySession::WriteBoard({{3, 200, 560}, {3, 520, 560}, {5, 120, 420}, {9, 240, 420}, {10, 360, 420},
                             {11, 480, 420}, {12, 600, 420}, {13, 300, 300}, {14, 450, 300}});
    engine::Prefs::SetInt(Consts::Key_UnlockedIndex, 3);
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 9);
    engine::Prefs::SetInt(Consts::Key_Gold, 1000000);
    if (c.key) engine::Prefs::SetBool(c.key, false);
    h.Restart();
    ASSERT_EQ(engine::AudioSystem::Current()->DriverName(), "disk");

    auto title = [] { return engine::World::Current().FindObjectOfType<game::Title>(); };
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            h.Step();
            // Paced near the audio's speed, so a source's clip is mixed
            // before the source plays its next one.
            std::this_thread::sleep_for(std::chrono::microseconds(1500));
        }
    };
    frames(10);

    ASSERT_TRUE(h.Click("Bottom/btnSummon"));
    frames(30);
    title()->SummonStockCount = 0;
    ASSERT_TRUE(h.Click("Bottom/btnSummon"));
    frames(30);
    h.Drag({200, 560}, {520, 560});
    frames(30);
    ASSERT_TRUE(h.IsActive("Popups/pnlUnlockReward")) << "the first rank 4 opens its reward";
    ASSERT_TRUE(h.Click("Popups/pnlUnlockReward/btnGet"));
    frames(60);
    ASSERT_TRUE(h.Click("Bottom/btnUpgrade"));
    frames(30);
    const std::string upgrade = "Popups/pnlUpgrade/scrollView/Viewport/Content/item (0)/btnUpgrade";
    ASSERT_TRUE(h.Click(upgrade));
    frames(30);
    game::DataManager::Instance()->SetGold(0);
    ASSERT_TRUE(h.Click(upgrade));
    frames(30);
    ASSERT_TRUE(h.Click("Popups/pnlUpgrade/btnClose"));
    frames(30);

    // The boss stage: throws, hits, blasts and both special entries.
    bool boss = false, goldTeeth = false;
    for (int i = 0; i < 60 * 120 && !(boss && goldTeeth && i > 60 * 20); ++i) {
        frames(1);
        for (const auto& enemy : title()->EnemyList) {
            if (!enemy) continue;
            if (enemy->name.find("(1)") != std::string::npos) boss = true;
            if (enemy->name.find("(2)") != std::string::npos) goldTeeth = true;
        }
        for (const char* path : {"Popups/pnlGoldTeeth/btnGet", "Popups/pnlGameOver/btnGet"}) {
            if (h.IsActive(path)) h.Click(path);
        }
    }
    EXPECT_TRUE(boss && goldTeeth) << "the stage brought its boss and its gold-teeth zombie";

    std::set<std::string> expected;
    for (const auto& clip : EffectClips) {
        if (!c.silenced.count(clip)) expected.insert(clip);
    }
    if (!c.silenced.count(Music)) expected.insert(Music);
    EXPECT_TRUE(WaitUntilHeard(expected));
    if (expected.count(Music)) {
        // Looping: the music is still fed to the mixer after its length.
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end && engine::AudioSystem::Heard()[Music].frames <= MusicFrames) frames(1);
        EXPECT_GT(engine::AudioSystem::Heard()[Music].frames, MusicFrames) << "the music loops";
    }

    const auto heard = HeardNames();
    std::string names;
    for (const auto& name : heard) names += (names.empty() ? "" : " ") + name;
    std::cout << "sound test, " << c.name << ": heard " << heard.size() << " clips: " << names << "\n";
    for (const auto& clip : expected) EXPECT_TRUE(heard.count(clip)) << c.name << ": " << clip << " was not heard";
    for (const auto& clip : c.silenced) EXPECT_FALSE(heard.count(clip)) << c.name << ": " << clip << " was heard";

    // The driver wrote the mix itself to the file, and it is not silence.
    engine::AudioSystem::SetListening(false);
    std::ifstream in(file, std::ios::binary);
    int16_t sample = 0;
    int64_t loud = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) loud += std::abs(sample) > 64;
    EXPECT_GT(loud, 0) << c.name << ": the mixed file is silent";
}

std::set<std::string> AllEffects() { return EffectClips; }

INSTANTIATE_TEST_SUITE_P(
    Switches, SoundTest,
    ::testing::Values(Switches{"all on", nullptr, {}},
                      Switches{"sound off", Consts::Key_SoundOn, AllEffects()},
                      Switches{"music off", Consts::Key_MusicOn, {"music_battle"}},
                      Switches{"weak throws off", Consts::Key_WeakThrowOn, {"throw_weak"}},
                      Switches{"zombie hits off", Consts::Key_ZombieHitOn, {"enemy_hit"}}),
    [](const auto& switches) {
        std::string name = switches.param.name;
        for (char& ch : name) ch = ch == ' ' ? '_' : ch;
        return name;
    });

}  // namespace

}  // namespace e2e
