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
    engine::GameObject* emblem = AddBox("emblem", panel->transform, {w / 2, h / 2 + 130}, {320, 320});
    emblem->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("emblem");
    AddLabel("lblTitle", panel->transform, {w / 2, h / 2 - 90}, {520, 60}, 40, "<b>마을을 지켜라!</b>")
        ->SetColor(engine::Color::Hex(0x5a3a1a));
    AddLabel("lblBody", panel->transform, {w / 2, h / 2 - 170}, {520, 90}, 28, "친구와 함께하면 좀비도 두렵지 않다")
        ->SetColor(engine::Color::Hex(0x5a3a1a));

    engine::GameObject* close = AddBox("btnClose", panel->transform, {w / 2 + 260, h / 2 + 360}, {64, 64});
    close->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("btn_close");
    auto* button = close->AddComponent<engine::Button>();

    auto* card = root->AddComponent<HouseAdCard>();
    card->_ad = &ad;
    button->onClick.Subscribe(card, [card] { card->Close(); });
    return card;
}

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
    _closed = true;
    if (_ad->IsShowing()) _ad->Close();
    engine::Destroy(gameObject);
}

}  // namespace game
