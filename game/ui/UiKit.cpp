#include "game/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

const engine::Sprite* Art(const char* name) { return engine::Resources::LoadSprite(name); }

const engine::Sprite* Rounded(engine::Vec2 size) {
    return engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, size);
}

engine::Image* AddImage(engine::GameObject& go, engine::Color color, bool raycast, const engine::Sprite* sprite) {
    auto* image = go.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    image->sprite = sprite;
    return image;
}

engine::Text* AddText(engine::GameObject& go, const std::string& text, float fontSize, engine::Color color,
                      bool bold) {
    auto* label = go.AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetBold(bold);
    return label;
}

}  // namespace game
