/*
 * Builds a small self-running test screen: a tweened circle in the world and, on a canvas, a
 * title, a hint and a press counter. Build only wires things up; afterwards the tween drives the
 * circle and the button's handler rewrites its own caption. The press count lives in that handler,
 * so it starts again from zero with each Build.
 */
#include "game/scenes/PlaceholderScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <memory>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

engine::Text* AddLabel(GameObject& parent, const char* name, Vec3 position, Vec2 size, float fontSize) {
    auto* object = GameObject::Create(name, &parent.transform);
    object->transform.localPosition = position;
    object->transform.size = size;
    auto* text = object->AddComponent<engine::Text>();
    text->SetFontSize(fontSize);
    return text;
}

}  // namespace

void PlaceholderScene::Build() {
    auto* cameraObject = GameObject::Create("Main Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographicSize = 6.4f;
    camera->backgroundColor = Color::Hex(0x2f4a3a);

    auto* walker = GameObject::Create("walker");
    walker->transform.localPosition = {0, 3, 0};
    auto* sprite = walker->AddComponent<engine::SpriteRenderer>();
    sprite->sprite = engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, {80, 80});
    sprite->color = Color::Hex(0x8bc34a);
    // Runs from the starting height 3 down to -3 in 4 seconds; -1 loops without end, and Yoyo
    // reverses each pass so the circle doesn't jump back to the top.
    engine::Tween::LocalMoveY(walker->transform, -3.0f, 4.0f).SetLoops(-1, engine::LoopType::Yoyo);

    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<engine::Canvas>();

    auto* title = AddLabel(*canvasObject, "lblTitle", {360, 1100, 0}, {600, 120}, 72);
    title->SetText("<b>타운가드</b>");
    AddLabel(*canvasObject, "lblHint", {360, 1000, 0}, {600, 60}, 32)->SetText("전투 화면을 준비하고 있다");

    auto* buttonObject = GameObject::Create("btnPress", &canvasObject->transform);
    buttonObject->transform.localPosition = {360, 200, 0};
    buttonObject->transform.size = {320, 110};
    buttonObject->AddComponent<engine::Image>()->color = Color::Hex(0xf5a623);
    auto* button = buttonObject->AddComponent<engine::Button>();
    auto* label = AddLabel(*buttonObject, "lbl", {0, 0, 0}, {320, 110}, 40);
    label->SetText("눌러 보기");
    // The handler outlives this function, so the count is on the heap and shared by any copies of
    // the lambda. A plain int captured by reference would dangle.
    auto presses = std::make_shared<int>(0);
    // Increments before formatting, so the first press shows 1.
    button->onClick.Subscribe(button, [label, presses] { label->SetText(fmt::format("{0}번 눌렀다", ++*presses)); });
}

}  // namespace game
