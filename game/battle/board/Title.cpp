/*
 * Runs the battle screen's frame loop and pause rule, and passes the rest of the screen's work on
 * to other behaviours. Awake subscribes to the events the controller reacts to, Start restores the
 * saved battle and fills the labels, and Update then drives the one-second tick, the advertisement
 * pause, the back key, the reward poll and the stock refill, in that order. Paused is the state
 * they share: ShowPanel and FollowAdPause set it, and CheckPopupForResume clears it once neither a
 * popup nor an advertisement holds the battle. The one-line forwards look up their behaviour's
 * handle at the moment of the call.
 */
#include "game/battle/board/Title.h"

#include "engine/i18n/Translator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/battle/StageRules.h"
#include "game/battle/actors/Unit.h"
#include "game/battle/board/AutoPlay.h"
#include "game/battle/board/BattleEffects.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/RewardRequests.h"
#include "game/core/Consts.h"
#include "game/core/DataManager.h"
#include "game/core/GameManager.h"
#include "game/progression/panels/UnlockRewardPanel.h"
#include "game/progression/panels/UpgradePanel.h"
#include "game/progression/panels/UtilityPanel.h"
#include "game/ui/InstantMessageUI.h"
#include "game/ui/LogLabel.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/Tutorial.h"

namespace game {

namespace {

// Picks the stock bar's text for the filled share r. The lower bound belongs to the next text:
// with a 4 s refill, 0.9 s gives 0.225 and the first text, 1.0 s gives 0.25 and the second.
// RefillSummonStock compares the returned pointers, not the characters, so a range has to keep
// returning the same pointer from frame to frame.
const char* ProgressText(float r) {
    using engine::TrNoop;
    if (r < 0.25f) return TrNoop("아직 멀었다");
    if (r < 0.5f) return TrNoop("조그만 참자");
    if (r < 0.75f) return TrNoop("거의 다 됐다");
    if (r < 1.0f) return TrNoop("끝이 보인다");
    // Reached at exactly 1 and above, which happens because the caller adds the frame time before
    // it divides.
    return TrNoop("준비가 되었다");
}

}  // namespace

// The two listener numbers are kept because OnDestroy needs them to unsubscribe. The callbacks
// capture this, so they must not outlive the controller.
void Title::Awake() {
    GameManager::Instance()->TitleScript = this;
    if (Unit* girl = Girl.Get()) _girlListener = girl->Dead.Subscribe(this, [this] { OnUnitDead(); });
    DataManager* store = DataManager::Instance();
    // Kept as a handle so that OnDestroy can tell whether the store is still there without asking
    // for the instance again.
    _currencyStore = store;
    _goldListener = store->OnCurrencyChanged.Subscribe(this, [this] { OnGoldChanged(); });
}

void Title::OnDestroy() {
    // The currency store outlives the scene; leave it no listener behind.
    if (DataManager* store = _currencyStore.Get()) store->OnCurrencyChanged.Unsubscribe(_goldListener);
    // Looked up again, since Girl may be empty by now or may never have been set; either way there
    // is nothing left to take back.
    if (Unit* girl = Girl.Get()) girl->Dead.Unsubscribe(_girlListener);
}

void Title::Start() {
    // Multi-touch and screen sleep are phone settings: the desktop build has
    // one pointer and keeps the screen awake itself, so neither is set here.
    if (engine::Prefs::GetBool(Consts::Key_MusicOn, true) && TheCanvas) {
        // A preference that was never saved counts as on, so a first run has music.
        if (auto* music = TheCanvas->gameObject->GetComponent<engine::AudioSource>()) music->Play();
    }

    // The emblem starts one canvas height below its resting point, rises to 0, drifts up to 50 and
    // leaves at one and a half heights. With a canvas 800 high it goes from -800 to 0, 50 and
    // 1200, in 0.4 + 2 + 0.4 = 2.8 s.
    if (TitleIcon && TheCanvas) {
        const float h = TheCanvas->transform->size.y;
        engine::Transform& icon = TitleIcon->transform;
        icon.localPosition = {icon.localPosition.x, -h, icon.localPosition.z};
        engine::Sequence::Create()
            .Append(engine::Tween::LocalMoveY(icon, 0.0f, 0.4f))
            .Append(engine::Tween::LocalMoveY(icon, 50.0f, 2.0f))
            .Append(engine::Tween::LocalMoveY(icon, 1.5f * h, 0.4f));
    }

    InitUI();
    LoadCards();
    SortCards();
    UpdateStockCountText();
    // Must come before StartNextStage, so that the stage starts from the saved number and not from
    // the field's initial 0.
    CurrentStage = StageRules::Saved();
    StartNextStage();
    TouchAdService();

    const int gold = DataManager::Instance()->Gold();
    // The text is written directly and the same amount then goes to the label's number raiser, so
    // the two begin in agreement.
    if (LblGold) LblGold->SetText(std::to_string(gold));
    SetGoldNumber(gold);

    UpdatePopulation();
    CheckMenuUnlock();
    CheckTutorial();
    if (RewardRequests* r = Rewards.Get()) r->RestoreRewards();
}

// Publishes the saved stage to the game manager; Start reads the same saved value into
// CurrentStage a few steps later.
void Title::InitUI() { GameManager::Instance()->Stage = StageRules::Saved(); }

void Title::Update() {
    const float dt = engine::Time::deltaTime;

    _oneSedTimeChecker += dt;
    if (_oneSedTimeChecker >= 1.0f) {
        // Subtracting instead of zeroing keeps the remainder, so ticks do not drift: 0.9 s plus a
        // 0.3 s frame ticks once and leaves 0.2 s. A frame gives at most one tick; after a 3 s
        // frame the others follow in the next frames. This stands before the Paused check, so the
        // tick is sent during a pause too.
        _oneSedTimeChecker -= 1.0f;
        OnOneSecIsDone();
    }

    // Comes before the key check because OnBackKey relies on _pausedForAd being current for this
    // frame.
    FollowAdPause();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) OnBackKey();

