#pragma once

#include <string_view>

namespace game {

// What a hero index (0 to 14) means to the battle. The common cards share
// one card template and throw the plain projectile; every stronger index has
// a card template and a projectile of its own, one of them throws fast and
// one fires a laser instead of throwing. Every question about an index is
// answered here, so no other code compares an index with these numbers.
class HeroKind {
public:
    // The highest index; two cards of it do not merge.
    static constexpr int Max = 14;
    static constexpr int Count = Max + 1;
    // Indices below this are the common cards.
    static constexpr int CommonCount = 10;
    // How many kinds have a card template of their own.
    static constexpr int OwnTemplateCount = Count - CommonCount;
    // The fast thrower, whose projectile flies at FastProjectileSpeed
    // whatever its template says, and the laser hero.
    static constexpr int FastIndex = 11;
    static constexpr float FastProjectileSpeed = 10.0f;
    static constexpr int LaserIndex = 12;

    constexpr explicit HeroKind(int index) : _index(index) {}
    // The kind whose own template (and projectile) is entry `entry`.
    static constexpr HeroKind FromTemplateEntry(int entry) { return HeroKind(CommonCount + entry); }

    constexpr int Index() const { return _index; }
    // Made from the shared card template and throwing the plain projectile.
    constexpr bool IsCommon() const { return _index < CommonCount; }
    // Its entry among the kinds with a template of their own; the number of
    // its projectile too. Meaningless for a common kind.
    constexpr int TemplateEntry() const { return _index - CommonCount; }
    constexpr bool HasFastProjectile() const { return _index == FastIndex; }
    // Aims a beam every frame and hits directly, with the attack its card
    // was summoned with; it never throws.
    constexpr bool IsLaser() const { return _index == LaserIndex; }
    // The weak-throw switch silences only the common kinds.
    constexpr bool ThrowSoundIgnoresWeakSwitch() const { return !IsCommon(); }
    // Where a kind with its own projectile finds it ("Prefabs/bullet{0}"
    // with its template entry); empty for a common kind, which throws the
    // controller's MissileTemplate, and for an index past the highest.
    std::string_view ProjectilePath() const;
    // The clip of the sound it makes when it attacks.
    const char* ThrowSound() const;
    // Its attack at an upgrade level.
    int AttackAt(int level) const;
    // Its upgrade level as stored now (0 before the first one is bought).
    int Level() const;

private:
    int _index;
};

}  // namespace game
