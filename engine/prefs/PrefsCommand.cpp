/*
 * Runs one subcommand against the store and turns the outcome into an exit code. Run checks the
 * subcommand, then its word count, then the key, before it touches the store. Set parses the whole
 * value before writing, so a refused value leaves the store as it was. Set and delete both end in
 * CommitOrReport, so success is reported only after the change was committed.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <optional>
#include <ostream>
#include <string_view>
#include <system_error>

namespace engine {

namespace {

constexpr int ExitOk = 0;
constexpr int ExitFailed = 1;
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    "usage: prefs list | prefs get KEY | prefs set KEY int|float|bool|string VALUE | prefs delete KEY";

// Compares with PrefTypeName's own words, so what `list` prints is what `set` takes. The match is
// exact: "Int" is refused.
std::optional<PrefType> ParseType(std::string_view word) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::Bool, PrefType::String}) {
        if (word == PrefTypeName(type)) return type;
    }
    return std::nullopt;
}

// A leading '+' is what people type for a positive number; from_chars does
// not take it.
std::string_view WithoutPlus(std::string_view text) {
    // Drops one plus, and only when no second sign follows: "+5" becomes "5", while "+-5" and
    // "++5" stay whole and fail to parse instead of passing as -5 or 5.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = WithoutPlus(text);
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = FromChars(text.data(), end, value);
    // The number must use up the whole text: "12abc" stops at the 'a', and "1.5" read as an int
    // stops at the dot, so both are refused.
    if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

std::optional<bool> ParseBool(std::string_view text) {
    if (text == "true" || text == "1") return true;
    if (text == "false" || text == "0") return false;
    return std::nullopt;
}

// Keeps a message to one line whatever the player typed.
std::string Quoted(std::string_view text) { return "\"" + Log::Printable(text) + "\""; }

// Keys and values in `list` are cut here: the listing is for looking, `get`
// gives a whole value.
constexpr size_t ListedBytes = 1024;

int UsageError(std::ostream& err, std::string_view why) {
    err << "prefs: " << why << "; " << Usage << '\n';
    return ExitUsage;
}

bool CommitOrReport(PrefStore& store, std::ostream& err) {
    // This writes everything pending in the store, not just this command's change. After a failure
    // the change is still in memory and pending, so a later commit can still save it.
    if (store.Commit()) return true;
    err << "prefs: cannot save the change to " << store.FilePath().string() << '\n';
    return false;
}

int Set(PrefStore& store, const std::vector<std::string>& args, std::ostream& err) {
    const std::string& key = args[1];
    std::optional<PrefType> type = ParseType(args[2]);
    if (!type) return UsageError(err, fmt::format("unknown type {}", Quoted(args[2])));
    std::string value = args[3];
    // The words a, b, c become "a b c". A number gets the same joining, so "1 2" reaches the
    // parser whole and is refused at the space instead of being stored as 1.
    for (size_t i = 4; i < args.size(); ++i) value += " " + args[i];

    auto refuse = [&](std::string_view rule) {
        err << "prefs: " << Quoted(value) << " is not a valid " << PrefTypeName(*type) << " (" << rule << ")\n";
        return ExitUsage;
    };
    switch (*type) {
    case PrefType::Int: {
        auto parsed = ParseNumber<int>(value);
        if (!parsed) return refuse("a whole number that fits in 32 bits");
        store.SetInt(key, *parsed);
        break;
    }
    case PrefType::Float: {
        auto parsed = ParseNumber<float>(value);
        // Parsing alone is not enough: from_chars also reads "inf" and "nan" as floats, and
        // neither may be stored.
        if (!parsed || !std::isfinite(*parsed)) return refuse("a finite decimal number");
        store.SetFloat(key, *parsed);
        break;
    }
    case PrefType::Bool: {
        auto parsed = ParseBool(value);
        if (!parsed) return refuse("true, false, 1 or 0");
        store.SetBool(key, *parsed);
        break;
    }
    // Text has nothing to parse, so even an empty value is stored.
    case PrefType::String: store.SetString(key, value); break;
    }
    return CommitOrReport(store, err) ? ExitOk : ExitFailed;
}

}  // namespace

int PrefsCommand::Run(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.empty()) return UsageError(err, "no subcommand");
    const std::string& command = args[0];

    // Checked per subcommand before the key, so a wrong count is reported as such.
    size_t minArgs = 0, maxArgs = 0;
    // The counts include the subcommand word itself: `list` is 1, `get KEY` is 2.
    if (command == "list") minArgs = maxArgs = 1;
    else if (command == "get" || command == "delete") minArgs = maxArgs = 2;
    else if (command == "set") {
        // No upper limit, as the value may be many words. With three words the minimum of 4 still
        // refuses the command.
        minArgs = 4;
        maxArgs = args.size();
    }
    else return UsageError(err, fmt::format("unknown subcommand {}", Quoted(command)));
    if (args.size() < minArgs || args.size() > maxArgs) {
        return UsageError(err, fmt::format("wrong number of arguments for {}", command));
    }
    // Reading args[1] relies on the count check above: every subcommand but `list` has at least
    // two words by now.
    if (command != "list" && args[1].empty()) return UsageError(err, "the key must not be empty");

    if (command == "list") {
        for (const PrefEntry& entry : store.List()) {
            // Escaped, so a tab or a newline in a key or value cannot make
            // up entries: one line per key, three fields split by tabs.
            out << Log::Printable(entry.key, ListedBytes) << '\t' << PrefTypeName(entry.type) << '\t'
                << Log::Printable(entry.text, ListedBytes) << '\n';
        }
        return ExitOk;
    }
    if (command == "set") return Set(store, args, err);

    const std::string& key = args[1];
    // Shared by get and delete, so deleting an absent key fails here without a commit.
    std::optional<PrefEntry> entry = store.Find(key);
    if (!entry) {
        err << "prefs: no value stored under " << Quoted(key) << '\n';
        return ExitFailed;
    }
    if (command == "get") {
        // No length limit here, unlike in `list`, but the text is still escaped.
        out << Log::Printable(entry->text, std::string::npos) << '\n';
        return ExitOk;
    }
    store.DeleteKey(key);
    return CommitOrReport(store, err) ? ExitOk : ExitFailed;
}

}  // namespace engine
