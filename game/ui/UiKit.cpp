/*
 * Builds interface pieces out of engine objects: a piece starts as a child object with a place and
 * a size, then gets an Image, a Text or a Button component. The larger builders are made of the
 * smaller ones, so popups, reward buttons and countdowns all come down to Object, AddImage and
 * AddText. Nothing is kept between calls: later code reaches a piece through the returned pointer
 * or by its name in the object tree, so renaming one breaks lookups by path. Popup comes before
 * CloseButton and Body, which place themselves by the Frame it returns.
 */
#include "game/ui/UiKit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ui/AutoClose.h"
#include "game/ui/Palette.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;

const engine::Sprite* UiKit::Art(const char* name) { return engine::Resources::LoadSprite(name); }

const engine::Sprite* UiKit::Rounded(Vec2 size) {
    return engine::Resources::ShapeSprite(engine::Sprite::Shape::RoundedRect, size);
}

const engine::Sprite* UiKit::Round(Vec2 size) {
    return engine::Resources::ShapeSprite(engine::Sprite::Shape::Circle, size);
}

engine::Image* UiKit::AddImage(GameObject& go, Color color, bool raycast, const engine::Sprite* sprite) {
    auto* image = go.AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = raycast;
    image->sprite = sprite;
    return image;
}

engine::Text* UiKit::AddText(GameObject& go, const UiText& text, float fontSize, Color color, bool bold) {
    auto* label = go.AddComponent<engine::Text>();
    text.ShowOn(*label);
    label->SetFontSize(fontSize);
    label->SetColor(color);
    label->SetBold(bold);
    return label;
}

GameObject* UiKit::Object(const std::string& name, GameObject& parent, Vec2 local, Vec2 size) {
    GameObject* go = GameObject::Create(name, &parent.transform);
    go->transform.localPosition = {local.x, local.y, 0.0f};
    go->transform.size = size;
    return go;
}

GameObject* UiKit::Icon(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const char* sprite,
                        Color color) {
    GameObject* go = Object(name, parent, local, size);
    // Raycast is off, so an icon laid over a button leaves the press to the button.
    AddImage(*go, color, false, Art(sprite));
    return go;
}

engine::Text* UiKit::Label(const std::string& name, GameObject& parent, Vec2 local, Vec2 size,
                           const UiText& text, float fontSize, Color color, bool bold) {
    // Text never takes the pointer (the engine's default), so a label laid
    // over a button does not swallow its presses.
    return AddText(*Object(name, parent, local, size), text, fontSize, color, bold);
}

engine::Text* UiKit::PillLabel(const std::string& name, GameObject& parent, Vec2 local, Vec2 size,
                               const UiText& text, float fontSize, Color color, bool bold) {
    GameObject* go = Object(name, parent, local, size);
    AddImage(*go, Palette::Pill, false, Rounded(size));
    return AddText(*go, text, fontSize, color, bold);
}

engine::Text* UiKit::Caption(GameObject& button, Vec2 local, Vec2 size, const UiText& text, float fontSize,
                             const char* name) {
    // The dark copy is made first, as the bright one belongs over it. Only the bright label is
    // returned, so code that changes a caption later must also set the child named "shadow", or
    // the old words stay behind the new ones.
    Label("shadow", button, {local.x + 1.5f, local.y - 2.5f}, size, text, fontSize, Palette::CaptionShadow, true);
    return Label(name, button, local, size, text, fontSize, Color::White(), true);
}

GameObject* UiKit::Button(const std::string& name, GameObject& parent, Vec2 local, Vec2 size, const char* sprite) {
    GameObject* go = Object(name, parent, local, size);
    AddImage(*go, Color::White(), true, Art(sprite));
    go->AddComponent<engine::Button>();
    return go;
}

void UiKit::SetLabel(GameObject& root, const char* path, const UiText& text) {
    // A missing object and an object without a Text both end here quietly, so a mistyped path
    // shows up only as a label that never changes.
    GameObject* obj = root.Find(path);
    if (auto* label = obj ? obj->GetComponent<engine::Text>() : nullptr) text.ShowOn(*label);
}

