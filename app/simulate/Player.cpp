/*
 * Decides what the simulated player does next and carries it out through Hands. Act tries popups,
 * auto play, hand play and spending in that order and stops at the first that acts; the last three
 * keep their own due times. Spend asks Cheapest what to buy, then BuyHero or BuyUtility opens the
 * panel, scrolls to the button and buys in a loop. The prices read there are stored and are what
 * Cheapest compares the next time. Closing the utility panel can bring up an advertisement, so
 * that path also waits for the ad network.
 */
#include "app/simulate/Player.h"

#include "engine/core/GameObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace sim {

namespace {

constexpr const char* UpgradeList = "Popups/pnlUpgrade/scrollView/Viewport";
constexpr const char* UtilityList = "Popups/pnlUtil/scrollView/Viewport";
// Cards at this index are not merged any further. It is also the last slot of _heroPrice, so
// indices are clamped to it before they are used there.
constexpr int HighestIndex = 14;
constexpr int SummonLevels = 30;

// Where a finger can take hold of a card: its middle, or near it when
// another card lies over the middle.
std::optional<engine::Vec2> Grip(const Screen::Card& card) {
    constexpr float d = 12.0f;
    for (engine::Vec2 offset : {engine::Vec2{0, 0}, engine::Vec2{d, 0}, engine::Vec2{-d, 0}, engine::Vec2{0, d},
                                engine::Vec2{0, -d}, engine::Vec2{d, d}, engine::Vec2{-d, -d}}) {
        const engine::Vec2 point = card.position + offset;
        if (Hands::Reaches(point, *card.object)) return point;
    }
    return std::nullopt;
}

}  // namespace

std::optional<Policy> ParsePolicy(std::string_view name) {
    if (name == "idle") return Policy::Idle;
    if (name == "greedy") return Policy::Greedy;
    return std::nullopt;
}

std::string_view PolicyName(Policy policy) { return policy == Policy::Idle ? "idle" : "greedy"; }

Player::Player(Policy policy, Screen& screen, Hands& hands, StallDetector& stalls)
    : _policy(policy), _screen(screen), _hands(hands), _stalls(stalls) {}

// Does at most one thing per call, because acting runs frames and leaves `time` out of date. While
// a popup stays open nothing else is tried, even when its button could not be pressed.
bool Player::Act(double time, double played) {
    // A scene that was just loaded gets its first frame before any input.
    if (_screen.FramesSinceLoad() < 2 || time < _nextLook) return false;
    _nextLook = time + LookInterval;
    if (AnswerPopups(time, played)) return true;
    if (!_screen.OpenPopup().empty()) return false;
    if (KeepAutoPlay(time)) return true;
    const bool autoRunning = _screen.IsActive("lblAutoTimeLeft");
    if (!autoRunning && time >= _nextHand) {
        _nextHand = time + HandInterval;
        if (PlayByHand()) return true;
    }
    if (_policy == Policy::Greedy && time >= _nextSpend) {
        _nextSpend = time + SpendInterval;
        if (Spend()) return true;
    }
    return false;
}

bool Player::AnswerPopups(double time, double played) {
    for (const char* hint : {"btnTutorial0", "btnTutorial1"}) {
        if (_screen.IsActive(hint) && _hands.Click(hint) == Hands::Press::Done) return true;
    }
    const std::string popup = _screen.OpenPopup();
    // A change of popup, including to none, restarts the count, so a popup that closes and comes
    // back later starts from zero.
    if (popup != _stuckPopup) {
        _stuckPopup = popup;
        _stuckLooks = 0;
        _stuckReported = false;
    }
    if (popup.empty()) return false;

    const bool triple = _policy == Policy::Greedy;
    std::string button;
    // This panel does not sit under "Popups" like the others, so it needs a path of its own.
    if (popup == "pnlHouseAd") {
        button = "pnlHouseAd/card/btnClose";
    } else if (popup == "pnlGameOver" || popup == "pnlGoldTeeth") {
        button = fmt::format("Popups/{}/{}", popup, triple ? "btnAds" : "btnGet");
    } else if (popup == "pnlUnlockReward") {
        button = fmt::format("Popups/{}/{}", popup, triple ? "btnGetAds" : "btnGet");
    } else {
        // A panel the player opened and left: close it.
        button = fmt::format("Popups/{}/btnClose", popup);
    }
    // Each look at the same popup follows a press that did not close it.
    if (++_stuckLooks > StuckLooks && !_stuckReported) {
        // Reached on the 31st look at the same popup, at least about 3 seconds after the first
        // with looks 0.1 apart. It is reported once, but the pressing goes on.
        _stuckReported = true;
        _stalls.PopupStuck({time, played}, popup);
    }
    return _hands.Click(button) == Hands::Press::Done;
}

