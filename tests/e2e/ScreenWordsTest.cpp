// Every screen of the game drawn offscreen in Korean and in English: no
// label's text runs out of its rectangle or shrinks past reading on a phone,
// and an English screen shows no Hangul.
#include "PlaySession.h"

#include "engine/ads/InterstitialAd.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/i18n/Translator.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/OffscreenRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/ads/AdmobManager.h"
#include "game/core/Consts.h"
#include "game/core/LanguageSetting.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <cmath>
#include <functional>
#include <regex>
#include <string>
#include <vector>

namespace e2e {

namespace {

using engine::Language;
using engine::Translator;
using game::Consts;

// On a phone (390 points across) the 720-unit screen is drawn at 0.54 of its
// size: a label of 15 units there is about 8 points, the least that reads.
constexpr float ReadableSize = 15.0f;
// A line may be drawn this much smaller to fit before it needs a shorter
// wording: beyond it the label no longer matches its neighbours.
constexpr float MostShrink = 0.8f;
// Glyphs reach a little above and below the line's nominal height.
constexpr float HeightSlack = 1.25f;

bool HasHangul(const std::string& text) {
    // UTF-8 of U+1100..U+11FF, U+3130..U+318F, U+AC00..U+D7A3.
    for (size_t i = 0; i + 2 < text.size(); ++i) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const auto b1 = static_cast<unsigned char>(text[i + 1]);
        const unsigned cp = ((b0 & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) |
                            (static_cast<unsigned char>(text[i + 2]) & 0x3Fu);
        if ((b0 & 0xF0u) != 0xE0u) continue;
        if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x3130 && cp <= 0x318F) || (cp >= 0xAC00 && cp <= 0xD7A3)) {
            return true;
        }
    }
    return false;
}

std::string PathOf(const engine::GameObject& go) {
    std::string path(go.name);
    for (const engine::Transform* t = go.transform.Parent(); t && t->Parent(); t = t->Parent()) {
        path = std::string(t->gameObject->name) + "/" + path;
    }
    return path;
}

// What is wrong with the labels of the screen drawn last, one line each.
std::vector<std::string> LabelFaults(engine::SdlRenderer& renderer, Language language) {
    std::vector<std::string> faults;
    engine::Canvas* canvas = engine::Canvas::Main();
    if (!canvas) return {"no canvas"};
    std::vector<engine::Text*> labels;
    canvas->gameObject->GetComponentsInChildren<engine::Text>(labels);
    for (const engine::Text* text : labels) {
        const auto laid = renderer.LastLabelSize(*text);
        if (!laid) continue;  // not drawn: empty or hidden
        const std::string where = fmt::format("{} \"{}\"", PathOf(*text->gameObject), text->VisibleText());
        if (language == Language::English && HasHangul(text->VisibleText())) faults.push_back(where + ": Hangul");
        const engine::Vec2 rect = text->transform->size;
        const float shrink = text->Wraps() || laid->x <= rect.x ? 1.0f : rect.x / laid->x;
        const float shown = text->GetFontSize() * shrink * std::abs(text->transform->LossyScale().y);
        if (shrink < MostShrink || shown < ReadableSize) {
            faults.push_back(fmt::format("{}: {:.0f} wide in {:.0f}, drawn at {:.1f}", where, laid->x, rect.x, shown));
        }
        if (laid->y * shrink > rect.y * HeightSlack) {
            faults.push_back(fmt::format("{}: {:.0f} high in {:.0f}", where, laid->y * shrink, rect.y));
        }
    }
    return faults;
}

struct Screen {
    const char* name;
    // Writes the store the screen is opened on (before the game starts).
    std::function<void()> store;
    // Opens the screen on the running game.
    std::function<void(PlaySession&)> open;
    std::string scene{};
};

void Returning(int unlocked) {
    PlaySession::WriteBoard({{3, 200.0f, 500.0f}, {5, 360.0f, 520.0f}, {9, 520.0f, 480.0f}, {12, 300.0f, 700.0f}});
    engine::Prefs::SetInt(Consts::Key_UnlockedIndex, unlocked);
    engine::Prefs::SetInt(Consts::Key_Gold, 123456);
    engine::Prefs::SetInt(Consts::Key_CurrentStage, 13);
    engine::Prefs::SetInt(fmt::format(Consts::Key_MaxStage_Format, 0), 21);
}

