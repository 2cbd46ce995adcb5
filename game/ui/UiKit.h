#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

#include <string>

namespace engine {
class GameObject;
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

// The pieces every interface builder (the battle screen, its panels) puts
// its objects together from.

// The sprite of a picture in the art folder, by name.
const engine::Sprite* Art(const char* name);
// A rounded rectangle of that size, as buttons and pills are drawn.
const engine::Sprite* Rounded(engine::Vec2 size);

engine::Image* AddImage(engine::GameObject& go, engine::Color color, bool raycast = true,
                        const engine::Sprite* sprite = nullptr);
engine::Text* AddText(engine::GameObject& go, const std::string& text, float fontSize,
                      engine::Color color = engine::Color::White(), bool bold = false);

}  // namespace game
