#include "game/ui/InstantMessageUI.h"

#include "engine/core/Time.h"
#include "engine/core/Vec3.h"
#include "engine/ui/Text.h"

namespace game {

namespace {

engine::Vec3 MoveTowards(engine::Vec3 from, engine::Vec3 to, float maxStep) {
    const engine::Vec3 delta = to - from;
    const float distance = delta.Length();
    if (distance <= maxStep || distance <= 0.0f) return to;
    return from + delta * (maxStep / distance);
}

}  // namespace

void InstantMessageUI::RememberHideY() {
    if (_hideYKnown) return;
    _hideY = transform->Position().y;
    _hideYKnown = true;
}

void InstantMessageUI::Start() { RememberHideY(); }

void InstantMessageUI::ShowMessage(const UiText& msg) {
    // The toast usually waits inactive, so its set-up has not run yet when
    // the first message comes: take the hidden height from where the scene
    // put it before moving it, or the scene's placement would be lost.
    RememberHideY();
    const engine::Vec3 p = transform->Position();
    transform->SetPosition({p.x, _hideY, p.z});
    if (Text) msg.ShowOn(*Text);
    _floatTimeChecker = FloatingTime;
    gameObject->SetActive(true);
}

void InstantMessageUI::Update() {
    const engine::Vec3 p = transform->Position();
    if (_floatTimeChecker > 0.0f) {
        // Without a target the toast shows where it is.
        const engine::Vec3 shown = Target ? Target->transform.Position() : p;
        const engine::Vec3 next = MoveTowards(p, shown, MoveSpeed);
        transform->SetPosition(next);
        // The stay time runs only once the toast has arrived.
        if ((next - shown).SqrLength() < 1.0f) _floatTimeChecker -= engine::Time::deltaTime;
        return;
    }
    const engine::Vec3 hidden{p.x, _hideY, p.z};
    const engine::Vec3 next = MoveTowards(p, hidden, MoveSpeed);
    transform->SetPosition(next);
    if ((next - hidden).SqrLength() < 1.0f) gameObject->SetActive(false);
}

}  // namespace game
