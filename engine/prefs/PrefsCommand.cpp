/*
 * Runs the subcommands that list, read, write, delete, export and import the values of an open
 * PrefStore, giving back an exit code and writing messages to the caller's streams. Run checks the
 * argument count, then answers the short commands itself and passes the others to Set, Export and
 * Import. Typed and imported values go through the same gate, Refusal, before Store puts them in
 * memory, and a Commit then carries them to disk. ExportText and ParseExport are the two halves of
 * one text format, joined by EscapeField and UnescapeField. Nothing is kept between calls except
 * what is in the store.
 */
#include "engine/prefs/PrefsCommand.h"

#include "engine/core/FromChars.h"
#include "engine/core/Log.h"
#include "engine/prefs/PrefStore.h"

#include <fmt/format.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string_view>
#include <system_error>
#include <variant>

namespace engine {

namespace {

constexpr int ExitOk = 0;
// The command was well formed but could not be carried out: no value under the key, a commit that
// failed, an export that could not be written.
constexpr int ExitFailed = 1;
// Covers more than a wrong command line: a value that Refusal turns down and an import file that
// cannot be read or parsed end here too, with the store unchanged.
constexpr int ExitUsage = 2;

constexpr const char* Usage =
    "usage: prefs list | prefs get KEY | prefs set [--force] KEY int|float|bool|string VALUE | prefs delete KEY"
    " | prefs export FILE | prefs import [--force] FILE";

// ExportText writes this as the first line and ParseExport compares the whole line with it, so
// changing a single character makes every earlier export unreadable.
constexpr std::string_view ExportHeader = "townguard prefs 1";
// Far beyond any store the game writes; a file of gigabytes is not an export.
constexpr uintmax_t MaxImportBytes = 64u * 1024 * 1024;
// A file that is not an export at all must not flood the terminal.
constexpr size_t MaxReportedErrors = 20;

}  // namespace

// "{0}" stands for a number as the game writes it: plain decimal, no sign,
// no leading zeros.
bool PrefsCommand::MatchesPattern(std::string_view pattern, std::string_view key) {
    constexpr std::string_view Slot = "{0}";
    const auto slot = pattern.find(Slot);
    // A pattern without a slot is a plain key and must match exactly.
    if (slot == std::string_view::npos) return pattern == key;
    const std::string_view head = pattern.substr(0, slot);
    const std::string_view tail = pattern.substr(slot + Slot.size());
    // The slot needs at least one character, hence `<=`. The size test also keeps head and tail
    // from sharing characters: with the pattern "a{0}a", the key "a" starts and ends rightly but
    // is too short.
    if (key.size() <= head.size() + tail.size() || !key.starts_with(head) || !key.ends_with(tail)) return false;
    // For the pattern "slot{0}.hp" and the key "slot12.hp", head takes 4 characters and tail 3,
    // which leaves "12".
    const std::string_view digits = key.substr(head.size(), key.size() - head.size() - tail.size());
    // "0" alone passes, "07" does not: the game never writes such a key, so taking it would store
    // a value nobody reads.
    if (digits.size() > 1 && digits[0] == '0') return false;
    for (char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

namespace {

// Compares with PrefTypeName, so the words read here are exactly the words that listings and
// exports write. The match is case-sensitive, and a type added to PrefType must be added to this
// list as well.
std::optional<PrefType> ParseType(std::string_view word) {
    for (PrefType type : {PrefType::Int, PrefType::Float, PrefType::Bool, PrefType::String}) {
        if (word == PrefTypeName(type)) return type;
    }
    return std::nullopt;
}

// A leading '+' is what people type for a positive number; from_chars does
// not take it.
std::string_view WithoutPlus(std::string_view text) {
    // "+5" becomes "5", while "+-5" and "++5" keep their plus and so fail to parse; dropping it
    // from "+-5" would quietly store -5. A lone "+" is left as it is.
    if (text.size() > 1 && text[0] == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

// Reads the whole text as one number or gives nullopt. Text that is empty, out of T's range or
// followed by anything else, such as "12 " or "12abc", is refused rather than cut to its readable
// part.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    text = WithoutPlus(text);
    T value{};
    const char* end = text.data() + text.size();
    auto [stop, ec] = FromChars(text.data(), end, value);
    // Both tests are needed: `ec` tells of a number that is missing or does not fit, `stop != end`
    // of leftovers after a good one.
    if (ec != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// Takes these four spellings and no others; "TRUE" and "yes" are refused.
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

// Puts the reason and the usage on one line and returns the exit code, so that a caller can report
// and leave in a single return statement.
int UsageError(std::ostream& err, std::string_view why) {
    err << "prefs: " << why << "; " << Usage << '\n';
    return ExitUsage;
}

// The last step of each command that changes the store. The setters and DeleteKey only change
// memory; without this call the command would report success before anything was on disk.
bool CommitOrReport(PrefStore& store, std::ostream& err) {
    if (store.Commit()) return true;
    err << "prefs: cannot save the change to " << Log::Printable(store.FilePath().string(), 1024) << '\n';
    return false;
}

using Parsed = PrefStore::Value;

// The value read as its type, or the rule it breaks.
std::optional<std::string> ParseValue(PrefType type, const std::string& text, Parsed& out) {
    // The result reads backwards from the usual: nullopt means success and `out` is filled; a text
    // means failure, `out` is untouched, and the text is the phrase Refusal puts in brackets after
    // "is not a valid int".
    switch (type) {
    case PrefType::Int: {
        auto parsed = ParseNumber<int>(text);
        if (!parsed) return "a whole number that fits in 32 bits";
        out = *parsed;
        break;
    }
    case PrefType::Float: {
        auto parsed = ParseNumber<float>(text);
        // A number can parse and still be an infinity or NaN, which is refused here.
        if (!parsed || !std::isfinite(*parsed)) return "a finite decimal number";
        out = *parsed;
        break;
    }
    case PrefType::Bool: {
        auto parsed = ParseBool(text);
        if (!parsed) return "true, false, 1 or 0";
        out = *parsed;
        break;
    }
    // Text has no rule to break, so a string value is never refused at this step, not even an
    // empty one.
    case PrefType::String: out = text; break;
    }
    return std::nullopt;
}

// Picks the setter by the alternative the variant holds, so the type stored is the one ParseValue
// chose. The exact type comparison matters: int, float and bool convert into one another, and a
// looser test could store a bool as an int.
void Store(PrefStore& store, const std::string& key, const Parsed& value) {
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, int>) store.SetInt(key, v);
            else if constexpr (std::is_same_v<T, float>) store.SetFloat(key, v);
            else if constexpr (std::is_same_v<T, bool>) store.SetBool(key, v);
            else store.SetString(key, v);
        },
        value);
}

// Why the game would not keep KEY as TYPE with this value, in the words of
// one line; nullopt when it would.
std::optional<std::string> Refusal(const std::string& key, PrefType type, const std::string& text, Parsed& value,
                                   std::span<const PrefsCommand::KnownKey> known, PrefsCommand::RangeCheck range,
                                   bool force) {
    // An empty table means the caller knows no keys, and then every key and type is accepted, just
    // as with force.
    if (!force && !known.empty()) {
        const PrefsCommand::KnownKey* match = PrefsCommand::Match(known, key);
        if (!match) return fmt::format("the game does not use the key {}", Quoted(key));
        if (match->type != type) {
            return fmt::format("the game reads {} as {}, not {}", Quoted(key), PrefTypeName(match->type),
                               PrefTypeName(type));
        }
    }
    // Runs even under force, because there is no value to store until the text has been read as
    // its type. It is also what fills `value`, so a caller may use `value` only after a nullopt.
    if (auto rule = ParseValue(type, text, value)) {
        return fmt::format("{} is not a valid {} ({})", Quoted(text), PrefTypeName(type), *rule);
    }
    if (!force && range) {
        // The range check sees the value as the store would show it, not as it was typed: "+5"
        // reaches it as "5".
        const PrefEntry entry = PrefStore::MakeEntry(key, value);
        // A result here means the game would change the value, and holds what it would keep
        // instead; an empty result means it takes the value as it is.
        if (auto accepted = range(entry)) {
            return fmt::format("the game would repair {} = {} at its next start; it keeps {}", Quoted(key),
                               Quoted(entry.text), *accepted);
        }
    }
    return std::nullopt;
}

// The flag counts only directly after "set". Anywhere later it is an ordinary argument, so a value
// may itself contain the text "--force".
int Set(PrefStore& store, const std::vector<std::string>& allArgs, std::ostream& err,
        std::span<const PrefsCommand::KnownKey> known, PrefsCommand::RangeCheck range) {
    // "set --force KEY TYPE VALUE" reads as "set KEY TYPE VALUE" without the checks.
    const bool force = allArgs.size() > 1 && allArgs[1] == "--force";
    std::vector<std::string> args = allArgs;
    if (force) args.erase(args.begin() + 1);
    // Run has already asked for four arguments, but the flag was one of them: "set --force KEY
    // int" passes there and has three left here.
    if (args.size() < 4) return UsageError(err, "wrong number of arguments for set");
    const std::string& key = args[1];
    if (key.empty()) return UsageError(err, "the key must not be empty");
    std::optional<PrefType> type = ParseType(args[2]);
    if (!type) return UsageError(err, fmt::format("unknown type {}", Quoted(args[2])));
    std::string text = args[3];
    // Joins the remaining words with single spaces, so "set KEY string Iron Gate" stores "Iron
    // Gate" without quotes. For a number the joined text "1 2" then fails to parse instead of
    // losing its second word.
    for (size_t i = 4; i < args.size(); ++i) text += " " + args[i];

    Parsed value;
    // Refusal may stop at the key or the type before reading the value, so the value is parsed
    // again below to decide whether the hint about force would be true.
    if (auto why = Refusal(key, *type, text, value, known, range, force)) {
        // A value that does not read as its type cannot be forced.
        const bool forcible = !ParseValue(*type, text, value).has_value();
        err << "prefs: " << *why << (forcible ? " (--force after set stores it anyway)" : "") << '\n';
        return ExitUsage;
    }
    Store(store, key, value);
    return CommitOrReport(store, err) ? ExitOk : ExitFailed;
}

// Writes beside the file and renames it into place: an export cut short by
// a full disk never replaces a good one.
int Export(PrefStore& store, const std::string& file, std::ostream& err) {
    const std::string text = PrefsCommand::ExportText(store.List());
    // The process id keeps two exports to the same file from sharing a temporary one: "a.txt"
    // written by process 42 goes through "a.txt.tmp-42". Staying in the same folder lets the
    // rename replace the file in one step.
    const std::string temp = fmt::format("{}.tmp-{}", file, ::getpid());
    std::error_code ec;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        // Flushed before the check, since a full disk may show only when the buffered bytes are
        // written out. The check also catches a file that could not be opened.
        out.flush();
        if (!out) {
            out.close();
            std::filesystem::remove(temp, ec);
            err << "prefs: cannot write " << Quoted(file) << '\n';
            return ExitFailed;
        }
    }
    // Comes after the block above, whose end closes the stream, so the file is complete when it
    // takes its final name.
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        err << "prefs: cannot write " << Quoted(file) << ": " << ec.message() << '\n';
        return ExitFailed;
    }
    return ExitOk;
}

// Works in two halves: everything up to the error report only reads and checks, and the store is
// touched only after every line and value has passed. A single bad line therefore leaves the store
// as it was.
int Import(PrefStore& store, const std::vector<std::string>& args, std::ostream& err,
           std::span<const PrefsCommand::KnownKey> known, PrefsCommand::RangeCheck range) {
    const bool force = args.size() == 3 && args[1] == "--force";
    // Three arguments are right only when the middle one is the flag; Run lets two or three
    // through and leaves this distinction to here.
    if (args.size() != (force ? 3u : 2u)) return UsageError(err, "wrong number of arguments for import");
    const std::string& file = args.back();
    std::error_code ec;
    const auto status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::is_regular_file(status)) {
        err << "prefs: " << Quoted(file) << " is not a readable regular file\n";
        return ExitUsage;
    }
    // When the size cannot be read, file_size returns the largest uintmax_t, so that case is
    // refused here as well.
    if (std::filesystem::file_size(file, ec) > MaxImportBytes) {
        err << "prefs: " << Quoted(file) << " is larger than " << MaxImportBytes << " bytes\n";
        return ExitUsage;
    }
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Catches a file that could not be opened. An empty file gets past this and is reported by
    // ParseExport.
    if (!in && !in.eof()) {
        err << "prefs: cannot read " << Quoted(file) << '\n';
        return ExitUsage;
    }

    std::vector<PrefEntry> entries;
    std::vector<std::string> errors;
    // The return value is not needed because `errors` says the same. Entries from good lines are
    // kept even when others were bad, so the loop below can report their faults in the same run.
    PrefsCommand::ParseExport(bytes.str(), entries, errors);
    // Every value is held to what set would take, line by line.
    std::vector<Parsed> values(entries.size());
    for (size_t i = 0; i < entries.size() && errors.size() < MaxReportedErrors; ++i) {
        const PrefEntry& e = entries[i];
        if (auto why = Refusal(e.key, e.type, e.text, values[i], known, range, force)) {
            errors.push_back(fmt::format("value {}: {}", i + 1, *why));
        }
    }
    if (!errors.empty()) {
        for (size_t i = 0; i < errors.size() && i < MaxReportedErrors; ++i) {
            err << "prefs: " << Log::Printable(file, 1024) << ": " << errors[i] << '\n';
        }
        err << "prefs: nothing imported (" << (force ? "" : "--force after import takes keys and ranges the game "
                                                             "does not; ")
            << "the store is unchanged)\n";
        return ExitUsage;
    }
    // The whole store: what the file does not hold is removed.
    std::set<std::string, std::less<>> keep;
    for (const PrefEntry& e : entries) keep.insert(e.key);
    // List returns a vector of its own, so deleting while walking it is fine. An export that holds
    // only the header is valid and empties the store.
    for (const PrefEntry& e : store.List()) {
        if (!keep.count(e.key)) store.DeleteKey(e.key);
    }
    for (size_t i = 0; i < entries.size(); ++i) Store(store, entries[i].key, values[i]);
    // One commit for all the deletions and writes, so they reach the disk in one transaction.
    return CommitOrReport(store, err) ? ExitOk : ExitFailed;
}

// Tells whether a complete, valid UTF-8 sequence of two to four bytes starts at `at`, which must
// lie inside the text. `length` may be set even when the answer is false, so callers must not use
// it then.
bool ValidUtf8At(std::string_view text, size_t at, size_t& length) {
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    uint32_t min = 0, code = 0;
    // `min` is the smallest code that needs this many bytes; anything lower is an overlong form.
    // The leads 0xc0 and 0xc1 could only start such forms and are left out.
    if (lead >= 0xc2 && lead <= 0xdf) length = 2, min = 0x80, code = lead & 0x1f;
    else if (lead >= 0xe0 && lead <= 0xef) length = 3, min = 0x800, code = lead & 0x0f;
    else if (lead >= 0xf0 && lead <= 0xf4) length = 4, min = 0x10000, code = lead & 0x07;
    else return false;
    if (at + length > text.size()) return false;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xc0) != 0x80) return false;
        // Each following byte adds six bits: e2 82 ac goes from 0x2 to 0x82 to 0x20ac, which is at
        // least 0x800 and so accepted.
        code = (code << 6) | (byte(at + i) & 0x3f);
    }
    // Overlong forms, codes past the end of Unicode and surrogate halves (ed a0 80 gives 0xd800)
    // are refused, so EscapeField writes their bytes as \xNN.
    return code >= min && code <= 0x10ffff && !(code >= 0xd800 && code <= 0xdfff);
}

