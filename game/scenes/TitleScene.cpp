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
#include "game/battle/actors/BattleTemplates.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/ObjectPooler.h"
#include "game/progression/PanelContent.h"

#include <fmt/format.h>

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

const Color PanelColor = Color::Hex(0x22324f);
const Color ButtonColor = Color::Hex(0x3f6fb5);
const Color DimColor{0.0f, 0.0f, 0.0f, 0.6f};

GameObject* MakeObject(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size = {100.0f, 100.0f}) {
    GameObject* go = GameObject::Create(name, parent ? &parent->transform : nullptr);
    go->transform.size = size;
    go->transform.SetPosition(Vec3(pos));
    return go;
}

engine::Image* AddImage(GameObject* go, Color color, bool raycast = true, const engine::Sprite* sprite = nullptr) {
    auto* image = go->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    image->sprite = sprite;
    return image;
}

engine::Text* AddText(GameObject* go, const std::string& text, float fontSize, Color color = Color::White(),
                      bool bold = false) {
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetBold(bold);
    return label;
}

engine::Text* MakeLabel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                        float fontSize, Color color = Color::White(), bool bold = false) {
    return AddText(MakeObject(name, parent, pos, size), text, fontSize, color, bold);
}

// A button whose press calls `action` on the controller while it lives.
GameObject* MakeButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& caption,
                       Title* title, std::function<void(Title&)> action, const char* labelName = "lbl",
                       Color color = ButtonColor) {
    GameObject* go = MakeObject(name, parent, pos, size);
    AddImage(go, color, true, engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, size));
    auto* button = go->AddComponent<engine::Button>();
    if (action) {
        engine::Handle<Title> owner = title;
        button->onClick.Subscribe(title, [owner, action] {
            if (Title* t = owner.Get()) action(*t);
        });
    }
    MakeLabel(labelName, go, pos, size, caption, 26.0f);
    return go;
}

// A popup: a dimmed full-screen backdrop that keeps touches off the board,
// with a panel in the middle and its title. Hidden until opened.
GameObject* MakePopup(const std::string& name, GameObject* popups, const std::string& title, Vec2 panelSize) {
    GameObject* popup = MakeObject(name, popups, {360.0f, 640.0f}, {720.0f, 1280.0f});
    AddImage(popup, DimColor);
    GameObject* panel = MakeObject("panel", popup, {360.0f, 640.0f}, panelSize);
    AddImage(panel, PanelColor, true, engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, panelSize));
    MakeLabel("lblTitle", popup, {360.0f, 640.0f + panelSize.y / 2 - 40.0f}, {panelSize.x - 40.0f, 50.0f}, title, 34.0f,
              Color::White(), true);
    popup->SetActive(false);
    return popup;
}

void AddCloseButton(GameObject* popup, Title* title, Vec2 panelSize, std::function<void(Title&)> action) {
    MakeButton("btnClose", popup, {360.0f + panelSize.x / 2 - 40.0f, 640.0f + panelSize.y / 2 - 40.0f}, {56.0f, 56.0f},
               "X", title, std::move(action), "lbl", Color::Hex(0xa04040));
}

void AddRewardButtons(GameObject* popup, Title* title, std::function<void(Title&)> get, std::function<void(Title&)> ads,
                      const char* adsName = "btnAds") {
    MakeButton("btnGet", popup, {240.0f, 560.0f}, {200.0f, 90.0f}, "0", title, std::move(get));
    MakeButton(adsName, popup, {480.0f, 560.0f}, {200.0f, 90.0f}, "0", title, std::move(ads), "lbl",
               Color::Hex(0xc08a20));
}

// The parts every card shares: tinted background, picture child "img", the
// index label (until every picture is drawn), the hero and the board handle.
void BuildCard(GameObject& root, int pictureIndex) {
    root.transform.size = CardSize;
    root.transform.localScale = {CardScale, CardScale, CardScale};
    AddImage(&root, Color::White(), true, engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, CardSize));
    GameObject* img = GameObject::Create("img", &root.transform);
    img->transform.size = {52.0f, 52.0f};
    const engine::Sprite* picture = pictureIndex >= 0 ? GameManager::GetUnitSprite(pictureIndex) : nullptr;
    AddImage(img, picture ? Color::White() : Color::Clear(), true, picture);
    GameObject* lbl = GameObject::Create("lblIndex", &root.transform);
    lbl->transform.size = CardSize;
    lbl->transform.localPosition = {0.0f, -18.0f, 0.0f};
    AddText(lbl, "", 18.0f, Color::Hex(0x202020), true);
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

