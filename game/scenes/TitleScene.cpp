#include "game/scenes/TitleScene.h"

#include "engine/i18n/Translator.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/actors/Unit.h"
#include "game/battle/board/DragDropUI.h"
#include "game/scenes/BattleTemplates.h"
#include "game/battle/board/AutoPlay.h"
#include "game/battle/board/BattleEffects.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/RewardRequests.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/HeroKind.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/panels/UpgradePanel.h"
#include "game/progression/panels/UtilityPanel.h"
#include "game/scenes/PanelContent.h"
#include "game/scenes/SceneTemplates.h"
#include "game/scenes/WidthToFill.h"
#include "game/ui/InstantMessageUI.h"
#include "game/ui/DestroyAfterSecond.h"
#include "game/ui/ScaleAndFade.h"
#include "game/ui/ScaleUpWhenVisible.h"
#include "game/ui/UINumberRaiser.h"
#include "game/ui/Palette.h"
#include "game/ui/SettingsMenu.h"
#include "game/ui/Tutorial.h"
#include "game/ui/UiKit.h"
#include "game/ui/UpDownForever.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Message;
using engine::Vec2;
using engine::Vec3;

// Card size before the resting scale; a card at rest is drawn 1.4 times as
// large, the scale the merge pop ends on.
constexpr Vec2 CardSize{60.0f, 60.0f};
constexpr float CardScale = 1.4f;
constexpr Vec2 PictureSize{54.0f, 54.0f};

constexpr float CanvasMidX = engine::Canvas::Width / 2;
constexpr float CanvasMidY = engine::Canvas::Height / 2;

using Kit = UiKit;
constexpr float FaceLift = UiKit::FaceLift;

// A button on the screen whose press calls `action` on the controller.
template <class Owner>
GameObject* MakeButton(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const char* sprite,
                       Owner& owner, std::type_identity_t<std::function<void(Owner&)>> action) {
    GameObject* go = Kit::Button(name, parent, local, size, sprite);
    Kit::OnClick(*go, owner, std::move(action));
    return go;
}

// A popup under "Popups", hidden until the controller shows it.
Kit::Frame MakePopup(const std::string& name, GameObject& popups, const UiText& title, Vec2 panelSize,
                     const char* frameArt) {
    GameObject* popup = Kit::Object(name, popups, {0.0f, 0.0f}, {engine::Canvas::Width, engine::Canvas::Height});
    const Kit::Frame frame = Kit::Popup(*popup, title, panelSize, frameArt);
    popup->SetActive(false);
    return frame;
}

void AddCloseButton(const Kit::Frame& frame, Title& title, std::function<void(Title&)> action) {
    Kit::OnClick(*Kit::CloseButton(frame), title, std::move(action));
}

// The body beside a popup's picture: narrower than the panel, right of it.
engine::Text* MakeSideBody(const Kit::Frame& frame, float y, float height, const UiText& text) {
    engine::Text* body = Kit::Body("lblBody", frame, y, height, text, 26.0f);
    body->transform->localPosition = {55.0f, y, 0.0f};
    body->transform->size = {400.0f, height};
    return body;
}

void AddRewardButtons(const Kit::Frame& frame, float y, Title& title, std::function<void(Title&)> get,
                      std::function<void(Title&)> ads) {
    Kit::OnClick(*Kit::RewardButton("btnGet", *frame.popup, {-135.0f, y}, "btn_green", Message("받기"), "icon_gold"),
                 title, std::move(get));
    Kit::OnClick(
        *Kit::RewardButton("btnAds", *frame.popup, {135.0f, y}, "btn_orange", Message("3배 받기"), "icon_video"),
        title, std::move(ads));
}

// The parts every card shares: the tinted frame, the picture "img", the
// index badge "lblIndex", the hero and the board handle. The common cards
// share one recipe and get their picture when summoned; it starts as the
// first citizen so a card is never an empty frame.
void BuildCard(GameObject& root, int pictureIndex) {
    root.transform.size = CardSize;
    root.transform.localScale = {CardScale, CardScale, CardScale};
    Kit::AddImage(root, Color::White(), true, Kit::Art("card_frame"));
    // The picture takes the pointer: a hero card hides its frame image while
    // dragged and is picked up again by its picture.
    Kit::AddImage(*Kit::Object("img", root, {0.0f, 1.0f}, PictureSize), Color::White(), true,
                  GameManager::GetUnitSprite(std::max(pictureIndex, 0)));
    GameObject* lbl = Kit::Object("lblIndex", root, {-20.0f, 20.0f}, {20.0f, 20.0f});
    Kit::AddImage(*lbl, Palette::IndexBadge, false, Kit::Round({20.0f, 20.0f}));
    Kit::AddText(*lbl, "", 13.0f, Color::White(), true);
    root.AddComponent<Hero>();
    root.AddComponent<DragDropUI>();
}

