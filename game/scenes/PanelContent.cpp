#include "game/scenes/PanelContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/progression/RowTemplate.h"
#include "game/ui/AutoClose.h"
#include "game/ui/ParticleLife.h"
#include "game/ui/UIParticle.h"
#include "game/ui/UiKit.h"

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

const Color BackdropColor{0.0f, 0.0f, 0.0f, 0.62f};
// Rows are lighter cards on the cream paper of the frames, with dark ink.
const Color RowColor = Color::Hex(0xfffdf6);
const Color RowEdgeColor = Color::Hex(0xd9b98a);
const Color InkColor = Color::Hex(0x4a2c12);
const Color InkSoftColor = Color::Hex(0x7a5634);
const Color HeadColor = Color::Hex(0xc25a0a);
const Color PriceColor = Color::Hex(0xfff2b0);
const Color TitleShadowColor = Color::Hex(0x8a3a08);

constexpr Vec2 RowSize{580.0f, 96.0f};

// Everything here is placed relative to its parent, so a popup built at any
// place keeps its layout.
GameObject* MakeObject(const std::string& name, GameObject& parent, Vec2 local, Vec2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform);
    go->transform.localPosition = Vec3(local.x, local.y, 0.0f);
    go->transform.size = size;
    return go;
}

// The button sprites have a darker lip along the bottom; labels sit on the
// face, a little above the middle.
constexpr float FaceLift = 0.04f;

// Labels never take the pointer, so a label laid over a button (or a lock
// laid over a row) does not swallow its presses.
engine::Text* MakeLabel(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const std::string& text,
                        float fontSize, Color color = Color::White(), bool bold = false) {
    engine::Text* label = AddText(*MakeObject(name, parent, local, size), text, fontSize, color, bold);
    label->raycastTarget = false;
    return label;
}

// A button that calls `action` on the controller while the controller lives;
// with no action it is left for the controller to wire.
GameObject* MakeButton(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const char* sprite,
                       Title* title, std::function<void(Title&)> action) {
    GameObject* go = MakeObject(name, parent, local, size);
    AddImage(*go, Color::White(), true, Art(sprite));
    auto* button = go->AddComponent<engine::Button>();
    if (title && action) {
        engine::Handle<Title> owner = title;
        button->onClick.Subscribe(title, [owner, action = std::move(action)] {
            if (Title* t = owner.Get()) action(*t);
        });
    }
    return go;
}

// The sound and the burst an upgrade button plays when a level is bought.
void AddUpgradeEffect(GameObject& button) {
    auto* audio = button.AddComponent<engine::AudioSource>();
    audio->clip = engine::AudioClip::Named("upgrade");
    auto* particles = button.AddComponent<UIParticle>();
    particles->ParticleTemplate = &PanelContent::UpgradeSparkTemplate();
    particles->IsBurst = true;
    particles->PlayOnStart = false;
    particles->CountPerSecond = 10;
    particles->Angle = 90;
    particles->Speed = 0.6f;
    particles->LifeMin = 0.3f;
    particles->LifeMax = 0.6f;
    particles->SizeMin = 0.5f;
    particles->SizeMax = 1.2f;
}

GameObject* MakeIcon(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const char* sprite) {
    GameObject* go = MakeObject(name, parent, local, size);
    AddImage(*go, Color::White(), false, Art(sprite));
    return go;
}

// White bold text with a soft dark copy under it, for coloured buttons.
engine::Text* MakeCaption(const std::string& name, GameObject& button, Vec2 local, Vec2 size, const std::string& text,
                          float fontSize, Color color = Color::White()) {
    MakeLabel("shadow", button, {local.x + 1.5f, local.y - 2.0f}, size, text, fontSize, Color{0.0f, 0.0f, 0.0f, 0.3f},
              true);
    return MakeLabel(name, button, local, size, text, fontSize, color, true);
}

// A light row card with a thin darker edge.
void AddRowCard(GameObject& row, Vec2 size) {
    AddImage(*MakeObject("edge", row, {0.0f, -2.0f}, size), RowEdgeColor, false, Rounded(size));
    AddImage(*MakeObject("face", row, {0.0f, 1.0f}, {size.x - 4.0f, size.y - 4.0f}), RowColor, false,
             Rounded({size.x - 4.0f, size.y - 4.0f}));
}

