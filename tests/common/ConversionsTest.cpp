/*
 * Pins down the conversions between numbers, text and bytes: hexadecimal writers, rounding,
 * lenient and strict number reading, formatting and reads from a binary device. Most tests walk a
 * table of inputs and expected results. Those whose result could depend on the decimal separator
 * belong to UnderBothSeparators and run once under a point locale and once under a comma locale.
 * Values outside a target type raise ConversionOverflow, except in the Val readers, which clamp.
 */
#include "LocaleScope.h"
#include "common/Conversions.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

// Bits above the width are dropped without an error: 300 is 0x12C and gives 2C, 70000 is 0x11170
// and gives 1170.
TEST(Hex, TextsAreLowBitsZeroPaddedUpperCase)
{
    struct Case {
        QString got;
        const char* want;
    };
    const Case cases[] = {
        {HexByte(10), "0A"},        {HexByte(300), "2C"},         {HexByte(-1), "FF"},
        {HexByte(256), "00"},       {HexByte(0xAB), "AB"},        {HexWord(232), "00E8"},
        {HexWord(-1), "FFFF"},      {HexWord(70000), "1170"},     {HexWord(0), "0000"},
        {HexWord(65536), "0000"},   {HexWord(-32768), "8000"},    {HexLong(-2), "FFFFFFFE"},
        {HexLong(-1), "FFFFFFFF"},  {HexLong(0), "00000000"},     {HexLong(0xABCDEF), "00ABCDEF"},
        {HexLong(std::numeric_limits<int32_t>::min()), "80000000"},
        {HexLong(std::numeric_limits<int32_t>::max()), "7FFFFFFF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, QString::fromLatin1(c.want));
}

TEST(Hex, DoubleRoundsHalfToEvenIntoSigned32Bits)
{
    // A half goes to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. At the bottom,
    // -2147483648.5 rounds to -2147483648 and still fits.
    const std::pair<double, const char*> cases[] = {
        {-1.4, "FFFFFFFF"},      {2.5, "00000002"},          {3.5, "00000004"},
        {-2.5, "FFFFFFFE"},      {0.5, "00000000"},          {1.5, "00000002"},
        {2.5000001, "00000003"}, {2147483647.0, "7FFFFFFF"}, {2147483647.4, "7FFFFFFF"},
        {-2147483648.0, "80000000"}, {-2147483648.5, "80000000"},
    };
    for (const auto& [v, want] : cases)
        EXPECT_EQ(HexDouble(v), QString::fromLatin1(want)) << v;
}

TEST(Hex, DoubleOutsideSigned32BitsRaisesOverflow)
{
    // The range is tested after rounding: 2147483647.5 becomes 2147483648, one too many, while
    // 2147483647.4 in the test above still fits. NaN and infinity count as overflow too.
    for (double v : {2147483647.5, 2147483648.0, -2147483649.0, 1e10, -1e300,
                     std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(HexDouble(v), ConversionOverflow) << v;
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    // EXPECT_EQ compares doubles with ==, so -0.5 may give -0.0 and still match 0.
    const std::pair<double, double> cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-1.5, -2}, {-2.5, -2},
        {2.4999, 2}, {2.5001, 3}, {-2.5001, -3}, {7, 7}, {1e300, 1e300},
    };
    for (const auto& [v, want] : cases)
        EXPECT_EQ(RoundHalfEven(v), want) << v;
    EXPECT_EQ(RoundTo<int16_t>(32767.4), 32767);
    // The 16-bit range is lopsided under this rounding: -32768.5 goes to the even -32768 and fits,
    // whereas 32767.5 goes to 32768 and throws.
    EXPECT_EQ(RoundTo<int16_t>(-32768.5), -32768);
    EXPECT_THROW(RoundTo<int16_t>(32767.5), ConversionOverflow);
    EXPECT_THROW(RoundTo<int8_t>(128.0), ConversionOverflow);
}

TEST(Rounding, SixtyFourBitTypesOverflowAtTheirTop)
{
    // 2^63 and 2^64 are doubles; the types' maxima are not and round up to
    // them, so an inclusive bound would let these through.
    EXPECT_THROW(RoundTo<int64_t>(9223372036854775808.0), ConversionOverflow);
    EXPECT_THROW(RoundTo<uint64_t>(18446744073709551616.0), ConversionOverflow);
    EXPECT_EQ(RoundTo<int64_t>(-9223372036854775808.0), std::numeric_limits<int64_t>::min());
    // This is 2^63 - 1024, the greatest double below 2^63, so the exclusive bound must not refuse
    // it.
    EXPECT_EQ(RoundTo<int64_t>(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_THROW(RoundTo<uint64_t>(-1.0), ConversionOverflow);
}

// Readings and writings whose result must not depend on the user's decimal
// separator.
class UnderBothSeparators : public ::testing::TestWithParam<bool> {
protected:
    // A member, so the locale is in place before the test body starts and lasts as long as the
    // fixture. GetParam() true selects the comma.
    LocaleScope locale{GetParam() ? CommaLocale() : PointLocale()};
};

INSTANTIATE_TEST_SUITE_P(Locale, UnderBothSeparators, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Comma" : "Point"; });

TEST_P(UnderBothSeparators, ValDoubleReadsTheLeadingNumber)
{
    // Guards the tables below: if the locale had not been switched, both runs would test the same
    // separator.
    ASSERT_EQ(QLocale().decimalPoint(), GetParam() ? QStringLiteral(",") : QStringLiteral("."));
    // Blanks, tabs and line breaks are skipped even between digits, so "9 87" is 987. The first
    // comma or point is the decimal separator and a second one ends the number: "1,250.5" gives
    // 1.25. An exponent without digits is ignored, so "1e" is 1.
    const std::pair<const char*, double> cases[] = {
        {"12,5", 12.5},       {"12.5", 12.5},        {"1,250.5", 1.25},    {"9 87", 987},
        {"", 0},              {"abc", 0},            {"x12", 0},           {" -3.5e2x", -350},
        {"\t4\n2", 42},       {"1e", 1},             {"1E+", 1},           {"2E-2", 0.02},
        {".5", 0.5},          {"-,5", -0.5},         {"+7", 7},            {"3  - Manual", 3},
        {"5.27b", 5.27},      {"1.2.3", 1.2},        {"--5", 0},           {"-", 0},
        {"0012", 12},         {"1e-400", 0},
    };
    for (const auto& [text, want] : cases)
        EXPECT_DOUBLE_EQ(ValDouble(QString::fromLatin1(text)), want) << text;
    EXPECT_FLOAT_EQ(ValSingle(QStringLiteral("2,5")), 2.5f);
    EXPECT_FLOAT_EQ(ValSingle(QStringLiteral(" 0.1 ")), 0.1f);
}

TEST_P(UnderBothSeparators, ValNeverFailsOnNumbersBeyondItsRange)
{
    // Too large a number becomes the greatest finite value with its sign, not infinity. 1e39 fits
    // a double but not a float, so ValSingle needs a clamp of its own.
    EXPECT_EQ(ValDouble(QStringLiteral("1e400")), std::numeric_limits<double>::max());
    EXPECT_EQ(ValDouble(QStringLiteral("-1e400")), -std::numeric_limits<double>::max());
    EXPECT_EQ(ValDouble(QString(400, QLatin1Char('9'))), std::numeric_limits<double>::max());
    EXPECT_EQ(ValSingle(QStringLiteral("1e39")), std::numeric_limits<float>::max());
    EXPECT_EQ(ValSingle(QStringLiteral("-1e39")), -std::numeric_limits<float>::max());
}

TEST_P(UnderBothSeparators, NumericTestAcceptsEitherSeparator)
{
    // Stricter than ValDouble: the whole text must be one number, with blanks only around it.
    // "12a", "1e" and "1 2" fail here although ValDouble would read 12, 1 and 12.
    const std::pair<const char*, bool> cases[] = {
        {"12,5", true},  {"12.5", true},  {" 12 ", true},  {"-3", true},   {"+3", true},
        {"1e5", true},   {"2.5E-3", true}, {".5", true},   {"", false},    {"   ", false},
        {"abc", false},  {"12a", false},  {"1e", false},   {"-", false},   {"1 2", false},
        {",", false},    {"--1", false},
        // One separator is a decimal point; a group or both never pass,
        // so that ValDouble is never asked to read them as a smaller value.
        {"1,250", true}, {"1,250.5", false}, {"1.250,5", false}, {"1.2.3", false}, {"1,2,3", false},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(IsNumericText(QString::fromLatin1(text)), want) << text;
}

TEST_P(UnderBothSeparators, IntDaTestoRoundsHalfToEven)
{
    // Text that is not wholly numeric gives 0, so "12x" is 0 and not the 12 that ValDouble reads.
    const std::pair<const char*, int16_t> cases[] = {
        {"abc", 0},  {"", 0},     {"2,5", 2},       {"3,5", 4},   {"2.5", 2},      {"-2.5", -2},
        {"-3,5", -4}, {" 17 ", 17}, {"32767", 32767}, {"-32768.5", -32768}, {"12x", 0},
    };
    for (const auto& [text, want] : cases)
        EXPECT_EQ(IntDaTesto(QString::fromLatin1(text)), want) << text;
    EXPECT_THROW(IntDaTesto(QStringLiteral("32767.5")), ConversionOverflow);
    EXPECT_THROW(IntDaTesto(QStringLiteral("40000")), ConversionOverflow);
}

TEST_P(UnderBothSeparators, ValScalatoIntScalesThenRounds)
{
    EXPECT_EQ(ValScalatoInt(QStringLiteral("1,5"), 100), 150);
    // The scaled value is rounded, not the text: 0.125 x 100 = 12.5 goes to the even 12, and 0.375
    // x 100 = 37.5 to the even 38.
    EXPECT_EQ(ValScalatoInt(QStringLiteral("0.125"), 100), 12);
    EXPECT_EQ(ValScalatoInt(QStringLiteral("0,375"), 100), 38);
    EXPECT_EQ(ValScalatoInt(QStringLiteral("word"), 100), 0);
    // -327.68 x 100 is exactly the lowest 16-bit value, while the same positive number is one
    // above the highest and throws.
    EXPECT_EQ(ValScalatoInt(QStringLiteral("-327.68"), 100), -32768);
    EXPECT_THROW(ValScalatoInt(QStringLiteral("327.68"), 100), ConversionOverflow);
}

TEST_P(UnderBothSeparators, FormatPuntoAlwaysWritesAPoint)
{
    struct Case {
        const char* text;
        const char* format;
        const char* want;
    };
    // Halves go away from zero here, unlike RoundHalfEven: 2.5 gives 3 and -0.5 gives -1. Rounding
    // follows the decimal digits, so 2.675 gives 2.68 although its nearest double lies slightly
    // below. A result that rounds to zero loses its minus sign. With an empty format, 0.00001
    // stays plain and 0.000001 becomes 1E-06.
    const Case cases[] = {
        {"2,5", "0.00", "2.50"},       {"2.5", "0.00", "2.50"},     {"12", "", "12"},
        {"12,25", "", "12.25"},        {"abc", "0", ""},            {"", "0.00", ""},
        {"0.5", "0", "1"},             {"-0.5", "0", "-1"},         {"2.5", "0", "3"},
        {"2.675", "0.00", "2.68"},     {"9.995", "0.00", "10.00"},  {"99.96", "0.0", "100.0"},
        {"7", "00", "07"},             {"-0.001", "0.00", "0.00"},  {"1234567.891", "0.0", "1234567.9"},
        {"0.1", "", "0.1"},            {"-2,5", "", "-2.5"},        {"1e20", "", "1E+20"},
        {"0.000001", "", "1E-06"},     {"0.00001", "", "0.00001"},  {"123456789012345", "", "123456789012345"},
        {"1,5", "0.0000000000", "1.5000000000"}, {" 3 ", "0", "3"}, {"4.5", "#.#", "4.5"},
        {"0.25", "#.00", ".25"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPunto(QString::fromLatin1(c.text), QString::fromLatin1(c.format)),
                  QString::fromLatin1(c.want))
            << c.text << " with " << c.format;
}

TEST_P(UnderBothSeparators, FormatPuntoLargoHasExactlyTheWidth)
{
    struct Case {
        const char* text;
        const char* format;
        int16_t width;
        const char* want;
    };
    // Short text is padded on the left, and long text loses its last characters: 4096 in width 3
    // is "409", which reads as another number. Text that is not numeric gives blanks, and a width
    // of zero or less gives an empty string.
    const Case cases[] = {
        {"12", "0", 3, " 12"}, {"4096", "0", 3, "409"},     {"x", "0", 3, "   "},
        {"2,5", "0.00", 6, "  2.50"}, {"123", "0", 3, "123"}, {"5", "0", 0, ""},
        {"5", "0", -2, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatPuntoLargo(QString::fromLatin1(c.text), QString::fromLatin1(c.format), c.width),
                  QString::fromLatin1(c.want))
            << c.text << " width " << c.width;
}

// Any text, under either separator: the writers never fail, never write a
// comma, and keep their width.
TEST_P(UnderBothSeparators, WritersTakeAnyText)
{
    // A fixed seed repeats the same texts in every run, so a failure can be reproduced.
    QRandomGenerator rng(1214);
    const QString alphabet = QStringLiteral("0123456789 .,+-eE\tx");
    const QString formats[] = {QString(), QStringLiteral("0"), QStringLiteral("0.00"),
                               QStringLiteral("00"), QStringLiteral("0.0000000000")};
    for (int n = 0; n < 3000; ++n) {
        QString text;
        // bounded excludes its argument: usual texts have 0 to 15 characters, and every hundredth
        // may have up to 399, long enough to leave the range of a double.
        const int len = int(rng.bounded(n % 100 == 0 ? 400 : 16));
        for (int i = 0; i < len; ++i)
            text += alphabet[int(rng.bounded(int(alphabet.size())))];
        for (const QString& format : formats) {
            QString written;
            ASSERT_NO_THROW(written = FormatPunto(text, format)) << qPrintable(text);
            EXPECT_FALSE(written.contains(QLatin1Char(','))) << qPrintable(text);
            // Ties the writer to the test function: FormatPunto returns an empty text exactly when
            // IsNumericText refuses the input.
            EXPECT_EQ(written.isEmpty(), !IsNumericText(text)) << qPrintable(text);
            EXPECT_EQ(FormatPuntoLargo(text, format, 9).size(), 9) << qPrintable(text);
        }
        EXPECT_TRUE(std::isfinite(ValDouble(text))) << qPrintable(text);
        EXPECT_TRUE(std::isfinite(ValSingle(text))) << qPrintable(text);
    }
}

TEST(FormatDurata, HoursMinutesSeconds)
{
    // Hours are neither padded nor wrapped at a day. 3725 is 3600 + 2 x 60 + 5, hence 1h 02m 05s.
    const std::pair<double, const char*> cases[] = {
        {0, "0h 00m 00s"},         {3725, "1h 02m 05s"},     {360000, "100h 00m 00s"},
        {5400, "1h 30m 00s"},      {3909, "1h 05m 09s"},     {59, "0h 00m 59s"},
        {0.5, "0h 00m 00s"},       {1.5, "0h 00m 02s"},      {3725.4, "1h 02m 05s"},
        // A remainder that rounds to a whole minute carries into the minutes
        // and hours instead of being written as 60 seconds.
        {119.5, "0h 02m 00s"},     {59.6, "0h 01m 00s"},     {3599.6, "1h 00m 00s"},
        {7199.5, "2h 00m 00s"},
    };
    for (const auto& [s, want] : cases)
        EXPECT_EQ(FormatDurata(s), QString::fromLatin1(want)) << s;
    EXPECT_THROW(FormatDurata(1e20), ConversionOverflow);
    EXPECT_THROW(FormatDurata(std::numeric_limits<double>::quiet_NaN()), ConversionOverflow);
}

TEST(VersioneDaCodice, FourHexDigitsAsDecimalGroups)
{
    // Each hexadecimal digit becomes one group, the first without padding: 0x3A17 is 3, 10, 1, 7.
    // Only the low 16 bits count, so 0x12A0F reads like 0x2A0F and -1 like 0xFFFF.
    const std::pair<int32_t, const char*> cases[] = {
        {0x3A17, "3.10.01.07"}, {0x2A0F, "2.10.00.15"}, {0, "0.00.00.00"},
        {0xFFFF, "15.15.15.15"}, {-1, "15.15.15.15"},   {0x12A0F, "2.10.00.15"},
    };
    for (const auto& [code, want] : cases)
        EXPECT_EQ(VersioneDaCodice(code), QString::fromLatin1(want)) << code;
}

TEST(Words, SixteenBitConversionsAreInverse)
{
    // Values from 32768 up wrap by 65536: 40000 - 65536 = -25536, and Int16ToLong adds it back.
    EXPECT_EQ(LongToInt16(40000), -25536);
    EXPECT_EQ(LongToInt16(65535), -1);
    EXPECT_EQ(LongToInt16(65536), 0);
    EXPECT_EQ(LongToInt16(-1), -1);
    EXPECT_EQ(Int16ToLong(-25536), 40000);
    EXPECT_EQ(Int16ToLong(-1), 65535);
    EXPECT_EQ(Int16ToLong(0), 0);
    for (int32_t v = 0; v <= 65535; ++v)
        ASSERT_EQ(Int16ToLong(LongToInt16(v)), v);
}

TEST(Words, SmallRoutines)
{
    EXPECT_EQ(BoolToIntVariant(0).metaType(), QMetaType::fromType<qint16>());
    EXPECT_EQ(BoolToIntVariant(0).toInt(), 0);
    // Any value but 0 becomes 1, negative ones included.
    EXPECT_EQ(BoolToIntVariant(4).toInt(), 1);
    EXPECT_EQ(BoolToIntVariant(-1).toInt(), 1);

    EXPECT_EQ(MinimoInt(3, 5), 3);
    EXPECT_EQ(MinimoInt(5, 3), 3);
    EXPECT_EQ(MinimoInt(-4, -4), -4);
    // Only the smaller value has to fit 16 bits: 40000 is accepted beside 7, but not beside 50000,
    // where it would be the result.
    EXPECT_EQ(MinimoInt(40000, 7), 7);
    EXPECT_THROW(MinimoInt(40000, 50000), ConversionOverflow);
    EXPECT_THROW(MinimoInt(0, -40000), ConversionOverflow);

    // Red is the lowest byte and blue the third, so 0x123456 splits into 56, 34, 12. A top byte is
    // ignored in 0x7FFFFFFF, but -1 gives red -1 with the others 0.
    const std::tuple<int32_t, int16_t, int16_t, int16_t> colours[] = {
        {0x123456, 0x56, 0x34, 0x12}, {0xFFFFFF, 255, 255, 255}, {0x7FFFFFFF, 255, 255, 255},
        {0, 0, 0, 0}, {-1, -1, 0, 0},
    };
    for (const auto& [value, r, g, b] : colours) {
        // 99 is no expected component, so an output left unwritten shows up.
        int16_t red = 99, green = 99, blue = 99;
        ScomponiLong(value, red, green, blue);
        EXPECT_EQ(std::tie(red, green, blue), std::tie(r, g, b)) << value;
    }
}

class BinaryRead : public ::testing::Test {
protected:
    QBuffer file;
    void Open(const QByteArray& bytes)
    {
        // The data must be set before opening, because QBuffer ignores setData while it is open.
        file.setData(bytes);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    }
};

TEST_F(BinaryRead, WordIsLittleEndianHighByteFirst)
{
    Open(QByteArray::fromHex("7B2CFF00"));
    int16_t fine = 0;
    EXPECT_EQ(LeggiWordHex(file, fine), QStringLiteral("2C7B"));
    EXPECT_EQ(LeggiWordHex(file, fine), QStringLiteral("00FF"));
    // Reading the last bytes does not set the flag; only the next read, which finds nothing, sets
    // it to -1 and returns zeros.
    EXPECT_EQ(fine, 0);
    EXPECT_EQ(LeggiWordHex(file, fine), QStringLiteral("0000"));
    EXPECT_EQ(fine, -1);
}

TEST_F(BinaryRead, LastSingleByteIsTheLowHalfAndSetsTheEndFlag)
{
    Open(QByteArray::fromHex("7B"));
    int16_t fine = 0;
    // The missing high byte counts as 00, and a half-filled word already sets the flag.
    EXPECT_EQ(LeggiWordHex(file, fine), QStringLiteral("007B"));
    EXPECT_EQ(fine, -1);
}

TEST_F(BinaryRead, EndFlagIsNeverCleared)
{
    Open(QByteArray::fromHex("A5"));
    // A successful read leaves an earlier -1 in place, so the caller has to reset the flag to 0
    // before reading on.
    int16_t fine = -1;
    EXPECT_EQ(LeggiByteHex(file, fine), QStringLiteral("A5"));
    EXPECT_EQ(fine, -1);
    fine = 0;
    EXPECT_EQ(LeggiByteHex(file, fine), QStringLiteral("00"));
    EXPECT_EQ(fine, -1);
}

} // namespace
