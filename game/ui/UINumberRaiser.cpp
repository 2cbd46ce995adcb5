#include "game/ui/UINumberRaiser.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/progression/GoldMath.h"

#include <charconv>
#include <cstdint>
#include <string>

namespace game {

namespace {

// The label's number; a label that holds no number counts up from 0.
int64_t ParseLabel(const std::string& text) {
    int64_t value = 0;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    while (begin < end && *begin == ' ') ++begin;
    const auto [ptr, ec] = std::from_chars(begin, end, value);
    (void)ptr;
    return ec == std::errc() ? value : 0;
}

}  // namespace

int UINumberRaiser::Step(int cur, int target) {
    // 64-bit sums, so a label near the int limits cannot wrap round.
    const int64_t c = cur;
    const int64_t n = target;
    int64_t next = c;
    if (c + 1000 < n) {
        next = c + 1000;
    } else if (c + 100 < n) {
        next = c + 100;
    } else if (c + 10 < n) {
        next = c + 10;
    } else if (c < n) {
        next = c + 1;
    } else if (n < c - 1000) {
        next = c - 1000;
    } else if (n < c - 100) {
        next = c - 100;
    } else if (n < c - 10) {
        next = c - 10;
    } else if (n < c) {
        next = c - 1;
    }
    return static_cast<int>(next);
}

void UINumberRaiser::FindLabels() {
    _lblMesh.Reset();
    _lbl.Reset();
    if (auto* label = gameObject->GetComponent<engine::Text>()) {
        if (label->IsRichText()) {
            _lblMesh = label;
        } else {
            _lbl = label;
        }
    }
    IsRichLabel = static_cast<bool>(_lblMesh);
}

// Found at once as well as before the first frame: the controller sets
// `Number` and reads the label before this widget's first frame.
void UINumberRaiser::Awake() { FindLabels(); }

void UINumberRaiser::Start() { FindLabels(); }

engine::Text* UINumberRaiser::LabelInUse() const { return IsRichLabel ? _lblMesh.Get() : _lbl.Get(); }

void UINumberRaiser::Update() {
    _timeChecker -= engine::Time::deltaTime;
    if (_timeChecker > 0.0f) return;
    _timeChecker = RaiseInterval;

    engine::Text* label = LabelInUse();
    if (!label) return;
    const int64_t parsed = ParseLabel(label->GetText());
    const int cur = GoldMath::Clamp(parsed);
    const int next = Step(cur, Number);
    if (next != cur || label->GetText() != std::to_string(cur)) label->SetText(std::to_string(next));
}

}  // namespace game