// An upgrade button: "강화" over the price beside a coin.
GameObject* MakeUpgradeButton(GameObject& row, Vec2 local, Vec2 size) {
    GameObject* btn = MakeButton("btnUpgrade", row, local, size, "btn_green", nullptr, nullptr);
    AddUpgradeEffect(*btn);
    const float face = size.y * FaceLift;
    MakeCaption("lblCaption", *btn, {0.0f, face + 17.0f}, {150.0f, 30.0f}, "강화", 24.0f);
    MakeIcon("icon", *btn, {-52.0f, face - 15.0f}, {30.0f, 30.0f}, "icon_gold");
    // Clear of the coin: a long price shrinks to this width rather than
    // running into it.
    MakeLabel("lblPrice", *btn, {16.0f, face - 15.0f}, {100.0f, 28.0f}, "", 23.0f, PriceColor, true);
    return btn;
}

void EnsureBackdrop(GameObject& popup) {
    if (!popup.GetComponent<engine::Image>()) AddImage(popup, BackdropColor, true);
}

// The panel body, its title in the orange header and the close button at
// the header's right end. `frameArt` is the frame drawn at exactly `size`
// ("bg_panel_l", ...), so border and header keep their proportions.
void MakeFrame(GameObject& popup, const std::string& caption, Vec2 size, const char* frameArt, Title& title,
               std::function<void(Title&)> close) {
    EnsureBackdrop(popup);
    GameObject* body = MakeObject("panel", popup, {0.0f, 0.0f}, size);
    AddImage(*body, Color::White(), true, Art(frameArt));
    const float header = size.y / 2 - 70.0f;
    const Vec2 titleSize{size.x - 160.0f, 52.0f};
    MakeLabel("lblTitleShadow", popup, {2.0f, header - 3.0f}, titleSize, caption, 38.0f, TitleShadowColor, true);
    MakeLabel("lblTitle", popup, {0.0f, header}, titleSize, caption, 38.0f, Color::White(), true);
    if (close) {
        MakeButton("btnClose", popup, {size.x / 2 - 52.0f, header + 2.0f}, {64.0f, 64.0f}, "btn_close", &title,
                   std::move(close));
    }
}

// "scrollView"/"Viewport"/"Content": a clipped list that scrolls by dragging.
// Returns the list ("Content").
GameObject* MakeList(GameObject& popup, Vec2 local, Vec2 size, float spacing) {
    GameObject* scroll = MakeObject("scrollView", popup, local, size);
    GameObject* viewport = MakeObject("Viewport", *scroll, {0.0f, 0.0f}, size);
    // Clear, but it takes the pointer so a drag between rows still scrolls.
    AddImage(*viewport, Color::Clear(), true);
    viewport->AddComponent<engine::RectMask>();
    GameObject* content = MakeObject("Content", *viewport, {0.0f, 0.0f}, size);
    auto* layout = content->AddComponent<engine::VerticalLayout>();
    layout->spacing = spacing;
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    scrollRect->content = content;
    scrollRect->viewport = viewport;
    return content;
}

void BuildUpgradeRow(GameObject& row) {
    row.transform.size = RowSize;
    // The row itself takes the pointer so a drag on it scrolls the list.
    AddImage(row, Color::Clear(), true);
    AddRowCard(row, RowSize);
    GameObject* portrait = MakeObject("portrait", row, {-236.0f, 4.0f}, {84.0f, 84.0f});
    AddImage(*portrait, Color::Hex(0xf1dfbd), false, Art("card_frame"));
    AddImage(*MakeObject("Image", row, {-236.0f, 5.0f}, {74.0f, 74.0f}), Color::White(), false,
             GameManager::GetUnitSprite(0));
    GameObject* badge = MakeObject("lblIndex", row, {-268.0f, 34.0f}, {26.0f, 26.0f});
    AddImage(*badge, Color::Hex(0x2b1d14, 0.85f), false,
             engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {26.0f, 26.0f}));
    auto* index = badge->AddComponent<engine::Text>();
    index->raycastTarget = false;
    index->SetText("0");
    index->SetFontSize(15.0f);
    index->SetBold(true);
    engine::Text* level = MakeLabel("lblLevel", row, {-52.0f, 18.0f}, {240.0f, 32.0f}, "", 25.0f, HeadColor, true);
    level->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* att = MakeLabel("lblAtt", row, {-52.0f, -18.0f}, {240.0f, 32.0f}, "", 24.0f, InkColor);
    att->SetAlignment(engine::Text::TextAlign::Left);
    MakeUpgradeButton(row, {196.0f, 0.0f}, {172.0f, 80.0f});
    // A veil over the row; it does not take the pointer, the button under it
    // still answers.
    GameObject* lock = MakeObject("lblLock", row, {0.0f, 0.0f}, RowSize);
    AddImage(*lock, Color{0.16f, 0.1f, 0.06f, 0.78f}, false, Rounded(RowSize));
    // Between the row's numbers and its button, covering neither.
    MakeIcon("icon", *lock, {18.0f, 0.0f}, {44.0f, 44.0f}, "icon_lock");
    MakeLabel("lbl", *lock, {74.0f, 0.0f}, {70.0f, 40.0f}, "잠김", 28.0f, Color::White(), true);
}

