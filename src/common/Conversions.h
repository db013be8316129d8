#pragma once
#include <QString>
#include <QVariant>
#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>

class QIODevice;

// Number and text conversions shared by the whole program. None of them keeps
// any state.

// Raised when a rounded value does not fit the width of its result; callers
// that may meet such a value catch it and report it themselves.
class ConversionOverflow : public std::overflow_error {
public:
    explicit ConversionOverflow(const char* what = "Overflow") : std::overflow_error(what) {}
};

// ---- Rounding -------------------------------------------------------------

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// RoundHalfEven narrowed to T; throws ConversionOverflow when the result does
// not fit T (also for NaN and infinities).
template <typename T>
T RoundTo(double value)
{
    static_assert(std::numeric_limits<T>::is_integer);
    const double r = RoundHalfEven(value);
    // The upper bound is exclusive at 2^digits: the type's maximum of a
    // 64-bit type is not a double, and rounds up to that power of two.
    if (!(r >= static_cast<double>(std::numeric_limits<T>::min())
          && r < std::ldexp(1.0, std::numeric_limits<T>::digits)))
        throw ConversionOverflow();
    return static_cast<T>(r);
}

// ---- Hexadecimal texts: upper case, zero-padded, rightmost digits kept -----

QString HexByte(int32_t value); // low 8 bits, 2 digits (-1 -> FF, 300 -> 2C)
QString HexWord(int32_t value); // low 16 bits, 4 digits (-1 -> FFFF)
QString HexLong(int32_t value); // 32 bits, 8 digits, two's complement
// The value rounded (halves to even) to a signed 32-bit integer, then as
// HexLong; throws ConversionOverflow outside the signed 32-bit range.
QString HexDouble(double value);

// ---- Reading numbers from text ----------------------------------------------

// True when the text reads wholly as a number: blanks around it, a sign,
// digits with at most one decimal separator ("," or "."), an exponent. Both
// "12,5" and "12.5" pass whatever the user's settings; a thousands group or
// both separators ("1,250.5") do not. An empty or blank text is not numeric.
// A text that passes reads as its whole value with ValDouble.
bool IsNumericText(const QString& text);

// The number at the start of the text: blanks, tabs and line feeds anywhere
// are skipped; a sign, digits, "." and digits, an exponent ("E", sign,
// digits) are read up to the first other character. Only "." is a decimal
// point here. No leading number gives 0. Never fails: a number beyond the
// range of a double gives the largest double with its sign.
double LeadingNumber(const QString& text);

// Every "," read as "." then LeadingNumber: "12,5" and "12.5" both give 12.5.
// Never fails.
double ValDouble(const QString& text);
// The same as single precision; a number beyond its range gives the largest
// single with its sign. Never fails.
float ValSingle(const QString& text);

// ValDouble(text) x factor, rounded (halves to even); throws
// ConversionOverflow outside the 16-bit range.
int16_t ValScalatoInt(const QString& text, double factor);
// 0 when the text is not numeric; else ValSingle(text) rounded (halves to
// even); throws ConversionOverflow outside the 16-bit range.
int16_t IntDaTesto(const QString& text);

// ---- Writing numbers for files and reports ("." whatever the settings) -----

// "" when the text is not numeric; else ValDouble(text) written with the
// numeric pattern ("0", "0.0", "0.00", "00": halves away from zero, no
// grouping) or, for an empty pattern, in general form (the decimals needed,
// at most 15 significant digits). The decimal separator is always ".".
QString FormatPunto(const QString& text, const QString& format);
// Exactly `width` characters: FormatPunto right-aligned with blanks, cut to
// its first `width` characters when longer; `width` blanks when the text is
// not numeric.
QString FormatPuntoLargo(const QString& text, const QString& format, int16_t width);

// Whole hours, "h ", minutes "00", "m ", seconds "00", "s" (3725 -> 1h 02m 05s).
// The seconds are rounded (halves to even) before they are split, so 119.5
// gives 0h 02m 00s. Throws ConversionOverflow when the hours do not fit 32 bits.
QString FormatDurata(double seconds);

// The four hexadecimal digits of HexWord(code) as d1.d2.d3.d4, the first
// plain and the others as two decimal digits (0x3A17 -> 3.10.01.07).
QString VersioneDaCodice(int32_t code);

// ---- Words, bytes and small routines -----------------------------------------

// The low 16 bits read as a signed number (40000 -> -25536).
int16_t LongToInt16(int32_t value);
// The 16 bits read as an unsigned number (-25536 -> 40000).
int32_t Int16ToLong(int16_t value);

// Reads two bytes b1, b2 of a binary file and gives HexByte(b2) + HexByte(b1).
// Before each byte the end of the file is tested: at the end `fine` is set to
// -1 and the byte counts as 0. `fine` is never cleared here.
QString LeggiWordHex(QIODevice& file, int16_t& fine);
// Reads one byte as two digits, with the same end rule.
QString LeggiByteHex(QIODevice& file, int16_t& fine);

// A variant holding the 16-bit integer 1 for any non-zero flag, else 0.
QVariant BoolToIntVariant(int16_t flag);

// a when b >= a, else b; throws ConversionOverflow when it does not fit 16 bits.
int16_t MinimoInt(int32_t a, int32_t b);

// red = value mod 256, green = (value div 256) mod 256, blue = (value div
// 65536) mod 256, division truncating toward zero.
void ScomponiLong(int32_t value, int16_t& red, int16_t& green, int16_t& blue);