// Makes a field that holds no raw tab or line break, which is what lets ParseExport split lines
// and fields without knowing their content. UnescapeField gives back the same bytes, including
// bytes that are not valid UTF-8.
std::string EscapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        size_t length = 1;
        if (c == '\\') out += "\\\\";
        else if (c == '\t') out += "\\t";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c < 0x20 || c == 0x7f) out += fmt::format("\\x{:02x}", c);
        else if (c < 0x80) out += static_cast<char>(c);
        else if (ValidUtf8At(text, i, length)) out.append(text.substr(i, length));
        else {
            // ValidUtf8At may have left a longer length behind. Only the one bad byte is escaped
            // and the scan resumes at the next, which may start a valid character.
            length = 1;
            out += fmt::format("\\x{:02x}", c);
        }
        i += length;
    }
    return out;
}

// Undoes EscapeField, or gives nullopt for a backslash at the end, an unknown letter or a broken
// \x. Bytes without a backslash pass unchanged, so a hand-edited file may hold plain text.
std::optional<std::string> UnescapeField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    const auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (++i >= text.size()) return std::nullopt;
        switch (text[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 'x': {
            // `i` stands on the x, and both digits must lie inside the text: "\x4" is refused,
            // "\x41" gives 4 * 16 + 1 = 65, the letter A. Digits of either case are read.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = hex(text[i + 1]), low = hex(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            i += 2;
            break;
        }
        default: return std::nullopt;
        }
    }
    return out;
}

}  // namespace