    // Polled ahead of the Paused check, so a reward request is still noticed while a popup holds
    // the battle. When the poll returns true the rest of the frame is skipped, including the
    // refill.
    if (RewardRequests* r = Rewards.Get(); r && r->PollVideo()) return;
    if (Paused) return;
    RefillSummonStock(dt);
}

void Title::RefillSummonStock(float dt) {
    // Stops only when both the timer and the stock are full. With 8 of 8 in stock the timer still
    // runs up to 4 s and waits there, so when the count drops to 7 the next frame refills it at
    // once: 4.0 s plus 0.016 s gives 8 again and leaves 0.016 s.
    if (!(_summonStockTimeElapsed < SummonStockFullTime || SummonStockCount < SummonStockMaxCount)) return;

    _summonStockTimeElapsed += dt;
    // Reads the count before this frame's refill, so the hint goes away one update after the first
    // unit arrives.
    if (LblSummonDesc) LblSummonDesc->gameObject->SetActive(SummonStockCount == 0);

    const float r = _summonStockTimeElapsed / SummonStockFullTime;
    engine::Text* bold = lblSummonStateBold.Get();
    engine::Text* progress = LblSummonStockProgress.Get();
    if (const char* text = ProgressText(r); progress && text != _stockProgressShown) {
        // Both as messages: a full stock stops these updates, and the two
        // must still change language together.
        _stockProgressShown = text;
        progress->SetTranslated(text);
        if (bold) bold->SetTranslated(text);
    }
    // The bar is 16 wide when empty and grows by 74: r = 0.5 gives 53, r = 1 gives 90. It is sized
    // on every update, unlike the text, which is set only when it changes.
    if (bold) {
        if (engine::Transform* bar = bold->transform->Parent()) bar->size = {16.0f + r * 74.0f, 16.49f};
    }

    // Adds at most one per update and never passes the maximum. The surplus counts towards the
    // next one: 4.1 s leaves 0.1 s.
    if (_summonStockTimeElapsed >= SummonStockFullTime && SummonStockCount < SummonStockMaxCount) {
        ++SummonStockCount;
        _summonStockTimeElapsed -= SummonStockFullTime;
        UpdateStockCountText();
    }
}

// The ad service outlives the scene; each battle hands it itself for the log.
void Title::TouchAdService() { AdmobManager::Instance()->TitleScript = this; }

