/*
 * Reads the running game from its canvas, its world objects and its saved preferences. Refresh()
 * caches handles to the parts polled most and looks them up again when the main canvas changes, so
 * it has to run after each frame and before the other readers. Lookups by path go through Find()
 * on every call, while stage, gold and panel closings come from the saved preferences and not from
 * labels. Enemies() also keeps state between calls, so that an enemy has the same id each time it
 * is seen.
 */
#include "app/simulate/Screen.h"

#include "engine/ads/InterstitialAd.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/script/ScriptRunner.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/core/Consts.h"

#include <fmt/format.h>

#include <cctype>

namespace sim {

namespace {

// Collects each unbroken run of digits. Any other character ends a number and is dropped, so
// "12/30" gives 12 and 30, "1,250" gives 1 and 250, and "-5" gives 5.
std::vector<long long> NumbersIn(const std::string& text) {
    std::vector<long long> numbers;
    for (size_t i = 0; i < text.size();) {
        // Labels may hold UTF-8 text, whose bytes can be negative as plain char; isdigit is
        // undefined for those without the cast.
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            continue;
        }
        long long n = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) n = n * 10 + (text[i++] - '0');
        numbers.push_back(n);
    }
    return numbers;
}

}  // namespace

Screen::Screen() = default;
Screen::~Screen() = default;

void Screen::Refresh() {
    engine::Canvas* canvas = engine::Canvas::Main();
    // With no canvas the reset below runs on every call, so the frame count stays at 0 until a
    // scene has one. The call that first sees a new canvas also leaves it at 0.
    if (canvas == _canvas.Get() && canvas) {
        ++_framesSinceLoad;
        return;
    }
    _canvas = canvas;
    _framesSinceLoad = 0;
    _popups = Find("Popups");
    _heroes = Find("Heroes");
    _gameOver = Find("Popups/pnlGameOver");
    _hint = Find("btnTutorial0");
}

engine::GameObject* Screen::Find(const std::string& path) const { return engine::ScriptRunner::FindUnderCanvas(path); }

bool Screen::IsActive(const std::string& path) const {
    engine::GameObject* object = Find(path);
    return object && object->ActiveInHierarchy();
}

std::vector<long long> Screen::Numbers(const std::string& path) const {
    engine::GameObject* object = Find(path);
    auto* text = object ? object->GetComponent<engine::Text>() : nullptr;
    return text ? NumbersIn(text->GetText()) : std::vector<long long>{};
}

// Nullopt covers a missing object, an object without a Text and a text without digits alike,
// because Numbers() returns an empty list for all three.
std::optional<long long> Screen::Number(const std::string& path) const {
    auto numbers = Numbers(path);
    if (numbers.empty()) return std::nullopt;
    return numbers.front();
}

std::string Screen::OpenPopup() const {
    // The first active child wins, in child order. One already being destroyed no longer counts as
    // open, even if it is still in the hierarchy.
    if (engine::GameObject* popups = _popups.Get()) {
        for (engine::Transform* child : popups->transform.Children()) {
            if (child->gameObject->ActiveSelf() && !child->gameObject->IsDestroying()) return std::string(child->gameObject->name);
        }
    }
    // The house advertisement is drawn over everything, outside "Popups".
    if (engine::Canvas* canvas = _canvas.Get()) {
        for (engine::Transform* child : canvas->gameObject->transform.Children()) {
            // Being there is enough for the advertisement: unlike the popups above, it is not
            // asked whether it is active.
            if (child->gameObject->name == "pnlHouseAd" && !child->gameObject->IsDestroying()) return "pnlHouseAd";
        }
    }
    return {};
}

bool Screen::TutorialHintUp() const {
    engine::GameObject* hint = _hint.Get();
    return hint && hint->ActiveInHierarchy();
}

bool Screen::GameOverShown() const {
    engine::GameObject* popup = _gameOver.Get();
    return popup && popup->ActiveSelf();
}

// The saved counter starts at 0, so a stored 4 is stage 5.
int Screen::Stage() const { return engine::Prefs::GetInt(game::Consts::Key_CurrentStage, 0) + 1; }

int Screen::HighestStage() const {
    const int highest = engine::Prefs::GetInt(fmt::format(game::Consts::Key_MaxStage_Format, 0), 0) + 1;
    // The saved record can be behind the stage being played: a record of 5 with stage 7 on screen
    // gives 7.
    return std::max(highest, Stage());
}

int Screen::Gold() const { return engine::Prefs::GetInt(game::Consts::Key_Gold, 0); }

std::vector<Screen::Card> Screen::Cards() const {
    std::vector<Card> cards;
    engine::GameObject* heroes = _heroes.Get();
    if (!heroes) return cards;
    for (engine::Transform* child : heroes->transform.Children()) {
        engine::GameObject* card = child->gameObject;
        if (card->IsDestroying() || !card->ActiveInHierarchy()) continue;
        engine::GameObject* badge = card->Find("lblIndex");
        auto* text = badge ? badge->GetComponent<engine::Text>() : nullptr;
        // A card whose badge cannot be read is left out, not given a made-up index.
        if (!text) continue;
        auto numbers = NumbersIn(text->GetText());
        if (numbers.empty()) continue;
        const engine::Vec3 p = card->transform.Position();
        cards.push_back({card, static_cast<int>(numbers.front()), {p.x, p.y}});
    }
    return cards;
}

std::vector<uint64_t> Screen::Enemies() {
    std::vector<uint64_t> ids;
    engine::GameObject* road = engine::GameObject::FindInWorld("Enemies");
    if (!road) {
        _enemyIds.clear();
        return ids;
    }
    // Rebuilt on every call, so enemies no longer on the road drop out of the map. New ids come
    // from a counter that is not reset: with A and B as 1 and 2, A leaving and C arriving gives 2
    // and 3. An enemy skipped as inactive in one call gets a new id when it returns.
    std::map<engine::ObjectId, uint64_t> seen;
    for (engine::Transform* child : road->transform.Children()) {
        engine::GameObject* enemy = child->gameObject;
        if (enemy->IsDestroying() || !enemy->ActiveInHierarchy()) continue;
        auto it = _enemyIds.find(enemy->Id());
        const uint64_t id = it != _enemyIds.end() ? it->second : _nextEnemyId++;
        seen[enemy->Id()] = id;
        ids.push_back(id);
    }
    _enemyIds = std::move(seen);
    return ids;
}

int Screen::PanelClosings() const { return engine::Prefs::GetInt(game::Consts::Key_UpgradeCloseCount, 0); }

bool Screen::AdReady() const {
    game::AdmobManager* ads = game::AdmobManager::Instance();
    return ads && ads->interstitial && ads->interstitial->IsLoaded();
}

bool Screen::AdShowing() const {
    game::AdmobManager* ads = game::AdmobManager::Instance();
    return ads && ads->IsAdShowing();
}

}  // namespace sim
