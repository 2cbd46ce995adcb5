/*
 * Checks that script text turns into a list of actions, that bad text is refused with a useful
 * message, and that a runner stops when a quit is requested. Parse and Load return something that
 * tests false on failure and put the reason in the error string, so the tests check the result
 * before reading the actions. The runner is driven through hooks, which lets a plain counter stand
 * in for engine frames.
 */
#include "engine/script/Script.h"
#include "engine/script/ScriptRunner.h"

#include <gtest/gtest.h>

using namespace engine;
using Kind = ScriptAction::Kind;

namespace {

TEST(ScriptTest, ParsesEveryActionAndSkipsCommentsAndBlankLines) {
    std::string error;
    auto script = Script::Parse(
        "# tutorial run\n"
        "\n"
        "wait 30\n"
        "wait-active Popups/pnlUpgrade/scrollView/Viewport/Content/item (0)\n"
        "wait-active Popups/pnlGameOver 600\r\n"
        "  click Bottom/btnSummon  \n"
        "drag 100 200.5 -3 400\n"
        "key escape\n"
        "screenshot shots/battle 1.png",
        error);
    ASSERT_TRUE(script) << error;
    const auto& a = script->Actions();
    // Fatal on a mismatch, because the checks below index up to a[6].
    ASSERT_EQ(a.size(), 7u);
    EXPECT_EQ(a[0].kind, Kind::Wait);
    EXPECT_EQ(a[0].frames, 30);
    EXPECT_EQ(a[0].line, 3);
    EXPECT_EQ(a[1].argument, "Popups/pnlUpgrade/scrollView/Viewport/Content/item (0)");
    EXPECT_EQ(a[1].frames, Script::DefaultWaitActiveFrames) << "a name ending in \"(0)\" is not a count";
    EXPECT_EQ(a[2].argument, "Popups/pnlGameOver");
    EXPECT_EQ(a[2].frames, 600);
    EXPECT_EQ(a[3].kind, Kind::Click);
    EXPECT_EQ(a[3].argument, "Bottom/btnSummon");
    EXPECT_EQ(a[4].kind, Kind::Drag);
    EXPECT_EQ(a[4].from, (Vec2{100, 200.5f}));
    EXPECT_EQ(a[4].to, (Vec2{-3, 400}));
    EXPECT_EQ(a[5].kind, Kind::KeyEscape);
    EXPECT_EQ(a[6].argument, "shots/battle 1.png");
}

TEST(ScriptTest, BadLinesAreRefusedWithTheirLineNumber) {
    struct Case {
        const char* text;
        const char* mentions;
    };
    // Each text pairs with a fragment the error must contain, not the whole message. The two-line
    // texts put the fault on the second line, so a parser that reported only the first line or
    // ignored later ones would fail.
    const Case cases[] = {
        {"wait\n", "line 1"},
        {"wait ten", "frame count"},
        {"wait -1", "frame count"},
        {"wait 5 6", "frame count"},
        {"# ok\nclick", "line 2"},
        {"wait-active", "object path"},
        {"wait-inactive", "wait-inactive needs an object path"},
        {"drag 1 2 3", "four numbers"},
        {"drag 1 2 3 4 5", "four numbers"},
        {"drag 1 2 x 4", "four numbers"},
        {"key enter", "escape"},
        {"screenshot", "file name"},
        {"wait 1\njump 3", "line 2: unknown action 'jump'"},
        {"screenshot shot.gif", ".png, .jpg or .jpeg"},
        {"screenshot shot", ".png, .jpg or .jpeg"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(Script::Parse(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.text << " gave: " << error;
    }
}

// A '#' after an action ends it; one inside a word is part of the word.
TEST(ScriptTest, CommentsMayFollowAnAction) {
    struct Case {
        const char* text;
        Kind kind;
        const char* argument;
        int frames;
    };
    // What counts is the whitespace before the '#', be it a space or a tab; "#opens" needs none
    // after it. In "shots/late#2.png # the second" the first '#' stays in the file name and the
    // second starts the comment. Actions that take no path or no count are expected to hold an
    // empty argument or 0 frames.
    const Case cases[] = {
        {"wait 30 # let the wave start", Kind::Wait, "", 30},
        {"wait 30\t# tab before the comment", Kind::Wait, "", 30},
        {"click Bottom/btnSummon # one summon", Kind::Click, "Bottom/btnSummon", 0},
        {"wait-active Popups/pnlUtil 60 #opens", Kind::WaitActive, "Popups/pnlUtil", 60},
        {"wait-active Content/item (0) # a name with a space", Kind::WaitActive, "Content/item (0)",
         Script::DefaultWaitActiveFrames},
        {"key escape # back", Kind::KeyEscape, "", 0},
        {"wait-inactive Popups/pnlUtil 90 # closed", Kind::WaitInactive, "Popups/pnlUtil", 90},
        {"screenshot shots/late#2.png # the second", Kind::Screenshot, "shots/late#2.png", 0},
        {"screenshot late.JPG", Kind::Screenshot, "late.JPG", 0},
    };
    for (const auto& c : cases) {
        std::string error;
        auto script = Script::Parse(c.text, error);
        ASSERT_TRUE(script) << c.text << ": " << error;
        ASSERT_EQ(script->Actions().size(), 1u) << c.text;
        const ScriptAction& a = script->Actions()[0];
        EXPECT_EQ(a.kind, c.kind) << c.text;
        EXPECT_EQ(a.argument, c.argument) << c.text;
        EXPECT_EQ(a.frames, c.frames) << c.text;
    }
}

// Closing the window ends a script where it stands, as a success.
TEST(ScriptTest, ClosingTheWindowStopsTheScript) {
    std::string error;
    auto script = Script::Parse("wait 10\nwait 1000\nwait-active Nowhere 1000\n", error);
    ASSERT_TRUE(script) << error;
    int frames = 0;
    ScriptRunner::Hooks hooks;
    // The frame hook advances the count that the quit hook reads. The first wait uses 10 frames,
    // the second is 15 frames in when the count reaches 25, and the run ends there, before the
    // wait for "Nowhere" starts.
    hooks.frame = [&] { ++frames; };
    hooks.quitRequested = [&] { return frames >= 25; };
    const ScriptRunner::Result result = ScriptRunner::Run(*script, hooks);
    // ok and quit are both set, so a caller can tell an early close from a script that ran to its
    // end.
    EXPECT_TRUE(result.ok) << result.message;
    EXPECT_TRUE(result.quit);
    EXPECT_EQ(frames, 25);
}

TEST(ScriptTest, MissingFileIsNamedInTheError) {
    std::string error;
    EXPECT_FALSE(Script::Load("/nonexistent/run.txt", error));
    EXPECT_NE(error.find("/nonexistent/run.txt"), std::string::npos);
}

}  // namespace
