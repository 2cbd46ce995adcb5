#include "game/core/BigNum.h"

#include <fmt/ranges.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

constexpr int GroupBase = 1000;

static_assert(sizeof(int) == 4, "groups and amounts are 32-bit integers");

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    for (const char c : text) {
        if (!IsDigit(c)) {
            return false;
        }
    }
    return true;
}

// A float outside the int range has no int value, and casting it anyway is
// undefined; the nearest end of the range is the sensible stand-in.
int FloatToInt(float num)
{
    if (std::isnan(num)) {
        return 0;
    }
    if (num >= 2147483648.0f) {
        return std::numeric_limits<int>::max();
    }
    if (num <= -2147483648.0f) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(num);
}

// One piece of the text form: an optional '-' and digits, within 32 bits.
bool ParseGroup(std::string_view piece, int& value)
{
    const std::string_view digits = (!piece.empty() && piece.front() == '-') ? piece.substr(1) : piece;
    if (digits.empty() || !AllDigits(digits)) {
        return false;
    }
    const char* const end = piece.data() + piece.size();
    const auto [ptr, ec] = std::from_chars(piece.data(), end, value);
    return ec == std::errc{} && ptr == end;
}

int ThreeDigits(std::string_view digits)
{
    int value = 0;
    for (const char c : digits) {
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

BigNum::BigNum(int num)
{
    AddNum(num, 0);
}

BigNum::BigNum(float num)
{
    AddNum(FloatToInt(num), 0);
}

BigNum::BigNum(const char* text)
{
    if (text != nullptr && *text != '\0') {
        SetNumFromFullNumberByCommaSplitString(text);
    }
}

BigNum::BigNum(std::string_view text)
{
    if (!text.empty()) {
        SetNumFromFullNumberByCommaSplitString(text);
    }
}

void BigNum::AddNum(int amount, int unit)
{
    if (unit < 0 || unit > MaxUnit) {
        return;
    }
    AddWide(amount, static_cast<std::size_t>(unit));
}

void BigNum::AddNum(int amount)
{
    AddNum(amount, 0);
}

void BigNum::AddNum(const BigNum& num)
{
    AddGroups(num._numbers, false);
}

void BigNum::SubtractNum(int amount, int unit)
{
    if (unit < 0 || unit > MaxUnit) {
        return;
    }
    // Negated in 64 bits: the negation of INT_MIN has no 32-bit value.
    AddWide(-static_cast<long long>(amount), static_cast<std::size_t>(unit));
}

void BigNum::SubtractNum(const BigNum& num)
{
    AddGroups(num._numbers, true);
}

void BigNum::AddWide(long long value, std::size_t unit)
{
    if (value == 0) {
        return;
    }
    if (_numbers.size() < unit + 1) {
        _numbers.resize(unit + 1, 0);
    }
    // A group near the 32-bit bound plus a large amount passes the bound, so
    // the sum and its carry stay in 64 bits until they fit a group.
    long long carry = value;
    for (std::size_t i = unit; carry != 0; ++i) {
        if (i == _numbers.size()) {
            _numbers.push_back(0);
        }
        const long long sum = _numbers[i] + carry;
        _numbers[i] = static_cast<int>(sum % GroupBase);
        carry = sum / GroupBase;
    }
    Normalise(_numbers);
}

void BigNum::AddGroups(const std::vector<int>& groups, bool subtract)
{
    // Copied so that adding a number to itself reads the groups as they were.
    const std::vector<int> other = groups;
    if (_numbers.size() < other.size()) {
        _numbers.resize(other.size(), 0);
    }
    long long carry = 0;
    for (std::size_t i = 0; i < _numbers.size(); ++i) {
        if (i >= other.size() && carry == 0) {
            break;
        }
        long long sum = _numbers[i] + carry;
        if (i < other.size()) {
            sum += subtract ? -static_cast<long long>(other[i]) : static_cast<long long>(other[i]);
        }
        _numbers[i] = static_cast<int>(sum % GroupBase);
        carry = sum / GroupBase;
    }
    while (carry != 0) {
        _numbers.push_back(static_cast<int>(carry % GroupBase));
        carry /= GroupBase;
    }
    Normalise(_numbers);
}

void BigNum::Arrange()
{
    Normalise(_numbers);
}

// Carries first, over the whole list, and only then reads the signs: reading
// them during the carry walk would judge the sign from groups that a later
// carry has already changed, and a borrow sweep on such stale signs mixes
// signs again (-2,500,005 plus 2,000 at unit 1 would come out as 995, -501).
void BigNum::Normalise(std::vector<int>& groups)
{
    if (groups.empty()) {
        groups.push_back(0);
        return;
    }

    // Carry: every group into -999..999, the remainder keeping the sign of the
    // group (-1,500 leaves -500 and carries -1).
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
        if (group > 0) {
            anyPositive = true;
        } else if (group < 0) {
            anyNegative = true;
        }
        if (group != 0) {
            lastSignPositive = group > 0;
        }
    }

    // With every group in range the highest non-zero group decides the sign of
    // the value; one upward sweep then lends from the group above to every
    // group of the other sign. A group lent from can reach -1000 (or 1000) and
    // is itself mended on the next step; the highest non-zero group only falls
    // towards zero.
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

    while (groups.size() >= 2 && groups.back() == 0) {
        groups.pop_back();
    }
}

void BigNum::RemoveUnusedHigherZero()
{
    while (_numbers.size() >= 2 && _numbers.back() == 0) {
        _numbers.pop_back();
    }
}

bool BigNum::IsZeroOrUnder() const
{
    return _numbers.back() <= 0;
}

int BigNum::IsBiggerThanThis(const BigNum& num) const
{
    const std::vector<int>& mine = _numbers;
    const std::vector<int>& theirs = num._numbers;
    const int mySign = (mine.back() > 0) - (mine.back() < 0);
    const int theirSign = (theirs.back() > 0) - (theirs.back() < 0);
    if (mySign != theirSign) {
        return mySign > theirSign ? 1 : -1;
    }
    // Same sign from here on. More groups is a larger magnitude, which is the
    // larger number when positive and the smaller one when negative.
    if (mine.size() != theirs.size()) {
        return (mine.size() > theirs.size()) == (mySign > 0) ? 1 : -1;
    }
    // All groups share the sign, so the groups order like the numbers do.
    for (std::size_t i = mine.size(); i-- > 0;) {
        if (mine[i] != theirs[i]) {
            return mine[i] > theirs[i] ? 1 : -1;
        }
    }
    return 0;
}

void BigNum::resetNum()
{
    _numbers.assign(1, 0);
}

void BigNum::SetNum(const BigNum& num)
{
    if (&num != this) {
        _numbers = num._numbers;
    }
}

std::string BigNum::ToString() const
{
    return GetExpression();
}

std::string BigNum::GetExpression() const
{
    if (_numbers.size() == 1) {
        return fmt::format("{}", _numbers.front());
    }
    const int highest = _numbers[_numbers.size() - 1];
    const int below = _numbers[_numbers.size() - 2];
    const std::size_t units = _numbers.size() - 1;
    const int unit = units > static_cast<std::size_t>(std::numeric_limits<int>::max())
                         ? std::numeric_limits<int>::max()
                         : static_cast<int>(units);
    // Cut, not rounded: 1,999 shows as 1.9k.
    return fmt::format("{}{}{}{}", highest, _splitChar, GetZeroBaseNum(below, true).front(), GetUnitStr(unit));
}

std::string BigNum::GetZeroBaseNum(int num, bool removeNegative)
{
    // Widened first: INT_MIN has no positive 32-bit counterpart.
    long long magnitude = num;
    const bool negative = magnitude < 0;
    if (negative) {
        magnitude = -magnitude;
    }
    return fmt::format("{}{:03}", (negative && !removeNegative) ? "-" : "", magnitude);
}

std::string BigNum::GetUnitStr(int unit)
{
    if (unit < 1) {
        return {};
    }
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

std::string BigNum::GetNumForSave() const
{
    return fmt::format("{}", fmt::join(_numbers, std::string_view(&_splitChar, 1)));
}

std::string BigNum::GetFullNumberStringByCommaSplit() const
{
    return GetNumForSave();
}

bool BigNum::SetNumFromFullNumberByCommaSplitString(std::string_view text)
{
    std::vector<int> groups;
    std::size_t start = 0;
    while (true) {
        const std::size_t split = text.find(_splitChar, start);
        const std::string_view piece =
            text.substr(start, split == std::string_view::npos ? std::string_view::npos : split - start);
        int value = 0;
        if (!ParseGroup(piece, value)) {
            return false;
        }
        groups.push_back(value);
        if (split == std::string_view::npos) {
            break;
        }
        start = split + 1;
    }
    // Hand-written or damaged text may hold groups past 999 or zeros on top;
    // left as they are they would show wrongly (5000.3 as 3.5k instead of
    // 3.0m), so they are brought to the normal form.
    Normalise(groups);
    _numbers = std::move(groups);
    return true;
}

std::string BigNum::GetDecimalString() const
{
    std::string text = fmt::format("{}", _numbers.back());
    for (std::size_t i = _numbers.size() - 1; i-- > 0;) {
        text += GetZeroBaseNum(_numbers[i], true);
    }
    return text;
}

bool BigNum::SetNumFromDecimalString(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || !AllDigits(text)) {
        return false;
    }
    const std::size_t firstSignificant = text.find_first_not_of('0');
    if (firstSignificant == std::string_view::npos) {
        resetNum();
        return true;
    }
    text.remove_prefix(firstSignificant);

    std::vector<int> groups((text.size() + 2) / 3, 0);
    std::size_t end = text.size();
    for (int& group : groups) {
        const std::size_t begin = end >= 3 ? end - 3 : 0;
        group = ThreeDigits(text.substr(begin, end - begin));
        if (negative) {
            group = -group;
        }
        end = begin;
    }
    Normalise(groups);
    _numbers = std::move(groups);
    return true;
}

bool BigNum::SetNumFromExpression(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    std::size_t leadLength = 0;
    while (leadLength < text.size() && IsDigit(text[leadLength])) {
        ++leadLength;
    }
    // The highest group: one to three digits, no leading zero.
    if (leadLength == 0 || leadLength > 3 || (leadLength > 1 && text.front() == '0')) {
        return false;
    }
    const int lead = ThreeDigits(text.substr(0, leadLength));
    text.remove_prefix(leadLength);

    if (text.empty()) {
        if (negative && lead == 0) {
            return false;
        }
        _numbers.assign(1, negative ? -lead : lead);
        return true;
    }

    // "<lead>.<digit><suffix>": a highest group of zero is never shown.
    if (lead == 0 || text.size() < 3 || text[0] != _splitChar || !IsDigit(text[1])) {
        return false;
    }
    const int hundreds = text[1] - '0';
    const std::string_view suffix = text.substr(2);
    const char letter = suffix.front();
    for (const char c : suffix) {
        if (c != letter) {
            return false;
        }
    }
    std::size_t r = 0;
    if (letter == 'k') {
        r = 0;
    } else if (letter == 'm') {
        r = 1;
    } else if (letter == 'b') {
        r = 2;
    } else if (letter >= 'A' && letter <= 'W') {
        r = static_cast<std::size_t>(letter - 62);
    } else {
        return false;
    }
    // Checked before multiplying so a long suffix cannot wrap the unit.
    const std::size_t repeats = suffix.size() - 1;
    if (repeats > static_cast<std::size_t>(MaxUnit) / 26) {
        return false;
    }
    const std::size_t unit = repeats * 26 + r + 1;
    if (unit > static_cast<std::size_t>(MaxUnit)) {
        return false;
    }

    std::vector<int> groups(unit + 1, 0);
    groups[unit] = negative ? -lead : lead;
    groups[unit - 1] = (negative ? -hundreds : hundreds) * 100;
    _numbers = std::move(groups);
    return true;
}

}  // namespace game
