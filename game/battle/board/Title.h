#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Recycler.h"
#include "engine/core/Vec3.h"
#include "engine/core/Routine.h"
#include "engine/core/Sequence.h"
#include "game/ads/VideoTypes.h"
#include "game/battle/board/AutoPlayHost.h"
#include "game/battle/board/BoardHost.h"
#include "game/battle/board/RewardHost.h"
#include "game/core/HeroKind.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Canvas;
class GameObject;
class PointerEventData;
class Template;
class Text;
class Transform;
}  // namespace engine

namespace game {

class AutoClose;
class AutoPlay;
class BattleEffects;
class CardBoard;
class DataManager;
class DragDropUI;
class Enemy;
class InstantMessageUI;
class ObjectPooler;
class RewardRequests;
class SettingsMenu;
class SpawnEnemy;
class Tutorial;
class Unit;
class UnlockRewardPanel;
class UpgradePanel;
class UtilityPanel;
enum class ExplosionTypes : int;

// The kind of a reward request (Gold = 0, GameOver = 1, Auto = 2); the ad
// service defines the enumerators.

// The battle controller: the one hub of the battle screen. It holds the
// summon stock, the living enemies, the stage counter, the popups, the sounds
// and the global pause flag. The actors see it only as their Battle, handed
// to them when they are made; the card board, the panels, menus and the
// tutorial, the boosts, the reward requests and the projectiles and effects
// are behaviours of their own
// that see it as their BoardHost, PanelHost, AutoPlayHost or RewardHost,
// and its methods of theirs only pass the call on.
//
// Scene references are handles (or template pointers); the scene assigns
// them before the controller wakes. Definitions are spread over one source
// file per concern: Title.cpp (lifecycle, stock refill, popups), Title.Cards
// (summons), Title.Gold, Title.Stage and Title.Widgets.
class Title final : public BoardHost, public AutoPlayHost, public RewardHost {
public:
    // ---- Screen and sounds --------------------------------------------------
    engine::Handle<engine::Canvas> TheCanvas;
    // The canvas child "Popups"; every popup is a direct child of it.
    engine::Handle<engine::GameObject> Popups;
    // The title emblem (its transform flies through the screen at start).
    engine::Handle<engine::GameObject> TitleIcon;
    std::shared_ptr<engine::AudioClip> OpenSound;
    std::shared_ptr<engine::AudioClip> CloseSound;
    std::shared_ptr<engine::AudioClip> SummonSound;
    std::shared_ptr<engine::AudioClip> TrySummonSound;
    std::shared_ptr<engine::AudioClip> NagativeSound;
    // The defended character; its death ends the battle.
    engine::Handle<Unit> Girl;
    engine::Handle<InstantMessageUI> MessageUI;
    engine::Handle<engine::Text> LblLog;

    // ---- Summon stock ---------------------------------------------------------
    int SummonStockMaxCount = 8;
    float SummonStockFullTime = 4.0f;
    // Not saved: every battle starts with a full stock.
    int SummonStockCount = 8;
    engine::Handle<engine::Text> LblStockCount;
    engine::Handle<engine::Text> LblSummonStockProgress;
    // A bold copy of the progress text; its parent's rectangle is the bar.
    engine::Handle<engine::Text> lblSummonStateBold;
    // The summon hint, shown while the stock is empty. Its parent also holds
    // the summon area markers "summonLB" and "summonRT".
    engine::Handle<engine::Text> LblSummonDesc;

    // ---- Runtime state ----------------------------------------------------
    // Freezes every actor, the stock refill and auto play.
    bool Paused = false;

    // ---- Board ----------------------------------------------------------------
    // The cards, their saving, the drag and the merge; a behaviour of this
    // object, which the board's names below pass their calls on to.
    engine::Handle<CardBoard> Board;
    // The effect pool of coins, throws and hits (the board takes its merge
    // effects from the same pool).
    engine::Handle<ObjectPooler> Pool;

    // ---- Boosts (their own behaviour on this object) --------------------------
    engine::Handle<AutoPlay> Auto;
    engine::Handle<RewardRequests> Rewards;

    // ---- Stage and wave ---------------------------------------------------------
    int CurrentStage = 0;
    int CurrentStageTheme = 0;
    bool IsGameOver = false;
    // The living enemies in spawn order.
    std::vector<engine::Handle<engine::GameObject>> EnemyList;
    engine::Handle<SpawnEnemy> SpawningPool;
    engine::Handle<engine::Text> LblStage;
    engine::Handle<engine::Text> LblStageMaximum;
    engine::Handle<engine::GameObject> PnlGoldTeeth;
    const engine::Template* GoldTemplate = nullptr;

