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
    // The veil over an upgrade row whose hero is not made yet.
    static constexpr Color RowLock{0.16f, 0.1f, 0.06f, 0.78f};
    // The glow behind the new hero of the unlock reward.
    static constexpr Color RewardShine{1.0f, 1.0f, 1.0f, 0.55f};

    // The battle screen's own labels: the dark copy under the stock bar's
    // text, the empty-stock hint, the auto-play countdown, the highest stage
    // and the hidden log.
    static constexpr Color StockBarShadow{0.06f, 0.19f, 0.06f, 0.9f};
    static constexpr Color StockEmptyHint = Color::Hex(0xffe27a);
    static constexpr Color AutoCountdown = Color::Hex(0x9be29b);
    static constexpr Color StageMaximum = Color::Hex(0xffe6a8);
    static constexpr Color LogText{1.0f, 1.0f, 1.0f, 0.5f};
    // The time left in the auto-play popup, green on the paper.
    static constexpr Color AutoTimeLeft = Color::Hex(0x2f7a1e);

    // Behind the battlefield, and behind the stage card of "InGame" with the
    // battlefield darkened under it.
    static constexpr Color BattleBackground = Color::Hex(0x2c4a24);
    static constexpr Color StageCardBackground = Color::Hex(0x3a2f4a);
    static constexpr Color StageCardField{0.45f, 0.42f, 0.5f, 1.0f};

    // The fighting: an enemy as drawn and while it is hurt, the laser beam,
    // and the flash of each explosion.
    static constexpr Color EnemyNormal{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr Color EnemyHurt{1.0f, 0.2f, 0.2f, 1.0f};
    static constexpr Color LaserBeam{1.0f, 0.4f, 0.4f, 0.8f};
    static constexpr Color FireBallExplosion{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr Color ParticleExplosion{0.6f, 0.8f, 1.0f, 1.0f};
    static constexpr Color RocketExplosion{1.0f, 0.9f, 0.4f, 1.0f};
    static constexpr Color GroundExplosion{0.7f, 0.5f, 0.3f, 1.0f};

    // The house advertisement: its dim and its title on the paper (the
    // header and the body use the popups' colours).
    static constexpr Color AdDim{0.0f, 0.0f, 0.0f, 0.85f};
    static constexpr Color AdTitle = Color::Hex(0x5a3a1a);
};

}  // namespace game
