/*
 * Converts between numbers and text independently of the user's locale, with helpers for hex,
 * durations, 16-bit values and colours. For reading, IsNumericText judges a whole text, while
 * ValDouble turns commas into points and LeadingNumber reads as much as fits. For writing,
 * ToDecimal reduces a value to decimal digits, and WriteFixed rounds on that digit string, so
 * results follow the digits a user sees rather than the binary fraction.
 */
#include "common/Conversions.h"

#include <QIODevice>
#include <QLocale>
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale.h>

namespace {
// Pads with zeros on the left and then keeps only the last digits, so the width is exact.
QString Hex(uint32_t value, int digits)
{
    return QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0')).right(digits);
}

bool IsBlankForVal(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
}

// Accepts ASCII digits only, unlike QChar::isDigit, so the characters can be narrowed to char for
// strtod_l.
bool IsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Converts a text made only of a sign, digits, "." and an exponent, whatever
// the process's C locale says the decimal point is.
double ParseCNumber(const std::string& s)
{
    // Created once, on the first call, and kept for the life of the program.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    const double v = strtod_l(s.c_str(), nullptr, cLocale);
    // Text such as 1e400 overflows to infinity; the largest finite double of the same sign is
    // returned instead.
    if (std::isinf(v))
        return v > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    return v;
}

// The value as at most 15 significant decimal digits: value = 0.digits x 10^(exp10 + 1),
// i.e. exp10 is the power of ten of the first digit. Zero gives digits "0", exp10 0.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exp10 = 0;
};

// 1234.5 becomes digits 12345 with exp10 3. The value must be finite, because the exponent mark is
// looked for in the printed text.
Decimal ToDecimal(double v)
{
    Decimal d;
    d.negative = std::signbit(v);
    v = std::fabs(v);
    if (v == 0) {
        d.digits.push_back('0');
        return d;
    }
    char buf[64];
    // One digit before the point and 14 after make 15, which hides binary noise: 0.1 + 0.2 comes
    // out as the single digit 3 with exp10 -1.
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 14);
    const std::string s(buf, res.ptr);
    const auto e = s.find('e');
    for (size_t i = 0; i < e; ++i)
        if (s[i] != '.')
            d.digits += s[i];
    d.exp10 = std::atoi(s.c_str() + e + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

// An empty string counts as zero too, which WriteFixed meets when no digit is kept.
bool IsZero(const std::string& digits)
{
    return digits.find_first_not_of('0') == std::string::npos;
}

// Fixed notation with `decimals` decimals, halves away from zero; `minInt`
// integer digits at least, `optDecimals` more decimals written only when not 0.
QString WriteFixed(double v, int minInt, int decimals, int optDecimals)
{
    Decimal d = ToDecimal(v);
    const int total = decimals + optDecimals;
    // Digits before the point, then the decimals, all as one digit string.
    const int intDigits = d.exp10 + 1;
    std::string all;
    int pointAt; // number of digits of `all` before the point
    if (intDigits > 0) {
        all = d.digits;
        // Trailing zeros were removed by ToDecimal and are put back here: 1200 arrives as 12 with
        // four integer digits.
        if (int(all.size()) < intDigits)
            all.append(size_t(intDigits - int(all.size())), '0');
        pointAt = intDigits;
    } else {
        // A value below 1 gets the zeros between the point and its first digit: 0.05 has exp10 -2
        // and becomes 05 with nothing before the point.
        all = std::string(size_t(-intDigits), '0') + d.digits;
        pointAt = 0;
    }
    const int keep = pointAt + total;
    if (int(all.size()) > keep) {
        const bool up = all[size_t(keep)] >= '5';
        all.resize(size_t(keep));
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (all[size_t(i)] == '9') {
                    all[size_t(i)] = '0';
                } else {
                    ++all[size_t(i)];
                    break;
                }
            }
            // The carry ran through every digit. 9.96 with 1 decimal keeps 99, turns it into 00
            // and then 100 with two digits before the point: 10.0. It also covers 0.5 with no
            // decimals, where nothing is kept and the result is 1.
            if (i < 0) {
                all.insert(all.begin(), '1');
                ++pointAt;
            }
        }
    } else {
        all.append(size_t(keep - int(all.size())), '0');
    }
    std::string intPart = all.substr(0, size_t(pointAt));
    std::string frac = all.substr(size_t(pointAt));
    // Leading zeros are removed before padding, so minInt alone decides them; with 0, a value of
    // 0.5 is written as .5.
    const size_t firstNonZero = intPart.find_first_not_of('0');
    intPart = firstNonZero == std::string::npos ? std::string() : intPart.substr(firstNonZero);
    if (int(intPart.size()) < minInt)
        intPart.insert(0, size_t(minInt - int(intPart.size())), '0');
    while (int(frac.size()) > decimals && frac.back() == '0')
        frac.pop_back();
    std::string out;
    // The sign is tested after rounding, so -0.004 with 2 decimals gives 0.00 and not -0.00.
    if (d.negative && !IsZero(all))
        out += '-';
    out += intPart;
    if (!frac.empty())
        out += '.' + frac;
    return QString::fromStdString(out);
}

