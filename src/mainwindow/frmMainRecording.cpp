// The "Data Recording" menu: its one entry shows the recorder, modal.
#include "chart/FrmCfgRec.h"
#include "mainwindow/frmMain.h"

void frmMain::CreaRegistrazione()
{
    connect(MnuStatusRec, &QAction::triggered, this, [] { FrmCfgRec::instance()->exec(); });
}
