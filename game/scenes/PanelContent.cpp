/*
 * Fills the three progression popups with widgets and attaches the panel component that drives
 * each one. Every builder adds its component first, links it and the controller to each other, and
 * then makes the frame and contents, because the click handlers need the finished component. Rows
 * and sparks come from recipes kept by SceneTemplates, which the panels share and refer to by
 * pointer. Siblings are drawn in the order they are made, so backgrounds come before what lies on
 * them.
 */
#include "game/scenes/PanelContent.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "game/battle/board/CardBoard.h"
#include "game/battle/board/Title.h"
#include "game/core/GameManager.h"
#include "game/core/HeroKind.h"
#include "game/progression/RowTemplate.h"
#include "game/progression/panels/UnlockRewardPanel.h"
#include "game/progression/panels/UpgradePanel.h"
#include "game/progression/panels/UtilityPanel.h"
#include "game/scenes/SceneTemplates.h"
#include "game/ui/ParticleLife.h"
#include "game/ui/Palette.h"
#include "game/ui/UIParticle.h"
#include "game/ui/UiKit.h"

#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Message;
using engine::Vec2;
using Kit = UiKit;

// Shared by the hero row, its lock veil and the closing "comingSoon" row, so they stay the same
// size. The width has to fit the list, which is 588 wide.
constexpr Vec2 RowSize{580.0f, 96.0f};

