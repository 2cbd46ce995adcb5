#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The translations of one language, read from a GNU message catalogue (the
// .mo file msgfmt makes from a .po): message id to translation. The file's
// header entry (the empty id) is not a message and is left out; a plural
// entry is kept under its singular id with its first form.
class MoCatalogue {
public:
    // Nothing, with a one-line reason, when the bytes are not a catalogue or
    // an entry points outside them.
    static std::optional<MoCatalogue> Parse(std::string_view bytes, std::string& error);
    static std::optional<MoCatalogue> Read(const std::filesystem::path& file, std::string& error);

    // The translation of `id`, or null.
    const std::string* Find(std::string_view id) const;
    size_t Size() const { return _entries.size(); }

private:
    std::map<std::string, std::string, std::less<>> _entries;
};

}  // namespace engine
