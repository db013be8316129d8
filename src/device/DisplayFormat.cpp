#include "device/DisplayFormat.h"

#include <QComboBox>
#include <QLocale>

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
    QString t = UserLocale().toString(value, 'f', decimals);
    // A value that rounds to zero is shown without its sign.
    if (t.startsWith(QLatin1Char('-')) && UserLocale().toDouble(t) == 0)
        t.remove(0, 1);
    return t;
}

bool SetIndex(QComboBox* list, int value)
{
    if (!list || value < 0 || value >= list->count())
        return false;
    list->setCurrentIndex(value);
    return true;
}

} // namespace DisplayFormat