// The sound and the burst an upgrade button plays when a level is bought.
void AddUpgradeEffect(GameObject& button) {
    auto* audio = button.AddComponent<engine::AudioSource>();
    audio->clip = engine::AudioClip::Named("upgrade");
    auto* particles = button.AddComponent<UIParticle>();
    // Only the address is kept. The template belongs to the resources, so it must not be cleared
    // while a button still uses it.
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

// A light row card with a thin darker edge.
void AddRowCard(GameObject& row, Vec2 size) {
    // The two offsets make the edge thicker at the bottom. For a 96 tall row the edge spans -50 to
    // 46 and the face -45 to 47, so 5 units show below, 2 at each side and none on top.
    Kit::AddImage(*Kit::Object("edge", row, {0.0f, -2.0f}, size), Palette::RowEdge, false, Kit::Rounded(size));
    Kit::AddImage(*Kit::Object("face", row, {0.0f, 1.0f}, {size.x - 4.0f, size.y - 4.0f}), Palette::Row, false,
                  Kit::Rounded({size.x - 4.0f, size.y - 4.0f}));
}

// An upgrade button: "강화" over the price beside a coin.
GameObject* MakeUpgradeButton(GameObject& row, Vec2 local, Vec2 size) {
    GameObject* btn = Kit::Button("btnUpgrade", row, local, size, "btn_green");
    AddUpgradeEffect(*btn);
    // The face of the button art is off its middle by a share of the height, so the offset is
    // computed from the size; the same code then suits the 80 and the 90 tall button. Around it
    // the caption spans +2 to +32 and the price -29 to -1.
    const float face = size.y * Kit::FaceLift;
    Kit::Caption(*btn, {0.0f, face + 17.0f}, {150.0f, 30.0f}, Message("강화"), 24.0f);
    // The coin spans x -67 to -37 and the price label -34 to 66, which leaves 3 units between
    // them.
    Kit::Icon("icon", *btn, {-52.0f, face - 15.0f}, {30.0f, 30.0f}, "icon_gold");
    // Clear of the coin: a long price shrinks to this width rather than
    // running into it.
    Kit::Label("lblPrice", *btn, {16.0f, face - 15.0f}, {100.0f, 28.0f}, "", 23.0f, Palette::Price, true);
    return btn;
}

// The panel body and its title; the close button at the header's right end
// calls `close` on the controller.
template <class Owner>
Kit::Frame MakeFrame(GameObject& popup, const UiText& caption, Vec2 size, const char* frameArt, Owner& owner,
                     std::type_identity_t<std::function<void(Owner&)>> close) {
    const Kit::Frame frame = Kit::Popup(popup, caption, size, frameArt);
    // An empty function means that no close button is made at all, rather than one that does
    // nothing. The unlock popup relies on this by passing nullptr.
    if (close) Kit::OnClick(*Kit::CloseButton(frame), owner, std::move(close));
    return frame;
}

// "scrollView"/"Viewport"/"Content": a clipped list that scrolls by dragging.
// Returns the list ("Content").
GameObject* MakeList(GameObject& popup, Vec2 local, Vec2 size, float spacing) {
    GameObject* scroll = Kit::Object("scrollView", popup, local, size);
    GameObject* viewport = Kit::Object("Viewport", *scroll, {0.0f, 0.0f}, size);
    // Clear, but it takes the pointer so a drag between rows still scrolls.
    Kit::AddImage(*viewport, Color::Clear(), true);
    // The mask sits on the viewport and not on the list, so the clipping window stays in place
    // while the content moves beneath it.
    viewport->AddComponent<engine::RectMask>();
    GameObject* content = Kit::Object("Content", *viewport, {0.0f, 0.0f}, size);
    auto* layout = content->AddComponent<engine::VerticalLayout>();
    layout->spacing = spacing;
    auto* scrollRect = scroll->AddComponent<engine::ScrollRect>();
    scrollRect->content = content;
    scrollRect->viewport = viewport;
    return content;
}

// Recipe of UpgradeRowTemplate. It starts from a bare root, so it sets the size itself, and it
// holds nothing specific to one hero: texts are blank or "0" and the picture is unit 0. The card
// has to be added first and the lock last, or the veil would not cover the row.
void BuildUpgradeRow(GameObject& row) {
    row.transform.size = RowSize;
    // The row itself takes the pointer so a drag on it scrolls the list.
    Kit::AddImage(row, Color::Clear(), true);
    AddRowCard(row, RowSize);
    GameObject* portrait = Kit::Object("portrait", row, {-236.0f, 4.0f}, {84.0f, 84.0f});
    Kit::AddImage(*portrait, Palette::Portrait, false, Kit::Art("card_frame"));
    Kit::AddImage(*Kit::Object("Image", row, {-236.0f, 5.0f}, {74.0f, 74.0f}), Color::White(), false,
                  GameManager::GetUnitSprite(0));
    // Sits on the portrait's upper left corner. It spans y 21 to 47, and 47 is also the top of the
    // row's face, so a larger badge would stick out of the card.
    GameObject* badge = Kit::Object("lblIndex", row, {-268.0f, 34.0f}, {26.0f, 26.0f});
    Kit::AddImage(*badge, Palette::IndexBadge, false, Kit::Round({26.0f, 26.0f}));
    Kit::AddText(*badge, "0", 15.0f, Color::White(), true);
    engine::Text* level =
        Kit::Label("lblLevel", row, {-52.0f, 18.0f}, {240.0f, 32.0f}, "", 25.0f, Palette::Head, true);
    // The text starts at x -172. The lock's icon starts at -4, so text wider than 168 would run
    // beneath it on a locked row.
    level->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* att = Kit::Label("lblAtt", row, {-52.0f, -18.0f}, {240.0f, 32.0f}, "", 24.0f, Palette::Ink);
    att->SetAlignment(engine::Text::TextAlign::Left);
    MakeUpgradeButton(row, {196.0f, 0.0f}, {172.0f, 80.0f});
    // A veil over the row; it does not take the pointer, the button under it
    // still answers.
    GameObject* lock = Kit::Object("lblLock", row, {0.0f, 0.0f}, RowSize);
    Kit::AddImage(*lock, Palette::RowLock, false, Kit::Rounded(RowSize));
    // Between the row's numbers and its button, covering neither.
    Kit::Icon("icon", *lock, {18.0f, 0.0f}, {44.0f, 44.0f}, "icon_lock");
    // Spans x 39 to 109, just short of the upgrade button, whose left edge is at 196 - 86 = 110.
    Kit::Label("lbl", *lock, {74.0f, 0.0f}, {70.0f, 40.0f}, Message("잠김"), 28.0f, Color::White(), true);
}

// One row of the utility list: its caption, level, description and button.
void BuildUtilRow(GameObject& content, const std::string& name, const UiText& caption, const char* icon) {
    const Vec2 size{580.0f, 170.0f};
    // The name is the key by which the panel finds the row, so it must not change on its own.
    GameObject* row = Kit::Object(name, content, {0.0f, 0.0f}, size);
    Kit::AddImage(*row, Color::Clear(), true);
    AddRowCard(*row, size);
    Kit::Icon("icon", *row, {-236.0f, 28.0f}, {72.0f, 72.0f}, icon);
    engine::Text* head =
        Kit::Label("lblTitle", *row, {-70.0f, 52.0f}, {240.0f, 34.0f}, caption, 27.0f, Palette::Head, true);
    head->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* level =
        Kit::Label("lblLevel", *row, {-70.0f, 14.0f}, {240.0f, 34.0f}, "", 25.0f, Palette::Ink, true);
    level->SetAlignment(engine::Text::TextAlign::Left);
    engine::Text* desc =
        Kit::Label("lblDescription", *row, {-85.0f, -46.0f}, {370.0f, 60.0f}, "", 22.0f, Palette::InkSoft);
    // The box spans x -270 to 100, 10 short of the button, and its top at y -16 lies below the
    // icon's bottom at -8. That lets the text begin beneath the icon and use the full width;
    // longer text wraps.
    desc->SetAlignment(engine::Text::TextAlign::Left);
    desc->SetWrap(true);
    MakeUpgradeButton(*row, {196.0f, 0.0f}, {172.0f, 90.0f});
}

}  // namespace