bool Player::KeepAutoPlay(double time) {
    if (time < _nextAutoPress || !_screen.IsActive("Bottom/btnAuto") || _screen.IsActive("lblAutoTimeLeft")) {
        return false;
    }
    // The countdown shows at the next one-second tick after a press.
    _nextAutoPress = time + 3.0;
    // The due time is already moved, so a failed press also waits 3 seconds. Once this click is
    // through, frames have run, and the method returns true whatever the next two clicks do.
    if (_hands.Click("Bottom/btnAuto") != Hands::Press::Done) return false;
    _hands.Click("Popups/pnlAuto/btnAds");
    _hands.Click("Popups/pnlAuto/btnClose");
    return true;
}

bool Player::PlayByHand() {
    const auto population = _screen.Numbers("lblPopulation");
    const auto stock = _screen.Numbers("Bottom/btnSummon/lblStockCount");
    const std::vector<Screen::Card> cards = _screen.Cards();
    // Counts the cards themselves against the limit, the second number of the label. If the label
    // does not give two numbers there is no room, and only merging is tried.
    const bool room = population.size() == 2 && static_cast<long long>(cards.size()) < population[1];
    if (room && !stock.empty() && stock[0] > 0) return _hands.Click("Bottom/btnSummon") == Hands::Press::Done;
    // Writing i + 1 < size keeps an empty list from wrapping around, as size - 1 would. With
    // indices 3, 5, 3 the first card is dragged onto the third.
    for (size_t i = 0; i + 1 < cards.size(); ++i) {
        for (size_t j = i + 1; j < cards.size(); ++j) {
            if (cards[i].index != cards[j].index || cards[i].index >= HighestIndex) continue;
            auto from = Grip(cards[i]);
            auto to = Grip(cards[j]);
            if (!from || !to) continue;
            _hands.Drag(*from, *to);
            return true;
        }
    }
    return false;
}

// A price of 0 means not seen yet and beats any known price, which sends the player to that panel
// to read it. On a tie the earlier offer stays, so the hero comes first. `strongest` is -1 for an
// empty board and must not exceed HighestIndex.
std::pair<Player::Buy, long long> Player::Cheapest(int strongest, bool boardFull) const {
    std::pair<Buy, long long> best{Buy::None, 0};
    auto offer = [&](Buy what, long long price) {
        if (best.first == Buy::None || price < best.second) best = {what, price};
    };
    if (strongest >= 0 && _screen.IsActive("Bottom/btnUpgrade")) offer(Buy::Hero, _heroPrice[strongest]);
    if (_screen.IsActive("Bottom/btnUtil")) {
        if (boardFull) {
            offer(Buy::Population, _populationPrice);
        } else if (!_summonAtTop) {
            offer(Buy::Summon, _summonPrice);
        }
    }
    return best;
}

bool Player::Spend() {
    const std::vector<Screen::Card> cards = _screen.Cards();
    int strongest = -1;
    for (const Screen::Card& c : cards) strongest = std::max(strongest, std::min(c.index, HighestIndex));
    const auto population = _screen.Numbers("lblPopulation");
    const bool full = population.size() == 2 && population[0] >= population[1];
    const auto [what, price] = Cheapest(strongest, full);
    // Compares gold with the price last read, which may be out of date; the buying loops read the
    // panel again before each press.
    if (what == Buy::None || _screen.Gold() < price) return false;
    return what == Buy::Hero ? BuyHero(strongest) : BuyUtility(what);
}

bool Player::ScrollIntoReach(const std::string& list, const std::string& button) {
    for (int tries = 0; tries < 12; ++tries) {
        const Hands::Press can = _hands.CanPress(button);
        if (can == Hands::Press::Done) return true;
        // Only a covered button can be helped by scrolling; a missing, hidden or disabled one ends
        // the attempt.
        if (can != Hands::Press::Covered) return false;
        engine::GameObject* viewport = _screen.Find(list);
        engine::GameObject* target = _screen.Find(button);
        if (!viewport || !target) return false;
        const engine::Vec3 v = viewport->transform.Position();
        // The drag is centred on the viewport and as long as the gap. With the viewport at y 500
        // and the button at 300, d is 200 and the finger goes from 400 to 600. The clamp keeps it
        // within 150 of the centre; larger gaps take several of the 12 tries.
        const float d = std::clamp(v.y - target->transform.Position().y, -300.0f, 300.0f);
        // Covered inside the list itself: scrolling will not help.
        if (std::abs(d) < 1.0f) return false;
        _hands.Drag({v.x, v.y - d / 2}, {v.x, v.y + d / 2});
    }
    return false;
}