// One row of the utility list: its caption, level, description and button.
void BuildUtilRow(GameObject& content, const std::string& name, const std::string& caption, const char* icon) {
    const Vec2 size{580.0f, 170.0f};
    GameObject* row = MakeObject(name, content, {0.0f, 0.0f}, size);
    AddImage(*row, Color::Clear(), true);
    AddRowCard(*row, size);
    MakeIcon("icon", *row, {-236.0f, 28.0f}, {72.0f, 72.0f}, icon);
    engine::Text* head = MakeLabel("lblTitle", *row, {-70.0f, 52.0f}, {240.0f, 34.0f}, caption, 27.0f, HeadColor, true);
    head->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* level = MakeLabel("lblLevel", *row, {-70.0f, 14.0f}, {240.0f, 34.0f}, "", 25.0f, InkColor, true);
    level->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* desc = MakeLabel("lblDescription", *row, {-85.0f, -46.0f}, {370.0f, 60.0f}, "", 22.0f, InkSoftColor);
    desc->SetAlignment(engine::Text::TextAlign::Left);
    desc->SetWrap(true);
    MakeUpgradeButton(*row, {196.0f, 0.0f}, {172.0f, 90.0f});
}

// A reward button: a caption on top and its amount "lbl" beside a coin, or
// a film for the advertised reward.
void MakeRewardButton(GameObject& popup, const std::string& name, Vec2 local, const char* sprite,
                      const std::string& caption, const char* amountIcon, Title& title,
                      std::function<void(Title&)> action) {
    const Vec2 size{240.0f, 112.0f};
    GameObject* btn = MakeButton(name, popup, local, size, sprite, &title, std::move(action));
    const float face = size.y * FaceLift;
    MakeCaption("lblCaption", *btn, {0.0f, face + 20.0f}, {220.0f, 34.0f}, caption, 28.0f);
    MakeIcon("icon", *btn, {-62.0f, face - 20.0f}, {36.0f, 36.0f}, amountIcon);
    MakeLabel("lbl", *btn, {14.0f, face - 20.0f}, {130.0f, 34.0f}, "0", 28.0f, PriceColor, true);
}

}  // namespace

const engine::Template& PanelContent::UpgradeRowTemplate() {
    static const engine::Template t("item", [](GameObject& root) { BuildUpgradeRow(root); });
    return t;
}

const engine::Template& PanelContent::UpgradeSparkTemplate() {
    static const engine::Template t("upgradeSpark", [](GameObject& root) {
        root.transform.size = {22.0f, 22.0f};
        AddImage(root, PriceColor, false, engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {22.0f, 22.0f}));
        root.AddComponent<ParticleLife>();
    });
    return t;
}

void PanelContent::BuildUpgradePanel(GameObject& pnlUpgrade, Title& title) {
    const Vec2 size{640.0f, 1040.0f};
    MakeFrame(pnlUpgrade, "영웅 강화", size, "bg_panel_l", title, [](Title& t) { t.OnCloseUpgrade(); });
    GameObject* content = MakeList(pnlUpgrade, {0.0f, -48.0f}, {588.0f, 872.0f}, 10.0f);
    GameObject* item = engine::Instantiate(UpgradeRowTemplate(), &content->transform);
    item->name = "item (0)";
    item->AddComponent<RowTemplate>()->Recipe = &UpgradeRowTemplate();
    MakeLabel("comingSoon", *content, {0.0f, 0.0f}, {RowSize.x, RowSize.y}, "새 친구가 곧 찾아옵니다", 26.0f,
              InkSoftColor, true);
    title.PnlUpgrade = &pnlUpgrade;
}

