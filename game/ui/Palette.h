#pragma once

#include "engine/core/Color.h"

namespace game {

// The colours of the battle screen and its popups, named by what they are
// for, so a panel and the screen around it never drift apart.
struct Palette {
    Palette() = delete;

    using Color = engine::Color;

    // The full-screen backdrop behind a popup.
    static constexpr Color Dim{0.0f, 0.0f, 0.0f, 0.62f};
    // Dark pills behind the labels that sit on the battlefield, so the text
    // reads over the fog, the grass and the zombies alike.
    static constexpr Color Pill{0.08f, 0.06f, 0.1f, 0.62f};
    // The tutorial's hint card, darker than a pill: it carries a paragraph.
    static constexpr Color Hint{0.08f, 0.06f, 0.1f, 0.86f};
    static constexpr Color Gold = Color::Hex(0xffd84a);
    // Body text on the cream paper of the popups.
    static constexpr Color Ink = Color::Hex(0x4a2c12);
    static constexpr Color InkSoft = Color::Hex(0x7a5634);
    // A row's heading on the paper.
    static constexpr Color Head = Color::Hex(0xc25a0a);
    // The popup titles' dark copy on the orange header.
    static constexpr Color TitleShadow = Color::Hex(0x8a3a08);
    // The soft dark copy under a bright caption.
    static constexpr Color CaptionShadow{0.0f, 0.0f, 0.0f, 0.35f};
    // Amounts on coloured buttons.
    static constexpr Color Price = Color::Hex(0xfff2b0);
    // Rows are lighter cards on the paper with a thin darker edge.
    static constexpr Color Row = Color::Hex(0xfffdf6);
    static constexpr Color RowEdge = Color::Hex(0xd9b98a);
    // The paper behind a hero's picture.
    static constexpr Color Portrait = Color::Hex(0xf1dfbd);
    // The round badge of a card's or a row's hero index.
    static constexpr Color IndexBadge = Color::Hex(0x2b1d14, 0.85f);
    // A settings switch that is on keeps its button's own colours; one that
    // is off is greyed.
    static constexpr Color SwitchOn{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color SwitchOff{0.5f, 0.5f, 0.5f, 1.0f};
    // The badge of a popup's countdown.
    static constexpr Color Countdown = Color::Hex(0xe07a1a);
};

}  // namespace game