void BuildHeroCard(GameObject& root, int index) {
    BuildCard(root, index);
    BattleTemplates::SetUpHero(root, index);
    // The laser hero aims a beam child of its own.
    if (HeroKind(index).IsLaser()) BattleTemplates::AddLaser(root);
}

const engine::Template& GoldShineTemplate() {
    return SceneTemplates::Get("Prefabs/goldShine", "goldShine", [](GameObject& root) {
        auto* sr = root.AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Resources::LoadSprite("gold_shine");
        sr->sortingOrder = 5;
        // Popped by the merge that hands it out, over its 2 s in the pool.
        auto* pop = root.AddComponent<ScaleAndFade>();
        pop->InitSpriteScale = 0.6f;
        pop->SpriteScale = 1.4f;
        pop->FadeDelay = 0.4f;
        pop->FadeDuration = 0.6f;
        pop->PlayWhenStart = false;
    });
}

const engine::Template& HitCircleTemplate() {
    return SceneTemplates::Get("Prefabs/hitCircle", "hitCircle", [](GameObject& root) {
        auto* sr = root.AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Resources::LoadSprite("hit_ring");
        sr->sortingOrder = 6;
    });
}

// The flying gold text starts below the gold label, relative to the canvas,
// and flies up into it.
const engine::Template& GoldToTextTemplate() {
    return SceneTemplates::Get("Prefabs/goldToText", "goldToText", [](GameObject& root) {
        root.transform.size = {180.0f, 40.0f};
        root.transform.localPosition = {150.0f, 1150.0f, 0.0f};
        Kit::AddText(root, Message("+ 골드"), 28.0f, Palette::Gold, true);
        auto* audio = root.AddComponent<engine::AudioSource>();
        audio->clip = engine::AudioClip::Named("gold_text");
        root.AddComponent<DestroyAfterSecond>();
    });
}

// The battlefield picture, drawn in the world behind everything else so the
// zombies walk on its road; the canvas, drawn after the world, stays clear.
void BuildBackground() {
    GameObject* bg = GameObject::Create("Background");
    bg->transform.localPosition = {0.0f, 0.0f, 0.0f};
    // The picture is 720 x 1280 pixels, 7.2 x 12.8 units at 100 per unit; the
    // camera shows 4.5 x 8 units.
    const float s = 2.0f * BattleTemplates::CameraOrthographicSize / 12.8f;
    bg->transform.localScale = {s, s, 1.0f};
    auto* sr = bg->AddComponent<engine::SpriteRenderer>();
    sr->sprite = Kit::Art("bg_battle");
    sr->sortingOrder = -100;
}

// One round button with its icon and a caption below it.
template <class Owner>
void MakeRoundButton(const std::string& name, GameObject& parent, Vec2 local, const char* icon,
                     const UiText& caption, Owner& owner, std::type_identity_t<std::function<void(Owner&)>> action) {
    GameObject* btn = MakeButton(name, parent, local, {92.0f, 92.0f}, "btn_round", owner, std::move(action));
    Kit::Icon("icon", *btn, {0.0f, 4.0f}, {54.0f, 54.0f}, icon);
    Kit::Caption(*btn, {0.0f, -58.0f}, {130.0f, 28.0f}, caption, 22.0f, "lbl");
}

// The tutorial's pointing hand, bobbing over what it points at.
GameObject* MakeBobbingHand(GameObject& parent, Vec2 local) {
    GameObject* hand = Kit::Icon("hand", parent, local, {72.0f, 72.0f}, "hand");
    auto* bob = hand->AddComponent<UpDownForever>();
    bob->Distance = 18.0f;
    bob->Speed = 40.0f;
    hand->SetActive(false);
    return hand;
}

