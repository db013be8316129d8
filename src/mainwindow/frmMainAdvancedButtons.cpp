// The main window's buttons that open the curve editor, the SOV window and
// the digital-output window.
#include "mainwindow/frmMain.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/General.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLineEdit>

void frmMain::CreaPulsantiAvanzati()
{
    // The buttons stand in their frames of the layout.
    connect(CmdTable, &QPushButton::clicked, this, &frmMain::CmdTable_Click);
    connect(CmdEVConfig, &QPushButton::clicked, this, &frmMain::CmdEVConfig_Click);
    connect(CmdDOSetting, &QPushButton::clicked, this, &frmMain::CmdDOSetting_Click);
}

void frmMain::CmdTable_Click()
{
    FrmTable::instance()->exec();
}

void frmMain::PreparaConfigEV()
{
    auto* ev = FrmEVCfg::instance();
    if (General::MCom == 1) {
        if (!IsNumericText(ev->TxtEvNumber->text()) && HARTRunRequest(177, 0))
            HARTRunRequest(249, 0);
        if (CmbStatoServ->currentIndex() < 0)
            HARTRunRequest(201, 0);
    }
    ev->ReadWrite = PasswordLevel() > 0 && CmbStatoServ->currentIndex() != 1;
}

void frmMain::CmdEVConfig_Click()
{
    PreparaConfigEV();
    FrmEVCfg::instance()->exec();
}

void frmMain::CmdDOSetting_Click()
{
    FrmDigOutCfg::Apri();
}
