#include "game/core/HeroKind.h"

#include "game/progression/Formulas.h"

#include <array>

namespace game {

namespace {

// Written out rather than formatted: a strong hero throws many times a second.
constexpr std::array<std::string_view, HeroKind::OwnTemplateCount> ProjectilePaths = {
    "Prefabs/bullet0", "Prefabs/bullet1", "Prefabs/bullet2", "Prefabs/bullet3", "Prefabs/bullet4",
};

}  // namespace

std::string_view HeroKind::ProjectilePath() const {
    if (IsCommon() || _index > Max) return {};
    return ProjectilePaths[static_cast<size_t>(TemplateEntry())];
}

const char* HeroKind::ThrowSound() const {
    if (IsLaser()) return "laser";
    return IsCommon() ? "throw_weak" : "throw_strong";
}

int HeroKind::AttackAt(int level) const { return Formulas::Att(_index, level); }

}  // namespace game
