/*
 * Cuts the data out of a reply frame once, in the constructor, and reads numbers from it by frame
 * position. The readings all end in LeggiHex: the lenient ones accept whatever digits are there,
 * while the strict ones throw HSDecodeError unless every digit is present.
 */
#include "device/HSReply.h"

namespace {
int HexDigit(QChar ch)
{
    const char16_t c = ch.unicode();
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}
} // namespace

uint32_t LeggiHex(const QString& text, int from, int digits, int* count)
{
    uint32_t v = 0;
    int n = 0;
    // A negative start reads nothing and gives 0, so a position before the data is harmless to the
    // lenient readings.
    for (int i = from; from >= 0 && n < digits && i < text.size(); ++i, ++n) {
        const int d = HexDigit(text.at(i));
        if (d < 0)
            break;
        v = (v << 4) | static_cast<uint32_t>(d);
    }
    if (count)
        *count = n;
    return v;
}

HSReply::HSReply(const QString& frame) : m_frame(frame)
{
    // Data: characters 6 to n-3 (the last three are two checksum digits and "#").
    if (frame.size() > 8)
        m_data = frame.mid(5, frame.size() - 8);
}

uint32_t HSReply::lenient(int c, int digits, int& count) const
{
    // Frame character c is data index c - 6.
    return LeggiHex(m_data, c - 6, digits, &count);
}

uint32_t HSReply::strict(int c, int digits) const
{
    int count = 0;
    const uint32_t v = lenient(c, digits, count);
    if (count != digits)
        throw HSDecodeError("not a hexadecimal number");
    return v;
}

int32_t HSReply::numPar() const
{
    // Read from the whole frame, since the variable number comes before the data; index 1 skips
    // the "$".
    return static_cast<int16_t>(LeggiHex(m_frame, 1, 4));
}

int32_t HSReply::field(int k) const
{
    // Field 2 starts at character 10, which is index 4 of the data.
    return wordAt(6 + 4 * (k - 1));
}

int32_t HSReply::fieldUnsigned(int k) const
{
    return static_cast<int32_t>(strict(6 + 4 * (k - 1), 4));
}

int32_t HSReply::longAt(int c) const
{
    return static_cast<int32_t>(strict(c, 8));
}

int32_t HSReply::longAtLenient(int c) const
{
    int n = 0;
    return static_cast<int32_t>(lenient(c, 8, n));
}

int32_t HSReply::byteAt(int c) const
{
    int n = 0;
    return static_cast<int32_t>(lenient(c, 2, n));
}

int32_t HSReply::wordAt(int c) const
{
    int n = 0;
    // A lenient reading of fewer than 4 digits is the value of those digits,
    // as "&H" followed by them would give.
    const uint32_t v = lenient(c, 4, n);
    // The sign applies only to a full word: "FFFF" gives -1, but a cut-off "FF" gives 255.
    return n == 4 ? static_cast<int16_t>(v) : static_cast<int32_t>(v);
}

bool HSReply::hasChar(int c) const
{
    const int idx = c - 6;
    return idx >= 0 && idx < m_data.size();
}
