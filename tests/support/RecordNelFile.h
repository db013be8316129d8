#pragma once
// How many data records a recording's file holds, as its reader reads them
// back: what a recording cut by a lost or silent device kept.
#include "chart/HistoryFile.h"

#include <QByteArray>
#include <QFile>
#include <QString>

// -1 when the file cannot be read.
inline int RecordNelFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray d = f.readAll();
    HistoryFile::Lettore l(reinterpret_cast<const uchar*>(d.constData()), d.size());
    HistoryFile::Record r;
    int n = 0;
    for (HistoryFile::TipoRecord t; (t = l.Prossimo(r)) != HistoryFile::kFine;)
        if (t == HistoryFile::kDati)
            ++n;
    return n;
}