// Acts only when the advertisement appears or goes away, not on the frames between. _pausedForAd
// remembers that this hold is the advertisement's, which keeps closing popups from ending it.
void Title::FollowAdPause() {
    AdmobManager* ads = AdmobManager::Instance();
    const bool showing = ads && ads->IsAdShowing();
    if (showing && !_pausedForAd) {
        _pausedForAd = true;
        Paused = true;
    } else if (!showing && _pausedForAd) {
        // Cleared before the check below, which would otherwise return early and leave the battle
        // paused. A popup that is still open keeps it paused all the same.
        _pausedForAd = false;
        CheckPopupForResume();
    }
}

// With no object it does nothing at all, so a missing popup cannot pause the battle with nothing
// on screen to close. PrepareAutoClose restarts the popup's timer, if it has one, on each showing.
void Title::ShowPanel(engine::GameObject* obj) {
    if (!obj) return;
    PrepareAutoClose(*obj);
    Paused = true;
    PlaySound(OpenSound, 1.0f);
    obj->SetActive(true);
}

void Title::HidePanel(engine::GameObject* obj) {
    PlaySound(CloseSound, 1.0f);
    // Deactivated before the check, which would otherwise count this very popup as open and keep
    // the pause. A null object still gets the sound and the check.
    if (obj) obj->SetActive(false);
    CheckPopupForResume();
}

engine::GameObject* Title::FindPopups() const {
    // The canvas child and the field are the same object in the scene; a
    // screen built without one of them still finds the other.
    if (TheCanvas)
        if (engine::GameObject* popups = TheCanvas->gameObject->Find("Popups")) return popups;
    return Popups.Get();
}

// Only ever lifts the pause, never sets it. Without a popup container there is nothing to wait for
// except an advertisement.
void Title::CheckPopupForResume() {
    engine::GameObject* popups = FindPopups();
    if (popups) {
        for (engine::Transform* child : popups->transform.Children()) {
            // Its own flag: a popup counts as open even while its parent is hidden.
            if (child->gameObject->ActiveSelf() && !child->gameObject->IsDestroying()) return;
        }
    }
    // Nothing is lost by leaving here: FollowAdPause calls this again when the advertisement ends.
    if (_pausedForAd) return;
    Paused = false;
}

void Title::OnBackKey() {
    // The advertisement card takes the key itself.
    if (_pausedForAd) return;
    engine::GameObject* popups = FindPopups();
    if (!popups) return;
    const auto& children = popups->transform.Children();
    // Later siblings are drawn on top.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::GameObject* popup = (*it)->gameObject;
        // Here the parents count too, unlike in CheckPopupForResume: a popup hidden by its parent
        // is not on screen, so the key passes over it.
        if (!popup->ActiveInHierarchy() || popup->IsDestroying()) continue;
        engine::GameObject* close = popup->Find("btnClose");
        auto* button = close ? close->GetComponent<engine::Button>() : nullptr;
        // Invoke does not depend on these states here, so they are tested first to keep the key
        // from pressing a button the player could not click.
        if (button && close->ActiveInHierarchy() && button->IsActiveAndEnabled() && button->interactable) {
            button->onClick.Invoke();
        }
        // The first open popup decides, with or without a usable button, so one key press never
        // reaches a popup beneath it. Leaving here also means the iterator is not used after a
        // handler may have changed the children.
        return;
    }
}

// The preference is read on each call, so switching sound off takes effect with the next sound.
// All sounds share the one source on this object, so each call replaces the clip and volume of the
// one before.
void Title::PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volumn) {
    if (!engine::Prefs::GetBool(Consts::Key_SoundOn, true)) return;
    auto* source = gameObject->GetComponent<engine::AudioSource>();
    if (!source) return;
    source->clip = clip;
    source->volume = volumn;
    source->Play();
}

void Title::OnUnitDead() { GameOver(); }

// The log and the toast are independent; if one is missing the other still gets the message.
void Title::ShowMessage(const engine::Message& msg) {
    if (engine::Text* log = LblLog.Get()) AppendToLogLabel(*log, msg);
    if (InstantMessageUI* toast = MessageUI.Get()) toast->ShowMessage(msg);
}

void Title::PlayRefusal() { PlaySound(NagativeSound, 1.0f); }