// The flying gold text starts beside the gold label, relative to the canvas.
const engine::Template& GoldToTextTemplate() {
    static const engine::Template t("goldToText", [](GameObject& root) {
        root.transform.size = {160.0f, 40.0f};
        root.transform.localPosition = {150.0f, 1150.0f, 0.0f};
        AddText(&root, "+ 골드", 28.0f, Color::Hex(0xffd84a), true);
        auto* audio = root.AddComponent<engine::AudioSource>();
        audio->clip = engine::AudioClip::Named("gold_text");
    });
    return t;
}

void BuildBottom(GameObject* canvas, Title* title) {
    GameObject* bottom = MakeObject("Bottom", canvas, {360.0f, 110.0f}, {720.0f, 220.0f});
    AddImage(bottom, PanelColor);

    GameObject* summon = MakeButton("btnSummon", bottom, {360.0f, 130.0f}, {260.0f, 120.0f}, "고용", title,
                                    [](Title& t) { t.OnSummonClick(); }, "lblTitle");
    summon->Find("lblTitle")->transform.SetPosition({360.0f, 160.0f, 0.0f});
    title->LblStockCount = MakeLabel("lblStockCount", summon, {360.0f, 120.0f}, {200.0f, 30.0f}, "(8/8)", 24.0f);
    title->LblSummonStockProgress =
        MakeLabel("lblSummonStockProgress", summon, {360.0f, 92.0f}, {240.0f, 24.0f}, "", 18.0f);
    // The bar grows from the left edge of its slot: its rectangle is resized.
    GameObject* bar = MakeObject("progressBar", summon, {315.0f, 92.0f}, {16.0f, 16.49f});
    AddImage(bar, Color::Hex(0x62c462), false);
    title->lblSummonStateBold = MakeLabel("lblSummonStateBold", bar, {315.0f, 92.0f}, {120.0f, 16.0f}, "", 14.0f,
                                          Color::Hex(0x103010), true);
    bar->Find("lblSummonStateBold")->SetActive(false);

    engine::Text* desc = MakeLabel("LblSummonDesc", summon, {360.0f, 215.0f}, {300.0f, 30.0f},
                                   "고용권이 없소! 버튼을 마구 누르시오", 16.0f, Color::Hex(0xffe27a), true);
    desc->transform->localScale = {1.4f, 1.4f, 1.4f};
    desc->gameObject->SetActive(false);
    title->LblSummonDesc = desc;
    // The summon area: new cards land between these two corners.
    MakeObject("summonLB", summon, {80.0f, 260.0f}, {1.0f, 1.0f});
    MakeObject("summonRT", summon, {640.0f, 600.0f}, {1.0f, 1.0f});
    GameObject* hand = MakeObject("hand", summon, {430.0f, 90.0f}, {50.0f, 50.0f});
    AddImage(hand, Color::Hex(0xffffff, 0.8f), false,
             engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {50.0f, 50.0f}));
    hand->SetActive(false);

    struct Menu {
        const char* name;
        const char* caption;
        float x;
        std::function<void(Title&)> action;
    };
    const std::array<Menu, 5> menu = {{
        {"btnUpgrade", "강화", 72.0f, [](Title& t) { t.OnOpenUpgradeClick(); }},
        {"btnUtil", "편의", 216.0f, [](Title& t) { t.OnUtilClick(); }},
        {"btnAuto", "자동", 360.0f, [](Title& t) { t.OnAutoClick(); }},
        {"btnPvp", "대전", 504.0f, [](Title& t) { t.OnPvpClick(); }},
        {"btnRank", "순위", 648.0f, [](Title& t) { t.OnRankClick(); }},
    }};
    for (const Menu& m : menu) {
        MakeButton(m.name, bottom, {m.x, 35.0f}, {130.0f, 56.0f}, m.caption, title, m.action)->SetActive(false);
    }
    MakeButton("btnSetting", bottom, {650.0f, 150.0f}, {110.0f, 56.0f}, "설정", title,
               [](Title& t) { t.OnSettingClick(); });
    MakeButton("btnStage", bottom, {70.0f, 150.0f}, {110.0f, 56.0f}, "스테이지", title,
               [](Title& t) { t.OnStageClick(); });
}

