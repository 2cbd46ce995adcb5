#include "game/scenes/InGameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"

#include <fmt/format.h>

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

void InGameScene::Build() {
    engine::World::BuildScope scope;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::Hex(0x3a2f4a);

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
    canvas->AddComponent<engine::Canvas>();

    const GameManager* manager = GameManager::Instance();
    AddLabel(*canvas, "lblStage", {360.0f, 800.0f, 0.0f}, {600.0f, 120.0f}, 72.0f)
        ->SetText(fmt::format("<b>제 {0}막</b>", manager->Stage));
    AddLabel(*canvas, "lblBoss", {360.0f, 690.0f, 0.0f}, {600.0f, 60.0f}, 36.0f)
        ->SetText(manager->IsBoss ? "<color=red>두목이 기다린다</color>" : "전투를 준비하라");

    GameObject* buttonObject = GameObject::Create("btnBack", &canvas->transform);
    buttonObject->transform.localPosition = {360.0f, 220.0f, 0.0f};
    buttonObject->transform.size = {320.0f, 110.0f};
    auto* image = buttonObject->AddComponent<engine::Image>();
    image->sprite = engine::Resources::LoadSprite("btn_orange");
    auto* button = buttonObject->AddComponent<engine::Button>();
    AddLabel(*buttonObject, "lbl", {0.0f, 0.0f, 0.0f}, {320.0f, 110.0f}, 40.0f)->SetText("돌아가기");
    button->onClick.Subscribe(button, [] { engine::SceneManager::LoadScene("Title"); });
}

}  // namespace game
