/*
 * Builds the object trees of the upgrade, utility and unlock-reward popups under a popup object
 * the caller supplies. Small helpers make an object, then an image, label or button on it; the
 * frame, list and row builders combine those, and the three panel builders at the end combine
 * these in turn. Presses run from a button's click event through a handle to a Title method, while
 * the upgrade buttons inside rows are left unwired. Labels for levels, prices and descriptions
 * start empty, so a popup is only a skeleton until its values are filled in. The row and spark
 * recipes are function-local statics, so pointers to them stay valid after a builder returns.
 */
#include "game/progression/PanelContent.h"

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

#include <functional>
#include <string>
#include <utility>

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// The alpha of 0.6 darkens what lies behind a popup while leaving it visible.
const Color BackdropColor{0.0f, 0.0f, 0.0f, 0.6f};
const Color PanelColor = Color::Hex(0x22324f);
const Color RowColor = Color::Hex(0x2d4468);
const Color ButtonColor = Color::Hex(0x3f6fb5);
const Color CloseColor = Color::Hex(0xa04040);
const Color RewardColor = Color::Hex(0xc08a20);
const Color PriceColor = Color::Hex(0xffd84a);

// One size serves the upgrade row, its lock veil and the closing label of the list, so a change
// here keeps all three matched.
constexpr Vec2 RowSize{580.0f, 96.0f};

// Everything here is placed relative to its parent, so a popup built at any
// place keeps its layout.
GameObject* MakeObject(const std::string& name, GameObject& parent, Vec2 local, Vec2 size) {
    // The parent is given at creation, so the position set next is already measured from it.
    GameObject* go = GameObject::Create(name, &parent.transform);
    go->transform.localPosition = Vec3(local.x, local.y, 0.0f);
    go->transform.size = size;
    return go;
}

// With raycast false the image is only drawn and presses pass through to what lies under it; with
// no sprite the image is left without a shape.
engine::Image* AddImage(GameObject& go, Color color, bool raycast, const engine::Sprite* sprite = nullptr) {
    auto* image = go.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    image->sprite = sprite;
    return image;
}

// Callers pass the same size they give the object, so the shape is made for the rectangle it
// fills.
const engine::Sprite* Rounded(Vec2 size) { return engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, size); }

// Labels never take the pointer, so a label laid over a button (or a lock
// laid over a row) does not swallow its presses.
engine::Text* MakeLabel(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const std::string& text,
                        float fontSize, Color color = Color::White(), bool bold = false) {
    GameObject* go = MakeObject(name, parent, local, size);
    auto* label = go->AddComponent<engine::Text>();
    label->raycastTarget = false;
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetBold(bold);
    return label;
}

