/*
 * Runs each sample text through both std::from_chars and FloatFromCharsByStrtod, as float and as
 * double, and compares error code, stopping point and value.
 */
#include "engine/core/FromChars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace engine {
namespace {

// The browser build reads floating-point numbers through strtod; it must
// accept, refuse and stop exactly where std::from_chars does here.
template <class T>
void ExpectSameAsFromChars(const std::string& text) {
    // Both results start from the same odd value, which no sample spells. When std::from_chars
    // refuses a text it leaves the value alone, so the comparison below also checks that the
    // strtod reader does not write on failure.
    T expected = T(-7);
    T actual = T(-7);
    const char* first = text.data();
    const char* last = text.data() + text.size();
    const auto want = std::from_chars(first, last, expected);
    const auto got = FloatFromCharsByStrtod(first, last, actual);
    EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
    EXPECT_EQ(got.ptr - first, want.ptr - first) << '"' << text << '"';
    // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct answer.
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual)) << '"' << text << '"';
    } else {
        EXPECT_EQ(actual, expected) << '"' << text << '"';
    }
}

TEST(FromCharsTest, StrtodStandInReadsAsFromCharsDoes) {
    const char* cases[] = {
        "0", "1.5", "-2", "360", "0.1", "3.4028235e38", "1e-3", "12.5px", "7.", ".5", "-.25", "1e", "1e+",
        "", "-", "+3", " 4", "\t4", "abc", "0x1p3", "-0x10", "0X", "inf", "-infinity", "nan", "1e400", "-1e400",
        "1,5", "5 ", "1.17549435e-38",
    };
    for (const char* text : cases) {
        ExpectSameAsFromChars<float>(text);
        ExpectSameAsFromChars<double>(text);
    }
}

}  // namespace
}  // namespace engine
