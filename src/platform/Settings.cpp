/*
 * Opens a fresh QSettings on the same store for each call; the slash makes the section a group, so
 * "Ports" and "3" become "Ports/3", which PortRegistry lists with childKeys().
 */
#include "platform/Settings.h"

std::unique_ptr<QSettings> AppSettings()
{
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                       QStringLiteral("Ylvane"), QStringLiteral("Ylvane"));
}

QString GetSetting(const QString& section, const QString& key, const QString& def)
{
    auto s = AppSettings();
    return s->value(section + QLatin1Char('/') + key, def).toString();
}

void SaveSetting(const QString& section, const QString& key, const QString& value)
{
    auto s = AppSettings();
    s->setValue(section + QLatin1Char('/') + key, value);
    s->sync();
}