// A button that calls `action` on the controller while the controller lives;
// with no action it is left for the controller to wire.
GameObject* MakeButton(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, Color color, Title* title,
                       std::function<void(Title&)> action) {
    // The image is the button's press area, which is why it takes the pointer while the labels put
    // on top do not.
    GameObject* go = MakeObject(name, parent, local, size);
    AddImage(*go, color, true, Rounded(size));
    auto* button = go->AddComponent<engine::Button>();
    // Both are needed: the upgrade rows pass null for each and get a button without a handler.
    if (title && action) {
        // The handler keeps a handle rather than the raw pointer, because the button can outlast
        // the controller; the handle then reads empty and the press does nothing.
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
    // Storing the address is sound because the recipe is a static that lives until the program
    // ends.
    particles->ParticleTemplate = &PanelContent::UpgradeSparkTemplate();
    particles->IsBurst = true;
    // Without this the burst would go off as soon as the row appears, not when a level is bought.
    particles->PlayOnStart = false;
    particles->CountPerSecond = 10;
    particles->Angle = 90;
    particles->Speed = 0.6f;
    particles->LifeMin = 0.3f;
    particles->LifeMax = 0.6f;
    particles->SizeMin = 0.5f;
    particles->SizeMax = 1.2f;
}

// A popup that already has an image keeps it, with its own colour and pointer setting; a second
// one is never added. The backdrop added here takes the pointer, so presses beside the panel do
// not reach the screen behind.
void EnsureBackdrop(GameObject& popup) {
    if (!popup.GetComponent<engine::Image>()) AddImage(popup, BackdropColor, true);
}

// The panel body, its title and the close button in its upper right corner.
void MakeFrame(GameObject& popup, const std::string& caption, Vec2 size, Title& title,
               std::function<void(Title&)> close) {
    // Title and close button are children of the popup, not of the panel body, so their places
    // count from the popup's centre. The body sits at that same centre, which lets half its size
    // locate the corner.
    EnsureBackdrop(popup);
    GameObject* body = MakeObject("panel", popup, {0.0f, 0.0f}, size);
    AddImage(*body, PanelColor, true, Rounded(size));
    MakeLabel("lblTitle", popup, {0.0f, size.y / 2 - 44.0f}, {size.x - 140.0f, 50.0f}, caption, 34.0f, Color::White(),
              true);
    // An empty function means a popup without a close button.
    if (close) {
        // For a panel of 640 by 1000 the centre lands at (276, 456); the button is 60 wide, so its
        // right edge at 306 stays 14 inside the panel's edge at 320.
        GameObject* btn = MakeButton("btnClose", popup, {size.x / 2 - 44.0f, size.y / 2 - 44.0f}, {60.0f, 60.0f},
                                     CloseColor, &title, std::move(close));
        MakeLabel("lbl", *btn, {0.0f, 0.0f}, {60.0f, 60.0f}, "X", 30.0f, Color::White(), true);
    }
}

// "scrollView"/"Viewport"/"Content": a clipped list that scrolls by dragging.
// Returns the list ("Content").
GameObject* MakeList(GameObject& popup, Vec2 local, Vec2 size, float spacing) {
    GameObject* scroll = MakeObject("scrollView", popup, local, size);
    GameObject* viewport = MakeObject("Viewport", *scroll, {0.0f, 0.0f}, size);
    // Clear, but it takes the pointer so a drag between rows still scrolls.
    AddImage(*viewport, Color::Clear(), true);
    // The mask sits on the viewport and the rows under its child, so rows that move past the
    // viewport's edge are cut off.
    viewport->AddComponent<engine::RectMask>();
    GameObject* content = MakeObject("Content", *viewport, {0.0f, 0.0f}, size);
    auto* layout = content->AddComponent<engine::VerticalLayout>();
    layout->spacing = spacing;
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    // The scroll rect moves the content within the viewport, so it needs both; the content starts
    // at the viewport's size.
    scrollRect->content = content;
    scrollRect->viewport = viewport;
    return content;
}

// Works on a root the template provides, so it sets the size itself instead of going through
// MakeObject. It knows no controller, which keeps the recipe usable for any list.
void BuildUpgradeRow(GameObject& row) {
    row.transform.size = RowSize;
    AddImage(row, RowColor, true, Rounded(RowSize));
    // Hero 0 and the index "0" below are starting values, the same for every row made from the
    // recipe.
    AddImage(*MakeObject("Image", row, {-236.0f, 10.0f}, {70.0f, 70.0f}), Color::White(), false,
             GameManager::GetUnitSprite(0));
    MakeLabel("lblIndex", row, {-236.0f, -36.0f}, {70.0f, 20.0f}, "0", 16.0f);
    engine::Text* level = MakeLabel("lblLevel", row, {-50.0f, 20.0f}, {240.0f, 32.0f}, "", 24.0f);
    level->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* att = MakeLabel("lblAtt", row, {-50.0f, -20.0f}, {240.0f, 32.0f}, "", 24.0f);
    att->SetAlignment(engine::Text::TextAlign::Left);
    // Null controller and action: the press handler has to be attached after the row exists.
    GameObject* btn = MakeButton("btnUpgrade", row, {200.0f, 0.0f}, {160.0f, 76.0f}, ButtonColor, nullptr, nullptr);
    AddUpgradeEffect(*btn);
    MakeLabel("lblCaption", *btn, {0.0f, 16.0f}, {150.0f, 28.0f}, "강화", 22.0f, Color::White(), true);
    MakeLabel("lblPrice", *btn, {0.0f, -16.0f}, {150.0f, 28.0f}, "", 22.0f, PriceColor, true);
    // A veil over the row; it does not take the pointer, the button under it
    // still answers.
    GameObject* lock = MakeObject("lblLock", row, {0.0f, 0.0f}, RowSize);
    AddImage(*lock, Color{0.0f, 0.0f, 0.0f, 0.7f}, false, Rounded(RowSize));
    MakeLabel("lbl", *lock, {0.0f, 0.0f}, {300.0f, 40.0f}, "잠김", 28.0f, Color::White(), true);
}

// One row of the utility list: its caption, level, description and button.
void BuildUtilRow(GameObject& content, const std::string& name, const std::string& caption) {
    // The texts are 380 wide around x = -90, so they span -280 to 100; the button spans 120 to
    // 280, which leaves a gap of 20 between them.
    const Vec2 size{580.0f, 170.0f};
    GameObject* row = MakeObject(name, content, {0.0f, 0.0f}, size);
    AddImage(*row, RowColor, true, Rounded(size));
    engine::Text* head = MakeLabel("lblTitle", *row, {-90.0f, 52.0f}, {380.0f, 34.0f}, caption, 26.0f, PriceColor, true);
    head->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* level = MakeLabel("lblLevel", *row, {-90.0f, 10.0f}, {380.0f, 34.0f}, "", 26.0f);
    level->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* desc = MakeLabel("lblDescription", *row, {-90.0f, -44.0f}, {380.0f, 56.0f}, "", 22.0f);
    desc->SetAlignment(engine::Text::TextAlign::Left);
    // The description is the one text here that may need a second line; its box is 56 high for a
    // font size of 22.
    desc->SetWrap(true);
    GameObject* btn = MakeButton("btnUpgrade", *row, {200.0f, 0.0f}, {160.0f, 96.0f}, ButtonColor, nullptr, nullptr);
    AddUpgradeEffect(*btn);
    MakeLabel("lblCaption", *btn, {0.0f, 20.0f}, {150.0f, 28.0f}, "강화", 24.0f, Color::White(), true);
    MakeLabel("lblPrice", *btn, {0.0f, -18.0f}, {150.0f, 28.0f}, "", 22.0f, PriceColor, true);
}

// A reward button: its amount label "lbl" and a caption above it.
void MakeRewardButton(GameObject& popup, const std::string& name, Vec2 local, Color color, const std::string& caption,
                      Title& title, std::function<void(Title&)> action) {
    // The caption and amount labels are children of the button, so they move with it and let its
    // presses through.
    GameObject* btn = MakeButton(name, popup, local, {220.0f, 110.0f}, color, &title, std::move(action));
    MakeLabel("lblCaption", *btn, {0.0f, 22.0f}, {200.0f, 30.0f}, caption, 24.0f, Color::White(), true);
    MakeLabel("lbl", *btn, {0.0f, -18.0f}, {200.0f, 34.0f}, "0", 28.0f, PriceColor, true);
}

}  // namespace