void BuildDragRepresent(GameObject* canvas, Title* title) {
    GameObject* rep = MakeObject("DragRepresent", canvas, {360.0f, 640.0f}, CardSize);
    rep->transform.localScale = {CardScale, CardScale, CardScale};
    AddImage(rep, Color::White(), false, engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, CardSize));
    GameObject* img = GameObject::Create("img", &rep->transform);
    img->transform.size = {52.0f, 52.0f};
    AddImage(img, Color::White(), false);
    GameObject* heroImg = GameObject::Create("heroImg", &rep->transform);
    heroImg->transform.size = {52.0f, 52.0f};
    AddImage(heroImg, Color::White(), false);
    GameObject* lbl = GameObject::Create("lblIndex", &rep->transform);
    lbl->transform.size = CardSize;
    lbl->transform.localPosition = {0.0f, -18.0f, 0.0f};
    AddText(lbl, "", 18.0f, Color::Hex(0x202020), true);
    rep->SetActive(false);
    title->DragRepresent = rep;
}

void BuildUpgradePanel(GameObject* popups, Title* title) {
    GameObject* panel = MakeObject("pnlUpgrade", popups, {360.0f, 640.0f}, {720.0f, 1280.0f});
    panel->SetActive(false);
    PanelContent::BuildUpgradePanel(*panel, *title);
}

void BuildUtilPanel(GameObject* popups, Title* title) {
    GameObject* panel = MakeObject("pnlUtil", popups, {360.0f, 640.0f}, {720.0f, 1280.0f});
    panel->SetActive(false);
    PanelContent::BuildUtilPanel(*panel, *title);
}