std::vector<Screen> Screens() {
    std::vector<Screen> screens = {
        {"battle", [] { Returning(14); }, [](PlaySession&) {}},
        {"upgrade panel", [] { Returning(14); }, [](PlaySession& s) { s.h.Click("Bottom/btnUpgrade"); }},
        {"utility panel", [] { Returning(14); }, [](PlaySession& s) { s.h.Click("Bottom/btnUtil"); }},
        {"auto-play popup", [] { Returning(14); }, [](PlaySession& s) { s.h.Click("Bottom/btnAuto"); }},
        {"settings popup", [] { Returning(14); }, [](PlaySession& s) { s.h.Click("Bottom/btnSetting"); }},
        {"stage popup", [] { Returning(14); }, [](PlaySession& s) { s.h.Click("Bottom/btnStage"); }},
        {"versus toast", [] { Returning(14); }, [](PlaySession& s) { s.h.Click("Bottom/btnPvp"); }},
        {"game over", [] { Returning(14); }, [](PlaySession& s) { s.T().GameOver(); }},
        {"gold-teeth reward", [] { Returning(14); }, [](PlaySession& s) { s.T().ShowGoldTeeth(); }},
        {"unlock reward", [] { Returning(13); }, [](PlaySession& s) { s.T().ShowUnlockReward(14); }},
        {"full board toast", [] { Returning(14); },
         [](PlaySession& s) {
             engine::Prefs::SetInt(Consts::Key_PopulationLevel, 0);
             for (int i = 0; i < 40; ++i) s.T().OnSummonClick();
         }},
        {"house ad card",
         [] {
             Returning(14);
             engine::Prefs::SetInt(Consts::Key_UpgradeCloseCount, 3);  // the next close shows an ad
         },
         [](PlaySession& s) {
             // The house ads load on their own thread, in their own time.
             EXPECT_TRUE(s.PlayUntil(
                 [] {
                     const auto* ads = game::AdmobManager::Instance();
                     return ads->interstitial && ads->interstitial->IsLoaded();
                 },
                 10.0));
             s.h.Click("Bottom/btnUtil");
             s.h.Click("Popups/pnlUtil/btnClose");
             EXPECT_TRUE(s.PlayUntil([&] { return s.h.Find("pnlHouseAd") != nullptr; }, 3.0)) << "the ad is shown";
         }},
        {"stage card", [] { Returning(14); }, [](PlaySession&) {}, "InGame"},
    };
    for (int step = 0; step < 7; ++step) {
        screens.push_back({"tutorial hint",
                           [step] {
                               engine::Prefs::SetBool(Consts::Key_TutorialDone, false);
                               engine::Prefs::SetInt(Consts::Key_TutorialIndex, step);
                           },
                           [](PlaySession&) {}});
    }
    screens.push_back({"tutorial's end",
                       [] {
                           engine::Prefs::SetBool(Consts::Key_TutorialDone, false);
                           engine::Prefs::SetInt(Consts::Key_TutorialIndex, 7);
                       },
                       [](PlaySession&) {}});
    return screens;
}

class ScreenWords : public ::testing::Test {
protected:
    ScreenWords() {
        std::string error;
        catalogue = Translator::LoadCatalogues(Translator::DefaultFolder(), error);
        EXPECT_TRUE(catalogue) << error;
    }
    ~ScreenWords() override { Translator::Reset(); }
    bool catalogue = false;
};

TEST_F(ScreenWords, EveryScreenFitsItsLabelsInBothLanguages) {
    const std::vector<Screen> screens = Screens();
    for (Language language : {Language::Korean, Language::English}) {
        Translator::SetLanguage(language);
        for (size_t i = 0; i < screens.size(); ++i) {
            const Screen& screen = screens[i];
            SCOPED_TRACE(fmt::format("{} ({}) in {}", screen.name, i, engine::LanguageCode(language)));
            PlaySession s;
            if (!screen.scene.empty()) {
                // The stage card is its own scene; its store is the battle's.
                s.Reopen(screen.store);
                engine::SceneManager::LoadScene(screen.scene);
                s.Frame();
            } else {
                s.Reopen(screen.store);
            }
            s.Frame();
            screen.open(s);
            for (int f = 0; f < 30; ++f) s.Frame();  // popups and toasts settle
            if (std::string(screen.name) == "house ad card") {
                EXPECT_NE(s.h.Find("pnlHouseAd"), nullptr) << "still up when drawn";
            }
            // Made for each game: a game that ends frees it.
            std::string error;
            engine::OffscreenRenderer* offscreen = engine::OffscreenRenderer::Shared(error);
            ASSERT_NE(offscreen, nullptr) << error;
            offscreen->Render();
            for (const std::string& fault : LabelFaults(offscreen->Renderer(), language)) ADD_FAILURE() << fault;
        }
    }
}

