#pragma once
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QString>
#include <QStringList>
#include <initializer_list>

// Reply frames of the high-speed link as the device sends them: "$", the
// variable in four hexadecimal digits, the data, two checksum digits (sum
// of the codes between "$" and the checksum, modulo 256) and "#".
namespace ReplyFrames {

inline QString Hex4(int value)
{
    return QString::number(static_cast<unsigned>(value) & 0xFFFFu, 16)
        .toUpper()
        .rightJustified(4, QLatin1Char('0'));
}

inline QString Frame(int var, const QString& data)
{
    const QString body = Hex4(var) + data;
    unsigned sum = 0;
    for (QChar c : body)
        sum += c.unicode();
    return QStringLiteral("$") + body +
           QString::number(sum & 0xFFu, 16).toUpper().rightJustified(2, QLatin1Char('0')) +
           QStringLiteral("#");
}

// A reply whose data are the given 16-bit fields.
inline QString Fields(int var, std::initializer_list<int> fields)
{
    QString data;
    for (int f : fields)
        data += Hex4(f);
    return Frame(var, data);
}

// The acknowledgement of a write of `var`.
inline QString Ack(int var)
{
    return Fields(0, {var});
}

// The device tells its service state (0 Out Of Service, 1 In Service, 2
// Manual): its reply to a read of variable 66, taken by the high-speed
// decoder as the poll brings it. The list shows it and what may be written
// follows it.
inline void StatoDetto(int stato)
{
    General::BufferRx = Fields(66, {stato});
    frmMain::instance()->GestioneCmdIN();
}

} // namespace ReplyFrames
