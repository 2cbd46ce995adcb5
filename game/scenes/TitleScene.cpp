#include "game/scenes/TitleScene.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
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
#include "engine/ui/VerticalLayout.h"
#include "game/battle/actors/Hero.h"
#include "game/battle/actors/Unit.h"
#include "game/battle/board/DragDropUI.h"
#include "game/scenes/BattleTemplates.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/scenes/PanelContent.h"
#include "game/scenes/WidthToFill.h"
#include "game/ui/AutoClose.h"
#include "game/ui/InstantMessageUI.h"
#include "game/ui/DestroyAfterSecond.h"
#include "game/ui/ScaleAndFade.h"
#include "game/ui/ScaleUpWhenVisible.h"
#include "game/ui/UINumberRaiser.h"
#include "game/ui/UiKit.h"
#include "game/ui/UpDownForever.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <functional>
#include <memory>
#include <string>

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Card size before the resting scale; a card at rest is drawn 1.4 times as
// large, the scale the merge pop ends on.
constexpr Vec2 CardSize{60.0f, 60.0f};
constexpr float CardScale = 1.4f;
constexpr Vec2 PictureSize{54.0f, 54.0f};

constexpr float CanvasMidX = engine::Canvas::Width / 2;
constexpr float CanvasMidY = engine::Canvas::Height / 2;

const Color DimColor{0.0f, 0.0f, 0.0f, 0.62f};
// Dark pills behind the labels that sit on the battlefield, so the text
// reads over the fog, the grass and the zombies alike.
const Color PillColor{0.08f, 0.06f, 0.1f, 0.62f};
const Color GoldColor = Color::Hex(0xffd84a);
// Body text on the cream paper of the popups.
const Color InkColor = Color::Hex(0x4a2c12);
const Color InkSoftColor = Color::Hex(0x7a5634);
const Color TitleShadowColor = Color::Hex(0x8a3a08);

const engine::Sprite* Round(Vec2 size) { return engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, size); }

GameObject* MakeObject(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size = {100.0f, 100.0f}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform : nullptr);
    go->transform.size = size;
    go->transform.SetPosition(Vec3(pos));
    return go;
}

// A picture that never takes the pointer.
GameObject* MakeIcon(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const char* sprite,
                     Color color = Color::White()) {
    GameObject* go = MakeObject(name, parent, pos, size);
    AddImage(*go, color, false, Art(sprite));
    return go;
}

engine::Text* MakeLabel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                        float fontSize, Color color = Color::White(), bool bold = false) {
    return AddText(*MakeObject(name, parent, pos, size), text, fontSize, color, bold);
}

// A label with its own dark pill behind it (both on one object, so the pill
// shows and hides, moves and scales with the text).
engine::Text* MakePillLabel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                            float fontSize, Color color, bool bold = true) {
    GameObject* go = MakeObject(name, parent, pos, size);
    AddImage(*go, PillColor, false, Rounded(size));
    return AddText(*go, text, fontSize, color, bold);
}

// A bright caption for a coloured button: a dark copy a little below the
// white text keeps it readable on every button colour.
void MakeCaption(GameObject* button, Vec2 pos, Vec2 size, const std::string& text, float fontSize,
                 const char* name = "lblCaption") {
    MakeLabel("shadow", button, {pos.x + 1.5f, pos.y - 2.5f}, size, text, fontSize, Color{0.0f, 0.0f, 0.0f, 0.35f},
              true);
    MakeLabel(name, button, pos, size, text, fontSize, Color::White(), true);
}

// A button whose press calls `action` on the controller while it lives.
GameObject* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const char* sprite,
                       Title* title, std::function<void(Title&)> action) {
    GameObject* go = MakeObject(name, parent, pos, size);
    AddImage(*go, Color::White(), true, Art(sprite));
    auto* button = go->AddComponent<engine::Button>();
    if (action) {
        engine::Handle<Title> owner = title;
        button->onClick.Subscribe(title, [owner, action] {
            if (Title* t = owner.Get()) action(*t);
        });
    }
    return go;
}

// The button sprites are drawn with a darker lip along the bottom: their
// face, where labels belong, is centred a little above the middle.
constexpr float FaceLift = 0.04f;

// A popup: a dimmed full-screen backdrop that keeps touches off the board,
// with a framed panel in the middle and its title in the header. The frame
// art exists for each popup shape ("bg_panel_s", "_m", ...), drawn at the
// panel's size so its border and header keep their proportions.
struct PopupFrame {
    GameObject* popup;
    Vec2 size;
    float Top() const { return CanvasMidY + size.y / 2; }
    float Bottom() const { return CanvasMidY - size.y / 2; }
    // Centre height of the orange header band.
    float HeaderY() const { return Top() - 70.0f; }
};

