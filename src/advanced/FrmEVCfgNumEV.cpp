#include "advanced/FrmEVCfg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/FrmOpzEV.h"
#include "mainwindow/frmMain.h"

void FrmEVCfg::TxtEvNumber_DblClick()
{
    bool numero = false;
    TxtEvNumber->text().trimmed().toInt(&numero);
    if (General::MCom == 1 && !numero)
        frmMain::instance()->HARTRunRequest(177, 0);
    if (!ReadWrite)
        return;
    ScegliNumEV(TxtEvNumber);
}

void FrmEVCfg::txtZBLTime_DblClick()
{
    // Seconds times 100 in variable 272; over HART no command writes the
    // time, so the dialog sends nothing there.
    EditorTable::Impostazioni e;
    e.nome = QStringLiteral("Zero Bleed Elapsed Time (sec)");
    e.limInf = 0;
    e.limSup = 300;
    e.fatMolt = 100;
    e.fatSlider = 10;
    e.formato = QStringLiteral("0.0");
    e.numPar = 272;
    e.hartCmd = -1;
    frmMain::instance()->EditaConImpostazioni(txtZBLTime, e);
}
