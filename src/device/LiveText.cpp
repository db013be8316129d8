/*
 * Turns shown text back into a number, changing the locale's decimal separator and commas to
 * points first; text that still does not parse gives 0.
 */
#include "device/LiveText.h"

#include <QLocale>

namespace LiveText {

namespace {
QLocale Locale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}
} // namespace

double Valore(const QString& text)
{
    QString t = text.trimmed();
    t.replace(Locale().decimalPoint(), QStringLiteral("."));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

} // namespace LiveText