PopupFrame MakePopup(const std::string& name, GameObject* popups, const std::string& title, Vec2 panelSize,
                     const char* frameArt) {
    GameObject* popup = MakeObject(name, popups, {CanvasMidX, CanvasMidY}, {engine::Canvas::Width, engine::Canvas::Height});
    AddImage(*popup, DimColor);
    GameObject* panel = MakeObject("panel", popup, {CanvasMidX, CanvasMidY}, panelSize);
    AddImage(*panel, Color::White(), true, Art(frameArt));
    const PopupFrame frame{popup, panelSize};
    const Vec2 titleSize{panelSize.x - 160.0f, 52.0f};
    MakeLabel("lblTitleShadow", popup, {CanvasMidX + 2.0f, frame.HeaderY() - 3.0f}, titleSize, title, 38.0f,
              TitleShadowColor, true);
    MakeLabel("lblTitle", popup, {CanvasMidX, frame.HeaderY()}, titleSize, title, 38.0f, Color::White(), true);
    popup->SetActive(false);
    return frame;
}

void AddCloseButton(const PopupFrame& frame, Title* title, std::function<void(Title&)> action) {
    MakeButton("btnClose", frame.popup, {CanvasMidX + frame.size.x / 2 - 52.0f, frame.HeaderY() + 2.0f},
               {64.0f, 64.0f}, "btn_close", title, std::move(action));
}

// Body text on the paper: wraps inside the panel's margins.
engine::Text* MakeBody(const std::string& name, const PopupFrame& frame, float y, float height, const std::string& text,
                       float fontSize = 28.0f) {
    engine::Text* body = MakeLabel(name, frame.popup, {CanvasMidX, y}, {frame.size.x - 110.0f, height}, text, fontSize,
                                   InkColor, true);
    body->SetWrap(true);
    return body;
}

// A reward button: a caption on top and the amount "lbl" beside a coin (or
// a film for the advertised triple reward) below it.
GameObject* MakeRewardButton(const std::string& name, GameObject* popup, Vec2 pos, const char* sprite,
                             const std::string& caption, const char* amountIcon, Title* title,
                             std::function<void(Title&)> action) {
    const Vec2 size{240.0f, 112.0f};
    GameObject* btn = MakeButton(name, popup, pos, size, sprite, title, std::move(action));
    const float face = pos.y + size.y * FaceLift;
    MakeCaption(btn, {pos.x, face + 20.0f}, {220.0f, 34.0f}, caption, 28.0f);
    MakeIcon("icon", btn, {pos.x - 62.0f, face - 20.0f}, {36.0f, 36.0f}, amountIcon);
    MakeLabel("lbl", btn, {pos.x + 14.0f, face - 20.0f}, {130.0f, 34.0f}, "0", 28.0f, Color::Hex(0xfff2b0), true);
    return btn;
}

void AddRewardButtons(const PopupFrame& frame, float y, Title* title, std::function<void(Title&)> get,
                      std::function<void(Title&)> ads, const char* adsName = "btnAds") {
    MakeRewardButton("btnGet", frame.popup, {CanvasMidX - 135.0f, y}, "btn_green", "받기", "icon_gold", title,
                     std::move(get));
    MakeRewardButton(adsName, frame.popup, {CanvasMidX + 135.0f, y}, "btn_orange", "3배 받기", "icon_video", title,
                     std::move(ads));
}

// The countdown unattended play uses: "lblAutoClose" shows the seconds left
// in a badge with its explanation beside it; both hide with the label. When
// it runs out it presses "btnGet".
void AddAutoClose(const PopupFrame& frame, float y) {
    GameObject* badge = MakeObject("lblAutoClose", frame.popup, {CanvasMidX - 150.0f, y}, {48.0f, 48.0f});
    AddImage(*badge, Color::Hex(0xe07a1a), false, Round({48.0f, 48.0f}));
    engine::Text* countdown = AddText(*badge, "5", 28.0f, Color::White(), true);
    engine::Text* hint = MakeLabel("lblHint", countdown->gameObject, {CanvasMidX + 30.0f, y}, {300.0f, 36.0f},
                                   "초 뒤에 자동으로 받습니다", 24.0f, InkSoftColor, true);
    hint->SetAlignment(engine::Text::TextAlign::Left);
    auto* autoClose = frame.popup->AddComponent<AutoClose>();
    autoClose->Lbl = countdown;
    autoClose->AutoButton = frame.popup->Find("btnGet")->GetComponent<engine::Button>();
    autoClose->SetEnabled(false);
    countdown->gameObject->SetActive(false);
}

// The parts every card shares: the tinted frame, the picture "img", the
// index badge "lblIndex", the hero and the board handle. Cards 0..9 share
// one recipe and get their picture when summoned; it starts as the first
// citizen so a card is never an empty frame.
void BuildCard(GameObject& root, int pictureIndex) {
    root.transform.size = CardSize;
    root.transform.localScale = {CardScale, CardScale, CardScale};
    AddImage(root, Color::White(), true, Art("card_frame"));
    GameObject* img = GameObject::Create("img", &root.transform);
    img->transform.size = PictureSize;
    img->transform.localPosition = {0.0f, 1.0f, 0.0f};
    // The picture takes the pointer: a hero card hides its frame image while
    // dragged and is picked up again by its picture.
    AddImage(*img, Color::White(), true, GameManager::GetUnitSprite(std::max(pictureIndex, 0)));
    GameObject* lbl = GameObject::Create("lblIndex", &root.transform);
    lbl->transform.size = {20.0f, 20.0f};
    lbl->transform.localPosition = {-20.0f, 20.0f, 0.0f};
    AddImage(*lbl, Color::Hex(0x2b1d14, 0.85f), false, Round({20.0f, 20.0f}));
    AddText(*lbl, "", 13.0f, Color::White(), true);
    root.AddComponent<Hero>();
    root.AddComponent<DragDropUI>();
}

