// The parameter-file reader and the snapshot loader: the first byte chooses
// the kind of file, the rest is its contents, loaded into the windows.
#include "FuzzSupport.h"

#include "common/General.h"
#include "mainwindow/frmMain.h"
#include "records/ParametriWX.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (FuzzSupport::Avvia(), true);
    (void)avviato;
    static QTemporaryDir* dir = new QTemporaryDir;
    FuzzSupport::Lettore r(data, size);
    const uint8_t scelta = r.Byte();
    const QString path = dir->filePath((scelta & 1) ? QStringLiteral("f.E00") : QStringLiteral("f.wxp"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return 0;
        f.write(r.Resto());
    }
    General::TipoAppli = static_cast<int16_t>(1 + ((scelta >> 1) & 1));
    General::MCom = static_cast<int16_t>((scelta >> 2) & 1);
    // With no port in use the file's versions reach the program's own.
    General::PortCom = (scelta & 8) ? -1 : 3;
    General::VersioneDSP = 528;
    frmMain::instance();
    CaricaParametriWX(path);
    MsgBoxTest::Clear();
    General::OrigineDati = 1;
    return 0;
}
