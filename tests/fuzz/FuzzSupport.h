#pragma once
// What every fuzz target needs before its first input: a widget application
// on the offscreen platform, settings in a private folder, message boxes
// that never wait for a person and an end of the program that does not end
// the process.
#include "common/General.h"
#include "common/Messages.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

inline void Avvia()
{
    static QTemporaryDir* home = nullptr;
    if (home)
        return;
    home = new QTemporaryDir;
    const QByteArray base = home->path().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    QDir().mkpath(QString::fromLocal8Bit(base + "/runtime"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    MsgBoxTest::Enable();
    SetTerminaProgrammaHandler([](int) {});
}

// Reads the input a byte at a time; past its end every read is 0.
class Lettore {
public:
    Lettore(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
    uint16_t Word() { return static_cast<uint16_t>(Byte() << 8 | Byte()); }
    bool Finito() const { return m_pos >= m_size; }
    // The rest of the input, at most `max` bytes.
    QByteArray Resto(size_t max = SIZE_MAX)
    {
        const size_t n = std::min(max, m_size - std::min(m_pos, m_size));
        QByteArray b(reinterpret_cast<const char*>(m_data + m_pos), static_cast<qsizetype>(n));
        m_pos += n;
        return b;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
};

} // namespace FuzzSupport