bool Title::ShowGoldVideo(int value, const char* key, const char* timeKey) {
    return ShowVideoSettling(value, key, timeKey);
}

// False when the scene has no reward behaviour, so the caller can tell that no request was made.
bool Title::ShowVideo(VideoTypes vt, int value) { return Rewards && Rewards->ShowVideo(vt, value); }
bool Title::ShowVideoSettling(int value, const char* key, const char* timeKey) {
    return Rewards && Rewards->ShowVideoSettling(value, key, timeKey);
}
// This and SettleReward are called on the class, not through the Rewards handle, so they work
// without that behaviour in the scene.
void Title::KeepReward(const char* key, const char* timeKey, int value) { RewardRequests::KeepReward(key, timeKey, value); }
void Title::SettleReward(const char* key, const char* timeKey) { RewardRequests::SettleReward(key, timeKey); }
void Title::Throw(engine::Transform& tf, int index, engine::Transform& target) { if (BattleEffects* e = Effects.Get()) e->Throw(tf, index, target); }
void Title::AddMuzzleEffect(engine::Transform& tf, float angle, float offsetX, float offsetY) {
    if (BattleEffects* e = Effects.Get()) e->AddMuzzleEffect(tf, angle, offsetX, offsetY);
}
void Title::AddHitEffect(engine::Transform& tf) { if (BattleEffects* e = Effects.Get()) e->AddHitEffect(tf); }
engine::GameObject* Title::AddExplosion(engine::Transform& tf, ExplosionTypes type) { return Effects ? Effects->AddExplosion(tf, type) : nullptr; }
const engine::Template* Title::ExplosionTemplate(ExplosionTypes type) const { return Effects ? Effects->ExplosionTemplate(type) : nullptr; }
int Title::HeroAttack(HeroKind kind) { return kind.AttackAt(kind.Level()); }
// Appending is what keeps the list in spawn order.
void Title::AddLivingEnemy(engine::GameObject& enemy) { EnemyList.emplace_back(&enemy); }
void Title::AddLogLine(std::string_view line) { if (engine::Text* log = LblLog.Get()) AppendToLogLabel(*log, line); }
void Title::ShowInterstitial() { AdmobManager::Instance()->ShowInterstitial(); }

