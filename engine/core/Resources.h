#pragma once

#include "engine/core/Sprite.h"
#include "engine/core/Template.h"

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// Templates and sprites by path ("Prefabs/bullet0", "unit3"). Sprites not
// registered by hand are looked up as assets/sprites/<path>.svg or .png.
class Resources {
public:
    static const Template* AddTemplate(std::string path, Template original);
    static const Template* LoadTemplate(std::string_view path);
    static const Sprite* AddSprite(std::string path, Sprite sprite);
    static const Sprite* LoadSprite(std::string_view path);
    // A plain shape of the given kind and native size, shared by name.
    static const Sprite* ShapeSprite(Sprite::Shape shape, Vec2 size = {100.0f, 100.0f});

    static void SetAssetDir(std::filesystem::path dir);
    static const std::filesystem::path& AssetDir();
    // Forgets every template (sprites stay: they are plain data).
    static void ClearTemplates();
};

}  // namespace engine
