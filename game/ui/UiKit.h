#pragma once

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec2.h"
#include "engine/ui/Button.h"
#include "game/ui/UiText.h"

#include <functional>
#include <string>
#include <utility>

namespace engine {
class Image;
class Text;
struct Sprite;
}  // namespace engine

namespace game {

class AutoClose;

// The one set of pieces the battle screen and every popup are put together
// from. Every piece is placed by its centre relative to its parent's centre
// (canvas units), so a part built anywhere keeps its layout; labels and
// icons never take the pointer, buttons and backdrops do. A text a player
// reads is given as an engine::Message, so it follows the player's language.
class UiKit {
public:
    UiKit() = delete;

    // The button sprites are drawn with a darker lip along the bottom: their
    // face, where labels belong, is centred this share of the button's
    // height above the middle.
    static constexpr float FaceLift = 0.04f;

    // ---- Sprites ----------------------------------------------------------
    // A picture in the art folder, by name.
    static const engine::Sprite* Art(const char* name);
    // A rounded rectangle of that size, as buttons and pills are drawn.
    static const engine::Sprite* Rounded(engine::Vec2 size);
    static const engine::Sprite* Round(engine::Vec2 size);

    // ---- Components on an object that exists --------------------------------
    static engine::Image* AddImage(engine::GameObject& go, engine::Color color, bool raycast = true,
                                   const engine::Sprite* sprite = nullptr);
    static engine::Text* AddText(engine::GameObject& go, const UiText& text, float fontSize,
                                 engine::Color color = engine::Color::White(), bool bold = false);

    // ---- Pieces -----------------------------------------------------------
    // A bare object with a rectangle.
    static engine::GameObject* Object(const std::string& name, engine::GameObject& parent, engine::Vec2 local,
                                      engine::Vec2 size = {100.0f, 100.0f});
    // A picture.
    static engine::GameObject* Icon(const std::string& name, engine::GameObject& parent, engine::Vec2 local,
                                    engine::Vec2 size, const char* sprite,
                                    engine::Color color = engine::Color::White());
    static engine::Text* Label(const std::string& name, engine::GameObject& parent, engine::Vec2 local,
                               engine::Vec2 size, const UiText& text, float fontSize,
                               engine::Color color = engine::Color::White(), bool bold = false);
    // A label with its own dark pill behind it (both on one object, so the
    // pill shows and hides, moves and scales with the text).
    static engine::Text* PillLabel(const std::string& name, engine::GameObject& parent, engine::Vec2 local,
                                   engine::Vec2 size, const UiText& text, float fontSize, engine::Color color,
                                   bool bold = true);
    // Bright bold text for a coloured button, with a soft dark copy
    // ("shadow") a little below it that keeps it readable on every colour.
    static engine::Text* Caption(engine::GameObject& button, engine::Vec2 local, engine::Vec2 size,
                                 const UiText& text, float fontSize, const char* name = "lblCaption");
    // A button drawn with `sprite`; nothing happens on a press until
    // OnClick wires it.
    static engine::GameObject* Button(const std::string& name, engine::GameObject& parent, engine::Vec2 local,
                                      engine::Vec2 size, const char* sprite);
    // A press of `button` calls `action` on `owner` while the owner lives.
    template <class Owner>
    static void OnClick(engine::GameObject& button, Owner& owner, std::function<void(Owner&)> action) {
        auto* clickable = button.GetComponent<engine::Button>();
        if (!clickable || !action) return;
        engine::Handle<Owner> handle = &owner;
        clickable->onClick.Subscribe(&owner, [handle, action = std::move(action)] {
            if (Owner* o = handle.Get()) action(*o);
        });
    }

    // The text of the label at `path` under `root`; nothing when there is
    // none (a popup the scene left out).
    static void SetLabel(engine::GameObject& root, const char* path, const UiText& text);

    // ---- Popups -----------------------------------------------------------
    // A popup: a dimmed full-screen backdrop that keeps touches off the
    // board, a framed panel in the middle ("panel") and the title in its
    // header ("lblTitle" over "lblTitleShadow"). The frame art exists for
    // each popup shape ("bg_panel_s", "_m", ...) and is drawn at the panel's
    // size, so its border and header keep their proportions.
    struct Frame {
        engine::GameObject* popup = nullptr;
        engine::Vec2 size;
        // Centre height of the orange header band, and the panel's lower
        // edge, relative to the popup's centre.
        float HeaderY() const { return size.y / 2 - 70.0f; }
        float Bottom() const { return -size.y / 2; }
    };
    // Fills `popup`; a popup that has a backdrop image keeps it.
    static Frame Popup(engine::GameObject& popup, const UiText& title, engine::Vec2 panelSize,
                       const char* frameArt);
    // "btnClose" at the right end of the header.
    static engine::GameObject* CloseButton(const Frame& frame);
    // Ink on the paper, wrapping inside the panel's margins.
    static engine::Text* Body(const std::string& name, const Frame& frame, float y, float height,
                              const UiText& text, float fontSize = 28.0f);
    // A reward button: its caption on top and the amount "lbl" beside a coin
    // (or a film, for the advertised triple reward) below it.
    static engine::GameObject* RewardButton(const std::string& name, engine::GameObject& popup, engine::Vec2 local,
                                            const char* sprite, const UiText& caption, const char* amountIcon);
    // The countdown of unattended play: "lblAutoClose" shows the seconds left
    // in a badge, with its explanation "lblHint" beside it; both hide with
    // the badge. When it runs out it presses the popup's "btnGet". Off until
    // the popup is opened during auto play.
    static AutoClose* Countdown(engine::GameObject& popup, engine::Vec2 local);
};

}  // namespace game
