// The WebAssembly build reads and writes floats with the C library (platform/compat/CharConv.h):
// held here to what std::from_chars and std::to_chars do natively, since the save file and the
// content tables go through both.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>

#include "platform/compat/CharConv.h"

namespace sprout {
namespace {

TEST(CompatCharConv, ReadsFloatsAsTheStandardDoes) {
    const std::string_view cases[] = {
        "0",     "-0",   "1",    "33.3",   "0.1",   ".5",  "5.",        "-2.75", "1e3", "1E-3", "3.4028235e38",
        "12abc", "1.5e", "1e99", "-1e99",  "1e-60", "inf", "-infinity", "nan",   "",    "-",    "+1",
        " 1",    "\t1",  "0x10", "-0x1p3", "abc",
    };
    for (std::string_view text : cases) {
        const char* first = text.data();
        const char* last = text.data() + text.size();
        float want = -7.f, got = -7.f;
        auto a = std::from_chars(first, last, want);
        auto b = charconv_c::FloatFromChars(first, last, got);
        EXPECT_EQ(a.ec, b.ec) << '"' << text << '"';
        EXPECT_EQ(a.ptr - first, b.ptr - first) << '"' << text << '"';
        if (std::isnan(want))
            EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
        else
            EXPECT_EQ(want, got) << '"' << text << '"';  // untouched (-7) where refused
    }
}

// The save file stores a float as the double its shortest text reads as: both ways must give the
// same double, or the same record would be written as different bytes in the browser.
TEST(CompatCharConv, WritesTheShortestTextOfTheSameValue) {
    const float cases[] = {0.f,
                           -0.f,
                           1.f,
                           33.3f,
                           0.1f,
                           100.f,
                           1e20f,
                           1e-7f,
                           123456.789f,
                           16777216.f,
                           0.3f / 7.f,
                           std::numeric_limits<float>::max(),
                           std::numeric_limits<float>::min(),
                           -2.5e-3f};
    for (float v : cases) {
        char want[64], got[64];
        *std::to_chars(want, want + sizeof want, v).ptr = '\0';
        auto r = charconv_c::FloatToChars(got, got + sizeof got, v);
        ASSERT_EQ(r.ec, std::errc()) << want;
        *r.ptr = '\0';
        EXPECT_EQ(std::strtod(want, nullptr), std::strtod(got, nullptr)) << want << " vs " << got;
        EXPECT_EQ(std::strtof(got, nullptr), v) << got;
    }
    char small[3];
    EXPECT_EQ(charconv_c::FloatToChars(small, small + sizeof small, 33.25f).ec, std::errc::value_too_large);
}

}  // namespace
}  // namespace sprout