void PanelContent::BuildUtilPanel(GameObject& pnlUtil, Title& title) {
    const Vec2 size{640.0f, 760.0f};
    MakeFrame(pnlUtil, "편의 기능", size, "bg_panel_w", title, [](Title& t) { t.OnCloseUtil(); });
    GameObject* content = MakeList(pnlUtil, {0.0f, 44.0f}, {588.0f, 372.0f}, 20.0f);
    BuildUtilRow(*content, "itemSummon", "소환 등급", "icon_summon");
    BuildUtilRow(*content, "itemPopulation", "수용 인원", "icon_util");
    GameObject* arrange = MakeButton("btnArrange", pnlUtil, {0.0f, -250.0f}, {320.0f, 104.0f}, "btn_blue", &title,
                                     [](Title& t) { t.OnArrangeClick(); });
    MakeCaption("lbl", *arrange, {0.0f, 104.0f * FaceLift}, {300.0f, 40.0f}, "카드 정렬", 30.0f);
}

void PanelContent::BuildUnlockRewardPanel(GameObject& pnlUnlockReward, Title& title) {
    const Vec2 size{600.0f, 640.0f};
    // Closed only by taking a reward: no close button.
    MakeFrame(pnlUnlockReward, "새 친구!", size, "bg_panel_m", title, nullptr);
    GameObject* content = MakeObject("content", pnlUnlockReward, {0.0f, 80.0f}, {220.0f, 220.0f});
    AddImage(*content, Color::Hex(0xf1dfbd), false, Art("card_frame"));
    MakeIcon("shine", *content, {0.0f, 0.0f}, {260.0f, 260.0f}, "gold_shine")->GetComponent<engine::Image>()->color =
        Color{1.0f, 1.0f, 1.0f, 0.55f};
    AddImage(*MakeObject("imgIcon", *content, {0.0f, 0.0f}, {180.0f, 180.0f}), Color::White(), false);
    MakeLabel("lblBody", pnlUnlockReward, {0.0f, -58.0f}, {500.0f, 36.0f}, "새 친구가 마을을 지키러 왔소!", 26.0f,
              InkColor, true);
    MakeRewardButton(pnlUnlockReward, "btnGet", {-135.0f, -150.0f}, "btn_green", "받기", "icon_gold", title,
                     [](Title& t) { t.OnGetForUnlockClick(); });
    MakeRewardButton(pnlUnlockReward, "btnGetAds", {135.0f, -150.0f}, "btn_orange", "3배 받기", "icon_video", title,
                     [](Title& t) { t.OnGetAdsForUnlockClick(); });
    GameObject* badge = MakeObject("lblAutoClose", pnlUnlockReward, {-150.0f, -250.0f}, {48.0f, 48.0f});
    AddImage(*badge, Color::Hex(0xe07a1a), false,
             engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {48.0f, 48.0f}));
    auto* countdown = badge->AddComponent<engine::Text>();
    countdown->raycastTarget = false;
    countdown->SetFontSize(28.0f);
    countdown->SetBold(true);
    engine::Text* hint = MakeLabel("lblHint", *badge, {180.0f, 0.0f}, {300.0f, 36.0f}, "초 뒤에 자동으로 받습니다",
                                   24.0f, InkSoftColor, true);
    hint->SetAlignment(engine::Text::TextAlign::Left);
    // Unattended play takes the plain reward when the countdown runs out.
    // The scene may have given the popup its countdown already.
    auto* autoClose = pnlUnlockReward.GetComponent<AutoClose>();
    if (!autoClose) autoClose = pnlUnlockReward.AddComponent<AutoClose>();
    autoClose->Lbl = countdown;
    autoClose->AutoButton = pnlUnlockReward.Find("btnGet")->GetComponent<engine::Button>();
    autoClose->SetEnabled(false);
    countdown->gameObject->SetActive(false);
    title.PnlUnlockReward = &pnlUnlockReward;
}

}  // namespace game