int Title::BoardCount() const { return Board ? Board->Count() : 0; }
bool Title::CardsLoaded() const { return Board && Board->CardsLoaded(); }
engine::GameObject* Title::GetNewHeroInstance(int index) { return Board ? Board->GetNewHeroInstance(index) : nullptr; }
void Title::SetCardColor(engine::GameObject* obj, int index) { if (CardBoard* b = Board.Get()) b->SetCardColor(obj, index); }
void Title::SortCards() { if (CardBoard* b = Board.Get()) b->SortCards(); }
void Title::SaveCards() { if (CardBoard* b = Board.Get()) b->SaveCards(); }
void Title::LoadCards() { if (CardBoard* b = Board.Get()) b->LoadCards(); }
// Without a board the position comes back unchanged.
engine::Vec3 Title::ClampToCardArea(engine::Vec3 position) const { return Board ? Board->ClampToCardArea(position) : position; }
void Title::OnDragStarted(DragDropUI& drag) { if (CardBoard* b = Board.Get()) b->OnDragStarted(drag); }
void Title::OnDraging(DragDropUI& drag, engine::PointerEventData& data) { if (CardBoard* b = Board.Get()) b->OnDraging(drag, data); }
void Title::OnDrop(DragDropUI& drag) { if (CardBoard* b = Board.Get()) b->OnDrop(drag); }
void Title::OnDragEnded() { if (CardBoard* b = Board.Get()) b->OnDragEnded(); }
void Title::CheckUnlock(int index) { if (CardBoard* b = Board.Get()) b->CheckUnlock(index); }
void Title::AddMergeEffect(engine::Transform& tf) { if (CardBoard* b = Board.Get()) b->AddMergeEffect(tf); }
// Without a board the caller gets an empty routine.
engine::Routine Title::AutoMerge(engine::Handle<engine::GameObject> obj0, engine::Handle<engine::GameObject> obj1) {
    return Board ? Board->AutoMerge(obj0, obj1) : engine::Routine{};
}
void Title::OnOneSecIsDone() { if (AutoPlay* a = Auto.Get()) a->OnOneSecIsDone(); }
void Title::OnAutoClick() { if (AutoPlay* a = Auto.Get()) a->OnAutoClick(); }
void Title::OnAutoAdsClick() { if (AutoPlay* a = Auto.Get()) a->OnAutoAdsClick(); }
std::string Title::FormatTimeLeft(double totalSeconds) { return AutoPlay::FormatTimeLeft(totalSeconds); }
bool Title::IsAutoPlayOn() const { return Auto && Auto->IsAutoPlayOn(); }
bool Title::IsFastPlayOn() const { return Auto && Auto->IsFastPlayOn(); }
engine::GameObject* Title::UnlockPopup() const { return UnlockScript ? UnlockScript->gameObject : nullptr; }
void Title::OnArrangeClick() { if (CardBoard* b = Board.Get()) b->OnArrangeClick(); }
void Title::OnOpenUpgradeClick() { if (UpgradePanel* p = UpgradeScript.Get()) p->OnOpenUpgradeClick(); }
void Title::OnCloseUpgrade() { if (UpgradePanel* p = UpgradeScript.Get()) p->OnCloseUpgrade(); }
void Title::UpdateUpgrade() { if (UpgradePanel* p = UpgradeScript.Get()) p->UpdateUpgrade(); }
void Title::OnUpgradeUnit(engine::Text* lbl) { if (UpgradePanel* p = UpgradeScript.Get()) p->OnUpgradeUnit(lbl); }
void Title::PlayUpgradeEffect(engine::GameObject* obj) { UpgradePanel::PlayUpgradeEffect(obj); }
void Title::OnUtilClick() { if (UtilityPanel* p = UtilityScript.Get()) p->OnUtilClick(); }
void Title::OnCloseUtil() { if (UtilityPanel* p = UtilityScript.Get()) p->OnCloseUtil(); }
void Title::UpdateUtility() { if (UtilityPanel* p = UtilityScript.Get()) p->UpdateUtility(); }
void Title::OnUpgradePopulationClick(engine::GameObject* obj) { if (UtilityPanel* p = UtilityScript.Get()) p->OnUpgradePopulationClick(obj); }
void Title::OnUpgradeSummonClick(engine::GameObject* obj) { if (UtilityPanel* p = UtilityScript.Get()) p->OnUpgradeSummonClick(obj); }
void Title::UpdatePopulation() { if (UtilityPanel* p = UtilityScript.Get()) p->UpdatePopulation(); }
void Title::CheckMenuUnlock() { if (SettingsMenu* m = MenuScript.Get()) m->CheckMenuUnlock(); }
void Title::OnSettingClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnSettingClick(); }
void Title::CheckSetting() { if (SettingsMenu* m = MenuScript.Get()) m->CheckSetting(); }
void Title::OnSoundClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnSoundClick(); }
void Title::OnMusicClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnMusicClick(); }
void Title::OnZombieHitClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnZombieHitClick(); }
void Title::OnWeakThrowClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnWeakThrowClick(); }
void Title::OnStageClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnStageClick(); }
void Title::OnRankClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnRankClick(); }
void Title::OnPvpClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnPvpClick(); }
void Title::OnResetClick() { if (SettingsMenu* m = MenuScript.Get()) m->OnResetClick(); }
void Title::CheckTutorial() { if (Tutorial* t = TutorialScript.Get()) t->CheckTutorial(); }
void Title::OnTutorialClick() { if (Tutorial* t = TutorialScript.Get()) t->OnTutorialClick(); }
std::string Title::GetTutorialStr(int index) { return Tutorial::GetTutorialStr(index); }
void Title::ShowUnlockReward(int index) { if (UnlockRewardPanel* p = UnlockScript.Get()) p->ShowUnlockReward(index); }
void Title::OnGetForUnlockClick() { if (UnlockRewardPanel* p = UnlockScript.Get()) p->OnGetForUnlockClick(); }
void Title::OnGetAdsForUnlockClick() { if (UnlockRewardPanel* p = UnlockScript.Get()) p->OnGetAdsForUnlockClick(); }

}  // namespace game