void BuildHeroCard(GameObject& root, int index) {
    BuildCard(root, index);
    BattleTemplates::AddThrowSound(root, index);
}

const engine::Template& GoldShineTemplate() {
    static const engine::Template t("goldShine", [](GameObject& root) {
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
    return t;
}

const engine::Template& HitCircleTemplate() {
    static const engine::Template t("hitCircle", [](GameObject& root) {
        auto* sr = root.AddComponent<engine::SpriteRenderer>();
        sr->sprite = engine::Resources::LoadSprite("hit_ring");
        sr->sortingOrder = 6;
    });
    return t;
}

// The flying gold text starts below the gold label, relative to the canvas,
// and flies up into it.
const engine::Template& GoldToTextTemplate() {
    static const engine::Template t("goldToText", [](GameObject& root) {
        root.transform.size = {180.0f, 40.0f};
        root.transform.localPosition = {150.0f, 1150.0f, 0.0f};
        AddText(root, "+ 골드", 28.0f, GoldColor, true);
        auto* audio = root.AddComponent<engine::AudioSource>();
        audio->clip = engine::AudioClip::Named("gold_text");
        root.AddComponent<DestroyAfterSecond>();
    });
    return t;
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
    sr->sprite = Art("bg_battle");
    sr->sortingOrder = -100;
}

// One round button with its icon and a caption below it.
void MakeRoundButton(const std::string& name, GameObject* parent, Vec2 pos, const char* icon, const std::string& caption,
                     Title* title, std::function<void(Title&)> action) {
    GameObject* btn = MakeButton(name, parent, pos, {92.0f, 92.0f}, "btn_round", title, std::move(action));
    MakeIcon("icon", btn, {pos.x, pos.y + 4.0f}, {54.0f, 54.0f}, icon);
    MakeCaption(btn, {pos.x, pos.y - 58.0f}, {130.0f, 28.0f}, caption, 22.0f, "lbl");
}

// The tutorial's pointing hand, bobbing over what it points at.
void MakeBobbingHand(GameObject* parent, Vec2 pos) {
    GameObject* hand = MakeIcon("hand", parent, pos, {72.0f, 72.0f}, "hand");
    auto* bob = hand->AddComponent<UpDownForever>();
    bob->Distance = 18.0f;
    bob->Speed = 40.0f;
    hand->SetActive(false);
}

void BuildBottom(GameObject* canvas, Title* title) {
    GameObject* bottom = MakeObject("Bottom", canvas, {CanvasMidX, 112.0f}, {engine::Canvas::Width, 232.0f});
    AddImage(*bottom, Color::White(), true, Art("bg_bottom"));

    const Vec2 summonPos{CanvasMidX, 140.0f};
    const Vec2 summonSize{300.0f, 124.0f};
    GameObject* summon = MakeButton("btnSummon", bottom, summonPos, summonSize, "btn_green", title,
                                    [](Title& t) { t.OnSummonClick(); });
    const float face = summonPos.y + summonSize.y * FaceLift;
    MakeIcon("icon", summon, {250.0f, face + 18.0f}, {58.0f, 58.0f}, "icon_summon");
    MakeLabel("shadow", summon, {336.5f, face + 15.5f}, {110.0f, 44.0f}, "고용", 38.0f, Color{0.0f, 0.0f, 0.0f, 0.3f},
              true);
    MakeLabel("lblTitle", summon, {335.0f, face + 18.0f}, {110.0f, 44.0f}, "고용", 38.0f, Color::White(), true);
    title->LblStockCount = MakeLabel("lblStockCount", summon, {432.0f, face + 18.0f}, {110.0f, 36.0f}, "(8/8)", 28.0f,
                                     Color::Hex(0xfff2b0), true);

    // The stock timer: the controller writes the progress as the width of
    // "progressBar" (16 to 90); the bar shows it as the fill of a fixed slot.
    const Vec2 barPos{CanvasMidX, face - 26.0f};
    const Vec2 barSize{240.0f, 24.0f};
    MakeIcon("progressBg", summon, barPos, barSize, "progress_bg");
    GameObject* bar = MakeObject("progressBar", summon, barPos, {16.0f, 16.49f});
    AddImage(*bar, Color::Clear(), false);
    GameObject* fill = MakeIcon("fill", bar, barPos, barSize, "progress_fill");
    auto* toFill = bar->AddComponent<WidthToFill>();
    toFill->Fill = fill->GetComponent<engine::Image>();
    toFill->EmptyWidth = 16.0f;
    toFill->FullWidth = 90.0f;
    // The bold copy is the white text's dark shadow, so the text reads over
    // the dark slot and over the light-green fill alike.
    title->lblSummonStateBold = MakeLabel("lblSummonStateBold", bar, {barPos.x + 1.5f, barPos.y - 0.5f}, barSize, "",
                                          17.0f, Color{0.06f, 0.19f, 0.06f, 0.9f}, true);
    title->LblSummonStockProgress =
        MakeLabel("lblSummonStockProgress", summon, {barPos.x, barPos.y + 1.0f}, barSize, "", 17.0f, Color::White(), true);

    // Shown above the button while the stock is empty.
    engine::Text* desc = MakePillLabel("LblSummonDesc", summon, {CanvasMidX, 228.0f}, {320.0f, 28.0f},
                                       "고용권이 없소! 버튼을 마구 누르시오", 17.0f, Color::Hex(0xffe27a));
    desc->transform->localScale = {1.4f, 1.4f, 1.4f};
    desc->gameObject->SetActive(false);
    title->LblSummonDesc = desc;
    // The summon area: new cards land between these two corners, between
    // the bar and the defended girl, whole above the bar (its top at 228).
    MakeObject("summonLB", summon, {80.0f, 270.0f}, {1.0f, 1.0f});
    MakeObject("summonRT", summon, {640.0f, 600.0f}, {1.0f, 1.0f});
    MakeBobbingHand(summon, {430.0f, 92.0f});

    MakeRoundButton("btnStage", bottom, {78.0f, 160.0f}, "icon_stage", "스테이지", title,
                    [](Title& t) { t.OnStageClick(); });
    MakeRoundButton("btnSetting", bottom, {642.0f, 160.0f}, "icon_setting", "설정", title,
                    [](Title& t) { t.OnSettingClick(); });

    struct Menu {
        const char* name;
        const char* caption;
        const char* icon;
        const char* sprite;
        std::function<void(Title&)> action;
    };
    const std::array<Menu, 5> menu = {{
        {"btnUpgrade", "강화", "icon_upgrade", "btn_blue", [](Title& t) { t.OnOpenUpgradeClick(); }},
        {"btnUtil", "편의", "icon_util", "btn_blue", [](Title& t) { t.OnUtilClick(); }},
        {"btnAuto", "자동", "icon_auto", "btn_orange", [](Title& t) { t.OnAutoClick(); }},
        {"btnPvp", "대전", "icon_pvp", "btn_red", [](Title& t) { t.OnPvpClick(); }},
        {"btnRank", "순위", "icon_rank", "btn_red", [](Title& t) { t.OnRankClick(); }},
    }};
    const Vec2 size{134.0f, 62.0f};
    float x = 72.0f;
    for (const Menu& m : menu) {
        GameObject* btn = MakeButton(m.name, bottom, {x, 38.0f}, size, m.sprite, title, m.action);
        const float y = 38.0f + size.y * FaceLift;
        MakeIcon("icon", btn, {x - 34.0f, y}, {40.0f, 40.0f}, m.icon);
        MakeCaption(btn, {x + 16.0f, y}, {76.0f, 32.0f}, m.caption, 26.0f, "lbl");
        btn->SetActive(false);
        x += 144.0f;
    }
}

void BuildDragRepresent(GameObject* canvas, Title* title) {
    GameObject* rep = MakeObject("DragRepresent", canvas, {CanvasMidX, CanvasMidY}, CardSize);
    rep->transform.localScale = {CardScale, CardScale, CardScale};
    AddImage(*rep, Color::White(), false, Art("card_frame"));
    GameObject* img = GameObject::Create("img", &rep->transform);
    img->transform.size = PictureSize;
    img->transform.localPosition = {0.0f, 1.0f, 0.0f};
    AddImage(*img, Color::White(), false);
    GameObject* heroImg = GameObject::Create("heroImg", &rep->transform);
    heroImg->transform.size = PictureSize;
    AddImage(*heroImg, Color::White(), false);
    GameObject* lbl = GameObject::Create("lblIndex", &rep->transform);
    lbl->transform.size = {20.0f, 20.0f};
    lbl->transform.localPosition = {-20.0f, 20.0f, 0.0f};
    AddImage(*lbl, Color::Hex(0x2b1d14, 0.85f), false, Round({20.0f, 20.0f}));
    AddText(*lbl, "", 13.0f, Color::White(), true);
    rep->SetActive(false);
    title->DragRepresent = rep;
}

void BuildUpgradePanel(GameObject* popups, Title* title) {
    GameObject* panel = MakeObject("pnlUpgrade", popups, {CanvasMidX, CanvasMidY}, {720.0f, 1280.0f});
    panel->SetActive(false);
    PanelContent::BuildUpgradePanel(*panel, *title);
}

void BuildUtilPanel(GameObject* popups, Title* title) {
    GameObject* panel = MakeObject("pnlUtil", popups, {CanvasMidX, CanvasMidY}, {720.0f, 1280.0f});
    panel->SetActive(false);
    PanelContent::BuildUtilPanel(*panel, *title);
}

void BuildRewardPopups(GameObject* popups, Title* title) {
    const Vec2 size{600.0f, 460.0f};
    PopupFrame gameOver = MakePopup("pnlGameOver", popups, "패배...", size, "bg_panel_s");
    MakeBody("lblBody", gameOver, gameOver.HeaderY() - 100.0f, 80.0f,
             "좀비에게 밀렸소. 보상을 챙겨\n이 막을 다시 지켜내시오!");
    AddRewardButtons(gameOver, gameOver.Bottom() + 150.0f, title, [](Title& t) { t.OnGetFromGameOver(); },
                     [](Title& t) { t.OnAdsFromGameOver(); });
    AddAutoClose(gameOver, gameOver.Bottom() + 62.0f);

    PopupFrame goldTeeth = MakePopup("pnlGoldTeeth", popups, "금니 좀비!", size, "bg_panel_s");
    MakeIcon("imgZombie", goldTeeth.popup, {CanvasMidX - 200.0f, goldTeeth.HeaderY() - 100.0f}, {100.0f, 100.0f},
             "enemy2");
    engine::Text* body = MakeBody("lblBody", goldTeeth, goldTeeth.HeaderY() - 100.0f, 80.0f,
                                  "금니 좀비를 잡았소!\n금니를 팔아 골드를 받으시오", 26.0f);
    body->transform->SetPosition({CanvasMidX + 55.0f, goldTeeth.HeaderY() - 100.0f, 0.0f});
    body->transform->size = {400.0f, 80.0f};
    AddRewardButtons(goldTeeth, goldTeeth.Bottom() + 150.0f, title, [](Title& t) { t.OnGetFromGoldTeeth(); },
                     [](Title& t) { t.OnAdsFromGoldTeeth(); });
    AddAutoClose(goldTeeth, goldTeeth.Bottom() + 62.0f);
    title->PnlGoldTeeth = goldTeeth.popup;
}

void BuildAutoPopup(GameObject* popups, Title* title) {
    const Vec2 size{600.0f, 460.0f};
    PopupFrame frame = MakePopup("pnlAuto", popups, "자동 진행", size, "bg_panel_s");
    AddCloseButton(frame, title, [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlAuto") : nullptr); });
    MakeIcon("imgAuto", frame.popup, {CanvasMidX - 200.0f, frame.HeaderY() - 105.0f}, {96.0f, 96.0f}, "icon_auto");
    engine::Text* body = MakeBody("lblBody", frame, frame.HeaderY() - 86.0f, 70.0f,
                                  "광고를 보면 20분 동안\n알아서 고용하고 합치오", 26.0f);
    body->transform->SetPosition({CanvasMidX + 55.0f, frame.HeaderY() - 86.0f, 0.0f});
    body->transform->size = {400.0f, 70.0f};
    engine::Text* left = MakeLabel("lblTimeLeft", frame.popup, {CanvasMidX + 55.0f, frame.HeaderY() - 150.0f},
                                   {400.0f, 36.0f}, "", 26.0f, Color::Hex(0x2f7a1e), true);
    left->SetWrap(true);
    GameObject* ads = MakeButton("btnAds", frame.popup, {CanvasMidX, frame.Bottom() + 100.0f}, {300.0f, 112.0f},
                                 "btn_orange", title, [](Title& t) { t.OnAutoAdsClick(); });
    const float face = frame.Bottom() + 100.0f + 112.0f * FaceLift;
    MakeIcon("icon", ads, {CanvasMidX - 95.0f, face}, {52.0f, 52.0f}, "icon_video");
    MakeCaption(ads, {CanvasMidX + 25.0f, face}, {200.0f, 40.0f}, "20분 받기", 32.0f, "lbl");
}

void BuildSettingPopup(GameObject* popups, Title* title) {
    const Vec2 size{600.0f, 640.0f};
    PopupFrame frame = MakePopup("pnlSetting", popups, "설정", size, "bg_panel_m");
    AddCloseButton(frame, title, [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlSetting") : nullptr); });
    const Vec2 listPos{CanvasMidX, CanvasMidY - 50.0f};
    const Vec2 listSize{520.0f, 460.0f};
    GameObject* content = MakeObject("content", frame.popup, listPos, listSize);
    GameObject* scroll = MakeObject("Scroll View", content, listPos, listSize);
    GameObject* viewport = MakeObject("Viewport", scroll, listPos, listSize);
    GameObject* list = MakeObject("Content", viewport, listPos, listSize);
    struct Switch {
        const char* name;
        const char* icon;
        std::function<void(Title&)> action;
    };
    // The controller greys a switch that is off; its text says which.
    const std::array<Switch, 4> switches = {{
        {"btnSound", "icon_sound", [](Title& t) { t.OnSoundClick(); }},
        {"btnMusic", "icon_music", [](Title& t) { t.OnMusicClick(); }},
        {"btnHit", "icon_pvp", [](Title& t) { t.OnZombieHitClick(); }},
        {"btnThrow", "icon_summon", [](Title& t) { t.OnWeakThrowClick(); }},
    }};
    float y = listPos.y + 3 * 112.0f / 2;
    for (const Switch& s : switches) {
        GameObject* btn = MakeButton(s.name, list, {CanvasMidX, y}, {500.0f, 98.0f}, "btn_green", title, s.action);
        const float face = y + 98.0f * FaceLift;
        MakeIcon("icon", btn, {CanvasMidX - 196.0f, face}, {56.0f, 56.0f}, s.icon);
        engine::Text* text = MakeLabel("Text", btn, {CanvasMidX + 36.0f, face}, {380.0f, 40.0f}, "", 25.0f,
                                       Color::White(), true);
        text->SetWrap(true);
        y -= 112.0f;
    }
}

void BuildStagePopup(GameObject* popups, Title* title) {
    const Vec2 size{600.0f, 460.0f};
    PopupFrame frame = MakePopup("pnlStage", popups, "스테이지", size, "bg_panel_s");
    AddCloseButton(frame, title, [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlStage") : nullptr); });
    MakeIcon("imgStage", frame.popup, {CanvasMidX - 200.0f, frame.HeaderY() - 100.0f}, {96.0f, 96.0f}, "icon_stage");
    engine::Text* body = MakeBody("lblBody", frame, frame.HeaderY() - 100.0f, 90.0f,
                                  "막 소개를 보며 출전하거나\n처음 막부터 다시 시작하시오", 26.0f);
    body->transform->SetPosition({CanvasMidX + 55.0f, frame.HeaderY() - 100.0f, 0.0f});
    body->transform->size = {400.0f, 90.0f};
    GameObject* start = MakeButton("btnStart", frame.popup, {CanvasMidX - 135.0f, frame.Bottom() + 110.0f},
                                   {240.0f, 104.0f}, "btn_green", title, [](Title& t) { t.OnStartClick(); });
    MakeCaption(start, {CanvasMidX - 135.0f, frame.Bottom() + 114.0f}, {220.0f, 40.0f}, "출전", 32.0f, "lbl");
    GameObject* reset = MakeButton("btnReset", frame.popup, {CanvasMidX + 135.0f, frame.Bottom() + 110.0f},
                                   {240.0f, 104.0f}, "btn_red", title, [](Title& t) {
                                       t.OnResetClick();
                                       t.ShowMessage("다음 판은 제 1막부터 시작하오");
                                   });
    MakeCaption(reset, {CanvasMidX + 135.0f, frame.Bottom() + 114.0f}, {220.0f, 40.0f}, "처음부터", 32.0f, "lbl");
}

void BuildPopups(GameObject* canvas, Title* title) {
    GameObject* popups = MakeObject("Popups", canvas, {CanvasMidX, CanvasMidY}, {720.0f, 1280.0f});
    title->Popups = popups;
    BuildRewardPopups(popups, title);
    BuildUpgradePanel(popups, title);
    BuildUtilPanel(popups, title);
    BuildAutoPopup(popups, title);
    BuildSettingPopup(popups, title);
    BuildStagePopup(popups, title);
    GameObject* unlock = MakeObject("pnlUnlockReward", popups, {CanvasMidX, CanvasMidY}, {720.0f, 1280.0f});
    unlock->SetActive(false);
    PanelContent::BuildUnlockRewardPanel(*unlock, *title);
}

// The toast slides down from above the screen to just under the top labels,
// over everything, popups included.
void BuildToast(GameObject* canvas, Title* title) {
    // Low enough that the flying gold text (down to 1100, under the gold
    // label) passes above it.
    GameObject* target = MakeObject("MessageTarget", canvas, {CanvasMidX, 1010.0f}, {1.0f, 1.0f});
    GameObject* toast = MakeObject("MessageUI", canvas, {CanvasMidX, 1340.0f}, {620.0f, 96.0f});
    AddImage(*toast, Color::White(), false, Art("toast_bg"));
    engine::Text* text = MakeLabel("Text", toast, {CanvasMidX, 1340.0f}, {570.0f, 84.0f}, "", 26.0f, Color::White(), true);
    text->SetWrap(true);
    auto* ui = toast->AddComponent<InstantMessageUI>();
    ui->Text = text;
    ui->Target = target;
    ui->MoveSpeed = 6.0f;
    toast->SetActive(false);
    title->MessageUI = ui;
}

void BuildTopLabels(GameObject* canvas, Title* title) {
    // Gold, top left.
    GameObject* goldPill = MakeObject("goldPill", canvas, {140.0f, 1234.0f}, {236.0f, 58.0f});
    AddImage(*goldPill, PillColor, false, Rounded({236.0f, 58.0f}));
    MakeIcon("icon", goldPill, {44.0f, 1236.0f}, {62.0f, 62.0f}, "icon_gold");
    title->LblGold = MakeLabel("lblGold", canvas, {160.0f, 1234.0f}, {160.0f, 44.0f}, "0", 32.0f, GoldColor, true);
    title->LblGold->gameObject->AddComponent<UINumberRaiser>();

    // Population and the auto-play countdown, top right.
    GameObject* popPill = MakeObject("populationPill", canvas, {584.0f, 1234.0f}, {236.0f, 58.0f});
    AddImage(*popPill, PillColor, false, Rounded({236.0f, 58.0f}));
    MakeIcon("icon", popPill, {494.0f, 1236.0f}, {54.0f, 54.0f}, "icon_summon");
    title->LblPopulation =
        MakeLabel("lblPopulation", canvas, {604.0f, 1234.0f}, {180.0f, 40.0f}, "", 27.0f, Color::White(), true);
    title->LblAutoTimeLeft = MakePillLabel("lblAutoTimeLeft", canvas, {600.0f, 1180.0f}, {170.0f, 38.0f}, "", 24.0f,
                                           Color::Hex(0x9be29b));
    MakeIcon("icon", title->LblAutoTimeLeft->gameObject, {536.0f, 1180.0f}, {34.0f, 34.0f}, "icon_auto");
    title->LblAutoTimeLeft->gameObject->SetActive(false);

    // Stage, in the middle: the banner grows to three times this size when
    // a stage starts and settles back.
    GameObject* stagePill = MakeObject("stagePill", canvas, {CanvasMidX, 1216.0f}, {220.0f, 100.0f});
    AddImage(*stagePill, PillColor, false, Rounded({220.0f, 100.0f}));
    title->LblStage = MakeLabel("lblStage", canvas, {CanvasMidX, 1230.0f}, {200.0f, 44.0f}, "", 34.0f, Color::White(), true);
    title->LblStageMaximum =
        MakeLabel("lblStageMaximum", canvas, {CanvasMidX, 1186.0f}, {200.0f, 28.0f}, "", 19.0f, Color::Hex(0xffe6a8));

    // Collects every message; a record for whoever reads the objects, not a
    // display: its text grows to thousands of characters, so it stays hidden.
    title->LblLog = MakeLabel("lblLog", canvas, {CanvasMidX, 8.0f}, {700.0f, 14.0f}, "", 12.0f,
                              Color{1.0f, 1.0f, 1.0f, 0.5f});
    title->LblLog->gameObject->SetActive(false);
}

// The tutorial hints: a dark card over the field with the hint wrapped
// inside it; a press moves the tutorial on.
void MakeHint(const std::string& name, GameObject* canvas, float y, Title* title) {
    const Vec2 size{640.0f, 150.0f};
    GameObject* hint = MakeObject(name, canvas, {CanvasMidX, y}, size);
    AddImage(*hint, Color{0.08f, 0.06f, 0.1f, 0.86f}, true, Rounded(size));
    hint->AddComponent<engine::Button>()->onClick.Subscribe(title, [owner = engine::Handle<Title>(title)] {
        if (Title* t = owner.Get()) t->OnTutorialClick();
    });
    MakeIcon("icon", hint, {CanvasMidX - 262.0f, y + 2.0f}, {84.0f, 84.0f}, "emblem");
    engine::Text* text =
        MakeLabel("Text", hint, {CanvasMidX + 40.0f, y + 2.0f}, {500.0f, 120.0f}, "", 26.0f, Color::White(), true);
    text->SetWrap(true);
    text->SetAlignment(engine::Text::TextAlign::Left);
    // Pops in the first time it is shown.
    auto* scaleIn = hint->AddComponent<ScaleUpWhenVisible>();
    scaleIn->InitScale = 0.6f;
    scaleIn->ScailingDur = 0.3f;
    hint->SetActive(false);
}

}  // namespace

const engine::Template& TitleScene::CardTemplate() {
    static const engine::Template t("card", [](GameObject& root) {
        BuildCard(root, -1);
        BattleTemplates::AddThrowSound(root, 0);
    });
    return t;
}

const engine::Template& TitleScene::HeroTemplate(int index) {
    static const std::array<engine::Template, 5> heroes = {
        engine::Template("hero10", [](GameObject& root) { BuildHeroCard(root, 10); }),
        engine::Template("hero11", [](GameObject& root) { BuildHeroCard(root, 11); }),
        engine::Template("hero12", [](GameObject& root) {
            BuildHeroCard(root, 12);
            // The laser hero aims a beam child of its own.
            BattleTemplates::AddLaser(root);
        }),
        engine::Template("hero13", [](GameObject& root) { BuildHeroCard(root, 13); }),
        engine::Template("hero14", [](GameObject& root) { BuildHeroCard(root, 14); }),
    };
    return heroes.at(static_cast<size_t>(index - 10));
}

void TitleScene::Build() {
    // Every Awake waits until the whole scene is wired.
    engine::World::BuildScope scope;

    // The enemy templates must exist before the game services first read them.
    BattleTemplates::RegisterAll();

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = BattleTemplates::CameraPosition;
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = BattleTemplates::CameraOrthographicSize;
    camera->backgroundColor = Color::Hex(0x2c4a24);
    BuildBackground();

    GameObject* girlObject = GameObject::Create("Girl");
    girlObject->transform.localPosition = BattleTemplates::GirlPosition;
    BattleTemplates::BuildGirl(*girlObject);
    auto* girl = girlObject->GetComponent<Unit>();

    GameObject* poolObject = GameObject::Create("ObjectPooler");
    auto* pool = poolObject->AddComponent<ObjectPooler>();
    GameObject* missiles = GameObject::Create("Missiles");

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
    auto* theCanvas = canvas->AddComponent<engine::Canvas>();
    auto* music = canvas->AddComponent<engine::AudioSource>();
    music->clip = engine::AudioClip::Named("music_battle");
    music->loop = true;
    music->volume = 0.5f;

    GameObject* controller = GameObject::Create("Title");
    auto* title = controller->AddComponent<Title>();
    controller->AddComponent<engine::AudioSource>();

    title->TheCanvas = theCanvas;
    title->Girl = girl;
    BattleTemplates::AssignTo(*title);
    BattleTemplates::BuildSpawner(*title, *girlObject);
    title->Pool = pool;
    title->Missiles = missiles;
    title->OpenSound = engine::AudioClip::Named("popup_open");
    title->CloseSound = engine::AudioClip::Named("popup_close");
    title->MergeSound = engine::AudioClip::Named("merge");
    title->SummonSound = engine::AudioClip::Named("summon");
    title->TrySummonSound = engine::AudioClip::Named("stock_empty");
    title->NewFriendSound = engine::AudioClip::Named("new_hero");
    title->NagativeSound = engine::AudioClip::Named("refuse");
    title->CardTemplate = &CardTemplate();
    for (int i = 10; i <= 14; ++i) title->HeroTemplateList.push_back(&HeroTemplate(i));
    title->GoldShineEffect = &GoldShineTemplate();
    title->HitCircleEffect = &HitCircleTemplate();
    title->GoldToTextTemplate = &GoldToTextTemplate();

    // Back to front: labels, the emblem, the board, the menu bar, the drag
    // image, hints, popups.
    BuildTopLabels(canvas, title);

    // The title card flies through the middle of the screen at the start,
    // behind the board and the hints so it hides neither;
    // the controller moves it by its local height, so it hangs under a holder
    // at the centre of the canvas.
    GameObject* iconHolder = MakeObject("TitleIconHolder", canvas, {CanvasMidX, CanvasMidY}, {1.0f, 1.0f});
    GameObject* icon = MakeObject("TitleIcon", iconHolder, {CanvasMidX, CanvasMidY}, {460.0f, 320.0f});
    MakeIcon("emblem", icon, {CanvasMidX, CanvasMidY + 70.0f}, {190.0f, 190.0f}, "emblem");
    GameObject* ribbon = MakeObject("ribbon", icon, {CanvasMidX, CanvasMidY - 78.0f}, {440.0f, 104.0f});
    AddImage(*ribbon, PillColor, false, Rounded({440.0f, 104.0f}));
    MakeLabel("shadow", icon, {CanvasMidX + 3.0f, CanvasMidY - 83.0f}, {420.0f, 90.0f}, "타운가드", 76.0f,
              Color::Hex(0x8a3a08), true);
    MakeLabel("lbl", icon, {CanvasMidX, CanvasMidY - 78.0f}, {420.0f, 90.0f}, "타운가드", 76.0f, GoldColor, true);
    title->TitleIcon = icon;

    GameObject* heroes = MakeObject("Heroes", canvas, {CanvasMidX, 430.0f}, {700.0f, 400.0f});
    auto* grid = heroes->AddComponent<engine::GridLayout>();
    grid->cellSize = {86.0f, 86.0f};
    grid->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = 8;
    grid->startCorner = engine::GridLayout::Corner::UpperLeft;
    grid->childAlignment = engine::GridLayout::Alignment::UpperCenter;
    grid->SetEnabled(false);
    title->Heroes = heroes;
    // A card stays where it can be seen whole and picked up: above the bottom
    // bar (its top at 228) and below the lowest top label (the auto-play
    // countdown, its bottom at 1161).
    const float cardHalf = CardSize.x * CardScale / 2;
    title->CardAreaMin = {cardHalf, 228.0f + cardHalf};
    title->CardAreaMax = {engine::Canvas::Width - cardHalf, 1161.0f - cardHalf};
    title->ArrangeCellMax = grid->cellSize.x;
    title->ArrangeColumns = grid->constraintCount;

    BuildBottom(canvas, title);
    BuildDragRepresent(canvas, title);

    MakeBobbingHand(canvas, {CanvasMidX, 400.0f});
    MakeHint("btnTutorial0", canvas, 830.0f, title);
    MakeHint("btnTutorial1", canvas, 900.0f, title);


    BuildPopups(canvas, title);
    BuildToast(canvas, title);
}

}  // namespace game
