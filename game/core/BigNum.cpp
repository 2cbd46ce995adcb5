#include "game/core/BigNum.h"

#include "engine/core/Log.h"

#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

constexpr int GroupBase = 1000;

static_assert(sizeof(int) == 4, "groups and amounts are 32-bit integers");

// A float outside the int range has no int value, and casting it anyway is
// undefined; the nearest end of the range is the sensible stand-in.
int FloatToInt(float num) {
    if (std::isnan(num)) return 0;
    if (num >= 2147483648.0f) return std::numeric_limits<int>::max();
    if (num <= -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(num);
}

// One piece of the text form: an optional sign and digits, within 32 bits.
bool ParseGroup(std::string_view piece, int& value) {
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    const std::string_view digits = (!piece.empty() && piece.front() == '-') ? piece.substr(1) : piece;
    if (digits.empty()) return false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return false;
    }
    const char* const end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

}  // namespace

BigNum::BigNum(int num) { AddNum(num, 0); }

BigNum::BigNum(float num) { AddNum(FloatToInt(num), 0); }

BigNum::BigNum(const char* text) {
    if (text != nullptr && *text != '\0') SetNumFromFullNumberByCommaSplitString(text);
}

BigNum::BigNum(std::string_view text) {
    if (!text.empty()) SetNumFromFullNumberByCommaSplitString(text);
}

BigNum::BigNum(const BigNum& num) : splitChar(num.splitChar), numbers(num.Normalised()) {}

void BigNum::AddNum(int amount, int unit) { AddAt(amount, unit); }

void BigNum::AddNum(int amount) { AddAt(amount, 0); }

void BigNum::AddNum(const BigNum& num) { AddGroups(num.numbers, false); }

void BigNum::SubtractNum(int amount, int unit) {
    // Negated in 64 bits: the negation of INT_MIN has no 32-bit value.
    AddAt(-static_cast<long long>(amount), unit);
}

void BigNum::SubtractNum(const BigNum& num) { AddGroups(num.numbers, true); }

void BigNum::AddAt(long long amount, int unit) {
    if (unit < 0 || unit > MaxUnit) {
        engine::Log::Error("BigNum: unit {} is outside 0..{}; {} not added", unit, MaxUnit, amount);
        return;
    }
    const auto at = static_cast<std::size_t>(unit);
    if (numbers.size() < at + 1) numbers.resize(at + 1, 0);
    // A group near the 32-bit bound plus a large amount passes the bound, so
    // the sum and its carry stay in 64 bits until they fit a group.
    long long carry = amount;
    for (std::size_t i = at; carry != 0; ++i) {
        if (i == numbers.size()) numbers.push_back(0);
        const long long sum = numbers[i] + carry;
        numbers[i] = static_cast<int>(sum % GroupBase);
        carry = sum / GroupBase;
    }
    Normalise(numbers);
}

void BigNum::AddGroups(const Groups& groups, bool subtract) {
    // Copied so that adding a number to itself reads the groups as they were.
    const Groups other = groups;
    if (numbers.size() < other.size()) numbers.resize(other.size(), 0);
    long long carry = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        long long sum = numbers[i] + carry;
        if (i < other.size()) sum += subtract ? -static_cast<long long>(other[i]) : static_cast<long long>(other[i]);
        numbers[i] = static_cast<int>(sum % GroupBase);
        carry = sum / GroupBase;
    }
    while (carry != 0) {
        numbers.push_back(static_cast<int>(carry % GroupBase));
        carry /= GroupBase;
    }
    Normalise(numbers);
}

void BigNum::Arrange() { Normalise(numbers); }

// Carries first, over the whole list, and only then reads the signs. Reading
// them while carrying judges the sign from groups that a later carry changes,
// and a borrow sweep on such stale signs leaves mixed signs behind
// (-2,500,005 plus 2,000 at unit 1 would come out as 995, -501 and show as
// -501.9k instead of -500.0k).
void BigNum::Normalise(Groups& groups) {
    if (groups.empty()) {
        groups.push_back(0);
        return;
    }

    // Every group into -999..999, the remainder keeping the sign of the group
    // (-1,500 leaves -500 and carries -1).
    long long carry = 0;
    for (int& group : groups) {
        const long long sum = group + carry;
        group = static_cast<int>(sum % GroupBase);
        carry = sum / GroupBase;
    }
    while (carry != 0) {
        groups.push_back(static_cast<int>(carry % GroupBase));
        carry /= GroupBase;
    }

    bool anyPositive = false;
    bool anyNegative = false;
    bool lastSignPositive = false;
    for (const int group : groups) {
        if (group > 0) anyPositive = true;
        if (group < 0) anyNegative = true;
        if (group != 0) lastSignPositive = group > 0;
    }

    // With every group in range the highest non-zero group decides the sign
    // of the value; one upward sweep lends from the group above to every group
    // of the other sign. A group lent from can reach -1000 (or 1000) and is
    // itself mended on the next step; the highest non-zero group only moves
    // towards zero, never past it.
    if (anyNegative && lastSignPositive) {
        for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
            if (groups[i] < 0) {
                groups[i + 1] -= 1;
                groups[i] += GroupBase;
            }
        }
    } else if (anyPositive && !lastSignPositive) {
        for (std::size_t i = 0; i + 1 < groups.size(); ++i) {
            if (groups[i] > 0) {
                groups[i + 1] += 1;
                groups[i] -= GroupBase;
            }
        }
    }

    while (groups.size() >= 2 && groups.back() == 0) groups.pop_back();
}

