/*
 * Drives the game frame by frame and keeps the books on it. Create() sets up the clock, store,
 * runtime and first scene in that order; Run() then lets the player act until the requested game
 * time is reached. Every frame goes through Step(), which advances the clocks, refreshes the
 * screen and follows gold and game overs, then calls EverySecond() for the stall checks and
 * EveryMinute() for the report rows. The clock, log level and scene state are global to the
 * process, and the destructor resets them.
 */
#include "app/simulate/Simulator.h"

#include "engine/clock/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/runtime/Runtime.h"
#include "game/core/LanguageSetting.h"
#include "game/scenes/Scenes.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace sim {

namespace {

std::filesystem::path MakeTempDir(std::string& error) {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    // mkdtemp replaces the X's in place, so the pattern must be a writable string; afterwards it
    // holds the path of the new folder.
    std::string pattern = (base / "townguard-simulate-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder for the store";
        return {};
    }
    return pattern;
}

}  // namespace

Simulator::Simulator(Options options)
    : _options(std::move(options)),
      _clock(engine::Clock::TimePoint(std::chrono::seconds(ClockStartUnixSeconds))),
      _stalls(_options.limits),
      _hands(engine::ScriptRunner::Hooks{[this] { Step(); }, {}, {}}),
      _player(_options.policy, _screen, _hands, _stalls),
      _bar(_options.hours * 3600.0, stderr, _options.progressBar) {}

// Any failure returns nullptr and destroys `s`, so the destructor also cleans up after a
// half-finished start.
std::unique_ptr<Simulator> Simulator::Create(Options options, std::string& error) {
    std::unique_ptr<Simulator> s(new Simulator(std::move(options)));
    std::filesystem::path dir = s->_options.dataDir;
    if (dir.empty()) {
        s->_tempDir = MakeTempDir(error);
        if (s->_tempDir.empty()) return nullptr;
        dir = s->_tempDir;
    }
    // Installed before the runtime is created, so that startup already sees the simulated time.
    engine::Clock::SetCurrent(&s->_clock);
    engine::Runtime::Options runtime;
    runtime.headless = true;
    runtime.dataDir = dir;
    runtime.seed = s->_options.seed;
    runtime.logToStderr = false;
    s->_runtime = engine::Runtime::Create(runtime, error);
    if (!s->_runtime) return nullptr;
    // Hours of play would fill the log with the battle's chatter.
    engine::Log::SetLevel(spdlog::level::warn);
    engine::SceneManager::ResetState();
    // The player's language, as the game starts with it: play must not differ.
    game::LanguageSetting::Apply();
    game::RegisterScenes();
    engine::SceneManager::LoadSceneImmediately(game::DefaultSceneName);
    s->_screen.Refresh();
    // The starting balance: gold already in the store must not count as earned in the first step.
    s->_gold = s->_screen.Gold();
    return s;
}

Simulator::~Simulator() {
    // Released by hand because members are destroyed only after this body, when the temporary
    // folder would be gone and the clock unset.
    _runtime.reset();
    engine::SceneManager::ResetState();
    engine::Resources::ClearTemplates();
    engine::Clock::SetCurrent(nullptr);
    engine::Log::SetLevel(spdlog::level::info);
    if (!_tempDir.empty()) {
        std::error_code ignored;
        std::filesystem::remove_all(_tempDir, ignored);
    }
}

void Simulator::Run() {
    const double end = _options.hours * 3600.0;
    while (_time + 1e-9 < end) {
        // Step() is called here only when Act() returns false. The small tolerance in the loop
        // keeps rounding in the summed frame times from adding an extra frame.
        if (!_player.Act(_time, _played)) Step();
    }
    _bar.Finish();
}

void Simulator::Step() {
    _runtime->Frame();
    // The device clock follows unscaled time and the game time below follows scaled time, so a
    // changed time scale moves them apart.
    _clock.Advance(std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
        std::chrono::duration<double>(engine::Time::unscaledDeltaTime)));
    const double dt = engine::Time::deltaTime;
    _time += dt;
    _screen.Refresh();
    if (!_screen.BattleHeld()) _played += dt;

    const StallDetector::Moment now{_time, _played};
    const bool purchase = _hands.TakePurchase();
    const int gold = _screen.Gold();
    // Only the net change of a frame is seen. Going from 100 to 130 earns 30, and from 130 to 80
    // with a purchase spends 50; the same fall without a purchase is added to neither total but
    // still goes to the stall detector.
    if (gold > _gold) _earned += gold - _gold;
    if (gold < _gold && purchase) _spent += _gold - gold;
    if (gold != _gold) _stalls.Gold(now, _gold, gold, purchase);
    _gold = gold;

    const bool over = _screen.GameOverShown();
    // Counts the moment the popup appears, not each frame it stays up.
    if (over && !_gameOverUp) ++_gameOvers;
    _gameOverUp = over;

    // Both marks start at 0, so the first step already fires them. They move by fixed amounts, not
    // from _time, so lateness does not add up. Seconds go before minutes because the minute row
    // uses the enemy count taken here.
    if (_time + 1e-9 >= _nextSecond) {
        _nextSecond += 1.0;
        EverySecond();
    }
    if (_time + 1e-9 >= _nextMinute) {
        _nextMinute += 60.0;
        EveryMinute();
    }
    _bar.Update(_time);
}

void Simulator::EverySecond() {
    const StallDetector::Moment now{_time, _played};
    const int stage = _screen.Stage();
    _log.StageSeen(_time, stage);
    _stalls.Stage(now, stage, _gameOvers);
    std::vector<int> indices;
    // Order does not matter to the board check, which works on the sum of 2^index: two cards of
    // index 3 and one of index 4 both make 16.
    for (const Screen::Card& card : _screen.Cards()) indices.push_back(card.index);
    _stalls.Board(now, indices);
    const std::vector<uint64_t> enemies = _screen.Enemies();
    _enemies = static_cast<int>(enemies.size());
    _stalls.Enemies(now, stage, enemies);
    if (_options.eachSecond) _options.eachSecond(_time);
}

void Simulator::EveryMinute() {
    ProgressRow row;
    // The first row is minute 0, taken after the first frame, so a one-hour run ends with row 60.
    row.minute = _minute++;
    row.stage = _screen.Stage();
    row.highestStage = _screen.HighestStage();
    row.gold = _gold;
    const std::vector<Screen::Card> cards = _screen.Cards();
    row.cards = static_cast<int>(cards.size());
    for (const Screen::Card& card : cards) row.highestHero = std::max(row.highestHero, card.index);
    row.enemies = _enemies;
    row.gameOvers = _gameOvers;
    row.goldEarned = _earned;
    row.goldSpent = _spent;
    _log.Add(row);
}

std::string Simulator::Summary() const {
    ProgressLog::Run run;
    // The time actually played, not the hours asked for.
    run.hours = _time / 3600.0;
    run.seed = _options.seed;
    run.policy = std::string(PolicyName(_options.policy));
    // Looks at the option, not at the folder in use, which is also set for a temporary store.
    run.freshStore = _options.dataDir.empty();
    run.purchases = _player.Purchases();
    run.bought = _player.PurchasesByKind();
    run.adsClosed = _player.AdsClosed();
    return _log.Summary(run, _stalls, _time);
}

}  // namespace sim
