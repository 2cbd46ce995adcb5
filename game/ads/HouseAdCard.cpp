/*
 * Builds a full-screen advertisement out of UI objects and takes it down again. Open lays a dim
 * over the canvas, puts the panel with its texts and two buttons on top, and attaches the card
 * component to the root. Both buttons, the Escape key and the headless timer in Update all end in
 * Close, which closes the borrowed ad and destroys the root.
 */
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

namespace game {

namespace {

// The position is a point on the canvas, not an offset from the parent: the badge and the label
// inside it pass the same one.
engine::GameObject* AddBox(const char* name, engine::Transform& parent, engine::Vec2 position, engine::Vec2 size) {
    auto* object = engine::GameObject::Create(name, &parent);
    object->transform.SetPosition({position.x, position.y, 0.0f});
    object->transform.size = size;
    return object;
}

engine::Text* AddLabel(const char* name, engine::Transform& parent, engine::Vec2 position, engine::Vec2 size,
                       float fontSize, const char* text) {
    auto* label = AddBox(name, parent, position, size)->AddComponent<engine::Text>();
    label->SetFontSize(fontSize);
    label->SetWrap(true);
    label->SetText(text);
    return label;
}

}  // namespace

// The ad is kept as a plain pointer, so it must stay alive until Close has run. Without a canvas
// nothing is built and the ad is left untouched.
HouseAdCard* HouseAdCard::Open(engine::HouseInterstitialAd& ad) {
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return nullptr;
    constexpr float w = engine::Canvas::Width;
    constexpr float h = engine::Canvas::Height;

    engine::GameObject* root = AddBox("pnlHouseAd", *canvas->transform, {w / 2, h / 2}, {w, h});
    // The dim takes every pointer hit, so nothing under the card reacts.
    auto* dim = root->AddComponent<engine::Image>();
    dim->color = engine::Color(0.0f, 0.0f, 0.0f, 0.85f);

    engine::GameObject* panel = AddBox("card", root->transform, {w / 2, h / 2}, {600, 800});
    panel->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("bg_panel");
    // The frame's orange header is the band 24..116 pixels from its top.
    const float header = h / 2 + 400 - 70;
    // The band's middle is (24 + 116) / 2 = 70 below the panel's top edge at h / 2 + 400. The
    // shadow is added before its label, 2 to the right and 3 lower.
    AddLabel("lblHeaderShadow", panel->transform, {w / 2 + 2, header - 3}, {400, 52}, 38, "<b>추천 게임</b>")
        ->SetColor(engine::Color::Hex(0x8a3a08));
    AddLabel("lblHeader", panel->transform, {w / 2, header}, {400, 52}, 38, "<b>추천 게임</b>");
    engine::GameObject* badge = AddBox("badge", panel->transform, {w / 2 - 236, header + 2}, {64, 34});
    auto* badgeImage = badge->AddComponent<engine::Image>();
    badgeImage->sprite = engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, {64, 34});
    badgeImage->color = engine::Color::Hex(0x8a3a08);
    AddLabel("lblAd", badge->transform, {w / 2 - 236, header + 2}, {64, 34}, 22, "<b>AD</b>");
    // Measured from the middle, the emblem spans -20 to 280, just under the header band, which
    // ends at 400 - 116 = 284.
    engine::GameObject* emblem = AddBox("emblem", panel->transform, {w / 2, h / 2 + 130}, {300, 300});
    emblem->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("emblem");
    AddLabel("lblTitle", panel->transform, {w / 2, h / 2 - 70}, {520, 60}, 44, "<b>마을을 지켜라!</b>")
        ->SetColor(engine::Color::Hex(0x5a3a1a));
    AddLabel("lblBody", panel->transform, {w / 2, h / 2 - 145}, {500, 80}, 28, "친구와 함께하면 좀비도 두렵지 않다")
        ->SetColor(engine::Color::Hex(0x7a5634));

    // The big button only closes the card as well: the desktop has no store
    // to send the player to.
    engine::GameObject* play = AddBox("btnPlay", panel->transform, {w / 2, h / 2 - 275}, {300, 112});
    play->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("btn_green");
    auto* playButton = play->AddComponent<engine::Button>();
    AddLabel("lblShadow", play->transform, {w / 2 + 2, h / 2 - 273}, {280, 50}, 34, "<b>지금 하기</b>")
        ->SetColor(engine::Color(0.0f, 0.0f, 0.0f, 0.3f));
    AddLabel("lbl", play->transform, {w / 2, h / 2 - 270}, {280, 50}, 34, "<b>지금 하기</b>");

    engine::GameObject* close = AddBox("btnClose", panel->transform, {w / 2 + 248, header + 2}, {64, 64});
    close->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("btn_close");
    auto* button = close->AddComponent<engine::Button>();

    auto* card = root->AddComponent<HouseAdCard>();
    // Must be set before any Close, which uses the pointer without a null check.
    card->_ad = &ad;
    button->onClick.Subscribe(card, [card] { card->Close(); });
    playButton->onClick.Subscribe(card, [card] { card->Close(); });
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
