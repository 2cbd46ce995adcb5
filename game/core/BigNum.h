#pragma once

#include "engine/core/Recycler.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace game {

// Whole number of any size kept as base-1000 groups, lowest group first
// (12,345 is held as 345, 12). The hit points of every fighting actor live in
// one, so they can outgrow a 32-bit integer.
//
// After every operation that changes the value the groups are in normal form:
// each lies within -999..999, every non-zero group has the sign of the value,
// and the highest group is non-zero unless it is the only one. The normal form
// of a value is unique, so the same value always shows the same way.
//
// Sums never overflow: they are carried in 64 bits, so the value stays exact.
class BigNum {
public:
    // Highest unit AddNum accepts (1000^MaxUnit is far past anything the game
    // reaches); it keeps one bad call from asking for gigabytes of groups.
    static constexpr int MaxUnit = 1 << 20;

    // Written between the leading group and the next digit of the display
    // form, and between the groups of the text form.
    char splitChar = '.';
    // The groups, lowest first: group i weighs 1000^i. The operations keep the
    // list non-empty and normal; readers take an empty list as 0 and a list
    // changed by hand at its value. On recycled storage: every zombie that
    // walks on carries hit points, and a long battle makes thousands.
    using Groups = std::vector<int, engine::RecyclingAllocator<int>>;
    Groups numbers{0};

    BigNum() = default;
    explicit BigNum(int num);
    // Truncates towards zero; values past the 32-bit range are clamped to it
    // and NaN reads as 0.
    explicit BigNum(float num);
    // Null or empty text is 0; otherwise the text form of GetNumForSave.
    // Unreadable text leaves the number at 0.
    explicit BigNum(const char* text);
    explicit BigNum(std::string_view text);
    // The copy is normalised, whatever the original's groups hold.
    BigNum(const BigNum& num);
    BigNum& operator=(const BigNum& num) = default;
    ~BigNum() = default;
    // No move operations on purpose: a moved-from list would be empty. Copies
    // of a few ints are cheap.

    // Adds amount * 1000^unit. A unit outside 0..MaxUnit is refused (logged).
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
    // Copies num's groups as they are.
    void SetNum(const BigNum& num);

    // Short display form: 5, -100, 12.3k, 1.2m, 999.9k (cut, never rounded).
    std::string ToString() const;
    std::string GetExpression() const;
    // A group written with at least three digits: 5 gives "005", -45 gives
    // "-045", or "045" with removeNegative.
    static std::string GetZeroBaseNum(int num, bool removeNegative);
    // Suffix for a count of groups above the units: 1 k, 2 m, 3 b, 4..26 A..W,
    // 27 kk, 28 mm, ... A unit below 1 has no suffix.
    static std::string GetUnitStr(int unit);

    // Text form: the groups from the lowest up, separated by splitChar;
    // 12,345 gives "345.12".
    std::string GetNumForSave() const;
    std::string GetFullNumberStringByCommaSplit() const;
    // Reads the text form back. Every piece must be a 32-bit integer (an
    // optional sign, then digits only). Pieces outside -999..999 are carried,
    // so any accepted text ends up in normal form. On failure logs, returns
    // false and leaves the number as it was.
    bool SetNumFromFullNumberByCommaSplitString(std::string_view text);

private:
    bool IsNormal() const;
    // The groups in normal form, without changing this number.
    Groups Normalised() const;
    static void Normalise(Groups& groups);
    void AddAt(long long amount, int unit);
    void AddGroups(const Groups& groups, bool subtract);
};

}  // namespace game

template <>
struct fmt::formatter<game::BigNum> : fmt::formatter<std::string_view> {
    auto format(const game::BigNum& num, fmt::format_context& ctx) const
    {
        return fmt::formatter<std::string_view>::format(num.GetExpression(), ctx);
    }
};
