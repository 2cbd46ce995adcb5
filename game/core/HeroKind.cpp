#include "game/core/HeroKind.h"

#include "engine/prefs/Prefs.h"
#include "game/core/Consts.h"
#include "game/progression/Formulas.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string>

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

int HeroKind::Level() const {
    // Asked at every throw: the keys of the hero indices are made once.
    static const std::array<std::string, Count> keys = [] {
        std::array<std::string, Count> made;
        for (int i = 0; i < Count; ++i) made[static_cast<size_t>(i)] = fmt::format(Consts::Key_UnitLevelFormat, i);
        return made;
    }();
    if (_index >= 0 && _index < Count) return engine::Prefs::GetInt(keys[static_cast<size_t>(_index)], 0);
    char key[48];
    const auto end = fmt::format_to_n(key, sizeof key, Consts::Key_UnitLevelFormat, _index);
    return engine::Prefs::GetInt(std::string_view(key, std::min(end.size, sizeof key)), 0);
}

}  // namespace game