UiKit::Frame UiKit::Popup(GameObject& popup, const UiText& title, Vec2 panelSize, const char* frameArt) {
    // An image already on the popup is left untouched, its colour and raycast flag included.
    if (!popup.GetComponent<engine::Image>()) AddImage(popup, Palette::Dim, true);
    GameObject* panel = Object("panel", popup, {0.0f, 0.0f}, panelSize);
    AddImage(*panel, Color::White(), true, Art(frameArt));
    const Frame frame{&popup, panelSize};
    const Vec2 titleSize{panelSize.x - 160.0f, 52.0f};
    // Both titles hang on the popup, not on the panel. The panel sits at the popup's centre, so
    // the Frame's heights hold for either: a panel 800 high has its header at 330 and this shadow
    // at 327.
    Label("lblTitleShadow", popup, {2.0f, frame.HeaderY() - 3.0f}, titleSize, title, 38.0f, Palette::TitleShadow,
          true);
    Label("lblTitle", popup, {0.0f, frame.HeaderY()}, titleSize, title, 38.0f, Color::White(), true);
    return frame;
}

GameObject* UiKit::CloseButton(const Frame& frame) {
    // The centre lies 52 inside the panel's right edge and the button is 64 wide, which leaves a
    // gap of 20.
    return Button("btnClose", *frame.popup, {frame.size.x / 2 - 52.0f, frame.HeaderY() + 2.0f}, {64.0f, 64.0f},
                  "btn_close");
}

engine::Text* UiKit::Body(const std::string& name, const Frame& frame, float y, float height, const UiText& text,
                          float fontSize) {
    // Taking 110 off the width leaves a margin of 55 on each side: a panel 600 wide gets lines of
    // 490.
    engine::Text* body =
        Label(name, *frame.popup, {0.0f, y}, {frame.size.x - 110.0f, height}, text, fontSize, Palette::Ink, true);
    body->SetWrap(true);
    return body;
}

GameObject* UiKit::RewardButton(const std::string& name, GameObject& popup, Vec2 local, const char* sprite,
                                const UiText& caption, const char* amountIcon) {
    const Vec2 size{240.0f, 112.0f};
    GameObject* btn = Button(name, popup, local, size, sprite);
    // 112 * 0.04 is 4.48, so the caption sits at 24.48 and the icon and amount at -15.52, evenly
    // about the middle of the face.
    const float face = size.y * FaceLift;
    Caption(*btn, {0.0f, face + 20.0f}, {220.0f, 34.0f}, caption, 28.0f);
    Icon("icon", *btn, {-62.0f, face - 20.0f}, {36.0f, 36.0f}, amountIcon);
    Label("lbl", *btn, {14.0f, face - 20.0f}, {130.0f, 34.0f}, "0", 28.0f, Palette::Price, true);
    return btn;
}

AutoClose* UiKit::Countdown(GameObject& popup, Vec2 local) {
    GameObject* badge = Object("lblAutoClose", popup, local, {48.0f, 48.0f});
    AddImage(*badge, Palette::Countdown, false, Round({48.0f, 48.0f}));
    engine::Text* countdown = AddText(*badge, "5", 28.0f, Color::White(), true);
    // The hint's box starts 30 right of the badge's centre (180 less half of 300), 6 past the
    // badge's edge. Left alignment keeps the words beside the badge whatever their length.
    engine::Text* hint =
        Label("lblHint", *badge, {180.0f, 0.0f}, {300.0f, 36.0f}, engine::Message("초 뒤에 자동으로 받습니다"), 24.0f,
              Palette::InkSoft, true);
    hint->SetAlignment(engine::Text::TextAlign::Left);
    // A popup may come with its countdown already.
    auto* autoClose = popup.GetComponent<AutoClose>();
    if (!autoClose) autoClose = popup.AddComponent<AutoClose>();
    autoClose->Lbl = countdown;
    // The button is looked up now, so "btnGet" has to be built before this call to be wired.
    if (GameObject* get = popup.Find("btnGet")) autoClose->AutoButton = get->GetComponent<engine::Button>();
    // The component lives on the popup and not on the badge, so hiding the badge would not stop
    // it: each is switched off by itself.
    autoClose->SetEnabled(false);
    badge->SetActive(false);
    return autoClose;
}

}  // namespace game
