/*
 * Checks the byte conversions and the date serial in both directions. Tables of bytes and values
 * are decoded, compared exactly and encoded back, so each pair of functions is held to the same
 * rows. For dates, SerialOf encodes and ExpectRoundTrip decodes the result again, while Qt's
 * calendar supplies moments and distances that do not depend on the library. Outputs start from
 * values that the expected results do not contain, so a function that writes nothing is caught.
 */
#include "platform/diruv400.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

using Bytes2 = std::array<uint8_t, 2>;
using Bytes4 = std::array<uint8_t, 4>;

TEST(ConversionLibrary, SixteenBitValuesMostSignificantByteFirst)
{
    struct Case {
        Bytes2 bytes;
        int16_t asSigned;
        int32_t asUnsigned;
    };
    const Case cases[] = {
        {{0x12, 0x34}, 0x1234, 0x1234}, {{0x00, 0x01}, 1, 1},         {{0x01, 0x00}, 256, 256},
        {{0x7F, 0xFF}, 32767, 32767},   {{0x80, 0x00}, -32768, 32768}, {{0xFF, 0xFF}, -1, 65535},
        {{0xFF, 0x38}, -200, 65336},    {{0x00, 0x00}, 0, 0},
    };
    for (const auto& c : cases) {
        int16_t s = 99;
        int32_t u = 99;
        // The same two bytes are read both ways: FF 38 is 65336 unsigned and 65336 - 65536 = -200
        // signed.
        getShortIeeeINV(c.bytes.data(), s);
        getUShortIeeeINV(c.bytes.data(), u);
        EXPECT_EQ(s, c.asSigned) << c.asUnsigned;
        EXPECT_EQ(u, c.asUnsigned) << c.asUnsigned;
        // No row contains AA, so a byte left unwritten shows up in the comparison.
        Bytes2 back{0xAA, 0xAA};
        getBytesUShortIeeeINV(c.asUnsigned, back.data());
        EXPECT_EQ(back, c.bytes) << c.asUnsigned;
    }
    // Only the low 16 bits are written.
    const std::pair<int32_t, Bytes2> wide[] = {
        {70000, {0x11, 0x70}}, {-1, {0xFF, 0xFF}}, {-200, {0xFF, 0x38}}, {65536, {0x00, 0x00}},
    };
    // 70000 - 65536 = 4464, which is 0x1170; 65536 itself leaves only zeros.
    for (const auto& [value, bytes] : wide) {
        Bytes2 got{0xAA, 0xAA};
        getBytesUShortIeeeINV(value, got.data());
        EXPECT_EQ(got, bytes) << value;
    }
}

TEST(ConversionLibrary, UnsignedThirtyTwoBitsAsDouble)
{
    const std::pair<Bytes4, double> cases[] = {
        {{0x12, 0x34, 0x56, 0x78}, 305419896.0}, {{0x00, 0x00, 0x00, 0x01}, 1.0},
        {{0x80, 0x00, 0x00, 0x00}, 2147483648.0}, {{0xFF, 0xFF, 0xFF, 0xFF}, 4294967295.0},
        {{0x00, 0x00, 0x00, 0x00}, 0.0},          {{0x01, 0x00, 0x00, 0x00}, 16777216.0},
    };
    for (const auto& [bytes, value] : cases) {
        double got = -1;
        getULongDIeeeINV(bytes.data(), got);
        EXPECT_EQ(got, value);
        Bytes4 back{0xAA, 0xAA, 0xAA, 0xAA};
        getBytesULongDIeeeINV(value, back.data());
        EXPECT_EQ(back, bytes) << value;
    }
    // The empty marker is the value that four FF bytes decode to, as in the table above.
    EXPECT_EQ(kDateSerialEmpty, 4294967295.0);
}

TEST(ConversionLibrary, SingleIeeeMostSignificantByteFirst)
{
    const std::pair<Bytes4, float> cases[] = {
        {{0x3F, 0x80, 0x00, 0x00}, 1.0f},       {{0xC0, 0x49, 0x0F, 0xDB}, -3.14159274f},
        {{0x42, 0xC8, 0x00, 0x00}, 100.0f},     {{0x00, 0x00, 0x00, 0x00}, 0.0f},
        {{0x3D, 0xCC, 0xCC, 0xCD}, 0.1f},       {{0xC7, 0x7F, 0xFF, 0x00}, -65535.0f},
        {{0x7F, 0x80, 0x00, 0x00}, std::numeric_limits<float>::infinity()},
        {{0x00, 0x00, 0x00, 0x01}, std::numeric_limits<float>::denorm_min()},
    };
    for (const auto& [bytes, value] : cases) {
        float got = -1;
        getSingleIeeeINV(bytes.data(), got);
        // Exact equality is intended: the bytes define one float, down to the smallest denormal,
        // and no arithmetic may round it.
        EXPECT_EQ(got, value);
        Bytes4 back{0xAA, 0xAA, 0xAA, 0xAA};
        getBytesSingleIeeeINV(value, back.data());
        EXPECT_EQ(back, bytes) << value;
    }
    // NaN is unequal even to itself, so it cannot be a table row; only its decoding is checked.
    float nan = 0;
    const Bytes4 nanBytes{0x7F, 0xC0, 0x00, 0x00};
    getSingleIeeeINV(nanBytes.data(), nan);
    EXPECT_TRUE(std::isnan(nan));
}

// The fields run from year to second, and the brace lists below depend on that order.
struct Moment {
    int year, month, day, hour, minute, second;
};