// General form: only the decimals needed, at most 15 significant digits,
// very large or small magnitudes with an exponent ("1E+20").
QString WriteGeneral(double v)
{
    const Decimal d = ToDecimal(v);
    if (IsZero(d.digits))
        return QStringLiteral("0");
    // 14 - exp10 decimals complete the 15 significant digits, all optional. 0.00001 is still
    // written in fixed form, while 0.000001 becomes 1E-06.
    if (d.exp10 >= -5 && d.exp10 < 15)
        return WriteFixed(v, 1, 0, std::max(0, 14 - d.exp10));
    std::string out = d.negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1)
        out += '.' + d.digits.substr(1);
    const int e = std::abs(d.exp10);
    out += d.exp10 < 0 ? "E-" : "E+";
    if (e < 10)
        out += '0';
    out += std::to_string(e);
    return QString::fromStdString(out);
}

// A numeric pattern: literal text before and after, the count of "0" before
// the point (digits always written), "0" and "#" after it.
QString WritePattern(double v, const QString& format)
{
    auto isPlaceholder = [](QChar c) {
        return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.');
    };
    int first = -1;
    int last = -1;
    for (int i = 0; i < format.size(); ++i) {
        if (isPlaceholder(format[i])) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0)
        return format; // no digit placeholder: the pattern is all literal text
    int minInt = 0;
    int decimals = 0;
    int optDecimals = 0;
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = format[i];
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char('0') && !afterPoint)
            ++minInt;
        else if (c == QLatin1Char('0')) {
            // In 0.0#0 the first decimal is fixed, the # is optional, and the last 0 makes all
            // three fixed.
            decimals += 1 + optDecimals; // a "0" after a "#" makes both fixed
            optDecimals = 0;
        }
        else if (c == QLatin1Char('#') && afterPoint)
            ++optDecimals;
    }
    return format.left(first) + WriteFixed(v, minInt, decimals, optDecimals) + format.mid(last + 1);
}
} // namespace

// An exact half goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Floor works for negatives
// as well: -2.5 has floor -3, which is odd, so the result is -2. NaN and infinities are returned
// as they are.
double RoundHalfEven(double value)
{
    if (!std::isfinite(value))
        return value;
    const double f = std::floor(value);
    const double rest = value - f;
    if (rest < 0.5)
        return f;
    if (rest > 0.5)
        return f + 1;
    return std::fmod(f, 2.0) == 0 ? f : f + 1;
}

// Only the low byte counts, so -1 gives FF.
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

QString HexDouble(double value)
{
    return HexLong(RoundTo<int32_t>(value));
}

bool IsNumericText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // "," and "." both stand for the decimal point, whatever the user's
    // settings, and a number carries at most one of them: a thousands group
    // or a second separator ("1,250.5") is refused rather than read as a
    // smaller number by ValDouble.
    auto isDecimal = [](QChar c) { return c == QLatin1Char('.') || c == QLatin1Char(','); };
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))
        ++i;
    int digits = 0;
    bool seenDecimal = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (IsDigit(c))
            ++digits;
        else if (!seenDecimal && isDecimal(c))
            seenDecimal = true;
        else
            break;
    }
    // One digit on either side of the separator is enough: .5 and 5. pass, a lone point does not.
    if (digits == 0)
        return false;
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        ++i;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
            ++i;
        int expDigits = 0;
        while (i < n && IsDigit(t[i]))
            ++i, ++expDigits;
        // An exponent mark without digits makes the text invalid here, while LeadingNumber just
        // ignores it.
        if (expDigits == 0)
            return false;
    }
    // Anything left over, such as a unit after the number, makes the text not numeric.
    return i == n;
}

// Reads the number at the start of a text and stops at the first character that does not fit:
// 12.5bar gives 12.5. Blanks are removed everywhere first, so 1 234 gives 1234. Without any digit
// the result is 0.
double LeadingNumber(const QString& text)
{
    QString t;
    t.reserve(text.size());
    for (QChar c : text)
        if (!IsBlankForVal(c))
            t.append(c);
    std::string s;
    qsizetype i = 0;
    const qsizetype n = t.size();
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        s += char(t[i++].unicode());
    int digits = 0;
    while (i < n && IsDigit(t[i]))
        s += char(t[i++].unicode()), ++digits;
    if (i < n && t[i] == QLatin1Char('.')) {
        s += '.';
        ++i;
        while (i < n && IsDigit(t[i]))
            s += char(t[i++].unicode()), ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        // The exponent is collected apart and added only if it has a digit, so 3em is read as 3.
        std::string e = "e";
        qsizetype j = i + 1;
        if (j < n && (t[j] == QLatin1Char('+') || t[j] == QLatin1Char('-')))
            e += char(t[j++].unicode());
        bool any = false;
        while (j < n && IsDigit(t[j]))
            e += char(t[j++].unicode()), any = true;
        if (any)
            s += e;
    }
    return ParseCNumber(s);
}

