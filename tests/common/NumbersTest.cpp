#include "common/Numbers.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Every number is written plainly, whatever its size: no exponent form, no clamp.
TEST(NumbersTest, NumbersAreWrittenPlainly)
{
    struct Case {
        QString (*write)(double);
        double value;
        const char* text;
    };
    const Case cases[] = {
        {numberToText, 12.5, "12.5"},
        {numberToText, -2.25, "-2.25"},
        {numberToText, 1234567890123.0, "1234567890123"},
        {numberToText, 1e20, "100000000000000000000"},
        {numberToText, -1.5e13, "-15000000000000"},
        {numberToText, 0.00001234, "0.00001234"},
        {numberToText, -0.0, "0"},
        {numberToText, std::numeric_limits<double>::infinity(), "0"},
        // Prices keep six digits below a million: 12.5 reads 12.5, 2.55 reads 2.55.
        {singleToText, 12.5, "12.5"},
        {singleToText, 2.55, "2.55"},
        {singleToText, 123456.7, "123457"},
        {singleToText, 999999.9, "999999.9"},
        {singleToText, 1234567.5, "1234567.5"},
        {singleToText, 3e8, "300000000"},
        {singleToText, 0.00001, "0.00001"},
        // Amounts: in full, at most one decimal, rounded half away from zero.
        {singleAmountText, 12.3, "12.3"},
        {singleAmountText, 123456.7, "123456.7"},
        {singleAmountText, 2.55, "2.6"},
        {singleAmountText, -3e8, "-300000000"},
        {singleAmountText, 1234567.5, "1234567.5"},
        // Sums: truncated toward zero, beyond the 32-bit range too.
        {truncatedText, 123.9, "123"},
        {truncatedText, -0.5, "0"},
        {truncatedText, -7.9, "-7"},
        {truncatedText, 3000000000.7, "3000000000"},
        {truncatedText, 1e20, "100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.write(c.value), QString::fromLatin1(c.text)) << c.text;
}

} // namespace
