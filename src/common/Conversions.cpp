#include "common/Conversions.h"

namespace {
QString Hex(uint32_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0')).right(digits);
}
} // namespace

QString HexByte(int32_t value)
{
    return Hex(static_cast<uint32_t>(value) & 0xFFu, 2);
}

QString HexWord(int32_t value)
{
    return Hex(static_cast<uint32_t>(value) & 0xFFFFu, 4);
}

QString HexLong(int32_t value)
{
    return Hex(static_cast<uint32_t>(value), 8);
}
