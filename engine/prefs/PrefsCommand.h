#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace engine {

class PrefStore;

// `townguard prefs ...`: reads and edits the store from the command line, for
// players and testers who want to look at or fix their saved state.
//
//   list                         key<TAB>type<TAB>value per key, sorted by key
//   get KEY                      the value alone
//   set KEY TYPE VALUE...        TYPE is int, float, bool or string; VALUE is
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
    PrefsCommand() = delete;

    // `args` are the words after "prefs".
    static int Run(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace engine
