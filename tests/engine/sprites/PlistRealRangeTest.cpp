// A real read as an integer: reals beyond the integer range, or not numbers at all, have no integer
// value and give the fallback, instead of an undefined conversion (a fuzz input found this).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "engine/files/PropertyList.h"

namespace {

using tern::PlistValue;
using tern::PropertyList;

TEST(PlistRealRange, RealsOutsideTheIntegerRangeGiveTheFallback) {
    const struct {
        const char* text;
        int64_t expected;
    } cases[] = {
        {"1e53", -7},
        {"-1e53", -7},
        {"9223372036854775808", -7},
        {"1e400", -7},
        {"nan", -7},
        {"9223372036854774784", 9223372036854774784},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min()},
        {"12.9", 12},
        {"-0.5", 0},
    };
    for (const auto& c : cases) {
        const PlistValue value = PropertyList::parse(
            std::string("<plist version=\"1.0\"><real>") + c.text + "</real></plist>", "inline");
        ASSERT_TRUE(value.isNumber()) << c.text;
        EXPECT_EQ(value.asInteger(-7), c.expected) << c.text;
    }
    EXPECT_EQ(PlistValue::makeReal(std::numeric_limits<double>::infinity()).asInteger(-7), -7);
    EXPECT_EQ(PlistValue::makeReal(-std::numeric_limits<double>::quiet_NaN()).asInteger(-7), -7);
}

}  // namespace
