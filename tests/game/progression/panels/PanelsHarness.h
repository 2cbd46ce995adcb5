#pragma once

#include "engine/ads/AdProvider.h"
#include "engine/ads/InterstitialAd.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "game/battle/board/BoardHarness.h"
#include "game/core/DataManager.h"
#include "game/scenes/PanelContent.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

namespace testsupport::panels {

// An interstitial the test loads by hand; it counts what the game asks of it.
class ManualAd final : public engine::InterstitialAd {
public:
    void LoadAd() override { ++loads; }
    bool IsLoaded() const override { return loaded; }
    void Show() override { ++shows; }
    void Destroy() override {}

    bool loaded = false;
    int loads = 0;
    int shows = 0;
};

// An ad SDK that never finishes initialising unless the test says so, so no
// worker thread makes the outcome depend on timing.
class ManualAdProvider final : public engine::AdProvider {
public:
    void Initialize(std::function<void()> onComplete) override { onInit = std::move(onComplete); }
    std::unique_ptr<engine::InterstitialAd> CreateInterstitial(std::string) override {
        auto ad = std::make_unique<ManualAd>();
        last = ad.get();
        return ad;
    }

    std::function<void()> onInit;
    ManualAd* last = nullptr;
};

// Installed before the battle screen boots and removed after it is gone.
struct AdScope {
    AdScope() { engine::AdProvider::SetCurrent(&sdk); }
    ~AdScope() { engine::AdProvider::SetCurrent(nullptr); }
    AdScope(const AdScope&) = delete;
    AdScope& operator=(const AdScope&) = delete;
    ManualAdProvider sdk;
};

constexpr const char* UpgradeList = "Popups/pnlUpgrade/scrollView/Viewport/Content";
constexpr const char* UtilList = "Popups/pnlUtil/scrollView/Viewport/Content";

// The battle screen, whose three progression popups PanelContent fills, with
// an ad SDK the test drives by hand.
class PanelBoard {
public:
    explicit PanelBoard(std::function<void()> prepare = {}) : b(std::move(prepare)) {}

    AdScope ads;
    BoardHarness b;

    game::Title& T() const { return b.T(); }
    GameHarness& H() { return b.h; }

    static int Gold() { return game::DataManager::Instance()->Gold(); }
    static void SetGold(int gold) { game::DataManager::Instance()->SetGold(gold); }
    static int Level(int index) { return engine::Prefs::GetInt(fmt::format("Key_UnitLevelFormat{0}", index), 0); }
    static void SetLevel(int index, int level) {
        engine::Prefs::SetInt(fmt::format("Key_UnitLevelFormat{0}", index), level);
    }

    static std::string RowPath(int index, const std::string& child = {}) {
        std::string path = fmt::format("{0}/item ({1})", UpgradeList, index);
        return child.empty() ? path : path + "/" + child;
    }
    std::string Row(int index, const std::string& child) { return b.h.Label(RowPath(index, child)); }
    static std::string UtilPath(const std::string& row, const std::string& child = {}) {
        std::string path = std::string(UtilList) + "/" + row;
        return child.empty() ? path : path + "/" + child;
    }
    std::string Util(const std::string& row, const std::string& child) { return b.h.Label(UtilPath(row, child)); }

    // The last clip the controller's sound source was given; cleared first
    // by ForgetSound so a test sees only what its own action played.
    const engine::AudioClip* LastSound() const {
        auto* source = T().gameObject->GetComponent<engine::AudioSource>();
        return source ? source->clip.get() : nullptr;
    }
    void ForgetSound() const {
        if (auto* source = T().gameObject->GetComponent<engine::AudioSource>()) source->clip.reset();
    }
    bool Refused() const { return LastSound() != nullptr && LastSound() == T().NagativeSound.get(); }
};

}  // namespace testsupport::panels
