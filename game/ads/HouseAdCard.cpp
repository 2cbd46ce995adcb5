#include "game/ads/HouseAdCard.h"

#include "engine/ads/HouseInterstitialAd.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"

namespace game {

HouseAdCard* HouseAdCard::Open(engine::HouseInterstitialAd& ad) {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return nullptr;
    constexpr float w = engine::Canvas::Width;
    constexpr float h = engine::Canvas::Height;
    using engine::Color;

    engine::GameObject* root = UiKit::Object("pnlHouseAd", *canvas->gameObject, {w / 2, h / 2}, {w, h});
    // The dim takes every pointer hit, so nothing under the card reacts.
    UiKit::AddImage(*root, Palette::AdDim);

    engine::GameObject* panel = UiKit::Object("card", *root, {0, 0}, {600, 800});
    UiKit::AddImage(*panel, Color::White(), true, UiKit::Art("bg_panel"));
    // The frame's orange header is the band 24..116 pixels from its top.
    const float header = 400 - 70;
    const Color brown = Palette::TitleShadow;
    UiKit::Label("lblHeaderShadow", *panel, {2, header - 3}, {400, 52}, engine::Message("추천 게임"), 38, brown,
                 true);
    UiKit::Label("lblHeader", *panel, {0, header}, {400, 52}, engine::Message("추천 게임"), 38,
                 Color::White(), true);
    engine::GameObject* badge = UiKit::Object("badge", *panel, {-236, header + 2}, {64, 34});
    UiKit::AddImage(*badge, brown, true, UiKit::Rounded({64, 34}));
    UiKit::Label("lblAd", *badge, {0, 0}, {64, 34}, "AD", 22, Color::White(), true);
    UiKit::Icon("emblem", *panel, {0, 130}, {300, 300}, "emblem");
    UiKit::Label("lblTitle", *panel, {0, -70}, {520, 60}, engine::Message("마을을 지켜라!"), 44, Palette::AdTitle, true);
    UiKit::Label("lblBody", *panel, {0, -145}, {500, 80}, engine::Message("친구와 함께하면 좀비도 두렵지 않다"), 28,
                 Palette::InkSoft)
        ->SetWrap(true);

    // The big button only closes the card as well: the desktop has no store
    // to send the player to.
    engine::GameObject* play = UiKit::Button("btnPlay", *panel, {0, -275}, {300, 112}, "btn_green");
    UiKit::Caption(*play, {0, 5}, {280, 50}, engine::Message("지금 하기"), 34, "lbl");
    engine::GameObject* close = UiKit::Button("btnClose", *panel, {248, header + 2}, {64, 64}, "btn_close");

    auto* card = root->AddComponent<HouseAdCard>();
    card->_ad = &ad;
    UiKit::OnClick<HouseAdCard>(*close, *card, [](HouseAdCard& c) { c.Close(); });
    UiKit::OnClick<HouseAdCard>(*play, *card, [](HouseAdCard& c) { c.Close(); });
    return card;
}

// The time adds up with a window too, but counts only without one: at 0.25 s a frame, the fourth
// Update closes the card.
void HouseAdCard::Update() {
    _shownFor += engine::Time::deltaTime;
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) {
        Close();
    } else if (!engine::Window::Current() && _shownFor >= HeadlessCloseTime) {
        Close();
    }
}

void HouseAdCard::Close() {
    // The service replaces its ad after the close; this card must not touch it again.
    if (_closed) return;
    // Set before calling the ad, so a Close reached again from there returns at once.
    _closed = true;
    // An ad that has already stopped showing is not closed twice, yet the card still goes.
    if (_ad->IsShowing()) _ad->Close();
    engine::Destroy(gameObject);
}

}  // namespace game
