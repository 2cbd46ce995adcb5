/*
 * Builds a one-card scene in a single pass: camera, darkened backdrop, canvas, card, two labels
 * and a button whose press loads "Title". The stage number and the boss flag are read from
 * GameManager while the labels are made, so the texts do not follow a later change.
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
#include "game/battle/StageRules.h"
#include "game/core/GameManager.h"
#include "game/ui/Palette.h"
#include "game/ui/UiKit.h"


namespace game {

using engine::Color;
using engine::GameObject;

void InGameScene::Build() {
    // Held until the function returns, so no Awake runs before the objects are wired.
    engine::World::BuildScope scope;

    GameObject* cameraObject = GameObject::Create("Main Camera");
    cameraObject->transform.localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->backgroundColor = Palette::StageCardBackground;
    camera->orthographicSize = 4.0f;

    // The battlefield, darkened, behind the stage card.
    GameObject* bg = GameObject::Create("Background");
    // The picture is 12.8 units tall and the camera shows 2 * 4 = 8, so 8 / 12.8 = 0.625 fills the
    // height exactly. Change this together with orthographicSize.
    bg->transform.localScale = {0.625f, 0.625f, 1.0f};
    auto* sr = bg->AddComponent<engine::SpriteRenderer>();
    sr->sprite = engine::Resources::LoadSprite("bg_battle");
    sr->color = Palette::StageCardField;
    sr->sortingOrder = -100;

    GameObject* canvas = GameObject::Create("Canvas");
    canvas->transform.size = {engine::Canvas::Width, engine::Canvas::Height};
    canvas->AddComponent<engine::Canvas>();

    // Positions are centres, with y upwards: the card covers 760 - 320 = 440 to 1080. The button
    // at 300, 110 tall, ends at 355, below it.
    GameObject* card = UiKit::Object("card", *canvas, {360.0f, 760.0f}, {600.0f, 640.0f});
    UiKit::AddImage(*card, Color::White(), true, UiKit::Art("bg_panel_m"));
    UiKit::Icon("emblem", *canvas, {360.0f, 900.0f}, {220.0f, 220.0f}, "emblem");

    const GameManager* manager = GameManager::Instance();
    UiKit::Label("lblStage", *canvas, {360.0f, 700.0f}, {520.0f, 110.0f},
                 engine::Message("<b>제 {0}막</b>", StageRules::Shown(manager->Stage)), 72.0f, Palette::Ink);
    UiKit::Label("lblBoss", *canvas, {360.0f, 600.0f}, {520.0f, 60.0f},
                 manager->IsBoss ? engine::Message("<b><color=#c0301a>두목이 기다린다</color></b>")
                                 : engine::Message("<b>전투를 준비하라</b>"),
                 36.0f, Palette::InkSoft);

    GameObject* back = UiKit::Button("btnBack", *canvas, {360.0f, 300.0f}, {320.0f, 110.0f}, "btn_orange");
    // A child of the button, so {0, 0} is the button's middle.
    UiKit::Label("lbl", *back, {0.0f, 0.0f}, {320.0f, 110.0f}, engine::Message("<b>돌아가기</b>"), 40.0f);
    auto* button = back->GetComponent<engine::Button>();
    button->onClick.Subscribe(button, [] { engine::SceneManager::LoadScene("Title"); });
}

}  // namespace game