bool BigNum::IsNormal() const {
    if (numbers.empty() || (numbers.size() >= 2 && numbers.back() == 0)) return false;
    const bool negative = numbers.back() < 0;
    for (const int group : numbers) {
        if (group < -(GroupBase - 1) || group > GroupBase - 1) return false;
        if (group != 0 && (group < 0) != negative) return false;
    }
    return true;
}

BigNum::Groups BigNum::Normalised() const {
    Groups groups = numbers;
    if (!IsNormal()) Normalise(groups);
    return groups;
}

void BigNum::RemoveUnusedHigherZero() {
    while (numbers.size() >= 2 && numbers.back() == 0) numbers.pop_back();
    if (numbers.empty()) numbers.push_back(0);
}

bool BigNum::IsZeroOrUnder() const {
    // The common case, a normal list, costs one look at the top group.
    if (IsNormal()) return numbers.back() <= 0;
    return Normalised().back() <= 0;
}

int BigNum::IsBiggerThanThis(const BigNum& num) const {
    const Groups mine = Normalised();
    const Groups theirs = num.Normalised();
    const int mySign = (mine.back() > 0) - (mine.back() < 0);
    const int theirSign = (theirs.back() > 0) - (theirs.back() < 0);
    if (mySign != theirSign) return mySign > theirSign ? 1 : -1;
    // Same sign from here on. More groups is a larger magnitude, which is the
    // larger number when positive and the smaller one when negative.
    if (mine.size() != theirs.size()) return (mine.size() > theirs.size()) == (mySign > 0) ? 1 : -1;
    // All groups share the sign, so the groups order like the numbers do.
    for (std::size_t i = mine.size(); i-- > 0;) {
        if (mine[i] != theirs[i]) return mine[i] > theirs[i] ? 1 : -1;
    }
    return 0;
}

void BigNum::resetNum() { numbers.assign(1, 0); }

void BigNum::SetNum(const BigNum& num) {
    if (&num == this) return;
    numbers = num.numbers;
    if (numbers.empty()) numbers.push_back(0);
}

std::string BigNum::ToString() const { return GetExpression(); }

std::string BigNum::GetExpression() const {
    const Groups groups = Normalised();
    if (groups.size() == 1) return fmt::format("{}", groups.front());
    const int highest = groups[groups.size() - 1];
    const int below = groups[groups.size() - 2];
    const int unit = static_cast<int>(groups.size() - 1);
    // Cut, not rounded: 1,999 shows as 1.9k.
    return fmt::format("{}{}{}{}", highest, splitChar, GetZeroBaseNum(below, true).front(), GetUnitStr(unit));
}

std::string BigNum::GetZeroBaseNum(int num, bool removeNegative) {
    // Widened first: INT_MIN has no positive 32-bit counterpart.
    long long magnitude = num;
    const bool negative = magnitude < 0;
    if (negative) magnitude = -magnitude;
    return fmt::format("{}{:03}", (negative && !removeNegative) ? "-" : "", magnitude);
}

std::string BigNum::GetUnitStr(int unit) {
    if (unit < 1) return {};
    const int r = (unit - 1) % 26;
    const int n = (unit - 1) / 26;
    char letter = 'k';
    if (r == 1) {
        letter = 'm';
    } else if (r == 2) {
        letter = 'b';
    } else if (r >= 3) {
        letter = static_cast<char>(r + 62);
    }
    return std::string(static_cast<std::size_t>(n) + 1, letter);
}

std::string BigNum::GetNumForSave() const {
    if (numbers.empty()) return "0";
    return fmt::format("{}", fmt::join(numbers, std::string_view(&splitChar, 1)));
}

std::string BigNum::GetFullNumberStringByCommaSplit() const { return GetNumForSave(); }

bool BigNum::SetNumFromFullNumberByCommaSplitString(std::string_view text) {
    Groups groups;
    std::size_t start = 0;
    while (true) {
        const std::size_t split = text.find(splitChar, start);
        const std::string_view piece =
            text.substr(start, split == std::string_view::npos ? std::string_view::npos : split - start);
        int value = 0;
        if (!ParseGroup(piece, value)) {
            engine::Log::Warn("BigNum: '{}' is not a number text; kept {}", text, GetNumForSave());
            return false;
        }
        groups.push_back(value);
        if (split == std::string_view::npos) break;
        start = split + 1;
    }
    // Hand-written or damaged text may hold groups past 999 or zeros on top;
    // left as they are they would show wrongly ("5000.3" as 3.5k instead of
    // 8.0k), so they are brought to the normal form.
    Normalise(groups);
    numbers = std::move(groups);
    return true;
}

}  // namespace game
