/*
 * Builds a static card screen from code: a camera over a darkened battlefield sprite, and a canvas
 * with a card, an emblem, two labels and a button. The stage number and boss flag are read from
 * GameManager once, during Build, and turned into label text, so later changes there don't reach
 * this screen. Nothing here runs per frame; the one way on is the button, which loads the scene
 * named "Title".
 */
#include "game/scenes/InGameScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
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

// The position is local to the parent, so the same helper takes canvas coordinates for the stage
// labels and {0, 0} to centre a caption on its button.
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
    // Lives until Build returns, holding back every Awake until the whole tree is wired.
    engine::World::BuildScope scope;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Color::Hex(0x3a2f4a);
    camera->orthographicSize = 4.0f;

    // The battlefield, darkened, behind the stage card.
    GameObject* bg = GameObject::Create("Background");
    // Fits the picture to the camera: 1280 pixels at 100 per unit is 12.8 units, times 0.625 is 8,
    // twice the orthographicSize of 4. Change one and the other must follow.
    bg->transform.localScale = {0.625f, 0.625f, 1.0f};
    auto* sr = bg->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Resources::LoadSprite("bg_battle");
    sr->color = Color(0.45f, 0.42f, 0.5f, 1.0f);
    sr->sortingOrder = -100;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
    canvas->AddComponent<engine::Canvas>();

    auto* card = GameObject::Create("card", &canvas->transform);
    card->transform.localPosition = {360.0f, 760.0f, 0.0f};
    card->transform.size = {600.0f, 640.0f};
    card->AddComponent<engine::Image>()->sprite = engine::Resources::LoadSprite("bg_panel_m");
    // A child of the canvas, not of the card, so moving the card leaves the emblem and labels
    // behind.
    auto* emblem = GameObject::Create("emblem", &canvas->transform);
    emblem->transform.localPosition = {360.0f, 900.0f, 0.0f};
    emblem->transform.size = {220.0f, 220.0f};
    auto* emblemImage = emblem->AddComponent<engine::Image>();
    emblemImage->sprite = engine::Resources::LoadSprite("emblem");
    emblemImage->raycastTarget = false;

    const GameManager* manager = GameManager::Instance();
    engine::Text* stage = AddLabel(*canvas, "lblStage", {360.0f, 700.0f, 0.0f}, {520.0f, 110.0f}, 72.0f);
    // Stages count from 0 in the store and from 1 on every screen.
    stage->SetText(fmt::format("<b>제 {0}막</b>", manager->Stage + 1));
    stage->SetColor(Color::Hex(0x4a2c12));
    engine::Text* boss = AddLabel(*canvas, "lblBoss", {360.0f, 600.0f, 0.0f}, {520.0f, 60.0f}, 36.0f);
    // The boss line carries its red in its own markup; the brown set below is the label's base
    // colour.
    boss->SetText(manager->IsBoss ? "<b><color=#c0301a>두목이 기다린다</color></b>" : "<b>전투를 준비하라</b>");
    boss->SetColor(Color::Hex(0x7a5634));

    GameObject* buttonObject = GameObject::Create("btnBack", &canvas->transform);
    // Spans 245 to 355 in height, clear of the card's lower edge at 440.
    buttonObject->transform.localPosition = {360.0f, 300.0f, 0.0f};
    buttonObject->transform.size = {320.0f, 110.0f};
    auto* image = buttonObject->AddComponent<engine::Image>();
    image->sprite = engine::Resources::LoadSprite("btn_orange");
    auto* button = buttonObject->AddComponent<engine::Button>();
    AddLabel(*buttonObject, "lbl", {0.0f, 0.0f, 0.0f}, {320.0f, 110.0f}, 40.0f)->SetText("<b>돌아가기</b>");
    button->onClick.Subscribe(button, [] { engine::SceneManager::LoadScene("Title"); });
}

}  // namespace game