// Built on the first call and then kept, so every caller gets the same object and may hold its
// address.
const engine::Template& PanelContent::UpgradeRowTemplate() {
    static const engine::Template t("item", [](GameObject& root) { BuildUpgradeRow(root); });
    return t;
}

const engine::Template& PanelContent::UpgradeSparkTemplate() {
    static const engine::Template t("upgradeSpark", [](GameObject& root) {
        root.transform.size = {22.0f, 22.0f};
        // The circle has the same size as the root, and it ignores the pointer so that flying
        // sparks never block the button they come from.
        AddImage(root, PriceColor, false, engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {22.0f, 22.0f}));
        root.AddComponent<ParticleLife>();
    });
    return t;
}

// The list is 860 high and centred at -40, so it spans 390 down to -470: below the title, and
// inside the panel's edges at 500 and -500.
void PanelContent::BuildUpgradePanel(GameObject& pnlUpgrade, Title& title) {
    const Vec2 size{640.0f, 1000.0f};
    MakeFrame(pnlUpgrade, "영웅 강화", size, title, [](Title& t) { t.OnCloseUpgrade(); });
    GameObject* content = MakeList(pnlUpgrade, {0.0f, -40.0f}, {600.0f, 860.0f}, 8.0f);
    GameObject* item = engine::Instantiate(UpgradeRowTemplate(), &content->transform);
    item->name = "item (0)";
    // The first row carries the address of the recipe it was made from, so further rows can be
    // made alike.
    item->AddComponent<RowTemplate>()->Recipe = &UpgradeRowTemplate();
    // Added to the list after the first row and as large as a row, so it takes up a row's place
    // there. Rows appended later come after it unless they are moved in front.
    MakeLabel("comingSoon", *content, {0.0f, 0.0f}, {RowSize.x, RowSize.y}, "새 친구가 곧 찾아옵니다", 26.0f,
              Color::Hex(0xb0b8c8));
    title.PnlUpgrade = &pnlUpgrade;
}