void BuildBottom(GameObject& canvas, Title& title) {
    GameObject* bottom = Kit::Object("Bottom", canvas, {CanvasMidX, 112.0f}, {engine::Canvas::Width, 232.0f});
    Kit::AddImage(*bottom, Color::White(), true, Kit::Art("bg_bottom"));

    // The summon button, 28 above the bar's middle; everything on it is placed
    // relative to its face.
    const Vec2 summonSize{300.0f, 124.0f};
    GameObject* summon = MakeButton("btnSummon", *bottom, {0.0f, 28.0f}, summonSize, "btn_green", title,
                                    [](Title& t) { t.OnSummonClick(); });
    const float face = summonSize.y * FaceLift;
    Kit::Icon("icon", *summon, {-110.0f, face + 18.0f}, {58.0f, 58.0f}, "icon_summon");
    Kit::Caption(*summon, {-25.0f, face + 18.0f}, {110.0f, 44.0f}, Message("고용"), 38.0f, "lblTitle");
    title.LblStockCount = Kit::Label("lblStockCount", *summon, {72.0f, face + 18.0f}, {110.0f, 36.0f}, "(8/8)", 28.0f,
                                     Palette::Price, true);

    // The stock timer: the controller writes the progress as the width of
    // "progressBar" (16 to 90); the bar shows it as the fill of a fixed slot.
    const Vec2 barPos{0.0f, face - 26.0f};
    const Vec2 barSize{240.0f, 24.0f};
    Kit::Icon("progressBg", *summon, barPos, barSize, "progress_bg");
    GameObject* bar = Kit::Object("progressBar", *summon, barPos, {16.0f, 16.49f});
    Kit::AddImage(*bar, Color::Clear(), false);
    GameObject* fill = Kit::Icon("fill", *bar, {0.0f, 0.0f}, barSize, "progress_fill");
    auto* toFill = bar->AddComponent<WidthToFill>();
    toFill->Fill = fill->GetComponent<engine::Image>();
    toFill->EmptyWidth = 16.0f;
    toFill->FullWidth = 90.0f;
    // The bold copy is the white text's dark shadow, so the text reads over
    // the dark slot and over the light-green fill alike.
    title.lblSummonStateBold = Kit::Label("lblSummonStateBold", *bar, {1.5f, -0.5f}, barSize, "", 17.0f,
                                          Palette::StockBarShadow, true);
    title.LblSummonStockProgress = Kit::Label("lblSummonStockProgress", *summon, {barPos.x, barPos.y + 1.0f}, barSize,
                                              "", 17.0f, Color::White(), true);

    // Shown above the button while the stock is empty (at 228 on the screen).
    engine::Text* desc = Kit::PillLabel("LblSummonDesc", *summon, {0.0f, 88.0f}, {320.0f, 28.0f},
                                        Message("고용권이 없소! 버튼을 마구 누르시오"), 17.0f, Palette::StockEmptyHint);
    desc->transform->localScale = {1.4f, 1.4f, 1.4f};
    desc->gameObject->SetActive(false);
    title.LblSummonDesc = desc;
    title.Board->SummonArea = summon;
    // The summon area: new cards land between these two corners (80, 270) and
    // (640, 600) on the screen, between the bar and the defended girl, whole
    // above the bar (its top at 228).
    Kit::Object("summonLB", *summon, {-280.0f, 130.0f}, {1.0f, 1.0f});
    Kit::Object("summonRT", *summon, {280.0f, 460.0f}, {1.0f, 1.0f});
    MakeBobbingHand(*summon, {70.0f, -48.0f});

    auto* menuBar = bottom->AddComponent<SettingsMenu>();
    menuBar->Host = &title;
    title.MenuScript = menuBar;
    MakeRoundButton<SettingsMenu>("btnStage", *bottom, {-282.0f, 48.0f}, "icon_stage", Message("스테이지"), *menuBar,
                                  [](SettingsMenu& m) { m.OnStageClick(); });
    MakeRoundButton<SettingsMenu>("btnSetting", *bottom, {282.0f, 48.0f}, "icon_setting", Message("설정"), *menuBar,
                                  [](SettingsMenu& m) { m.OnSettingClick(); });

    // The two panel buttons are wired once their panels are built.
    struct Menu {
        const char* name;
        const char* caption;
        const char* icon;
        const char* sprite;
        std::function<void(SettingsMenu&)> menuAction;
        std::function<void(Title&)> action;
    };
    const std::array<Menu, 5> menu = {{
        {"btnUpgrade", engine::TrNoop("강화"), "icon_upgrade", "btn_blue", nullptr, nullptr},
        {"btnUtil", engine::TrNoop("편의"), "icon_util", "btn_blue", nullptr, nullptr},
        {"btnAuto", engine::TrNoop("자동"), "icon_auto", "btn_orange", nullptr, [](Title& t) { t.OnAutoClick(); }},
        {"btnPvp", engine::TrNoop("대전"), "icon_pvp", "btn_red", [](SettingsMenu& m) { m.OnPvpClick(); }, nullptr},
        {"btnRank", engine::TrNoop("순위"), "icon_rank", "btn_red", [](SettingsMenu& m) { m.OnRankClick(); }, nullptr},
    }};
    // Along the bottom edge (38 on the screen), from 72 across, 144 apart.
    const Vec2 size{134.0f, 62.0f};
    float x = 72.0f - CanvasMidX;
    for (const Menu& m : menu) {
        GameObject* btn = MakeButton<Title>(m.name, *bottom, {x, -74.0f}, size, m.sprite, title, m.action);
        Kit::OnClick<SettingsMenu>(*btn, *menuBar, m.menuAction);
        const float y = size.y * FaceLift;
        // The caption takes the button's face right of the icon, edge to
        // edge: an English word is longer than two Korean syllables.
        Kit::Icon("icon", *btn, {-38.0f, y}, {40.0f, 40.0f}, m.icon);
        Kit::Caption(*btn, {18.0f, y}, {90.0f, 32.0f}, Message(m.caption), 26.0f, "lbl");
        btn->SetActive(false);
        x += 144.0f;
    }
}