// The first fitting entry wins, so where a plain key and a pattern both fit, their order in the
// table decides the type. The pointer leads into the caller's table and lives as long as that
// does.
const PrefsCommand::KnownKey* PrefsCommand::Match(std::span<const KnownKey> known, std::string_view key) {
    for (const KnownKey& k : known) {
        if (MatchesPattern(k.pattern, key)) return &k;
    }
    return nullptr;
}

// Keeps the order it is given; the store's List is sorted by key, so the same contents give the
// same text. An empty value leaves a line ending in its second tab, which ParseExport accepts.
std::string PrefsCommand::ExportText(const std::vector<PrefEntry>& entries) {
    std::string text(ExportHeader);
    text += '\n';
    for (const PrefEntry& e : entries) {
        text += EscapeField(e.key);
        text += '\t';
        text += PrefTypeName(e.type);
        text += '\t';
        text += EscapeField(e.text);
        text += '\n';
    }
    return text;
}

// Reads on after a bad line so that one run reports several, up to MaxReportedErrors. `entries` is
// cleared first, `errors` is not, and since the result is whether `errors` is empty, the caller
// must pass it in empty.
bool PrefsCommand::ParseExport(std::string_view text, std::vector<PrefEntry>& entries,
                               std::vector<std::string>& errors) {
    entries.clear();
    std::set<std::string, std::less<>> seen;
    size_t lineNumber = 0;
    bool headerSeen = false;
    while (!text.empty() && errors.size() < MaxReportedErrors) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // Lets a file with Windows line endings through. A carriage return that belongs to a value
        // is not lost, because EscapeField writes it as \r.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const auto bad = [&](std::string_view why) { errors.push_back(fmt::format("line {}: {}", lineNumber, why)); };
        if (!headerSeen) {
            if (line != ExportHeader) {
                bad(fmt::format("not a preference export (the first line must be \"{}\")", ExportHeader));
                // Stops at once: without the header, each further line would only add another
                // meaningless error.
                return false;
            }
            headerSeen = true;
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        const size_t tab1 = line.find('\t');
        const size_t tab2 = tab1 == std::string_view::npos ? tab1 : line.find('\t', tab1 + 1);
        // `tab2` is npos when the line has no tab or just one, and the second search finds a
        // third, so exactly two pass.
        if (tab2 == std::string_view::npos || line.find('\t', tab2 + 1) != std::string_view::npos) {
            bad("expected KEY, TYPE and VALUE split by two tabs");
            continue;
        }
        const auto key = UnescapeField(line.substr(0, tab1));
        const auto type = ParseType(line.substr(tab1 + 1, tab2 - tab1 - 1));
        const auto value = UnescapeField(line.substr(tab2 + 1));
        if (!key || !value) {
            bad("a backslash that is not \\\\, \\t, \\n, \\r or \\xNN");
            continue;
        }
        if (key->empty()) {
            bad("the key is empty");
            continue;
        }
        if (!type) {
            bad(fmt::format("unknown type {}", Quoted(line.substr(tab1 + 1, tab2 - tab1 - 1))));
            continue;
        }
        // Compares unescaped keys, so "a" and "\x61" count as the same one. A repeat is an error
        // because neither line has a better claim to the key.
        if (!seen.insert(*key).second) {
            bad(fmt::format("{} appears twice", Quoted(*key)));
            continue;
        }
        entries.push_back({*key, *type, *value});
    }
    // Reached without a header only when the text was empty, since any first line either is the
    // header or has already returned.
    if (!headerSeen && errors.empty()) errors.push_back("line 1: the file is empty");
    return errors.empty();
}