void BuildPopups(GameObject* canvas, Title* title) {
    GameObject* popups = MakeObject("Popups", canvas, {360.0f, 640.0f}, {720.0f, 1280.0f});
    title->Popups = popups;

    const Vec2 rewardSize{600.0f, 420.0f};
    GameObject* gameOver = MakePopup("pnlGameOver", popups, "패배...", rewardSize);
    AddRewardButtons(gameOver, title, [](Title& t) { t.OnGetFromGameOver(); },
                     [](Title& t) { t.OnAdsFromGameOver(); });

    GameObject* goldTeeth = MakePopup("pnlGoldTeeth", popups, "금니 좀비!", rewardSize);
    AddRewardButtons(goldTeeth, title, [](Title& t) { t.OnGetFromGoldTeeth(); },
                     [](Title& t) { t.OnAdsFromGoldTeeth(); });
    title->PnlGoldTeeth = goldTeeth;

    BuildUpgradePanel(popups, title);
    BuildUtilPanel(popups, title);

    const Vec2 autoSize{600.0f, 420.0f};
    GameObject* autoPanel = MakePopup("pnlAuto", popups, "자동 진행", autoSize);
    AddCloseButton(autoPanel, title, autoSize,
                   [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlAuto") : nullptr); });
    MakeLabel("lblTimeLeft", autoPanel, {360.0f, 660.0f}, {500.0f, 40.0f}, "", 28.0f);
    MakeButton("btnAds", autoPanel, {360.0f, 540.0f}, {300.0f, 90.0f}, "20분 받기", title,
               [](Title& t) { t.OnAutoAdsClick(); });

    const Vec2 settingSize{600.0f, 640.0f};
    GameObject* setting = MakePopup("pnlSetting", popups, "설정", settingSize);
    AddCloseButton(setting, title, settingSize,
                   [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlSetting") : nullptr); });
    GameObject* content = MakeObject("content", setting, {360.0f, 600.0f}, {560.0f, 480.0f});
    GameObject* scroll = MakeObject("Scroll View", content, {360.0f, 600.0f}, {560.0f, 480.0f});
    GameObject* viewport = MakeObject("Viewport", scroll, {360.0f, 600.0f}, {560.0f, 480.0f});
    GameObject* list = MakeObject("Content", viewport, {360.0f, 600.0f}, {560.0f, 480.0f});
    const std::array<const char*, 4> switches = {"btnSound", "btnMusic", "btnHit", "btnThrow"};
    float y = 760.0f;
    for (const char* name : switches) {
        MakeButton(name, list, {360.0f, y}, {520.0f, 84.0f}, "", title, nullptr, "Text");
        y -= 104.0f;
    }

    const Vec2 stageSize{600.0f, 420.0f};
    GameObject* stage = MakePopup("pnlStage", popups, "스테이지", stageSize);
    AddCloseButton(stage, title, stageSize,
                   [](Title& t) { t.HidePanel(t.Popups ? t.Popups->Find("pnlStage") : nullptr); });

    const Vec2 unlockSize{600.0f, 560.0f};
    GameObject* unlock = MakeObject("pnlUnlockReward", popups, {360.0f, 640.0f}, {720.0f, 1280.0f});
    unlock->SetActive(false);
    PanelContent::BuildUnlockRewardPanel(*unlock, *title);
}

void BuildTopLabels(GameObject* canvas, Title* title) {
    title->LblGold = MakeLabel("lblGold", canvas, {150.0f, 1240.0f}, {260.0f, 44.0f}, "0", 32.0f,
                               Color::Hex(0xffd84a), true);
    title->LblStage = MakeLabel("lblStage", canvas, {360.0f, 1240.0f}, {200.0f, 44.0f}, "", 32.0f, Color::White(), true);
    title->LblStageMaximum = MakeLabel("lblStageMaximum", canvas, {360.0f, 1200.0f}, {200.0f, 30.0f}, "", 20.0f);
    title->LblPopulation = MakeLabel("lblPopulation", canvas, {600.0f, 1240.0f}, {220.0f, 40.0f}, "", 26.0f);
    title->LblAutoTimeLeft = MakeLabel("lblAutoTimeLeft", canvas, {600.0f, 1200.0f}, {220.0f, 30.0f}, "", 22.0f,
                                       Color::Hex(0x9be29b));
    title->LblAutoTimeLeft->gameObject->SetActive(false);
    // Collects every message; kept off screen, it is a record, not a display.
    title->LblLog = MakeLabel("lblLog", canvas, {360.0f, 660.0f}, {700.0f, 30.0f}, "", 16.0f);
    title->LblLog->gameObject->SetActive(false);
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
    cameraObject->AddComponent<engine::Camera>()->orthographicSize = BattleTemplates::CameraOrthographicSize;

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

    GameObject* icon = MakeObject("TitleIcon", canvas, {360.0f, 640.0f}, {420.0f, 120.0f});
    AddImage(icon, Color::Hex(0x2a2a40, 0.85f), false,
             engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, {420.0f, 120.0f}));
    MakeLabel("lbl", icon, {360.0f, 640.0f}, {400.0f, 100.0f}, "타운가드", 64.0f, Color::Hex(0xffd84a), true);
    title->TitleIcon = icon;

    GameObject* heroes = MakeObject("Heroes", canvas, {360.0f, 430.0f}, {700.0f, 400.0f});
    auto* grid = heroes->AddComponent<engine::GridLayout>();
    grid->cellSize = {86.0f, 86.0f};
    grid->constraint = engine::GridLayout::Constraint::FixedColumnCount;
    grid->constraintCount = 8;
    grid->startCorner = engine::GridLayout::Corner::UpperLeft;
    grid->childAlignment = engine::GridLayout::Alignment::UpperCenter;
    grid->SetEnabled(false);
    title->Heroes = heroes;

    BuildBottom(canvas, title);
    BuildDragRepresent(canvas, title);

    GameObject* hand = MakeObject("hand", canvas, {360.0f, 400.0f}, {50.0f, 50.0f});
    AddImage(hand, Color::Hex(0xffffff, 0.8f), false,
             engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {50.0f, 50.0f}));
    hand->SetActive(false);
    MakeButton("btnTutorial0", canvas, {360.0f, 760.0f}, {640.0f, 160.0f}, "", title,
               [](Title& t) { t.OnTutorialClick(); }, "Text", PanelColor)
        ->SetActive(false);
    MakeButton("btnTutorial1", canvas, {360.0f, 900.0f}, {640.0f, 160.0f}, "", title,
               [](Title& t) { t.OnTutorialClick(); }, "Text", PanelColor)
        ->SetActive(false);

    BuildPopups(canvas, title);
}

}  // namespace game
