// Arbitrary text as a saved big number: reading it must leave a number in
// normal form whose text form reads back to the same number.

#include "engine/core/Log.h"
#include "game/core/BigNum.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::Init(false);
        return true;
    }();
    (void)quiet;
    // Thousands of groups already cover every carry; longer input only slows the run.
    if (size > 4096) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    game::BigNum number;
    if (!number.SetNumFromFullNumberByCommaSplitString(text)) {
        // A refusal leaves the number as it was.
        if (number.numbers != game::BigNum::Groups{0}) std::abort();
        return 0;
    }
    for (int group : number.numbers) {
        if (group < -999 || group > 999) std::abort();
    }
    if (number.numbers.size() > 1 && number.numbers.back() == 0) std::abort();

    (void)number.ToString();
    (void)number.GetExpression();
    game::BigNum copy;
    if (!copy.SetNumFromFullNumberByCommaSplitString(number.GetFullNumberStringByCommaSplit())) std::abort();
    if (copy.IsBiggerThanThis(number) != 0 || copy.numbers != number.numbers) std::abort();

    // Arithmetic on whatever was read stays exact and normal.
    game::BigNum sum(number);
    sum.AddNum(number);
    sum.SubtractNum(number);
    if (sum.IsBiggerThanThis(number) != 0) std::abort();
    return 0;
}