// Does not reject malformed text: 1,250.5 becomes 1.250.5 and is read as 1.25. Callers that must
// refuse it check IsNumericText first.
double ValDouble(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    return LeadingNumber(t);
}

float ValSingle(const QString& text)
{
    const double v = ValDouble(text);
    // Converting a double outside the range of float is undefined in C++, so the value is limited
    // before the cast.
    constexpr double maxSingle = std::numeric_limits<float>::max();
    if (v > maxSingle)
        return std::numeric_limits<float>::max();
    if (v < -maxSingle)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

int16_t ValScalatoInt(const QString& text, double factor)
{
    return RoundTo<int16_t>(ValDouble(text) * factor);
}

// Unlike ValScalatoInt, which accepts a leading number, this gives 0 for a text with anything
// after it, such as 12 V.
int16_t IntDaTesto(const QString& text)
{
    if (!IsNumericText(text))
        return 0;
    return RoundTo<int16_t>(ValSingle(text));
}

// Text that is not a number gives an empty string, not a formatted zero.
QString FormatPunto(const QString& text, const QString& format)
{
    if (!IsNumericText(text))
        return QString();
    const double v = ValDouble(text);
    return format.isEmpty() ? WriteGeneral(v) : WritePattern(v, format);
}

QString FormatPuntoLargo(const QString& text, const QString& format, int16_t width)
{
    if (width <= 0)
        return QString();
    // Blanks of the full width keep the following columns aligned.
    if (!IsNumericText(text))
        return QString(width, QLatin1Char(' '));
    // A number wider than its column is written whole: cutting it would
    // show another number.
    return FormatPunto(text, format).rightJustified(width, QLatin1Char(' '));
}

QString FormatDurata(double seconds)
{
    // Rounding the whole before splitting it keeps a remainder such as 59.6 s
    // from being written as "60s" beside an unchanged minute.
    const double total = RoundHalfEven(seconds);
    // 3725.6 rounds to 3726: 1 hour leaves 126 seconds, so the text is 1h 02m 06s. Hours are not
    // wrapped at 24.
    const int32_t hours = RoundTo<int32_t>(std::floor(total / 3600));
    const double rest = total - double(hours) * 3600;
    const int minutes = int(std::floor(rest / 60));
    const int secs = int(rest - minutes * 60.0);
    return QStringLiteral("%1h %2m %3s")
        .arg(hours)
        .arg(minutes, 2, 10, QLatin1Char('0'))
        .arg(secs, 2, 10, QLatin1Char('0'));
}

// Each hex digit of the low 16 bits becomes one decimal field: 0x12A3 gives 1.02.10.03.
QString VersioneDaCodice(int32_t code)
{
    const QString h = HexWord(code);
    auto digit = [&](int i) { return h.mid(i, 1).toInt(nullptr, 16); };
    return QStringLiteral("%1.%2.%3.%4")
        .arg(digit(0))
        .arg(digit(1), 2, 10, QLatin1Char('0'))
        .arg(digit(2), 2, 10, QLatin1Char('0'))
        .arg(digit(3), 2, 10, QLatin1Char('0'));
}

// Keeps the low 16 bits, so 40000 becomes -25536; Int16ToLong turns that back into 40000.
int16_t LongToInt16(int32_t value)
{
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(value) & 0xFFFFu));
}

int32_t Int16ToLong(int16_t value)
{
    return static_cast<int32_t>(static_cast<uint16_t>(value));
}

namespace {
// At the end of the file or on a failed read it returns 0 and sets fine to -1. A good read leaves
// fine alone, so the caller has to clear it beforehand and test it afterwards.
int ReadByte(QIODevice& file, int16_t& fine)
{
    char c = 0;
    if (file.atEnd() || !file.getChar(&c)) {
        fine = -1;
        return 0;
    }
    return static_cast<unsigned char>(c);
}
} // namespace

QString LeggiWordHex(QIODevice& file, int16_t& fine)
{
    // The low byte comes first in the file: bytes 34 and 12 give 1234. The reads are separate
    // statements because the operands of + have no fixed order of evaluation. A missing byte
    // appears as 00.
    const int b1 = ReadByte(file, fine);
    const int b2 = ReadByte(file, fine);
    return HexByte(b2) + HexByte(b1);
}

QString LeggiByteHex(QIODevice& file, int16_t& fine)
{
    return HexByte(ReadByte(file, fine));
}

QVariant BoolToIntVariant(int16_t flag)
{
    // Any nonzero flag, including -1, is stored as 1, in a 16-bit variant.
    return QVariant::fromValue<qint16>(flag != 0 ? 1 : 0);
}

int16_t MinimoInt(int32_t a, int32_t b)
{
    return RoundTo<int16_t>(b >= a ? a : b);
}

// Red is the lowest byte: 197121 gives red 1, green 2 and blue 3. The % operator keeps the sign,
// so a negative value gives components that are zero or negative.
void ScomponiLong(int32_t value, int16_t& red, int16_t& green, int16_t& blue)
{
    red = static_cast<int16_t>(value % 256);
    green = static_cast<int16_t>((value / 256) % 256);
    blue = static_cast<int16_t>((value / 65536) % 256);
}
