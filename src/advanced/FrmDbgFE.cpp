#include "advanced/FrmDbgFE.h"
#include "platform/ControlPlacer.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmDbgFE* FrmDbgFE::instance()
{
    static FrmDbgFE* window = new FrmDbgFE;
    return window;
}

FrmDbgFE::FrmDbgFE(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fugitive Emission"));
    CreaControlli();
}

void FrmDbgFE::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    TxtFEMode = new QLineEdit(page);
    placer.place(TxtFEMode, QStringLiteral("TxtFEMode"));
    TConvFE4mA = new QLineEdit(page);
    placer.place(TConvFE4mA, QStringLiteral("TConvFE4mA"));
    TConvFE20mA = new QLineEdit(page);
    placer.place(TConvFE20mA, QStringLiteral("TConvFE20mA"));
    TGasInstPerc = new QLineEdit(page);
    placer.place(TGasInstPerc, QStringLiteral("TGasInstPerc"), QStringLiteral("gasinstperc"));
    TGasVal = new QLineEdit(page);
    placer.place(TGasVal, QStringLiteral("TGasVal"), QStringLiteral("gasval"));
    TGasInstVal = new QLineEdit(page);
    placer.place(TGasInstVal, QStringLiteral("TGasInstVal"), QStringLiteral("gasinstval"));
    for (int i = 0; i <= 1; ++i) {
        TTemp[i] = new QLineEdit(page);
        placer.place(TTemp[i], QStringLiteral("TTemp(%1)").arg(i),
                     i == 0 ? QStringLiteral("ErrCnt") : QStringLiteral("WarCnt"));
    }
    CmbFEEndErrMode = new QComboBox(page);
    placer.place(CmbFEEndErrMode, QStringLiteral("CmbFEEndErrMode"));
    placer.end();
}
