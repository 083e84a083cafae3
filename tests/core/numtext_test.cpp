/*
 * Checks the conversions between numbers and text: reading the number at the start of a text,
 * writing one in plain or masked form, and rounding to 16 and 32 bit integers. Two rounding rules
 * live side by side and must not be mixed up: masks round halves away from zero, so 2.5 shows as
 * 3, while the integer conversions round them to the even neighbour, so 2.5 becomes 2. Numbers too
 * large for their target raise ErrOverflow instead of wrapping.
 */
#include "core/numtext.h"

#include <cmath>
#include <limits>
#include <ostream>

#include <gtest/gtest.h>

#include "core/errors.h"

namespace {

struct TextToNumberRow {
    const char* name;
    const char* text;
    double value;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const TextToNumberRow& row, std::ostream* os)
{
    *os << row.name;
}

class LeadingNumberTest : public testing::TestWithParam<TextToNumberRow> {};

TEST_P(LeadingNumberTest, ReadsTheLongestLeadingNumber)
{
    EXPECT_DOUBLE_EQ(LeadingNumber(GetParam().text), GetParam().value);
}

// Reading stops at the first character that cannot continue the number, and text without one gives
// 0, not an error. An exponent counts only with digits, so "1e" is 1, and D works like E, so "1D2"
// is 100. A blank may come before the sign but not after it: "- 5" is 0. Too small a number,
// 1e-400, quietly becomes 0, unlike one too large.
INSTANTIATE_TEST_SUITE_P(
    Rows, LeadingNumberTest,
    testing::Values(TextToNumberRow{"TrailingLetters", "12.5abc", 12.5}, TextToNumberRow{"Empty", "", 0},
                    TextToNumberRow{"LeadingBlank", " 3", 3}, TextToNumberRow{"NoLeadingZero", "-.5", -0.5},
                    TextToNumberRow{"NotANumber", "abc", 0}, TextToNumberRow{"PlusSign", "+7", 7},
                    TextToNumberRow{"SecondPointEnds", "3.5.2", 3.5}, TextToNumberRow{"Exponent", "1e3x", 1000},
                    TextToNumberRow{"OldDoubleExponent", "1D2", 100}, TextToNumberRow{"ExponentWithoutDigits", "1e", 1},
                    TextToNumberRow{"SignAlone", "- 5", 0}, TextToNumberRow{"Underflow", "1e-400", 0},
                    TextToNumberRow{"InnerBlankEnds", "12 5", 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LeadingNumber, BeyondTheNumberRangeIsOverflow)
{
    try {
        LeadingNumber("1e400");
        FAIL() << "no error";
    } catch (const VelmoraError& e) {
        EXPECT_EQ(e.Code(), ErrOverflow);
    }
}

TEST(NumberToText, WritesLikeTheOldStrOfASingle)
{
    struct Row {
        double value;
        const char* text;
        const char* fileText;
    };
    // A number that is not negative has a blank where the minus would stand; the file form drops
    // it. Seven significant digits are kept: 1234567 is written in full, but 12345678 needs eight
    // and turns into 1.234568E+07. On the small side .0001 stays plain and 0.00001 becomes 1E-05.
    // Negative zero loses its sign.
    const Row rows[] = {
        {0.5, " .5", ".5"},
        {-0.5, "-.5", "-.5"},
        {5, " 5", "5"},
        {0, " 0", "0"},
        {-0.0, " 0", "0"},
        {-2.25, "-2.25", "-2.25"},
        {100, " 100", "100"},
        {1234567, " 1234567", "1234567"},
        {1.0 / 3, " .3333333", ".3333333"},
        {0.1f, " .1", ".1"}, // a single's binary noise stays hidden
        {2.675f, " 2.675", "2.675"},
        {0.0001, " .0001", ".0001"},
        {12345678, " 1.234568E+07", "1.234568E+07"},
        {1e8, " 1E+08", "1E+08"},
        {0.00001, " 1E-05", "1E-05"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(NumberToText(r.value), r.text) << r.value;
        EXPECT_EQ(NumberToFileText(r.value), r.fileText) << r.value;
        // The two forms are compared with each other and not with the value, which seven digits
        // may not hold: 12345678 reads back as 12345680.
        EXPECT_DOUBLE_EQ(LeadingNumber(r.fileText), LeadingNumber(r.text)) << r.value;
    }
}

struct MaskRow {
    const char* name;
    double value;
    const char* mask;
    const char* text;
};
// A row prints as its name in test listings and failure reports.
inline void PrintTo(const MaskRow& row, std::ostream* os)
{
    *os << row.name;
}

// In a mask # shows a digit only if there is one, while 0 always shows one: 0 is empty under "###"
// but "0" under "##0". The point stays even with nothing after it, so 5 under "#####.#" is "5.". A
// percent sign multiplies by 100, and extra whole digits are never cut: 1.5 under "#0%" is "150%".
class FormatMaskTest : public testing::TestWithParam<MaskRow> {};

TEST_P(FormatMaskTest, Formats)
{
    const MaskRow& r = GetParam();
    EXPECT_EQ(FormatMask(r.value, r.mask), r.text) << r.value << " " << r.mask;
}

// Rounding is half away from zero on the value's decimal form.
INSTANTIATE_TEST_SUITE_P(
    Rows, FormatMaskTest,
    testing::Values(
        MaskRow{"ZeroHashesShowNothing", 0, "###", ""}, MaskRow{"ZeroWithZeroDigit", 0, "##0", "0"},
        MaskRow{"ZeroTwoHashes", 0, "##", ""}, MaskRow{"HashesRound", 2000.0 / 11, "###", "182"},
        MaskRow{"TwoHashes", 7, "##", "7"}, MaskRow{"HalfAwayFromZero", 2.5, "###0", "3"},
        MaskRow{"FractionNoLeadingZero", 0.5, "#####.#", ".5"}, MaskRow{"WholeKeepsPoint", 5, "#####.#", "5."},
        MaskRow{"LongFraction", 1234.56, "#####.#", "1234.6"}, MaskRow{"Percent", 0.1234, "#0%", "12%"},
        MaskRow{"PercentSmall", 0.05, "##0%", "5%"}, MaskRow{"PercentOverWidth", 1.5, "#0%", "150%"},
        MaskRow{"ThreeDecimals", 1.2344, "0.000", "1.234"}, MaskRow{"ThreeDecimalsRoundUp", 0.0005, "0.000", "0.001"},
        MaskRow{"DecimalFormNotBinary", 2.675, "0.00", "2.68"}, MaskRow{"OneDecimal", 12.345, "##0.0", "12.3"},
        MaskRow{"IntegerOverflowsWidth", 1234.5, "##0.0", "1234.5"},
        MaskRow{"CarryIntoNewDigit", 99.96, "##0.0", "100.0"}, MaskRow{"ZeroDecimal", 0.04, "##0.0", "0.0"},
        MaskRow{"NegativeZeroHasNoSign", -0.04, "0.0", "0.0"},
        MaskRow{"NegativeAwayFromZero", -3.25, "##0.0 ", "-3.3 "}, MaskRow{"QuarterUp", 0.25, "0.0", "0.3"},
        MaskRow{"HashZeroPoint", 0.3, "#0.0", "0.3"}, MaskRow{"FourWide", 12.25, "###0.0", "12.3"},
        MaskRow{"PlainHashZero", 45.5, "##0", "46"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    const std::pair<double, double> rows[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0},
                                              {1.5, 2}, {2.4, 2}, {2.6, 3},   {-3.5, -4}};
    for (auto [in, out] : rows) {
        EXPECT_EQ(RoundHalfEven(in), out) << in;
        EXPECT_EQ(ToInt16(in), static_cast<std::int16_t>(out)) << in;
    }
}

TEST(Rounding, OutsideTheIntegerRangeIsOverflow)
{
    // Rounding comes before the range check. So -32768.5 still fits, as it goes to the even
    // -32768, while 32767.5 goes to 32768 and overflows.
    EXPECT_EQ(ToInt16(32767), 32767);
    EXPECT_EQ(ToInt16(-32768.5), -32768); // rounds to the even -32768
    EXPECT_EQ(ToInt16(32766.5), 32766);
    for (double v : {32767.5, 40000.0, -32769.0, std::numeric_limits<double>::quiet_NaN(),
                     std::numeric_limits<double>::infinity()}) {
        try {
            ToInt16(v);
            // ADD_FAILURE lets the loop go on to the remaining values, where FAIL would leave the
            // test.
            ADD_FAILURE() << v << " gave no error";
        } catch (const VelmoraError& e) {
            EXPECT_EQ(e.Code(), ErrOverflow) << v;
        }
    }
    EXPECT_EQ(ToInt32(2147483647.0), 2147483647);
    // The half goes to the even 2147483648, one beyond the range.
    EXPECT_THROW(ToInt32(2147483647.5), VelmoraError);
}

// Numeric entry fields: the leading number, rounded half-to-even for integers.
TEST(NumericEntry, IntegerFieldsRoundTheLeadingNumber)
{
    const std::pair<const char*, int> rows[] = {{"12.5abc", 12}, {"13.5", 14}, {"", 0}, {"7 ft", 7}, {".5", 0}};
    for (auto [text, value] : rows)
        EXPECT_EQ(ToInt16(LeadingNumber(text)), value) << text;
    // The text itself reads well as 99999; the error comes from the 16 bit conversion.
    EXPECT_THROW(ToInt16(LeadingNumber("99999")), VelmoraError);
}

TEST(TextHelpers, PadCutTrimAndUpperCase)
{
    EXPECT_EQ(FixedWidth("ab", 4), "ab  ");
    EXPECT_EQ(FixedWidth("abcdefg", 5), "abcde");
    EXPECT_EQ(TrimRight("  a b  "), "  a b");
    EXPECT_EQ(TrimLeft("  a b  "), "a b  ");
    EXPECT_EQ(Trim("  a b  "), "a b");
    EXPECT_EQ(Trim("   "), "");
    // Only ASCII letters change; the byte 0xE9 has to pass through untouched.
    EXPECT_EQ(ToUpper("rain*.dt1\xe9"), "RAIN*.DT1\xe9");
}

} // namespace
