#pragma once
#include <QSettings>
#include <memory>

// The per-user settings store of the program: organisation and application
// "Ylvane", one group per section ("Config", "HART", "Ports").
std::unique_ptr<QSettings> AppSettings();

// The value of a key of a section, or the default when it is missing.
QString GetSetting(const QString& section, const QString& key, const QString& def);
void SaveSetting(const QString& section, const QString& key, const QString& value);
