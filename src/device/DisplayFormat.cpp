#include "device/DisplayFormat.h"

#include <QComboBox>
#include <QLocale>
#include <cmath>

namespace DisplayFormat {

namespace {
QLocale UserLocale()
{
    QLocale loc;
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return loc;
}
} // namespace

QString Plain(double value)
{
    if (value == 0)
        value = 0; // no "-0"
    return UserLocale().toString(value, 'g', 15);
}

QString Fixed(double value, int decimals)
{
    // Halves round away from zero on the decimal value (1.115 -> "1.12"),
    // and a value that rounds to zero shows without a sign.
    const double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0)
        rounded = 0;
    return UserLocale().toString(rounded, 'f', decimals);
}

double Valore(const QString& text)
{
    QString t = text.trimmed();
    t.replace(UserLocale().decimalPoint(), QStringLiteral("."));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : 0;
}

bool SetIndex(QComboBox* list, int value)
{
    if (!list || value < 0 || value >= list->count())
        return false;
    list->setCurrentIndex(value);
    return true;
}

} // namespace DisplayFormat