// The template's name is "item", so a copy is called "item(Clone)" until it is renamed, as
// BuildUpgradePanel does.
const engine::Template& PanelContent::UpgradeRowTemplate() {
    return SceneTemplates::Get("Prefabs/upgradeRow", "item", BuildUpgradeRow);
}

const engine::Template& PanelContent::UpgradeSparkTemplate() {
    // The recipe captures nothing, so the resources can keep it after the scene that first asked
    // for it is gone.
    return SceneTemplates::Get("Prefabs/upgradeSpark", "upgradeSpark", [](GameObject& root) {
        root.transform.size = {22.0f, 22.0f};
        Kit::AddImage(root, Palette::Price, false, Kit::Round({22.0f, 22.0f}));
        root.AddComponent<ParticleLife>();
    });
}

void PanelContent::BuildUpgradePanel(GameObject& pnlUpgrade, Title& title) {
    auto* panel = pnlUpgrade.AddComponent<UpgradePanel>();
    panel->Host = &title;
    // Needs title.Board with its HeroTemplateList already filled, because the size is read once
    // here. With 5 templates listed, RowCount is 5 + CommonCount; one pushed afterwards is not
    // counted.
    panel->RowCount = static_cast<int>(title.Board->HeroTemplateList.size()) + HeroKind::CommonCount;
    // The title scene wires the menu bar's upgrade button through this pointer once the popups
    // exist, and leaves the button unwired if it is null.
    title.UpgradeScript = panel;
    const Vec2 size{640.0f, 1040.0f};
    MakeFrame<UpgradePanel>(pnlUpgrade, Message("영웅 강화"), size, "bg_panel_l", *panel,
                            [](UpgradePanel& p) { p.OnCloseUpgrade(); });
    // The list spans y -484 to 388 in a panel of -520 to 520, which leaves 132 for the header.
    // Eight rows take 8 * 96 + 7 * 10 = 838 of the 872; a ninth needs scrolling.
    GameObject* content = MakeList(pnlUpgrade, {0.0f, -48.0f}, {588.0f, 872.0f}, 10.0f);
    GameObject* item = engine::Instantiate(UpgradeRowTemplate(), &content->transform);
    item->name = "item (0)";
    // Only this first row is built here. It carries a pointer to its template, so that further
    // rows can start from the recipe and not from whatever this row shows by then.
    item->AddComponent<RowTemplate>()->Recipe = &UpgradeRowTemplate();
    // Made after the item so that it closes the list; rows added later have to go before it.
    Kit::Label("comingSoon", *content, {0.0f, 0.0f}, {RowSize.x, RowSize.y}, Message("새 친구가 곧 찾아옵니다"), 26.0f,
               Palette::InkSoft, true);
}

