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
