#include "advanced/FrmDbgSD.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmDbgSD* FrmDbgSD::instance()
{
    static FrmDbgSD* window = new FrmDbgSD;
    return window;
}

FrmDbgSD::FrmDbgSD(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("SD Card"));
    CreaControlli();
}

void FrmDbgSD::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    for (int i = 0; i <= 9; ++i) {
        LbStati[i] = new QLabel(QString(), page);
        placer.place(LbStati[i], QStringLiteral("LbStati(%1)").arg(i));
    }
    for (int i = 0; i <= 9; ++i) {
        LbStatoRes[i] = new QLabel(QString(), page);
        placer.place(LbStatoRes[i], QStringLiteral("LbStatoRes(%1)").arg(i));
    }
    CmdRefres = new QPushButton(QStringLiteral("Refresh"), page);
    placer.place(CmdRefres, QStringLiteral("CmdRefres"));
    placer.end();
}
