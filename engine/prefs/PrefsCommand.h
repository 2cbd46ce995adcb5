#pragma once

#include "engine/prefs/PrefStore.h"

#include <iosfwd>
#include <optional>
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
//   export FILE                  the whole store as text (below), for a backup
//   import [--force] FILE        replaces the whole store with FILE's values
//
// The export format, one value a line, UTF-8:
//
//   townguard prefs 1            the first line, always
//   KEY<TAB>TYPE<TAB>VALUE       TYPE is int, float, bool or string
//
// Keys and values escape a backslash, tab, line feed and carriage return as
// \\, \t, \n, \r and every other control byte or byte that is not UTF-8
// as \xNN, so any stored text comes back byte for byte. Floats are written
// with the fewest digits that read back to the same value, bools as true or
// false. Blank lines and lines starting with '#' are skipped on import.
// Import checks every line as set does (the key, its type, its value, the
// range the game keeps) and changes nothing unless all of them pass.
//
// Keys and values are printed with control characters and backslashes
// escaped (\n, \t, \x1b, \\), so every entry stays on its own line; `list`
// cuts either at a kilobyte.
//
// Exit codes: 0 done; 1 the key is absent (get, delete) or the change could
// not be saved or exported; 2 a usage error, a value that does not parse as
// its type or that the game would not keep, or a file that is not an export.
// Every error is one line on `err` (import: one per bad line, then one that
// says nothing was imported). Changes are committed before returning.
class PrefsCommand {
public:
    // A key the program reads, with the type it reads it as. "{0}" in the
    // pattern stands for a number in plain decimal ("Key_UnitLevelFormat{0}").
    struct KnownKey {
        std::string_view pattern;
        PrefType type;
    };

    // The values the game keeps for the entry's key, when the entry's value
    // is outside them (the game would repair it at its next start), or
    // nullopt when the game keeps it.
    using RangeCheck = std::optional<std::string> (*)(const PrefEntry& entry);

    PrefsCommand() = delete;

    // `args` are the words after "prefs". When `known` is not empty, set
    // refuses a key that matches none of them, or a type other than its
    // pattern's, unless --force follows "set": a mistyped key would be saved
    // and silently never read. When `range` is given, set and import refuse
    // a value it rejects, unless --force.
    static int Run(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                   std::span<const KnownKey> known = {}, RangeCheck range = nullptr);

    // The known key `key` matches, or nullptr.
    static const KnownKey* Match(std::span<const KnownKey> known, std::string_view key);
    // Whether `key` is `pattern` with "{0}" (if any) replaced by a number in
    // plain decimal.
    static bool MatchesPattern(std::string_view pattern, std::string_view key);

    // The export format's text of a whole store, and its reading: false, with
    // one line per bad line in `errors`, when the text is not an export.
    static std::string ExportText(const std::vector<PrefEntry>& entries);
    static bool ParseExport(std::string_view text, std::vector<PrefEntry>& entries, std::vector<std::string>& errors);
};

}  // namespace engine
