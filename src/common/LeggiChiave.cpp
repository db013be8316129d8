/*
 * Turns "key + value" lines into variables and widget contents. Each line reader first calls
 * KeyMatches, which cuts the key off, and then converts the rest in its own way. They differ on a
 * bad value: the Long and Int readers refuse it, while the list and check box readers fall back to
 * no selection or a cleared box. DividiCampi and ImpostaListIndex work without a key.
 */
#include "common/LeggiChiave.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <limits>
#include <stdexcept>

namespace {
// Strips blanks only, so tabs stay, unlike with QString::trimmed. A text of blanks alone gives an
// empty one.
QString TrimBlanks(const QString& s)
{
    qsizetype from = 0;
    qsizetype to = s.size();
    while (from < to && s[from] == QLatin1Char(' '))
        ++from;
    while (to > from && s[to - 1] == QLatin1Char(' '))
        --to;
    return s.mid(from, to - from);
}

// Leading number rounded to 16 bits; no value when it does not fit.
bool LeadingInt16(const QString& text, int16_t& out)
{
    // RoundTo throws before the assignment, so `out` keeps its value on overflow, as with 70000.
    try {
        out = RoundTo<int16_t>(LeadingNumber(text));
        return true;
    } catch (const ConversionOverflow&) {
        return false;
    }
}
} // namespace

bool KeyMatches(const QString& line, const QString& key, QString* value)
{
    // Every string starts with the empty string, so an empty key would otherwise match every line.
    if (key.isEmpty() || !line.startsWith(key, Qt::CaseSensitive))
        return false;
    if (value)
        *value = line.mid(key.size());
    return true;
}

bool LeggiChiaveTesto(const QString& line, const QString& key, QLineEdit* box)
{
    QString text;
    if (!KeyMatches(line, key, &text))
        return false;
    float v = ValSingle(text);
    if (v == 0)
        v = 0; // no "-0"
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    // Seven significant digits hide the noise of the float widened to double: 0.1 shows as 0.1,
    // not 0.100000001.
    if (box)
        box->setText(locale.toString(double(v), 'g', std::numeric_limits<float>::digits10 + 1));
    return true;
}

bool LeggiChiaveLong(const QString& line, const QString& key, int32_t& value)
{
    QString text;
    if (!KeyMatches(line, key, &text) || !IsNumericText(text))
        return false;
    // The files are written with "." whatever the user's settings; reading
    // both separators as the decimal point keeps "12.5" from becoming 125
    // where "." groups thousands.
    value = RoundTo<int32_t>(ValDouble(text));
    return true;
}

bool LeggiChiaveInt(const QString& line, const QString& key, int16_t& value)
{
    int32_t wide = 0;
    if (!LeggiChiaveLong(line, key, wide))
        return false;
    // Going through `wide` leaves `value` untouched when the number fits 32 bits but not 16, such
    // as 40000, which throws here.
    value = RoundTo<int16_t>(wide);
    return true;
}

void LeggiChiaveIndice(const QString& line, const QString& key, QComboBox* combo)
{
    QString text;
    if (!KeyMatches(line, key, &text) || !combo)
        return;
    int16_t v = -1;
    // With three entries "2" selects the last one, while "3", a negative number or an overflow
    // clears the selection.
    if (!LeadingInt16(text, v) || v < 0 || v >= combo->count())
        v = -1;
    combo->setCurrentIndex(v);
}

bool LeggiChiaveValori(const QString& line, const QString& key, QStringList& pieces, int n)
{
    QString text;
    if (!KeyMatches(line, key, &text))
        return false;
    pieces = text.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    // For n = 2, "10 20 " splits into "10", "20" and an empty piece, which is enough; "10 20"
    // without the final blank is refused. `pieces` is already overwritten by then.
    if (n < 0 || pieces.size() < qsizetype(n) + 1)
        return false;
    for (int i = 0; i < n; ++i) {
        const QString& p = pieces[i];
        if (p.trimmed().isEmpty() || !IsNumericText(p))
            return false;
    }
    return true;
}

bool LeggiChiaveTestoStr(const QString& line, const QString& key, QLineEdit* box)
{
    QString text;
    if (!KeyMatches(line, key, &text))
        return false;
    if (box)
        box->setText(TrimBlanks(text));
    return true;
}

bool LeggiChiaveStringa(const QString& line, const QString& key, QString& value)
{
    QString text;
    if (!KeyMatches(line, key, &text))
        return false;
    value = TrimBlanks(text);
    return true;
}

bool LeggiChiaveSpunta(const QString& line, const QString& key, QCheckBox* box)
{
    QString text;
    if (!KeyMatches(line, key, &text))
        return false;
    int16_t v = 0;
    // An overflow counts as not checked instead of reaching the caller as an exception.
    const bool on = LeadingInt16(text, v) && v == 1;
    if (box)
        box->setChecked(on);
    return true;
}

void DividiCampi(const QString& text, QStringList& fields, int16_t& count)
{
    // Checks the index before the list is touched. A throw leaves `count` unwritten, but the
    // fields filled so far stay changed.
    auto field = [&](qsizetype i) -> QString& {
        if (i < 0 || i >= fields.size())
            throw std::out_of_range("DividiCampi: more fields than the list holds");
        return fields[i];
    };
    int16_t n = 1;
    field(0).clear();
    bool afterBlank = false; // a blank that follows a blank is skipped
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) {
            // The first blank of a run opens the next field: "a  b " gives "a", "b" and an empty
            // third field, so the count is 3.
            if (!afterBlank) {
                field(n).clear();
                ++n;
            }
            afterBlank = true;
        } else {
            field(n - 1).append(c);
            afterBlank = false;
        }
    }
    count = n;
}

// An index of -1 changes nothing here, so this cannot be used to clear a selection.
void ImpostaListIndex(QComboBox* combo, int16_t index)
{
    if (combo && index >= 0 && index < combo->count())
        combo->setCurrentIndex(index);
}
