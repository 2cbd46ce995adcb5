#pragma once

#include "engine/prefs/PrefStore.h"

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `townguard prefs ...`: reads and edits the store from the command line, for
// players and testers who want to look at or fix their saved state.
//
//   list                         key<TAB>type<TAB>value per key, sorted by key
//   get KEY                      the value alone
//   set [--force] KEY TYPE VALUE...
//                                TYPE is int, float, bool or string; VALUE is
//                                the remaining words joined by single spaces
//   delete KEY
//
// Keys and values are printed with control characters and backslashes
// escaped (\n, \t, \x1b, \\), so every entry stays on its own line; `list`
// cuts either at a kilobyte.
//
// Exit codes: 0 done; 1 the key is absent (get, delete) or the change could
// not be saved; 2 a usage error or a value that does not parse as its type.
// Every error is one line on `err`. Changes are committed before returning.
class PrefsCommand {
public:
    // A key the program reads, with the type it reads it as. "{0}" in the
    // pattern stands for a number in plain decimal ("Key_UnitLevelFormat{0}").
    struct KnownKey {
        std::string_view pattern;
        PrefType type;
    };

    PrefsCommand() = delete;

    // `args` are the words after "prefs". When `known` is not empty, set
    // refuses a key that matches none of them, or a type other than its
    // pattern's, unless --force follows "set": a mistyped key would be saved
    // and silently never read.
    static int Run(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   std::span<const KnownKey> known = {});

    // The known key `key` matches, or nullptr.
    static const KnownKey* Match(std::span<const KnownKey> known, std::string_view key);
};

}  // namespace engine
