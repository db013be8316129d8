#include "mainwindow/frmMain.h"
#include "records/FrmDiagno.h"

void frmMain::CreaDiagnostica()
{
    // The button stands in the errors frame of the layout.
    connect(CmdDiagnostic, &QPushButton::clicked, this, &frmMain::CmdDiagnostic_Click);
}

void frmMain::CmdDiagnostic_Click()
{
    FrmDiagno::instance()->exec();
}