    // ---- Projectiles and effects (their own behaviour on this object) ---------
    engine::Handle<BattleEffects> Effects;

    // ---- Gold and panels --------------------------------------------------
    engine::Handle<engine::Text> LblGold;
    const engine::Template* GoldToTextTemplate = nullptr;

    // ---- Panels, menus and tutorial (their own behaviours) --------------------
    engine::Handle<UpgradePanel> UpgradeScript;
    engine::Handle<UtilityPanel> UtilityScript;
    engine::Handle<SettingsMenu> MenuScript;
    engine::Handle<Tutorial> TutorialScript;
    engine::Handle<UnlockRewardPanel> UnlockScript;

    // ---- Lifecycle (Title.cpp) ----------------------------------------------
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void InitUI();
    // Opens a popup and pauses the battle.
    void ShowPanel(engine::GameObject* obj) override;
    // Closes a popup; the battle resumes once no popup is open.
    void HidePanel(engine::GameObject* obj) override;
    void CheckPopupForResume();
    // The canvas child "Popups" (else the configured handle, the same object
    // in the scene): every rule that looks for a popup goes through it. Null
    // when neither is there.
    engine::GameObject* FindPopups() const override;
    engine::GameObject* GoldTeethPopup() const override { return PnlGoldTeeth.Get(); }
    engine::GameObject* UnlockPopup() const override;
    // The back key (Escape): presses the close button of the topmost open
    // popup, exactly as a click would. A popup without one (the reward
    // popups, closed only by taking a reward) stays.
    void OnBackKey();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& clip, float volumn) override;
    // The defended character died.
    void OnUnitDead();

    // ---- Summon (Title.Cards.cpp) -------------------------------------------
    // A new card of `index` on the board; `free` spends no summon. Null when
    // the stock is empty (and not free) or no card can be made for `index`.
    engine::GameObject* SummonCard(int index, bool free);
    void OnSummonClick() override;
    int StockCount() const override { return SummonStockCount; }
    int GetSummonPossibleUnit();
    int GetSummonPossiblity();
    void UpdateStockCountText();

    // ---- The board's names (Title.cpp) --------------------------------------
    // Each passes the call to the board; nothing when the scene has none.
    engine::GameObject* GetNewHeroInstance(int index);
    void SetCardColor(engine::GameObject* obj, int index);
    void SortCards();
    void SaveCards();
    void LoadCards();
    engine::Vec3 ClampToCardArea(engine::Vec3 position) const;
    void OnDragStarted(DragDropUI& drag);
    void OnDraging(DragDropUI& drag, engine::PointerEventData& data);
    void OnDrop(DragDropUI& drag);
    void OnDragEnded();
    void CheckUnlock(int index);
    void AddMergeEffect(engine::Transform& tf);
    engine::Routine AutoMerge(engine::Handle<engine::GameObject> obj0, engine::Handle<engine::GameObject> obj1);
    void OnArrangeClick();
    bool CardsLoaded() const;

    // ---- The boosts' names (Title.cpp): each passes the call to the auto play.
    void OnOneSecIsDone();
    void OnAutoClick();
    void OnAutoAdsClick();
    static std::string FormatTimeLeft(double totalSeconds);

    // ---- Gold and formulas (Title.Gold.cpp) ---------------------------------
    void AddGold(int gold) override;
    void OnGoldChanged();
    void CreateGoldToText();
    int GetLevel(int index);
    int GetAtt(int index, int level);
    int GetUpgradePrice(int index, int level);
    int GetPopuplationUpgradePrice(int level);
    int GetSummonUpgradePrice(int level);
    int GetCurrentMaxPopulation() override;
    int GetGoldTeethReward();
    int GetUnlockReward(int index);
    std::string GetUnitName(int index);

    // ---- Stage, attack, panels, menus, tutorial, ads (Title.<Topic>.cpp) ------
    void StartNextStage();
    // The wave is gone: advance, save and start the next stage.
    void NoSmallEnemiesLeft() override;
    // Drops destroyed enemies from EnemyList, keeping the order of the rest.
    void FlushEnemyList() override;
    void ShowGoldTeeth() override;
    // The start button: hands the saved stage to the scene "InGame".
    void OnStartClick();
    // The pooled explosion of `type` at `tf`; null when none could be had.
    engine::GameObject* AddExplosion(engine::Transform& tf, ExplosionTypes type) override;
    // The explosion template configured for `type`.
    const engine::Template* ExplosionTemplate(ExplosionTypes type) const;
    void GameOver();
    void OnEnemyKilled(Enemy& enemy) override;
    void OnGetFromGameOver();
    void OnAdsFromGameOver();
    void OnGetFromGoldTeeth();
    void OnAdsFromGoldTeeth();
    void Throw(engine::Transform& tf, int index, engine::Transform& target) override;
    void AddMuzzleEffect(engine::Transform& tf, float angle, float offsetX, float offsetY) override;
    void AddHitEffect(engine::Transform& tf) override;
    // The gold button, which does nothing.
    void OnGoldClick() {}
    void ShowMessage(const engine::Message& msg) override;
    bool ShowVideo(VideoTypes vt, int value) override;