// Returns true once the panel has opened, even if nothing was bought, because frames have run by
// then.
bool Player::BuyHero(int index) {
    if (_hands.Click("Bottom/btnUpgrade") != Hands::Press::Done) return false;
    const std::string button =
        fmt::format("Popups/pnlUpgrade/scrollView/Viewport/Content/item ({})/btnUpgrade", index);
    if (ScrollIntoReach(UpgradeList, button)) {
        const auto population = _screen.Numbers("lblPopulation");
        const bool full = population.size() == 2 && population[0] >= population[1];
        // Caps one visit at 200 purchases, so the loop ends even if the price on the panel does
        // not move.
        for (int n = 0; n < 200; ++n) {
            const auto price = _screen.Number(button + "/lblPrice");
            if (!price) break;
            _heroPrice[index] = *price;
            // The fresh price is stored first so that Cheapest judges by it. If the hero now costs
            // 100 while the summon price is still 0, Summon wins and the loop stops without
            // buying; the next spending turn looks at the utility panel.
            if (Cheapest(index, full).first != Buy::Hero || _screen.Gold() < *price) break;
            if (_hands.Click(button, true) != Hands::Press::Done) break;
            ++_purchases;
            ++_bought[0];
        }
    }
    _hands.Click("Popups/pnlUpgrade/btnClose");
    return true;
}

bool Player::BuyUtility(Buy what) {
    if (_hands.Click("Bottom/btnUtil") != Hands::Press::Done) return false;
    const std::string row = fmt::format("Popups/pnlUtil/scrollView/Viewport/Content/{}",
                                        what == Buy::Population ? "itemPopulation" : "itemSummon");
    const std::string button = row + "/btnUpgrade";
    int strongest = -1;
    for (const Screen::Card& c : _screen.Cards()) strongest = std::max(strongest, std::min(c.index, HighestIndex));
    if (ScrollIntoReach(UtilityList, button)) {
        for (int n = 0; n < 200; ++n) {
            const auto price = _screen.Number(button + "/lblPrice");
            if (!price) break;
            if (what == Buy::Population) {
                _populationPrice = *price;
            } else {
                _summonPrice = *price;
                // The row shows the level counted from 1; the top one cannot be bought.
                const auto level = _screen.Number(row + "/lblLevel");
                // With 30 levels counted from 1, a label of 31 means the top. The flag is not
                // cleared again, so Cheapest stops offering summon levels for the rest of the run.
                if (level && *level > SummonLevels) {
                    _summonAtTop = true;
                    break;
                }
            }
            // Read again on each pass because a population level can change the answer: once the
            // label shows, say, 10 of 12, the board is not full, Cheapest no longer offers
            // Population and the loop ends.
            const auto population = _screen.Numbers("lblPopulation");
            const bool full = population.size() == 2 && population[0] >= population[1];
            if (Cheapest(strongest, full).first != what || _screen.Gold() < *price) break;
            if (_hands.Click(button, true) != Hands::Press::Done) break;
            ++_purchases;
            // Slot 0 is for hero levels, 1 for population and 2 for summon, the order
            // PurchasesByKind promises.
            ++_bought[what == Buy::Population ? 1 : 2];
        }
    }
    CloseUtilityPanel();
    return true;
}

bool Player::WaitForAdNetwork(const std::function<bool()>& done, std::chrono::milliseconds patience) {
    // A network on its own thread answers in wall-clock time: the player
    // waits for it with the game standing still between two frames, so the
    // run is the same frame for frame however fast it was. A network driven
    // by the frames answers the same in every run anyway.
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

// With AdClosings at 3, a count of 2 gives 3 and no wait, while a count of 3 gives 4 and waits for
// an advertisement to load. The result of that wait is ignored: the panel is closed either way.
void Player::CloseUtilityPanel() {
    // This closing brings up an advertisement if the network has one ready.
    if (_screen.PanelClosings() + 1 > AdClosings) WaitForAdNetwork([&] { return _screen.AdReady(); }, AdLoadPatience);
    _hands.Click("Popups/pnlUtil/btnClose");
    if (_screen.OpenPopup() != "pnlHouseAd" || _hands.Click("pnlHouseAd/card/btnClose") != Hands::Press::Done) {
        _hands.Wait(1);
        return;
    }
    ++_adsClosed;
    // The battle holds until the network has heard of the closing.
    if (WaitForAdNetwork([&] { return !_screen.AdShowing(); }, AdClosePatience)) return;
    // A network driven by the frames makes no progress while the game stands still, so after the
    // wait runs out up to 60 frames are played to let it finish.
    for (int i = 0; i < 60 && _screen.AdShowing(); ++i) _hands.Wait(1);
}

}  // namespace sim