// Reorders the fields, because DT2DTSerial takes day, month, year.
double SerialOf(const Moment& m)
{
    double serial = -1;
    DT2DTSerial(m.day, m.month, m.year, m.hour, m.minute, m.second, serial);
    return serial;
}

// A round trip alone would also pass with a shifted epoch; the fixed serials in the last test rule
// that out.
void ExpectRoundTrip(const Moment& m)
{
    const double serial = SerialOf(m);
    uint8_t day = 0, month = 0, hour = 0, minute = 0, second = 0;
    int16_t year = 0;
    DTSerial2DT(day, month, year, hour, minute, second, serial);
    // Both sides are widened to int, so a failure prints numbers rather than characters for the
    // uint8_t fields.
    const std::array<int, 6> want{m.year, m.month, m.day, m.hour, m.minute, m.second};
    const std::array<int, 6> got{year, month, day, hour, minute, second};
    EXPECT_EQ(got, want) << "serial " << serial;
}

Moment FromDateTime(const QDateTime& t)
{
    return {t.date().year(), t.date().month(), t.date().day(),
            t.time().hour(), t.time().minute(), t.time().second()};
}

// A stride through 2000 to 2099 that falls on every hour, minute and second
// and on every day of the month in turn; consecutive moments keep their
// distance in seconds.
TEST(ConversionLibrary, DateSerialIsInverseOverTheCentury)
{
    // 544417 seconds, a little over six days, which gives 5797 moments in the century.
    constexpr qint64 stride = 6 * 86400 + 7 * 3600 + 13 * 60 + 37;
    // UTC has no daylight saving jumps, so equal steps in seconds stay equal in the calendar
    // fields.
    QDateTime t(QDate(2000, 1, 1), QTime(0, 0, 0), QTimeZone::utc());
    const QDateTime end(QDate(2100, 1, 1), QTime(0, 0, 0), QTimeZone::utc());
    double previous = -1;
    int moments = 0;
    while (t < end) {
        const Moment m = FromDateTime(t);
        ExpectRoundTrip(m);
        const double serial = SerialOf(m);
        // The first serial is 0, so -1 marks that there is no previous moment yet.
        if (previous >= 0) {
            // Asserted so that one broken step ends the walk instead of repeating the failure
            // thousands of times.
            ASSERT_EQ(serial - previous, double(stride)) << t.toString(Qt::ISODate).toStdString();
        }
        previous = serial;
        t = t.addSecs(stride);
        ++moments;
    }
    EXPECT_GT(moments, 5000);
}

TEST(ConversionLibrary, DateSerialIsInverseAtCalendarEdges)
{
    std::vector<Moment> edges{
        {2000, 1, 1, 0, 0, 0},    {2000, 2, 29, 12, 30, 30}, {2000, 2, 29, 23, 59, 59},
        {2000, 3, 1, 0, 0, 0},    {2001, 2, 28, 23, 59, 59}, {2001, 3, 1, 0, 0, 0},
        {2004, 2, 29, 0, 0, 0},   {2024, 2, 29, 6, 0, 1},    {2096, 2, 29, 23, 59, 59},
        {2099, 12, 31, 23, 59, 59}, {2099, 2, 28, 23, 59, 59}, {2099, 3, 1, 0, 0, 0},
    };
    // The last second of every month of a leap and a common year, and the
    // first second of the next month, one second apart.
    for (int year : {2000, 2023, 2099}) {
        for (int month = 1; month <= 12; ++month) {
            // Going to the next month's first day and back one finds the month's length: 1
            // February 2000 leads to 1 March, then 29 February.
            const QDate last = QDate(year, month, 1).addMonths(1).addDays(-1);
            const Moment endOfMonth{year, month, last.day(), 23, 59, 59};
            const QDate next = last.addDays(1);
            const Moment startOfNext{next.year(), next.month(), next.day(), 0, 0, 0};
            edges.push_back(endOfMonth);
            // Leaves out only the step from December 2099 into 2100, which the epoch test checks.
            if (next.year() < 2100) {
                edges.push_back(startOfNext);
                EXPECT_EQ(SerialOf(startOfNext) - SerialOf(endOfMonth), 1.0) << year << "-" << month;
            }
        }
    }
    for (const Moment& m : edges)
        ExpectRoundTrip(m);
}

// The serial counts seconds from 1 January 2000, 00:00:00: the simulated
// actuator relies on the same choice.
TEST(ConversionLibrary, DateSerialEpochAndResolution)
{
    EXPECT_EQ(SerialOf({2000, 1, 1, 0, 0, 0}), 0.0);
    EXPECT_EQ(SerialOf({2000, 1, 1, 0, 0, 1}), 1.0);
    EXPECT_EQ(SerialOf({2000, 1, 2, 0, 0, 0}), 86400.0);
    // 2000 is a leap year, hence 366 days.
    EXPECT_EQ(SerialOf({2001, 1, 1, 0, 0, 0}), 366.0 * 86400);
    EXPECT_EQ(SerialOf({2100, 1, 1, 0, 0, 0}) - SerialOf({2099, 12, 31, 23, 59, 59}), 1.0);
    // The empty-record marker still splits into a date without failing.
    uint8_t day = 0, month = 0, hour = 0, minute = 0, second = 0;
    int16_t year = 0;
    DTSerial2DT(day, month, year, hour, minute, second, kDateSerialEmpty);
    // 4294967295 seconds are about 49710 days, so the marker lands in 2136, beyond the dates
    // tested above.
    EXPECT_GT(year, 2099);
    EXPECT_TRUE(QDate(year, month, day).isValid());
}

} // namespace