void BuildDragRepresent(GameObject& canvas, Title& title) {
    GameObject* rep = Kit::Object("DragRepresent", canvas, {CanvasMidX, CanvasMidY}, CardSize);
    rep->transform.localScale = {CardScale, CardScale, CardScale};
    Kit::AddImage(*rep, Color::White(), false, Kit::Art("card_frame"));
    Kit::AddImage(*Kit::Object("img", *rep, {0.0f, 1.0f}, PictureSize), Color::White(), false);
    Kit::AddImage(*Kit::Object("heroImg", *rep, {0.0f, 0.0f}, PictureSize), Color::White(), false);
    GameObject* lbl = Kit::Object("lblIndex", *rep, {-20.0f, 20.0f}, {20.0f, 20.0f});
    Kit::AddImage(*lbl, Palette::IndexBadge, false, Kit::Round({20.0f, 20.0f}));
    Kit::AddText(*lbl, "", 13.0f, Color::White(), true);
    rep->SetActive(false);
    title.Board->DragRepresent = rep;
}

// A full-screen popup whose content PanelContent builds.
GameObject* MakePanel(const std::string& name, GameObject& popups) {
    GameObject* panel = Kit::Object(name, popups, {0.0f, 0.0f}, {engine::Canvas::Width, engine::Canvas::Height});
    panel->SetActive(false);
    return panel;
}

void BuildRewardPopups(GameObject& popups, Title& title) {
    const Vec2 size{600.0f, 460.0f};
    const Kit::Frame gameOver = MakePopup("pnlGameOver", popups, Message("패배..."), size, "bg_panel_s");
    Kit::Body("lblBody", gameOver, gameOver.HeaderY() - 100.0f, 80.0f,
              Message("좀비에게 밀렸소. 보상을 챙겨\n이 막을 다시 지켜내시오!"));
    AddRewardButtons(gameOver, gameOver.Bottom() + 150.0f, title, [](Title& t) { t.OnGetFromGameOver(); },
                     [](Title& t) { t.OnAdsFromGameOver(); });
    Kit::Countdown(*gameOver.popup, {-150.0f, gameOver.Bottom() + 62.0f});

    const Kit::Frame goldTeeth = MakePopup("pnlGoldTeeth", popups, Message("금니 좀비!"), size, "bg_panel_s");
    Kit::Icon("imgZombie", *goldTeeth.popup, {-200.0f, goldTeeth.HeaderY() - 100.0f}, {100.0f, 100.0f}, "enemy2");
    MakeSideBody(goldTeeth, goldTeeth.HeaderY() - 100.0f, 80.0f, Message("금니 좀비를 잡았소!\n금니를 팔아 골드를 받으시오"));
    AddRewardButtons(goldTeeth, goldTeeth.Bottom() + 150.0f, title, [](Title& t) { t.OnGetFromGoldTeeth(); },
                     [](Title& t) { t.OnAdsFromGoldTeeth(); });
    Kit::Countdown(*goldTeeth.popup, {-150.0f, goldTeeth.Bottom() + 62.0f});
    title.PnlGoldTeeth = goldTeeth.popup;
}