void PanelContent::BuildUtilPanel(GameObject& pnlUtil, Title& title) {
    const Vec2 size{640.0f, 720.0f};
    MakeFrame(pnlUtil, "편의 기능", size, title, [](Title& t) { t.OnCloseUtil(); });
    // Two rows of 170 and the gap of 16 make 356, which fits the height of 370, so both show
    // without scrolling.
    GameObject* content = MakeList(pnlUtil, {0.0f, 40.0f}, {600.0f, 370.0f}, 16.0f);
    BuildUtilRow(*content, "itemSummon", "소환 등급");
    BuildUtilRow(*content, "itemPopulation", "수용 인원");
    // The list ends at -145 and this button starts at -215, so it stays outside the scrolled area
    // and in view.
    GameObject* arrange = MakeButton("btnArrange", pnlUtil, {0.0f, -260.0f}, {320.0f, 90.0f}, ButtonColor, &title,
                                     [](Title& t) { t.OnArrangeClick(); });
    MakeLabel("lbl", *arrange, {0.0f, 0.0f}, {300.0f, 40.0f}, "카드 정렬", 28.0f, Color::White(), true);
}

void PanelContent::BuildUnlockRewardPanel(GameObject& pnlUnlockReward, Title& title) {
    const Vec2 size{600.0f, 620.0f};
    // Closed only by taking a reward: no close button.
    MakeFrame(pnlUnlockReward, "새 친구!", size, title, nullptr);
    GameObject* content = MakeObject("content", pnlUnlockReward, {0.0f, 90.0f}, {220.0f, 220.0f});
    AddImage(*content, RowColor, false, Rounded({220.0f, 220.0f}));
    // No sprite is set here, so the icon has to be given its picture before the popup is shown.
    AddImage(*MakeObject("imgIcon", *content, {0.0f, 0.0f}, {160.0f, 160.0f}), Color::White(), false);
    // The buttons are 220 wide at -130 and 130, which leaves 40 between them. The name matters:
    // the countdown setup below finds this button by it.
    MakeRewardButton(pnlUnlockReward, "btnGet", {-130.0f, -150.0f}, ButtonColor, "받기", title,
                     [](Title& t) { t.OnGetForUnlockClick(); });
    MakeRewardButton(pnlUnlockReward, "btnGetAds", {130.0f, -150.0f}, RewardColor, "3배 받기", title,
                     [](Title& t) { t.OnGetAdsForUnlockClick(); });
    engine::Text* countdown =
        MakeLabel("lblAutoClose", pnlUnlockReward, {0.0f, -245.0f}, {300.0f, 36.0f}, "", 26.0f, Color::White());
    // Unattended play takes the plain reward when the countdown runs out.
    // The scene may have given the popup its countdown already.
    auto* autoClose = pnlUnlockReward.GetComponent<AutoClose>();
    if (!autoClose) autoClose = pnlUnlockReward.AddComponent<AutoClose>();
    // These links are set even on a countdown that was already there, since its label and button
    // have only just been made.
    autoClose->Lbl = countdown;
    // Must come after the reward buttons are made. The result of Find is used unchecked, so
    // renaming "btnGet" in one place only would break the build of this popup.
    autoClose->AutoButton = pnlUnlockReward.Find("btnGet")->GetComponent<engine::Button>();
    // The countdown starts switched off and its label hidden, so building the popup does not begin
    // to run down the time; both have to be turned on to use it.
    autoClose->SetEnabled(false);
    countdown->gameObject->SetActive(false);
    // Hands the finished popup to the controller last, when its buttons and countdown are in
    // place.
    title.PnlUnlockReward = &pnlUnlockReward;
}

}  // namespace game
