#pragma once

#include "app/simulate/Hands.h"
#include "app/simulate/Screen.h"
#include "app/simulate/StallDetector.h"

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

// How the simulated player spends its attention and its gold.
//
// Every policy clicks through the tutorial, answers every reward popup and
// the game over at once, and keeps auto play running through its button
// (20 minutes per press, pressed again when the countdown is gone). Until the
// auto-play button appears (hero index 6 made), it summons and merges by hand
// the way auto play would: a summon while the stock and the board allow,
// otherwise the first pair of equal cards dragged together.
//
// - idle: nothing more; takes the plain reward of every popup.
// - greedy: takes the triple reward of every popup, and every 5 seconds of
//   play spends gold on the cheapest of: the next level of the strongest
//   hero index on the board, a population level when the board is full, a
//   summon level when it is not. It buys while it can afford that purchase
//   and it stays the cheapest, reading the prices off the panels.
enum class Policy { Idle, Greedy };

std::optional<Policy> ParsePolicy(std::string_view name);
std::string_view PolicyName(Policy policy);

// The simulated player: looks at the screen, acts through its hands.
class Player {
public:
    // Seconds of play between looks, hand moves and purchases.
    static constexpr double LookInterval = 0.1;
    static constexpr double HandInterval = 0.25;
    static constexpr double SpendInterval = 5.0;
    // Looks a reward popup may stay up under the player's presses.
    static constexpr int StuckLooks = 30;
    // The closing of the utility panel that takes the shared count of panel
    // closings past this shows an advertisement.
    static constexpr int AdClosings = 3;
    // How long, in wall-clock time, the player waits for the ad network to
    // load an advertisement and to hear that one was closed.
    static constexpr std::chrono::milliseconds AdLoadPatience{2000};
    static constexpr std::chrono::milliseconds AdClosePatience{100};

    Player(Policy policy, Screen& screen, Hands& hands, StallDetector& stalls);

    // One decision at game time `time` (seconds since the run started, with
    // `played` of it unpaused). Returns whether it acted (frames ran).
    bool Act(double time, double played);

    int Purchases() const { return _purchases; }
    // Purchases of hero levels, population levels and summon levels.
    std::array<int, 3> PurchasesByKind() const { return _bought; }
    int AdsClosed() const { return _adsClosed; }

private:
    enum class Buy { None, Hero, Population, Summon };

    bool AnswerPopups(double time, double played);
    bool KeepAutoPlay(double time);
    bool PlayByHand();
    bool Spend();
    bool BuyHero(int index);
    bool BuyUtility(Buy what);
    // The cheapest purchase the policy would make now, with its known price
    // (0: not seen yet, so the panel has to be looked at).
    std::pair<Buy, long long> Cheapest(int strongest, bool boardFull) const;
    bool ScrollIntoReach(const std::string& list, const std::string& button);
    void CloseUtilityPanel();
    bool WaitForAdNetwork(const std::function<bool()>& done, std::chrono::milliseconds patience);

    Policy _policy;
    Screen& _screen;
    Hands& _hands;
    StallDetector& _stalls;

    double _nextLook = 0.0;
    double _nextHand = 0.0;
    double _nextSpend = 0.0;
    double _nextAutoPress = 0.0;
    std::string _stuckPopup;
    int _stuckLooks = 0;
    bool _stuckReported = false;
    int _purchases = 0;
    std::array<int, 3> _bought{};
    int _adsClosed = 0;

    // Prices as last read off the panels.
    std::array<long long, 15> _heroPrice{};
    long long _populationPrice = 0;
    long long _summonPrice = 0;
    bool _summonAtTop = false;
};

}  // namespace sim
