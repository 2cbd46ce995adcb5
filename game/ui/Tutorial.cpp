/*
 * Keeps its progress in the store alone: each press raises the step by one, and CheckTutorial sets
 * up the hints from it. Steps 0 to 2 use the first hint and pause the battle, steps 3 to 6 use the
 * second, and step 7 pays the gift, sets the done flag and lifts the pause.
 */
#include "game/ui/Tutorial.h"

#include "engine/i18n/Translator.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/core/Consts.h"

namespace game {

namespace {

// The step at which the tutorial ends instead of showing a hint.
constexpr int LastStep = 7;
// Steps below this explain summoning on the first hint button and pause.
constexpr int SummonSteps = 3;
constexpr int TutorialGift = 1000;

void SetActive(engine::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

void SetHintText(engine::GameObject* hint, int step) {
    engine::GameObject* textObj = hint ? hint->Find("Text") : nullptr;
    if (auto* label = textObj ? textObj->GetComponent<engine::Text>() : nullptr) {
        label->SetTranslated(Tutorial::GetTutorialStr(step));
    }
}

}  // namespace

std::string Tutorial::GetTutorialStr(int index) {
    switch (index) {
        case 0: return engine::TrNoop("고용 버튼을 누르면 고용권 1장을 소비하여 약한시민을 고용할 수 있소.");
        case 1: return engine::TrNoop("4초에 1장씩 고용권이 쌓이고 8장까지 손에 쥘 수 있지.");
        case 2: return engine::TrNoop("고용권이 없을 때 이 버튼을 마구 누르면 고용시간이 단축되네. 4초는 너무 길지.");
        case 3: return engine::TrNoop("약한시민 둘을 합치면 평범한 시민이 되네.");
        case 4: return engine::TrNoop("같은 사람 둘을 합치면 더 강한 사람이 될 수 있어.");
        case 5: return engine::TrNoop("강한 사람일 수록 좀비를 더 잘 없앨 수 있소.");
        case 6: return engine::TrNoop("약한 사람을 1단계라고 하면 10단계 이후 부터는 더 강력한 사람이 등장하네.");
        case 7: return engine::TrNoop("가장 강력한 사람은 누구일까? 1만 다운로드가 넘으면 더 강한 사람이 추가된다던데.");
        default: return engine::TrNoop("이쯤 하면 됐네");
    }
}

void Tutorial::CheckTutorial() {
    const int t = engine::Prefs::GetInt(Consts::Key_TutorialIndex, 0);
    PanelHost* host = Host.Get();
    // Both hands are hidden on every check, even once the tutorial is done, so a hand shown before
    // this call does not outlast it.
    SetActive(SummonHand.Get(), false);
    SetActive(BoardHand.Get(), false);

    engine::GameObject* hint0 = Hint0.Get();
    engine::GameObject* hint1 = Hint1.Get();
    const bool done = engine::Prefs::GetBool(Consts::Key_TutorialDone, false);

    if (t == LastStep && !done) {
        if (host) {
            host->ShowMessage(engine::Message("이 정도면 됐네. \n이제 한 번 잘~해보세!"));
            host->AddGold(TutorialGift);
        }
        // The stored flag keeps the gift to one payment: the step stays at 7, and the next check
        // would otherwise end up here again.
        engine::Prefs::SetBool(Consts::Key_TutorialDone, true);
        SetActive(hint0, false);
        SetActive(hint1, false);
        if (host) host->SetPaused(false);
        return;
    }
    // Once done, the hint buttons are the scene's: nothing shows or hides them.
    if (done) return;

    // The two hints have opposite conditions, so they take turns: at t = 2 the first shows, at t =
    // 3 the second.
    SetActive(hint0, t < SummonSteps);
    if (t < SummonSteps) {
        if (host) host->SetPaused(true);
        SetHintText(hint0, t);
    }
    SetActive(hint1, t >= SummonSteps);
    // The merge hints leave the pause as it was.
    if (t >= SummonSteps) SetHintText(hint1, t);
}

void Tutorial::OnTutorialClick() {
    const int t = engine::Prefs::GetInt(Consts::Key_TutorialIndex, 0);
    // Stored before the check, which reads the step back: a press at step 6 stores 7 and ends the
    // tutorial in the same call.
    engine::Prefs::SetInt(Consts::Key_TutorialIndex, t + 1);
    CheckTutorial();
}

}  // namespace game