void PanelContent::BuildUtilPanel(GameObject& pnlUtil, Title& title, engine::Text* lblPopulation) {
    auto* panel = pnlUtil.AddComponent<UtilityPanel>();
    panel->Host = &title;
    // The title scene looks this label up by name on the canvas, so the top labels have to be
    // built before the popups.
    panel->LblPopulation = lblPopulation;
    title.UtilityScript = panel;
    const Vec2 size{640.0f, 760.0f};
    MakeFrame<UtilityPanel>(pnlUtil, Message("편의 기능"), size, "bg_panel_w", *panel,
                            [](UtilityPanel& p) { p.OnCloseUtil(); });
    // Both rows fit without scrolling: 2 * 170 + 20 = 360 of 372. The list ends at y -142, above
    // the arrange button's top at -198.
    GameObject* content = MakeList(pnlUtil, {0.0f, 44.0f}, {588.0f, 372.0f}, 20.0f);
    BuildUtilRow(*content, "itemSummon", Message("소환 등급"), "icon_summon");
    BuildUtilRow(*content, "itemPopulation", Message("수용 인원"), "icon_util");
    GameObject* arrange = Kit::Button("btnArrange", pnlUtil, {0.0f, -250.0f}, {320.0f, 104.0f}, "btn_blue");
    Kit::OnClick<Title>(*arrange, title, [](Title& t) { t.OnArrangeClick(); });
    // The 104 repeats the button's height and has to change with it, or the caption slips off the
    // face.
    Kit::Caption(*arrange, {0.0f, 104.0f * Kit::FaceLift}, {300.0f, 40.0f}, Message("카드 정렬"), 30.0f, "lbl");
}

void PanelContent::BuildUnlockRewardPanel(GameObject& pnlUnlockReward, Title& title) {
    auto* panel = pnlUnlockReward.AddComponent<UnlockRewardPanel>();
    panel->Host = &title;
    title.UnlockScript = panel;
    const Vec2 size{600.0f, 640.0f};
    // Closed only by taking a reward: no close button.
    MakeFrame<UnlockRewardPanel>(pnlUnlockReward, Message("새 친구!"), size, "bg_panel_m", *panel, nullptr);
    GameObject* content = Kit::Object("content", pnlUnlockReward, {0.0f, 80.0f}, {220.0f, 220.0f});
    Kit::AddImage(*content, Palette::Portrait, false, Kit::Art("card_frame"));
    // Larger than the 220 frame, so the glow reaches 20 units past it on each side. It is made
    // after the frame and before the picture, and so is drawn between them.
    Kit::Icon("shine", *content, {0.0f, 0.0f}, {260.0f, 260.0f}, "gold_shine", Palette::RewardShine);
    // No sprite is given here; the picture depends on the reward and is set later. White leaves
    // its colours as they are.
    Kit::AddImage(*Kit::Object("imgIcon", *content, {0.0f, 0.0f}, {180.0f, 180.0f}), Color::White(), false);
    Kit::Label("lblBody", pnlUnlockReward, {0.0f, -58.0f}, {500.0f, 36.0f}, Message("새 친구가 마을을 지키러 왔소!"), 26.0f,
               Palette::Ink, true);
    // The countdown added below presses the button named "btnGet", so this handler serves both a
    // player's press and the timeout.
    Kit::OnClick<UnlockRewardPanel>(*Kit::RewardButton("btnGet", pnlUnlockReward, {-135.0f, -150.0f}, "btn_green",
                                                       Message("받기"), "icon_gold"),
                                    *panel, [](UnlockRewardPanel& p) { p.OnGetForUnlockClick(); });
    Kit::OnClick<UnlockRewardPanel>(*Kit::RewardButton("btnGetAds", pnlUnlockReward, {135.0f, -150.0f},
                                                       "btn_orange", Message("3배 받기"), "icon_video"),
                                    *panel, [](UnlockRewardPanel& p) { p.OnGetAdsForUnlockClick(); });
    // Unattended play takes the plain reward when the countdown runs out.
    Kit::Countdown(pnlUnlockReward, {-150.0f, -250.0f});
}

}  // namespace game
