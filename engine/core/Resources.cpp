/*
 * Keeps templates and sprites in two maps keyed by path and hands out plain pointers to the
 * entries. A template must be added before it can be found, while a sprite missing from the map is
 * looked for on disk and registered, so its next load is only a map search. Generated shapes share
 * the sprite map under keys of their own.
 */
#include "engine/core/Resources.h"

#include <charconv>
#include <fstream>
#include <map>
#include <memory>
#include <regex>

namespace engine {

namespace {

struct Registry {
    // The transparent std::less<> lets find take a string_view without building a string.
    std::map<std::string, std::unique_ptr<Template>, std::less<>> templates;
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    std::filesystem::path assetDir = TOWNGUARD_ASSET_DIR;
};

Registry& Reg() {
    static Registry r;
    return r;
}

// Reads width and height from the root element of an SVG file.
Vec2 SvgSize(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string head(2048, '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<size_t>(in.gcount()));
    size_t svg = head.find("<svg");
    if (svg == std::string::npos) return {100, 100};
    // When the tag does not close within the bytes read, find gives npos and substr simply runs to
    // the end of head.
    head = head.substr(svg, head.find('>', svg) - svg);
    // Compiled once: building a std::regex costs far more than reading the
    // file, and every sprite's first load comes here.
    static const std::regex width("\\swidth\\s*=\\s*\"([0-9.]+)");
    static const std::regex height("\\sheight\\s*=\\s*\"([0-9.]+)");
    auto attr = [&](const std::regex& re) -> float {
        std::smatch m;
        if (std::regex_search(head, m, re)) return std::stof(m[1]);
        return 100.0f;
    };
    return {attr(width), attr(height)};
}

}  // namespace

const Template* Resources::AddTemplate(std::string path, Template original) {
    auto& slot = Reg().templates[std::move(path)];
    // Adding under a path already in use destroys the old template, and pointers to it with it.
    // Other entries stay where they are.
    slot = std::make_unique<Template>(std::move(original));
    return slot.get();
}

const Template* Resources::LoadTemplate(std::string_view path) {
    auto& t = Reg().templates;
    auto it = t.find(path);
    return it == t.end() ? nullptr : it->second.get();
}

const Sprite* Resources::AddSprite(std::string path, Sprite sprite) {
    auto& slot = Reg().sprites[std::move(path)];
    slot = std::make_unique<Sprite>(std::move(sprite));
    return slot.get();
}

const Sprite* Resources::LoadSprite(std::string_view path) {
    auto& sprites = Reg().sprites;
    if (auto it = sprites.find(path); it != sprites.end()) return it->second.get();
    const auto base = Reg().assetDir / "sprites";
    // An .svg wins over a .png of the same name. A miss is not remembered, so asking again checks
    // the disk again.
    for (const char* ext : {".svg", ".png"}) {
        auto file = base / (std::string(path) + ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;
        Sprite s;
        s.name = std::string(path);
        s.file = file.string();
        s.size = std::string_view(ext) == ".svg" ? SvgSize(file) : Vec2{100, 100};
        return AddSprite(std::string(path), std::move(s));
    }
    return nullptr;
}

const Sprite* Resources::ShapeSprite(Sprite::Shape shape, Vec2 size) {
    // Cards ask for their shapes each time one is made: the key is built in
    // storage kept from the last ask, so finding a made shape costs no heap.
    thread_local std::string scratch;
    scratch.clear();
    // Shape value 1 at 100 by 50 gives "#shape1_100.000000x50.000000".
    scratch.append("#shape").append(std::to_string(static_cast<int>(shape))).append("_");
    scratch.append(std::to_string(size.x)).append("x").append(std::to_string(size.y));
    auto& sprites = Reg().sprites;
    if (auto it = sprites.find(std::string_view(scratch)); it != sprites.end()) return it->second.get();
    std::string key = scratch;
    Sprite s;
    s.name = key;
    s.shape = shape;
    s.size = size;
    return AddSprite(key, std::move(s));
}

// Sprites already registered keep their file; only later disk lookups use the new directory.
void Resources::SetAssetDir(std::filesystem::path dir) { Reg().assetDir = std::move(dir); }

const std::filesystem::path& Resources::AssetDir() { return Reg().assetDir; }

// Ends the life of every template, so pointers from AddTemplate and LoadTemplate must not be used
// afterwards.
void Resources::ClearTemplates() { Reg().templates.clear(); }

}  // namespace engine