int PrefsCommand::Run(PrefStore& store, const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                      std::span<const KnownKey> known, RangeCheck range) {
    if (args.empty()) return UsageError(err, "no subcommand");
    const std::string& command = args[0];

    // Checked per subcommand before the key, so a wrong count is reported as such.
    size_t minArgs = 0, maxArgs = 0;
    if (command == "list") minArgs = maxArgs = 1;
    else if (command == "get" || command == "delete") minArgs = maxArgs = 2;
    else if (command == "set") {
        minArgs = 4;
        // No upper limit, because Set joins the words after the type into the value.
        maxArgs = args.size();
    } else if (command == "export") minArgs = maxArgs = 2;
    else if (command == "import") {
        minArgs = 2;
        maxArgs = 3;
    }
    else return UsageError(err, fmt::format("unknown subcommand {}", Quoted(command)));
    if (args.size() < minArgs || args.size() > maxArgs) {
        return UsageError(err, fmt::format("wrong number of arguments for {}", command));
    }
    // "list" has no second argument to look at, and for "set" it may be the flag instead of the
    // key, so Set makes this check itself after removing the flag.
    if (command != "list" && command != "set" && args[1].empty()) return UsageError(err, "the key must not be empty");

    if (command == "list") {
        for (const PrefEntry& entry : store.List()) {
            // Escaped, so a tab or a newline in a key or value cannot make
            // up entries: one line per key, three fields split by tabs.
            out << Log::Printable(entry.key, ListedBytes) << '\t' << PrefTypeName(entry.type) << '\t'
                << Log::Printable(entry.text, ListedBytes) << '\n';
        }
        return ExitOk;
    }
    if (command == "set") return Set(store, args, err, known, range);
    if (command == "export") return Export(store, args[1], err);
    if (command == "import") return Import(store, args, err, known, range);

    const std::string& key = args[1];
    // Shared by get and delete: deleting an absent key is reported as a failure and commits
    // nothing.
    std::optional<PrefEntry> entry = store.Find(key);
    if (!entry) {
        err << "prefs: no value stored under " << Quoted(key) << '\n';
        return ExitFailed;
    }
    if (command == "get") {
        // Not cut like the listing, but still passed through Printable, so the output may differ
        // from the raw bytes of the value.
        out << Log::Printable(entry->text, std::string::npos) << '\n';
        return ExitOk;
    }
    // Only "delete" is left at this point; a new subcommand needs its own branch above, or it
    // would delete the key.
    store.DeleteKey(key);
    return CommitOrReport(store, err) ? ExitOk : ExitFailed;
}

}  // namespace engine
