/*
 * Converts numbers to and from big-endian bytes, and calendar dates to and from a count of seconds
 * since the start of 2000 in UTC. The callers supply the buffers, which need two bytes for the
 * short forms and four for the others; no length is checked. The availability flag affects only
 * the version query, not the conversions.
 */
#include "platform/diruv400.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>
#include <algorithm>
#include <bit>
#include <cmath>

namespace {
bool g_available = true;
constexpr float kVersion = 4.0f;

const QDateTime& Epoch()
{
    static const QDateTime epoch(QDate(2000, 1, 1), QTime(0, 0, 0), Qt::UTC);
    return epoch;
}

uint32_t Be32(const uint8_t* b)
{
    return (uint32_t(b[0]) << 24) | (uint32_t(b[1]) << 16) | (uint32_t(b[2]) << 8) | uint32_t(b[3]);
}

void PutBe32(uint32_t v, uint8_t* b)
{
    b[0] = uint8_t(v >> 24);
    b[1] = uint8_t(v >> 16);
    b[2] = uint8_t(v >> 8);
    b[3] = uint8_t(v);
}
} // namespace

void getSingleIeeeINV(const uint8_t* bytes, float& value)
{
    value = std::bit_cast<float>(Be32(bytes));
}

void getShortIeeeINV(const uint8_t* bytes, int16_t& value)
{
    // The cast brings in the sign: bytes FF FE give -2 here and 65534 in getUShortIeeeINV.
    value = static_cast<int16_t>((uint16_t(bytes[0]) << 8) | bytes[1]);
}

void getUShortIeeeINV(const uint8_t* bytes, int32_t& value)
{
    value = (int32_t(bytes[0]) << 8) | bytes[1];
}

void getULongDIeeeINV(const uint8_t* bytes, double& value)
{
    value = static_cast<double>(Be32(bytes));
}

void getBytesSingleIeeeINV(float value, uint8_t* bytes)
{
    PutBe32(std::bit_cast<uint32_t>(value), bytes);
}

void getBytesUShortIeeeINV(int32_t value, uint8_t* bytes)
{
    // Only the low 16 bits are kept, so 65537 is written as 00 01; the 32-bit writer below limits
    // its value instead.
    bytes[0] = uint8_t((value >> 8) & 0xFF);
    bytes[1] = uint8_t(value & 0xFF);
}

void getBytesULongDIeeeINV(double value, uint8_t* bytes)
{
    // std::clamp lets NaN through, and converting NaN to an integer is undefined, so it becomes 0
    // first.
    if (std::isnan(value))
        value = 0;
    value = std::clamp(std::round(value), 0.0, 4294967295.0);
    PutBe32(static_cast<uint32_t>(value), bytes);
}

void DTSerial2DT(uint8_t& day, uint8_t& month, int16_t& year, uint8_t& hour, uint8_t& minute,
                 uint8_t& second, double serial)
{
    if (std::isnan(serial))
        serial = 0;
    // Fractions are dropped: 86400.9 gives 2 January 2000, 00:00:00.
    const qint64 secs = static_cast<qint64>(std::clamp(std::floor(serial), 0.0, 4294967295.0));
    const QDateTime t = Epoch().addSecs(secs);
    const QDate d = t.date();
    const QTime tm = t.time();
    day = uint8_t(d.day());
    month = uint8_t(d.month());
    year = int16_t(d.year());
    hour = uint8_t(tm.hour());
    minute = uint8_t(tm.minute());
    second = uint8_t(tm.second());
}

void DT2DTSerial(int day, int month, int year, int hour, int minute, int second, double& serial)
{
    // Carry out-of-range parts as a calendar does, from the first of the month.
    const qint64 months = qint64(year) * 12 + (month - 1);
    // Rounds down for negative totals as well, which keeps the month within 1 to 12: month 0 of
    // 2024 becomes December 2023.
    const int y = int(months >= 0 ? months / 12 : (months - 11) / 12);
    const int m = int(months - qint64(y) * 12) + 1;
    const QDate first(y, m, 1);
    if (!first.isValid()) {
        serial = 0;
        return;
    }
    // Counting days from the first lets the day overflow: 31 April lands on 1 May, and day 0 on
    // the last day of the month before.
    const qint64 days = Epoch().date().daysTo(first) + (day - 1);
    const qint64 secs = days * 86400 + qint64(hour) * 3600 + qint64(minute) * 60 + second;
    // Dates before 2000 end up as 0, and those past the 32-bit range as its maximum.
    serial = static_cast<double>(std::clamp<qint64>(secs, 0, 4294967295LL));
}

std::optional<float> getYvDLLVersion()
{
    if (!g_available)
        return std::nullopt;
    return kVersion;
}

namespace diruv400 {
void SetAvailableForTest(bool available)
{
    g_available = available;
}
} // namespace diruv400
