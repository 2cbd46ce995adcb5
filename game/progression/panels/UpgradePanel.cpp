#include "game/progression/panels/UpgradePanel.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayout.h"
#include "game/core/Consts.h"
#include "game/core/GameManager.h"
#include "game/core/HeroKind.h"
#include "game/progression/Formulas.h"
#include "game/progression/RowTemplate.h"
#include "game/progression/panels/LevelPurchase.h"
#include "game/ui/UIParticle.h"
#include "game/ui/UiKit.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>

namespace game {

namespace {

// A row's button acts on the row's own index label. Rows arrive unwired
// (the scene's first row as well as the copies), so the list wires each
// row the first time it fills it.
void WireRow(UpgradePanel& panel, engine::GameObject& row) {
    engine::GameObject* btn = row.Find("btnUpgrade");
    auto* button = btn ? btn->GetComponent<engine::Button>() : nullptr;
    engine::GameObject* lblObj = row.Find("lblIndex");
    auto* lbl = lblObj ? lblObj->GetComponent<engine::Text>() : nullptr;
    if (!button || !lbl || button->onClick.Count() > 0) return;
    engine::Handle<UpgradePanel> owner = &panel;
    engine::Handle<engine::Text> label = lbl;
    button->onClick.Subscribe(&panel, [owner, label] {
        if (UpgradePanel* p = owner.Get()) p->OnUpgradeUnit(label.Get());
    });
}

// The whole text as a decimal integer; nothing when it is not one.
std::optional<int> ParseIndex(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc{} || end != last || first == last) return std::nullopt;
    return value;
}

}  // namespace

void UpgradePanel::OnOpenUpgradeClick() {
    if (PanelHost* host = Host.Get()) host->ShowPanel(gameObject);
    UpdateUpgrade();
}

void UpgradePanel::UpdateUpgrade() {
    engine::GameObject* list = gameObject->Find("scrollView/Viewport/Content");
    if (!list) return;
    const int unlocked = engine::Prefs::GetInt(Consts::Key_UnlockedIndex, -1);
    engine::Log::Info("unlocked: {0}", unlocked);
    engine::GameObject* templateRow = list->Find("item (0)");
    // A live row cannot be copied: new rows are made from the recipe the
    // first row was made from. A first row that names none gets no copies.
    const auto* source = templateRow ? templateRow->GetComponent<RowTemplate>() : nullptr;
    const engine::Template* recipe = source ? source->Recipe : nullptr;

    for (int i = 0; i < RowCount; ++i) {
        const std::string name = fmt::format("item ({0})", i);
        engine::GameObject* row = list->Find(name);
        if (!row && recipe) {
            row = engine::Instantiate(*recipe, &list->transform);
            row->name = name;
            if (engine::GameObject* img = row->Find("Image")) {
                if (auto* image = img->GetComponent<engine::Image>()) image->sprite = GameManager::GetUnitSprite(i);
            }
            UiKit::SetLabel(*row, "lblIndex", std::to_string(i));
            engine::Log::Info("create item: {0}", i);
        }
        if (!row) continue;
        WireRow(*this, *row);
        const int level = HeroKind(i).Level();
        UiKit::SetLabel(*row, "lblLevel", engine::Message("등급은 {0}", static_cast<int64_t>(level) + 1));
        UiKit::SetLabel(*row, "lblAtt", engine::Message("공격력은 {0}", Formulas::Att(i, level)));
        UiKit::SetLabel(*row, "btnUpgrade/lblPrice", std::to_string(Formulas::UpgradePrice(i, level)));
        if (engine::GameObject* lock = row->Find("lblLock")) lock->SetActive(unlocked < i);
    }

    // Kept after the newest rows.
    if (engine::GameObject* comingSoon = list->Find("comingSoon")) comingSoon->transform.SetAsLastSibling();

    // Room for every hero row and the closing row.
    if (templateRow) {
        const auto* layout = list->GetComponent<engine::VerticalLayout>();
        const float spacing = layout ? layout->spacing : 0.0f;
        list->transform.size.y = (templateRow->transform.size.y + spacing) * static_cast<float>(RowCount + 1);
    }
}

void UpgradePanel::OnUpgradeUnit(engine::Text* lbl) {
    if (!lbl) return;
    const std::optional<int> parsed = ParseIndex(lbl->GetText());
    // No row holds a negative index; one would read as a negative price that
    // pays the player for pressing.
    if (!parsed || *parsed < 0) {
        engine::Log::Warn("upgrade: not a hero index: \"{0}\"", lbl->GetText());
        return;
    }
    const int index = *parsed;
    const int level = HeroKind(index).Level();
    if (!LevelPurchase::BuyLevel(fmt::format(Consts::Key_UnitLevelFormat, index), level,
                                 Formulas::UpgradePrice(index, level))) {
        if (PanelHost* host = Host.Get()) host->PlayRefusal();
        return;
    }
    UpdateUpgrade();
    engine::Transform* row = lbl->transform->Parent();
    PlayUpgradeEffect(row ? row->gameObject->Find("btnUpgrade") : nullptr);
}

void UpgradePanel::PlayUpgradeEffect(engine::GameObject* obj) {
    if (!obj) return;
    if (engine::Prefs::GetBool(Consts::Key_SoundOn, true)) {
        if (auto* source = obj->GetComponent<engine::AudioSource>()) source->Play();
    }
    if (auto* particles = obj->GetComponent<UIParticle>()) particles->Play();
}

void UpgradePanel::OnCloseUpgrade() {
    if (PanelHost* host = Host.Get()) host->HidePanel(gameObject);
    // Brings the utility panel's interstitial closer; only that panel shows it.
    LevelPurchase::CountPanelClose();
}

}  // namespace game
