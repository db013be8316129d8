// The readers of the advanced window's own files: the curve ".tbl", the
// theoretical curve ".txt" and the wave generator's test configuration
// ".wxt". One input is the content of one file, read by all three.
#include "FuzzSupport.h"

#include "advanced/FrmAdvanced.h"
#include "advanced/FrmTable.h"

#include <QFile>
#include <QTemporaryDir>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (FuzzSupport::Avvia(), true);
    (void)avviato;
    static QTemporaryDir* cartella = new QTemporaryDir;
    const QString path = cartella->filePath(QStringLiteral("input"));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        f.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    // No device: whatever a reader would send goes nowhere.
    General::StatoPorta = -1;
    General::MCom = 0;
    FrmTable::instance()->CaricaCurvaWX(path);
    FrmTable::instance()->CaricaCurvaTeorica(path);
    FrmAdvanced::instance()->CaricaTestCfg(path);
    MsgBoxTest::Clear();
    return 0;
}
