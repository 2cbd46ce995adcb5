#include "game/battle/board/AutoPlay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/battle/board/CardBoard.h"
#include "game/core/Consts.h"
#include "game/core/TimeManager.h"
#include "game/ui/AutoClose.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <exception>

namespace game {

namespace {


double SecondsLeft(const char* key) { return TimeManager::TotalSeconds(TimeManager::GetTimeLeft(key)); }

// A reward popup decides at its opening whether it closes by itself, from
// the auto-play state of the last tick. That state can be wrong for a while:
// before the battle's first tick, or while the wall clock has jumped past the
// end of auto play and back. A popup opened then would wait for a player who
// left the game to auto play, and keep the battle paused, and so auto play,
// for good. Auto play running now starts its countdown.
void RunCountdownsWhileAutoPlays(const AutoPlayHost& host) {
    engine::GameObject* popups = host.FindPopups();
    engine::GameObject* rewardPopups[] = {host.GoldTeethPopup(), host.UnlockPopup(),
                                          popups ? popups->Find("pnlGameOver") : nullptr};
    for (engine::GameObject* popup : rewardPopups) {
        if (!popup || !popup->ActiveSelf()) continue;
        auto* autoClose = popup->GetComponent<AutoClose>();
        if (autoClose && !autoClose->IsEnabled()) autoClose->RunWhile(true);
    }
}

}  // namespace

std::string AutoPlay::FormatTimeLeft(double totalSeconds) {
    // Whole seconds of the remaining time; days are not shown.
    const auto whole = static_cast<long long>(std::floor(std::max(0.0, totalSeconds)));
    const long long hours = (whole / 3600) % 24;
    const long long minutes = (whole / 60) % 60;
    const long long seconds = whole % 60;
    return fmt::format("{0:02}:{1:02}:{2:02}", hours, minutes, seconds);
}

void AutoPlay::ShowAutoTimeLeft() {
    const double left = SecondsLeft(Consts::Key_AutoPlayTimeLeft);
    engine::Text* label = LblAutoTimeLeft.Get();
    if (!label) return;
    try {
        label->SetText(FormatTimeLeft(left));
    } catch (const std::exception& e) {
        // The label keeps its previous text; the countdown is only a display.
        engine::Log::Warn("auto time text failed: {0}", e.what());
    }
    label->gameObject->SetActive(left > 0.0);
}

void AutoPlay::FillAutoPopup() {
    AutoPlayHost* host = TheHost();
    engine::GameObject* popups = host ? host->FindPopups() : nullptr;
    engine::GameObject* panel = popups ? popups->Find("pnlAuto") : nullptr;
    if (!panel || !panel->ActiveSelf()) return;
    if (engine::GameObject* lbl = panel->Find("lblTimeLeft")) {
        if (auto* text = lbl->GetComponent<engine::Text>()) {
            text->SetTranslated("남은 시간: {0}", LblAutoTimeLeft ? LblAutoTimeLeft->GetText() : std::string());
        }
    }
    if (engine::GameObject* btn = panel->Find("btnAds")) {
        // New time only once the old time has run out.
        if (auto* button = btn->GetComponent<engine::Button>()) button->interactable = !_isAutoPlayOn;
    }
}

void AutoPlay::OnOneSecIsDone() {
    _isAutoPlayOn = SecondsLeft(Consts::Key_AutoPlayTimeLeft) > 0.0;
    _isFastPlayOn = SecondsLeft(Consts::Key_FastPlayTimeLeft) > 0.0;
    AutoPlayHost* host = TheHost();
    if (_isAutoPlayOn && host) RunCountdownsWhileAutoPlays(*host);

    const float t = engine::Time::timeScale;
    if (t <= 1.0f && _isFastPlayOn) {
        engine::Time::timeScale = 2.0f;
    } else if (t > 1.0f && !_isFastPlayOn) {
        engine::Time::timeScale = 1.0f;
    }

    ShowAutoTimeLeft();
    FillAutoPopup();

    const double left = SecondsLeft(Consts::Key_AutoPlayTimeLeft);
    if (!host || left <= 0.0 || host->IsPaused()) return;

    if (host->BoardCount() < host->GetCurrentMaxPopulation()) {
        const int s = host->StockCount();
        host->OnSummonClick();
        // One summon per tick and no merge after it.
        if (s > 0) return;
    }

    if (CardBoard* board = Board.Get()) board->MergeFirstPair();
}

void AutoPlay::OnAutoClick() {
    AutoPlayHost* host = TheHost();
    if (!host) return;
    engine::GameObject* popups = host->FindPopups();
    host->ShowPanel(popups ? popups->Find("pnlAuto") : nullptr);
    ShowAutoTimeLeft();
    FillAutoPopup();
}

void AutoPlay::OnAutoAdsClick() {
    if (AutoPlayHost* host = TheHost()) host->ShowVideo(VideoTypes::Auto, 20);
}

}  // namespace game
