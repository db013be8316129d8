#include "device/LiveText.h"

#include <QLocale>
#include <cmath>

namespace LiveText {

namespace {
QLocale Locale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}
} // namespace

QString Semplice(double value)
{
    return Locale().toString(value, 'g', 15);
}

QString Formato(double value, int decimals)
{
    // Halves round away from zero, and a value that rounds to zero shows
    // without a sign.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;
    return Locale().toString(rounded, 'f', decimals);
}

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