    // ---- The panels', menus' and tutorial's names (Title.cpp) ----------------
    // Each passes the call to the behaviour that does the work; nothing when
    // the scene has none.
    void OnOpenUpgradeClick();
    void OnCloseUpgrade();
    void UpdateUpgrade();
    void OnUpgradeUnit(engine::Text* lbl);
    static void PlayUpgradeEffect(engine::GameObject* obj);
    void OnUtilClick();
    void OnCloseUtil() override;
    void UpdateUtility();
    void OnUpgradePopulationClick(engine::GameObject* obj);
    void OnUpgradeSummonClick(engine::GameObject* obj);
    void UpdatePopulation() override;
    void CheckMenuUnlock() override;
    void OnSettingClick();
    void CheckSetting();
    void OnSoundClick();
    void OnMusicClick();
    void OnZombieHitClick();
    void OnWeakThrowClick();
    void OnStageClick();
    void OnRankClick();
    void OnPvpClick();
    void OnResetClick();
    void CheckTutorial() override;
    void OnTutorialClick();
    static std::string GetTutorialStr(int index);
    void ShowUnlockReward(int index) override;
    void OnGetForUnlockClick();
    void OnGetAdsForUnlockClick();

    // ---- The battle as the panels see it (Title.cpp) ---------------------------
    void PlayRefusal() override;
    bool ShowGoldVideo(int value, const char* key, const char* timeKey) override;
    void KeepReward(const char* key, const char* timeKey, int value) override;
    void SettleReward(const char* key, const char* timeKey) override;
    void ShowInterstitial() override;
    int BoardCount() const override;
    void SetPaused(bool paused) override { Paused = paused; }

    // ---- The battle as the actors see it (Title.cpp) ------------------------
    bool IsPaused() const override { return Paused; }
    bool IsOver() const override { return IsGameOver; }
    const std::vector<engine::Handle<engine::GameObject>>& LivingEnemies() const override { return EnemyList; }
    void AddLivingEnemy(engine::GameObject& enemy) override;
    // The attack of `kind` at its upgrade level of this moment. A card gets
    // it when it is summoned and keeps it (the laser hits with that); a
    // projectile gets it when it is thrown, so a level bought raises the next
    // throw of every card at once.
    int HeroAttack(HeroKind kind) override;
    void AddLogLine(std::string_view line) override;

    // Read-only views of private state, for the screen's tests and tools.
    float SummonStockTimeElapsed() const { return _summonStockTimeElapsed; }
    bool IsAutoPlayOn() const override;
    bool IsFastPlayOn() const;
    size_t AutoCloseRegisterCount() const { return _autoCloseRegisterList.size(); }

private:
    // Title.cpp
    void RefillSummonStock(float dt);
    // Holds the battle while an advertisement covers the screen.
    void FollowAdPause();
    // Title.Cards.cpp
    int DrawSummonIndex();
    bool ShowVideoSettling(int value, const char* key, const char* timeKey);
    // Title.Widgets.cpp and Title.cpp: the effect widgets and the ad service
    // the controller drives.
    void PrepareAutoClose(engine::GameObject& obj);
    void TouchAdService();
    void SetGoldNumber(int gold);
    void ExpireGoldText(engine::GameObject& copy);

    bool _pausedForAd = false;
    float _summonStockTimeElapsed = 0.0f;
    // The stock bar's text as last shown: it changes four times a refill, and
    // setting it every frame would format (and allocate) two messages a frame.
    const char* _stockProgressShown = nullptr;
    float _oneSedTimeChecker = 0.0f;
    std::vector<engine::Handle<AutoClose>, engine::RecyclingAllocator<engine::Handle<AutoClose>>> _autoCloseRegisterList;
    engine::Sequence _seq;
    engine::Handle<DataManager> _currencyStore;
    int _goldListener = 0;
    int _girlListener = 0;
};

}  // namespace game