void BuildAutoPopup(GameObject& popups, Title& title) {
    const Vec2 size{600.0f, 460.0f};
    const Kit::Frame frame = MakePopup("pnlAuto", popups, Message("자동 진행"), size, "bg_panel_s");
    AddCloseButton(frame, title, [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlAuto") : nullptr); });
    Kit::Icon("imgAuto", *frame.popup, {-200.0f, frame.HeaderY() - 105.0f}, {96.0f, 96.0f}, "icon_auto");
    MakeSideBody(frame, frame.HeaderY() - 86.0f, 70.0f, Message("광고를 보면 20분 동안\n알아서 고용하고 합치오"));
    engine::Text* left = Kit::Label("lblTimeLeft", *frame.popup, {55.0f, frame.HeaderY() - 150.0f}, {400.0f, 36.0f},
                                    "", 26.0f, Palette::AutoTimeLeft, true);
    left->SetWrap(true);
    const Vec2 adsSize{300.0f, 112.0f};
    GameObject* ads = MakeButton("btnAds", *frame.popup, {0.0f, frame.Bottom() + 100.0f}, adsSize, "btn_orange",
                                 title, [](Title& t) { t.OnAutoAdsClick(); });
    const float face = adsSize.y * FaceLift;
    Kit::Icon("icon", *ads, {-95.0f, face}, {52.0f, 52.0f}, "icon_video");
    Kit::Caption(*ads, {25.0f, face}, {200.0f, 40.0f}, Message("20분 받기"), 32.0f, "lbl");
}

void BuildSettingPopup(GameObject& popups, Title& title, SettingsMenu& menu) {
    // The four sound switches in their list, and the language row under it.
    const Vec2 size{600.0f, 760.0f};
    const Kit::Frame frame = MakePopup("pnlSetting", popups, Message("설정"), size, "bg_panel_m");
    menu.PnlSetting = frame.popup;
    AddCloseButton(frame, title, [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlSetting") : nullptr); });
    const Vec2 listSize{520.0f, 460.0f};
    GameObject* content = Kit::Object("content", *frame.popup, {0.0f, 10.0f}, listSize);
    GameObject* scroll = Kit::Object("Scroll View", *content, {0.0f, 0.0f}, listSize);
    GameObject* viewport = Kit::Object("Viewport", *scroll, {0.0f, 0.0f}, listSize);
    GameObject* list = Kit::Object("Content", *viewport, {0.0f, 0.0f}, listSize);
    struct Switch {
        const char* name;
        const char* icon;
        std::function<void(SettingsMenu&)> action;
    };
    // The menu greys a switch that is off; its text says which.
    const std::array<Switch, 4> switches = {{
        {"btnSound", "icon_sound", [](SettingsMenu& m) { m.OnSoundClick(); }},
        {"btnMusic", "icon_music", [](SettingsMenu& m) { m.OnMusicClick(); }},
        {"btnHit", "icon_pvp", [](SettingsMenu& m) { m.OnZombieHitClick(); }},
        {"btnThrow", "icon_summon", [](SettingsMenu& m) { m.OnWeakThrowClick(); }},
    }};
    const Vec2 switchSize{500.0f, 98.0f};
    float y = 3 * 112.0f / 2;
    for (const Switch& s : switches) {
        GameObject* btn = MakeButton<SettingsMenu>(s.name, *list, {0.0f, y}, switchSize, "btn_green", menu, s.action);
        const float face = switchSize.y * FaceLift;
        Kit::Icon("icon", *btn, {-196.0f, face}, {56.0f, 56.0f}, s.icon);
        engine::Text* text =
            Kit::Label("Text", *btn, {36.0f, face}, {380.0f, 40.0f}, "", 25.0f, Color::White(), true);
        text->SetWrap(true);
        y -= 112.0f;
    }
    GameObject* language = MakeButton<SettingsMenu>("btnLanguage", *frame.popup, {0.0f, -286.0f}, switchSize,
                                                    "btn_blue", menu, [](SettingsMenu& m) { m.OnLanguageClick(); });
    const float face = switchSize.y * FaceLift;
    Kit::Icon("icon", *language, {-196.0f, face}, {56.0f, 56.0f}, "icon_setting");
    Kit::Label("Text", *language, {36.0f, face}, {380.0f, 40.0f}, Message("언어: 한국어"), 25.0f, Color::White(), true)
        ->SetWrap(true);
}

void BuildStagePopup(GameObject& popups, Title& title, SettingsMenu& menu) {
    const Vec2 size{600.0f, 460.0f};
    const Kit::Frame frame = MakePopup("pnlStage", popups, Message("스테이지"), size, "bg_panel_s");
    menu.PnlStage = frame.popup;
    AddCloseButton(frame, title, [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlStage") : nullptr); });
    Kit::Icon("imgStage", *frame.popup, {-200.0f, frame.HeaderY() - 100.0f}, {96.0f, 96.0f}, "icon_stage");
    MakeSideBody(frame, frame.HeaderY() - 100.0f, 90.0f, Message("막 소개를 보며 출전하거나\n처음 막부터 다시 시작하시오"));
    const Vec2 buttonSize{240.0f, 104.0f};
    GameObject* start = MakeButton("btnStart", *frame.popup, {-135.0f, frame.Bottom() + 110.0f}, buttonSize,
                                   "btn_green", title, [](Title& t) { t.OnStartClick(); });
    Kit::Caption(*start, {0.0f, 4.0f}, {220.0f, 40.0f}, Message("출전"), 32.0f, "lbl");
    GameObject* reset = MakeButton("btnReset", *frame.popup, {135.0f, frame.Bottom() + 110.0f}, buttonSize, "btn_red",
                                   title, [](Title& t) {
                                       t.OnResetClick();
                                       t.ShowMessage(Message("다음 판은 제 1막부터 시작하오"));
                                   });
    Kit::Caption(*reset, {0.0f, 4.0f}, {220.0f, 40.0f}, Message("처음부터"), 32.0f, "lbl");
}

engine::Text* LabelNamed(GameObject& parent, const char* name) {
    GameObject* label = parent.Find(name);
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

void BuildPopups(GameObject& canvas, Title& title) {
    GameObject* popups = Kit::Object("Popups", canvas, {CanvasMidX, CanvasMidY}, {720.0f, 1280.0f});
    title.Popups = popups;
    BuildRewardPopups(*popups, title);
    PanelContent::BuildUpgradePanel(*MakePanel("pnlUpgrade", *popups), title);
    PanelContent::BuildUtilPanel(*MakePanel("pnlUtil", *popups), title, LabelNamed(canvas, "lblPopulation"));
    BuildAutoPopup(*popups, title);
    SettingsMenu& menu = *title.MenuScript;
    BuildSettingPopup(*popups, title, menu);
    BuildStagePopup(*popups, title, menu);
    PanelContent::BuildUnlockRewardPanel(*MakePanel("pnlUnlockReward", *popups), title);
}

// The toast slides down from above the screen to just under the top labels,
// over everything, popups included.
void BuildToast(GameObject& canvas, Title& title) {
    // Low enough that the flying gold text (down to 1100, under the gold
    // label) passes above it.
    GameObject* target = Kit::Object("MessageTarget", canvas, {CanvasMidX, 1010.0f}, {1.0f, 1.0f});
    GameObject* toast = Kit::Object("MessageUI", canvas, {CanvasMidX, 1340.0f}, {620.0f, 96.0f});
    Kit::AddImage(*toast, Color::White(), false, Kit::Art("toast_bg"));
    engine::Text* text = Kit::Label("Text", *toast, {0.0f, 0.0f}, {570.0f, 84.0f}, "", 26.0f, Color::White(), true);
    text->SetWrap(true);
    auto* ui = toast->AddComponent<InstantMessageUI>();
    ui->Text = text;
    ui->Target = target;
    ui->MoveSpeed = 6.0f;
    toast->SetActive(false);
    title.MessageUI = ui;
}

// A dark pill on the battlefield with its icon, behind a label of the canvas.
void MakeIconPill(const std::string& name, GameObject& canvas, Vec2 pos, Vec2 iconLocal, float iconSize,
                  const char* icon) {
    const Vec2 size{236.0f, 58.0f};
    GameObject* pill = Kit::Object(name, canvas, pos, size);
    Kit::AddImage(*pill, Palette::Pill, false, Kit::Rounded(size));
    Kit::Icon("icon", *pill, iconLocal, {iconSize, iconSize}, icon);
}

void BuildTopLabels(GameObject& canvas, Title& title) {
    // Gold, top left.
    MakeIconPill("goldPill", canvas, {140.0f, 1234.0f}, {-96.0f, 2.0f}, 62.0f, "icon_gold");
    title.LblGold =
        Kit::Label("lblGold", canvas, {160.0f, 1234.0f}, {160.0f, 44.0f}, "0", 32.0f, Palette::Gold, true);
    title.LblGold->gameObject->AddComponent<UINumberRaiser>();

    // Population and the auto-play countdown, top right.
    MakeIconPill("populationPill", canvas, {584.0f, 1234.0f}, {-90.0f, 2.0f}, 54.0f, "icon_summon");
    Kit::Label("lblPopulation", canvas, {604.0f, 1234.0f}, {180.0f, 40.0f}, "", 27.0f, Color::White(), true);
    title.Auto->LblAutoTimeLeft = Kit::PillLabel("lblAutoTimeLeft", canvas, {600.0f, 1180.0f}, {170.0f, 38.0f}, "", 24.0f,
                                                 Palette::AutoCountdown);
    Kit::Icon("icon", *title.Auto->LblAutoTimeLeft->gameObject, {-64.0f, 0.0f}, {34.0f, 34.0f}, "icon_auto");
    title.Auto->LblAutoTimeLeft->gameObject->SetActive(false);

    // Stage, in the middle: the banner grows to three times this size when
    // a stage starts and settles back.
    GameObject* stagePill = Kit::Object("stagePill", canvas, {CanvasMidX, 1216.0f}, {220.0f, 100.0f});
    Kit::AddImage(*stagePill, Palette::Pill, false, Kit::Rounded({220.0f, 100.0f}));
    title.LblStage =
        Kit::Label("lblStage", canvas, {CanvasMidX, 1230.0f}, {200.0f, 44.0f}, "", 34.0f, Color::White(), true);
    title.LblStageMaximum = Kit::Label("lblStageMaximum", canvas, {CanvasMidX, 1186.0f}, {200.0f, 28.0f}, "", 19.0f,
                                       Palette::StageMaximum);

    // Collects every message; a record for whoever reads the objects, not a
    // display: its text grows to thousands of characters, so it stays hidden.
    title.LblLog = Kit::Label("lblLog", canvas, {CanvasMidX, 8.0f}, {700.0f, 14.0f}, "", 12.0f,
                              Palette::LogText);
    title.LblLog->gameObject->SetActive(false);
}

// The title card flies through the middle of the screen at the start,
// behind the board and the hints so it hides neither; the controller moves
// it by its local height, so it hangs under a holder at the centre of the
// canvas.
void BuildTitleIcon(GameObject& canvas, Title& title) {
    GameObject* holder = Kit::Object("TitleIconHolder", canvas, {CanvasMidX, CanvasMidY}, {1.0f, 1.0f});
    GameObject* icon = Kit::Object("TitleIcon", *holder, {0.0f, 0.0f}, {460.0f, 320.0f});
    Kit::Icon("emblem", *icon, {0.0f, 70.0f}, {190.0f, 190.0f}, "emblem");
    GameObject* ribbon = Kit::Object("ribbon", *icon, {0.0f, -78.0f}, {440.0f, 104.0f});
    Kit::AddImage(*ribbon, Palette::Pill, false, Kit::Rounded({440.0f, 104.0f}));
    Kit::Label("shadow", *icon, {3.0f, -83.0f}, {420.0f, 90.0f}, Message("타운가드"), 76.0f, Palette::TitleShadow, true);
    Kit::Label("lbl", *icon, {0.0f, -78.0f}, {420.0f, 90.0f}, Message("타운가드"), 76.0f, Palette::Gold, true);
    title.TitleIcon = icon;
}

// The tutorial hints: a dark card over the field with the hint wrapped
// inside it; a press moves the tutorial on.
GameObject* MakeHint(const std::string& name, GameObject& canvas, float y, Tutorial& tutorial) {
    const Vec2 size{640.0f, 150.0f};
    GameObject* hint = Kit::Object(name, canvas, {CanvasMidX, y}, size);
    Kit::AddImage(*hint, Palette::Hint, true, Kit::Rounded(size));
    hint->AddComponent<engine::Button>();
    Kit::OnClick<Tutorial>(*hint, tutorial, [](Tutorial& t) { t.OnTutorialClick(); });
    Kit::Icon("icon", *hint, {-262.0f, 2.0f}, {84.0f, 84.0f}, "emblem");
    engine::Text* text =
        Kit::Label("Text", *hint, {40.0f, 2.0f}, {500.0f, 120.0f}, "", 26.0f, Color::White(), true);
    text->SetWrap(true);
    text->SetAlignment(engine::Text::TextAlign::Left);
    // Pops in the first time it is shown.
    auto* scaleIn = hint->AddComponent<ScaleUpWhenVisible>();
    scaleIn->InitScale = 0.6f;
    scaleIn->ScailingDur = 0.3f;
    hint->SetActive(false);
    return hint;
}

// The canvas's content, in drawing order.
void BuildScreen(GameObject& canvas, Title& title) {
    // Back to front: labels, the emblem, the board, the menu bar, the drag
    // image, hints, popups.
    BuildTopLabels(canvas, title);
    BuildTitleIcon(canvas, title);

    GameObject* heroes = Kit::Object("Heroes", canvas, {CanvasMidX, 430.0f}, {700.0f, 400.0f});
    auto* grid = heroes->AddComponent<engine::GridLayout>();
    grid->cellSize = {86.0f, 86.0f};
    grid->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = 8;
    grid->startCorner = engine::GridLayout::Corner::UpperLeft;
    grid->childAlignment = engine::GridLayout::Alignment::UpperCenter;
    grid->SetEnabled(false);
    CardBoard& board = *title.Board;
    board.Heroes = heroes;
    // A card stays where it can be seen whole and picked up: above the bottom
    // bar (its top at 228) and below the lowest top label (the auto-play
    // countdown, its bottom at 1161).
    const float cardHalf = CardSize.x * CardScale / 2;
    board.CardAreaMin = {cardHalf, 228.0f + cardHalf};
    board.CardAreaMax = {engine::Canvas::Width - cardHalf, 1161.0f - cardHalf};
    board.ArrangeCellMax = grid->cellSize.x;
    board.ArrangeColumns = grid->constraintCount;

    BuildBottom(canvas, title);
    BuildDragRepresent(canvas, title);

    auto* tutorial = canvas.AddComponent<Tutorial>();
    tutorial->Host = &title;
    title.TutorialScript = tutorial;
    tutorial->SummonHand = canvas.Find("Bottom/btnSummon/hand");
    tutorial->BoardHand = MakeBobbingHand(canvas, {CanvasMidX, 400.0f});
    tutorial->Hint0 = MakeHint("btnTutorial0", canvas, 830.0f, *tutorial);
    tutorial->Hint1 = MakeHint("btnTutorial1", canvas, 900.0f, *tutorial);

    BuildPopups(canvas, title);
    BuildToast(canvas, title);

    // The menu bar's panel buttons, now that the panels are there.
    if (GameObject* bottom = canvas.Find("Bottom")) {
        if (GameObject* btn = bottom->Find("btnUpgrade"); btn && title.UpgradeScript) {
            Kit::OnClick<UpgradePanel>(*btn, *title.UpgradeScript, [](UpgradePanel& p) { p.OnOpenUpgradeClick(); });
        }
        if (GameObject* btn = bottom->Find("btnUtil"); btn && title.UtilityScript) {
            Kit::OnClick<UtilityPanel>(*btn, *title.UtilityScript, [](UtilityPanel& p) { p.OnUtilClick(); });
        }
        if (auto* music = canvas.GetComponent<engine::AudioSource>()) title.MenuScript->Music = music;
    }
}

}  // namespace

const engine::Template& TitleScene::CardTemplate() {
    return SceneTemplates::Get("Prefabs/card", "card", [](GameObject& root) {
        BuildCard(root, -1);
        BattleTemplates::SetUpHero(root, 0);
    });
}

const engine::Template& TitleScene::HeroTemplate(int index) {
    const std::string name = fmt::format("hero{0}", index);
    return SceneTemplates::Get("Prefabs/" + name, name, [index](GameObject& root) { BuildHeroCard(root, index); });
}

void TitleScene::Build() { BuildWith(Options{}); }

Title& TitleScene::BuildWith(const Options& options) {
    // Every Awake waits until the whole scene is wired.
    engine::World::BuildScope scope;

    // The enemy templates must exist before the game services first read them.
    BattleTemplates::RegisterAll();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = BattleTemplates::CameraPosition;
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = BattleTemplates::CameraOrthographicSize;
    camera->backgroundColor = Palette::BattleBackground;
    if (options.scenery) BuildBackground();

    GameObject* girlObject = nullptr;
    if (options.defence) {
        girlObject = GameObject::Create("Girl");
        girlObject->transform.localPosition = BattleTemplates::GirlPosition;
        BattleTemplates::BuildGirl(*girlObject);
    }

    GameObject* poolObject = GameObject::Create("ObjectPooler");
    auto* pool = poolObject->AddComponent<ObjectPooler>();
    GameObject* missiles = GameObject::Create("Missiles");

    GameObject* canvas = nullptr;
    if (options.screen) {
        canvas = GameObject::Create("Canvas");
        canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
        canvas->AddComponent<engine::Canvas>();
        if (options.scenery) {
            auto* music = canvas->AddComponent<engine::AudioSource>();
            music->clip = engine::AudioClip::Named("music_battle");
            music->loop = true;
            music->volume = 0.5f;
        }
    }

    GameObject* controller = GameObject::Create("Title");
    auto* title = controller->AddComponent<Title>();
    // The one source PlaySound plays every effect on.
    if (options.scenery) controller->AddComponent<engine::AudioSource>();
    auto* board = controller->AddComponent<CardBoard>();
    board->Host = title;
    title->Board = board;
    auto* autoPlay = controller->AddComponent<AutoPlay>();
    autoPlay->Host = title;
    autoPlay->Board = board;
    title->Auto = autoPlay;
    auto* rewards = controller->AddComponent<RewardRequests>();
    rewards->Host = title;
    title->Rewards = rewards;
    auto* effects = controller->AddComponent<BattleEffects>();
    effects->Host = title;
    title->Effects = effects;

    if (canvas) title->TheCanvas = canvas->GetComponent<engine::Canvas>();
    BattleTemplates::AssignTo(*title);
    if (girlObject) {
        title->Girl = girlObject->GetComponent<Unit>();
        BattleTemplates::BuildSpawner(*title, *girlObject);
    }
    title->Pool = pool;
    board->Pool = pool;
    effects->Pool = pool;
    effects->Missiles = missiles;
    title->OpenSound = engine::AudioClip::Named("popup_open");
    title->CloseSound = engine::AudioClip::Named("popup_close");
    title->SummonSound = engine::AudioClip::Named("summon");
    title->TrySummonSound = engine::AudioClip::Named("stock_empty");
    title->NagativeSound = engine::AudioClip::Named("refuse");
    board->MergeSound = engine::AudioClip::Named("merge");
    board->NewFriendSound = engine::AudioClip::Named("new_hero");
    board->CardTemplate = &CardTemplate();
    for (int entry = 0; entry < HeroKind::OwnTemplateCount; ++entry) {
        board->HeroTemplateList.push_back(&HeroTemplate(HeroKind::FromTemplateEntry(entry).Index()));
    }
    board->GoldShineEffect = &GoldShineTemplate();
    board->HitCircleEffect = &HitCircleTemplate();
    title->GoldToTextTemplate = &GoldToTextTemplate();
    if (canvas) BuildScreen(*canvas, *title);
    return *title;
}

}  // namespace game
