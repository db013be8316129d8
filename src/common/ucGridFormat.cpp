/*
 * Turns cell text into numbers and numbers into display text driven by a pattern. A value is first
 * written as decimal digits, and percent scaling, rounding, padding and grouping then work on
 * those characters, so no step brings in binary error. LeggiModello splits the pattern into
 * literal text and digit counts, Arrotonda rounds the digit strings, and Componi joins the two
 * with the locale's separators. The public functions differ in where the value comes from and in
 * its precision. Nothing is kept between calls.
 */
#include "common/ucGridFormat.h"

#include <QLocale>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <limits>
#include <cmath>
#include <string>

namespace ucGridFormat {

namespace {

// The shortest fixed-point text that reads back as the same value: the
// digits a person sees, so that rounding works on them and not on the
// binary approximation (2.675 rounds to 2.68).
template <typename T>
std::string DecimaliEsatti(T value)
{
    // Fixed notation of a double can run to over 300 characters, for very large and very small
    // values alike, hence the size of the buffer.
    char buf[512];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    if (res.ec != std::errc())
        return "0";
    return std::string(buf, res.ptr);
}

struct Modello {
    QString prima;        // literal text before the digits
    QString dopo;         // literal text after the digits
    int cifreIntere = 0;  // "0" in the integer part: digits always written
    int decimaliMin = 0;  // "0" after the point
    int decimaliMax = 0;  // "0" and "#" after the point
    bool raggruppa = false;
    bool percento = false;
    bool punto = false;
};

bool IsCifraModello(QChar ch)
{
    return ch == u'0' || ch == u'#' || ch == u'.' || ch == u',';
}

// Reads the pattern in three runs: literal text, digit characters, literal text. "#,##0.0#" gives
// cifreIntere 1, decimaliMin 1, decimaliMax 2 and raggruppa true; a "#" before the point adds to
// no count.
Modello LeggiModello(const QString& pattern)
{
    Modello m;
    // Only the first section of a pattern ("positive;negative;zero") is used.
    QString p = pattern.section(u';', 0, 0);
    int i = 0;
    auto letterale = [&](QString& out) {
        while (i < p.size() && !IsCifraModello(p[i])) {
            const QChar ch = p[i];
            // Quoted text is copied without its quotes, and a missing closing quote takes the rest
            // of the pattern. A "%" inside quotes or after a backslash stays plain text and does
            // not scale the value.
            if (ch == u'"') {
                const int fine = p.indexOf(u'"', i + 1);
                const int stop = fine < 0 ? p.size() : fine;
                out += p.mid(i + 1, stop - i - 1);
                i = stop + 1;
                continue;
            }
            if (ch == u'\\' && i + 1 < p.size()) {
                out += p[i + 1];
                i += 2;
                continue;
            }
            if (ch == u'%')
                m.percento = true;
            out += ch;
            ++i;
        }
    };
    letterale(m.prima);
    bool decimali = false;
    while (i < p.size() && IsCifraModello(p[i])) {
        const QChar ch = p[i++];
        if (ch == u'.') {
            if (decimali)
                break;
            decimali = true;
            m.punto = true;
        } else if (ch == u',') {
            if (!decimali)
                m.raggruppa = true;
        } else if (decimali) {
            ++m.decimaliMax;
            // The minimum reaches to the last "0", so a "#" before it counts as well: ".#0" gives
            // a minimum of 2.
            if (ch == u'0')
                m.decimaliMin = m.decimaliMax;
        } else if (ch == u'0') {
            ++m.cifreIntere;
        }
    }
    letterale(m.dopo);
    if (i < p.size())
        m.dopo += p.mid(i);
    return m;
}

// Rounds the decimal text "123.456" to `decimali` places, halves away from
// zero; the sign is handled by the caller.
void Arrotonda(std::string& intera, std::string& frazione, int decimali)
{
    // Pads up to the full number of places; Componi later removes the zeros that the pattern does
    // not ask for.
    if (static_cast<int>(frazione.size()) <= decimali) {
        frazione.append(static_cast<size_t>(decimali) - frazione.size(), '0');
        return;
    }
    const bool su = frazione[static_cast<size_t>(decimali)] >= '5';
    frazione.resize(static_cast<size_t>(decimali));
    if (!su)
        return;
    // Integer and fraction are joined so that a carry can cross the point. For "9" and "99" at one
    // place, "99" turns to "00", a "1" goes in front, and "100" splits into "10" and "0". The
    // split counts from the end because the integer may have grown.
    std::string tutto = intera + frazione;
    int k = static_cast<int>(tutto.size()) - 1;
    while (k >= 0 && tutto[static_cast<size_t>(k)] == '9') {
        tutto[static_cast<size_t>(k)] = '0';
        --k;
    }
    if (k < 0)
        tutto.insert(tutto.begin(), '1');
    else
        ++tutto[static_cast<size_t>(k)];
    intera = tutto.substr(0, tutto.size() - frazione.size());
    frazione = tutto.substr(tutto.size() - frazione.size());
}

QString Componi(std::string testo, const QString& pattern)
{
    const Modello m = LeggiModello(pattern);
    const QLocale loc;
    bool negativo = false;
    if (!testo.empty() && testo[0] == '-') {
        negativo = true;
        testo.erase(0, 1);
    }
    const size_t dot = testo.find('.');
    std::string intera = dot == std::string::npos ? testo : testo.substr(0, dot);
    std::string frazione = dot == std::string::npos ? std::string() : testo.substr(dot + 1);
    // Must come before the rounding, which applies to the scaled number. With "0.0%", 0.125
    // becomes "012" and "5", and shows as 12.5%.
    if (m.percento) {
        // Times 100: the point moves two places to the right.
        frazione.append(2 - std::min<size_t>(2, frazione.size()), '0');
        intera += frazione.substr(0, 2);
        frazione.erase(0, 2);
    }
    Arrotonda(intera, frazione, m.decimaliMax);
    while (static_cast<int>(frazione.size()) > m.decimaliMin && frazione.back() == '0')
        frazione.pop_back();
    const size_t nz = intera.find_first_not_of('0');
    intera = nz == std::string::npos ? std::string() : intera.substr(nz);
    // Tested after rounding and before zeros are padded in, so that -0.004 with "0.00" shows 0.00
    // and not -0.00.
    const bool zero = intera.empty() && frazione.find_first_not_of('0') == std::string::npos;
    if (static_cast<int>(intera.size()) < m.cifreIntere)
        intera.insert(0, static_cast<size_t>(m.cifreIntere) - intera.size(), '0');
    // A zero under "#" still shows "0", while under "#.##" it shows no digits.
    if (intera.empty() && frazione.empty() && !m.punto)
        intera = "0";

    QString cifre = QString::fromStdString(intera);
    if (m.raggruppa) {
        const QString sep = loc.groupSeparator();
        // Works from right to left so that the positions still to come stay valid: 1234567 gets a
        // separator at 4, then at 1.
        for (int k = cifre.size() - 3; k > 0; k -= 3)
            cifre.insert(k, sep);
    }
    QString out = m.prima + cifre;
    if (!frazione.empty())
        out += loc.decimalPoint() + QString::fromStdString(frazione);
    // The sign goes before the literal prefix too: -5 with "$0" shows as -$5.
    if (negativo && !zero)
        out.prepend(u'-');
    return out + m.dopo;
}

} // namespace

float LeggiNumero(const QString& text)
{
    std::string s;
    s.reserve(static_cast<size_t>(text.size()));
    for (QChar ch : text) {
        if (ch == u' ' || ch == u'\t' || ch == u'\n' || ch == u'\r')
            continue;
        // Characters beyond ASCII become "?", which ends the number. Since a comma is a point,
        // "1.234,5" reads as 1.234.
        s += ch == u',' ? '.' : static_cast<char>(ch.unicode() < 128 ? ch.unicode() : '?');
    }
    size_t i = 0;
    std::string num;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        num += s[i++];
    bool cifre = false;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        num += s[i++];
        cifre = true;
    }
    if (i < s.size() && s[i] == '.') {
        num += s[i++];
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
            num += s[i++];
            cifre = true;
        }
    }
    if (!cifre)
        return 0.0f;
    // An exponent counts only if it has digits; "5e" and "5e+" both read as 5.
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        size_t j = i + 1;
        std::string esp = "e";
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            esp += s[j++];
        bool cifreEsp = false;
        while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) {
            esp += s[j++];
            cifreEsp = true;
        }
        if (cifreEsp)
            num += esp;
    }
    const double v = std::strtod(num.c_str(), nullptr);
    // Values beyond the range of a float are held at its largest magnitude with their sign,
    // because converting them directly would be undefined.
    if (!std::isfinite(v) || std::fabs(v) > 3.4028234663852886e38)
        return v < 0 ? -std::numeric_limits<float>::max() : std::numeric_limits<float>::max();
    return static_cast<float>(v);
}

QString FormatNumero(double value, const QString& pattern)
{
    // Infinity and NaN have no digits for Componi to work on, so the pattern is ignored.
    if (!std::isfinite(value))
        return QString::number(value);
    return Componi(DecimaliEsatti(value), pattern);
}

QString TestoFormattato(const QString& text, const QString& pattern)
{
    const float v = LeggiNumero(text);
    // The float goes in as a float: 0.1 then yields "0.1", whereas widened to double it would
    // yield "0.10000000149011612".
    return Componi(DecimaliEsatti(v), pattern);
}

} // namespace ucGridFormat
