/*
 * Keeps a numbered list of serial devices in the settings and extends it when ports are looked up.
 * PresentPorts() loads the stored map, matches it by path with the devices the system reports,
 * stores a number for each new one, and then filters by which paths exist. Nothing is cached
 * between calls, so a changed entry is seen at the next lookup.
 */
#include "platform/PortRegistry.h"
#include "platform/Settings.h"

#include <QFileInfo>
#include <QSerialPortInfo>
#include <map>

namespace PortRegistry {
namespace {
const QString kSection = QStringLiteral("Ports");

std::map<int, QString> ReadMap()
{
    std::map<int, QString> m;
    auto s = AppSettings();
    s->beginGroup(kSection);
    for (const QString& key : s->childKeys()) {
        bool ok = false;
        const int n = key.toInt(&ok);
        if (ok && n >= 1 && n <= 255)
            m[n] = s->value(key).toString();
    }
    return m;
}
} // namespace

QString DevicePath(int n)
{
    if (n < 1 || n > 255)
        return {};
    return GetSetting(kSection, QString::number(n), QString());
}

void Register(int n, const QString& path)
{
    SaveSetting(kSection, QString::number(n), path);
}

void Unregister(int n)
{
    auto s = AppSettings();
    s->remove(kSection + QLatin1Char('/') + QString::number(n));
    s->sync();
}

std::vector<QString> RegisteredPaths()
{
    std::vector<QString> paths;
    for (const auto& [n, p] : ReadMap())
        if (!p.isEmpty())
            paths.push_back(p);
    return paths;
}

std::vector<int> PresentPorts()
{
    auto map = ReadMap();
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts()) {
        const QString path = info.systemLocation();
        bool known = false;
        for (const auto& [n, p] : map)
            known = known || p == path;
        if (known)
            continue;
        // The lowest unused number wins: with 1, 2 and 4 stored, a new device gets 3. A number
        // stored with an empty path still counts as used.
        int free = 1;
        while (map.count(free))
            ++free;
        if (free > 255)
            break;
        // The local map is updated too, or the next new device in this loop would be given the
        // same number.
        map[free] = path;
        Register(free, path);
    }
    std::vector<int> present;
    for (const auto& [n, p] : map)
        if (!p.isEmpty() && QFileInfo::exists(p))
            present.push_back(n);
    return present;
}

} // namespace PortRegistry
