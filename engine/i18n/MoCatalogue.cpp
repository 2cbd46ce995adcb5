#include "engine/i18n/MoCatalogue.h"

#include <fmt/format.h>

#include <cstdint>
#include <fstream>
#include <iterator>

namespace engine {

namespace {

constexpr uint32_t Magic = 0x950412de;
constexpr uint32_t MagicSwapped = 0xde120495;
constexpr size_t HeaderSize = 28;
// Far more than any catalogue of this game; a count beyond it is a damaged file.
constexpr uint32_t MostEntries = 1u << 20;

uint32_t Swap(uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00u) | ((v << 8) & 0xff0000u) | (v << 24);
}

}  // namespace

std::optional<MoCatalogue> MoCatalogue::Parse(std::string_view bytes, std::string& error) {
    auto word = [&](size_t at, bool swap) -> uint32_t {
        uint32_t v = 0;
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
        return swap ? Swap(v) : v;
    };
    if (bytes.size() < HeaderSize) {
        error = "too short for a message catalogue";
        return std::nullopt;
    }
    const uint32_t magic = word(0, false);
    if (magic != Magic && magic != MagicSwapped) {
        error = "not a message catalogue (no .mo magic number)";
        return std::nullopt;
    }
    const bool swap = magic == MagicSwapped;
    // Revision 0 and its minor revisions are the format msgfmt writes.
    if ((word(4, swap) >> 16) != 0) {
        error = fmt::format("unknown catalogue revision {}", word(4, swap) >> 16);
        return std::nullopt;
    }
    const uint32_t count = word(8, swap);
    const uint64_t ids = word(12, swap);
    const uint64_t texts = word(16, swap);
    if (count > MostEntries || ids + uint64_t{count} * 8 > bytes.size() || texts + uint64_t{count} * 8 > bytes.size()) {
        error = "the catalogue's tables run past its end";
        return std::nullopt;
    }
    // A string of the table at `table`, entry i: length, then offset; msgfmt
    // also writes a NUL after it, which is not part of the string.
    auto string = [&](uint64_t table, uint32_t i, std::string_view& out) {
        const uint64_t length = word(static_cast<size_t>(table + uint64_t{i} * 8), swap);
        const uint64_t offset = word(static_cast<size_t>(table + uint64_t{i} * 8 + 4), swap);
        if (offset + length > bytes.size()) return false;
        out = bytes.substr(static_cast<size_t>(offset), static_cast<size_t>(length));
        return true;
    };
    MoCatalogue catalogue;
    for (uint32_t i = 0; i < count; ++i) {
        std::string_view id;
        std::string_view text;
        if (!string(ids, i, id) || !string(texts, i, text)) {
            error = fmt::format("entry {} of the catalogue points past its end", i);
            return std::nullopt;
        }
        if (id.empty()) continue;  // the header
        // Plural forms are NUL-separated: the singular id, the first form.
        id = id.substr(0, id.find('\0'));
        text = text.substr(0, text.find('\0'));
        catalogue._entries.insert_or_assign(std::string(id), std::string(text));
    }
    return catalogue;
}

std::optional<MoCatalogue> MoCatalogue::Read(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = fmt::format("cannot read {}", file.string());
        return std::nullopt;
    }
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    auto catalogue = Parse(bytes, error);
    if (!catalogue) error = fmt::format("{}: {}", file.string(), error);
    return catalogue;
}

const std::string* MoCatalogue::Find(std::string_view id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? nullptr : &it->second;
}

}  // namespace engine
