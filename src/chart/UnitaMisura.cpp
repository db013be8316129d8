/*
 * Turns chart values into text: Testo and TestoDelta scale a value and hand it to FormatoNumero,
 * which lays its digits into a pattern such as "0.00". That function locates the digit
 * placeholders, rounds the absolute value once as a scaled whole number, and puts the pattern's
 * remaining text back around the digits. The sign is handled last, apart from the digits.
 */
#include "chart/UnitaMisura.h"

#include <QLocale>
#include <cmath>

QString UnitaMisura::Testo(double v) const
{
    return FormatoNumero(v * Scale + Offset, StrForm) + StrUm;
}

QString UnitaMisura::TestoDelta(double dv) const
{
    return FormatoNumero(dv * Scale, StrForm) + StrUm;
}

QString FormatoNumero(double value, const QString& pattern)
{
    const QLocale loc;
    if (!std::isfinite(value))
        return QString::number(value);
    if (pattern.isEmpty()) {
        QString s = QString::number(value, 'g', 15);
        s.replace(QLatin1Char('.'), loc.decimalPoint());
        return s;
    }
    // The digit placeholders: the first run of "0", with an optional "."
    // and a run of "0" after it.
    const qsizetype first = pattern.indexOf(QLatin1Char('0'));
    const qsizetype point = pattern.indexOf(QLatin1Char('.'));
    if (first < 0 && point < 0)
        return pattern;
    qsizetype start = first;
    if (point >= 0 && (first < 0 || point < first))
        start = point;
    qsizetype k = start;
    int interi = 0;
    while (k < pattern.size() && pattern[k] == QLatin1Char('0'))
        ++interi, ++k;
    int decimali = 0;
    bool conPunto = false;
    if (k < pattern.size() && pattern[k] == QLatin1Char('.')) {
        conPunto = true;
        ++k;
        while (k < pattern.size() && pattern[k] == QLatin1Char('0'))
            ++decimali, ++k;
    }
    const QString prima = pattern.left(start);
    const QString dopo = pattern.mid(k);

    // Halves away from zero at the last decimal; the small nudge keeps
    // values such as 2.675 (held as 2.67499...) from rounding down.
    const double scala = std::pow(10.0, decimali);
    const double assoluto = std::fabs(value);
    // Rounding once on the scaled number lets a carry reach the integer digits: 9.996 with "0.00"
    // becomes 999.6, then 1000, so parteIntera is 10, resto is 0 and the text "10.00".
    const double arrot = std::floor(assoluto * scala * (1 + 1e-12) + 0.5);
    const double parteIntera = std::floor(arrot / scala);
    const double resto = arrot - parteIntera * scala;
    QString intera = QString::number(parteIntera, 'f', 0);
    // A pattern such as ".00" asks for no integer digit, so 0.5 comes out as ".50".
    if (intera == QLatin1String("0") && interi == 0)
        intera.clear();
    while (intera.size() < interi)
        intera.prepend(QLatin1Char('0'));
    QString out = prima + intera;
    if (decimali > 0)
        out += loc.decimalPoint() + QString::number(resto, 'f', 0).rightJustified(decimali, QLatin1Char('0'));
    else if (conPunto && intera.isEmpty())
        out += QLatin1Char('0');
    out += dopo;
    // Testing arrot, not just value, keeps -0.04 under "0.0" from showing a sign.
    if (value < 0 && arrot != 0)
        out.prepend(QLatin1Char('-'));
    return out;
}
