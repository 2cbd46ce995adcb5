#pragma once

#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Whole number of any size kept as base-1000 groups, lowest group first
// (12,345 is held as 345, 12). Hit points of every fighting actor live in one.
//
// After every public operation the groups are normalised: each lies within
// -999..999, every non-zero group has the sign of the value, and the highest
// group is non-zero unless it is the only one. A new number is the single
// group 0, and the list is never empty.
//
// Arithmetic never overflows: sums that could leave the 32-bit range are
// carried in 64 bits, so the value stays exact. Nothing throws except
// std::bad_alloc.
class BigNum {
public:
    // Highest unit AddNum and the display-form reader accept (1000^MaxUnit is
    // far past anything the game reaches); it keeps a single call from asking
    // for gigabytes of groups.
    static constexpr int MaxUnit = 1 << 20;

    BigNum() = default;
    explicit BigNum(int num);
    // Truncates towards zero; values outside the 32-bit range are clamped to
    // it and NaN reads as 0.
    explicit BigNum(float num);
    // Null or empty text is 0; otherwise the text form of GetNumForSave.
    // Unreadable text leaves the number at 0.
    explicit BigNum(const char* text);
    explicit BigNum(std::string_view text);
    BigNum(const BigNum& num) = default;
    BigNum& operator=(const BigNum& num) = default;
    ~BigNum() = default;
    // No move operations on purpose: a moved-from vector would be empty, and
    // every reader relies on at least one group. Copies of a few ints are cheap.

    // Adds amount * 1000^unit. A unit outside 0..MaxUnit adds nothing.
    void AddNum(int amount, int unit);
    void AddNum(int amount);
    void AddNum(const BigNum& num);
    void SubtractNum(int amount, int unit);
    void SubtractNum(const BigNum& num);

    // Carry, borrow and trimming back to the normal form.
    void Arrange();
    void RemoveUnusedHigherZero();

    bool IsZeroOrUnder() const;
    // Three-way numeric comparison: 1 when this number is greater than num,
    // -1 when it is smaller, 0 when they are equal.
    int IsBiggerThanThis(const BigNum& num) const;

    void resetNum();
    void SetNum(const BigNum& num);

    // Short display form: 5, -100, 12.3k, 1.2m, 999.9k (never rounded).
    std::string ToString() const;
    std::string GetExpression() const;
    // A group written with at least three digits: 5 gives "005", -45 gives
    // "-045", or "045" with removeNegative.
    static std::string GetZeroBaseNum(int num, bool removeNegative);
    // Suffix for a count of groups above the units: 1 k, 2 m, 3 b, 4..26 A..W,
    // 27 kk, ... Units below 1 have no suffix.
    static std::string GetUnitStr(int unit);

    // Text form: the groups from the lowest up separated by '.', 12,345 gives
    // "345.12".
    std::string GetNumForSave() const;
    std::string GetFullNumberStringByCommaSplit() const;
    // Reads the text form back. Every piece must be a plain 32-bit integer
    // (optional '-', digits only); pieces outside -999..999 are carried, so any
    // accepted text ends up normalised. On failure returns false and leaves
    // the number as it was.
    bool SetNumFromFullNumberByCommaSplitString(std::string_view text);

    // Plain decimal form of the exact value: "12345", "-1500", "0".
    std::string GetDecimalString() const;
    // Reads an optional '+' or '-' followed by one or more decimal digits, of
    // any length. On failure returns false and leaves the number as it was.
    bool SetNumFromDecimalString(std::string_view text);
    // Reads the display form GetExpression writes ("-5", "12.3k", "1.0kk"),
    // giving the smallest magnitude shown that way ("12.3k" is 12,300). Only
    // texts GetExpression can produce are accepted. On failure returns false
    // and leaves the number as it was.
    bool SetNumFromExpression(std::string_view text);

    // The groups, lowest first.
    const std::vector<int>& Numbers() const { return _numbers; }

private:
    static constexpr char _splitChar = '.';

    // Adds value * 1000^unit, carrying in 64 bits, then normalises.
    void AddWide(long long value, std::size_t unit);
    // Adds (or subtracts) another number's groups index by index.
    void AddGroups(const std::vector<int>& groups, bool subtract);
    static void Normalise(std::vector<int>& groups);

    std::vector<int> _numbers{0};
};

}  // namespace game

template <>
struct fmt::formatter<game::BigNum> : fmt::formatter<std::string_view> {
    auto format(const game::BigNum& num, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(num.GetExpression(), ctx);
    }
};