// The language row of the settings popup turns the screen to English in the
// middle of a battle, and the battle goes on as it was: the same cards where
// they were, the same stage, the same zombies.
TEST_F(ScreenWords, SwitchingLanguageMidBattleKeepsTheBoardTheStageAndTheEnemies) {
    PlaySession s;
    s.Reopen([] { Returning(14); });
    s.PlayUntil([&] { return s.T().EnemyList.size() >= 3; }, 30.0);
    ASSERT_GE(s.T().EnemyList.size(), 3u) << "a wave under way";

    // The same objects (by id), and for cards the same places too (zombies
    // drift a little on their bodies even while the battle waits).
    struct Piece {
        engine::ObjectId id;
        engine::Vec3 at;
        bool operator==(const Piece&) const = default;
    };
    auto pieces = [&](const std::vector<engine::Handle<engine::GameObject>>& list, bool places = true) {
        std::vector<Piece> out;
        for (const auto& h : list) {
            if (const engine::GameObject* go = h.Get()) {
                out.push_back({go->Id(), places ? go->transform.Position() : engine::Vec3{}});
            }
        }
        return out;
    };
    ASSERT_TRUE(s.h.Click("Bottom/btnSetting"));
    s.Frame();
    const auto cards = pieces(s.T().Board->HeroList);
    const auto enemies = pieces(s.T().EnemyList, false);
    const int stage = s.T().CurrentStage;
    const std::string stageLabel = s.h.Label("lblStage");
    const int gold = engine::Prefs::GetInt(Consts::Key_Gold, -1);

    ASSERT_TRUE(s.h.Click("Popups/pnlSetting/btnLanguage"));
    s.Frame();
    EXPECT_EQ(Translator::Current(), Language::English);
    EXPECT_EQ(engine::Prefs::GetString("Key_Language", ""), "en");
    EXPECT_EQ(s.h.Label("lblStage"), fmt::format("Act {0}", stage + 1)) << "was " << stageLabel;
    EXPECT_EQ(s.h.Label("Popups/pnlSetting/btnLanguage/Text"), "Language: English");
    EXPECT_EQ(s.h.Label("Popups/pnlSetting/content/Scroll View/Viewport/Content/btnSound/Text"), "Sound effects: on");
    EXPECT_EQ(s.h.Label("Bottom/btnSummon/lblTitle"), "Hire");
    EXPECT_EQ(pieces(s.T().Board->HeroList), cards);
    EXPECT_EQ(pieces(s.T().EnemyList, false), enemies) << "the same zombies, none lost or made";
    EXPECT_EQ(s.T().CurrentStage, stage);
    EXPECT_EQ(engine::Prefs::GetInt(Consts::Key_Gold, -1), gold);
    EXPECT_TRUE(s.h.IsActive("Popups/pnlSetting")) << "the popup stays open";

    ASSERT_TRUE(s.h.Click("Popups/pnlSetting/btnClose"));
    for (int f = 0; f < 30; ++f) s.Frame();
    EXPECT_FALSE(s.T().Paused) << "the battle goes on";
    EXPECT_EQ(s.T().CurrentStage, stage);

    // And back: the next press is Korean again, and so is the stored choice.
    ASSERT_TRUE(s.h.Click("Bottom/btnSetting"));
    ASSERT_TRUE(s.h.Click("Popups/pnlSetting/btnLanguage"));
    EXPECT_EQ(s.h.Label("lblStage"), stageLabel);
    EXPECT_EQ(engine::Prefs::GetString("Key_Language", ""), "ko");

    // The choice outlasts the game: the next start reads it.
    ASSERT_TRUE(s.h.Click("Popups/pnlSetting/btnLanguage"));
    s.Reopen();
    EXPECT_EQ(game::LanguageSetting::Stored(), Language::English);
}

}  // namespace
}  // namespace e2e
