#include "mainwindow/frmMain.h"
#include "records/FrmDiagno.h"

#include <QGridLayout>

void frmMain::CreaDiagnostica()
{
    // The errors frame of the final layout holds it; until then it stands
    // with the live values.
    CmdDiagnostic = new QPushButton(QStringLiteral("History And Diagnostic"), LivePanel);
    CmdDiagnostic->setObjectName(QStringLiteral("CmdDiagnostic"));
    if (auto* grid = qobject_cast<QGridLayout*>(LivePanel->layout()))
        grid->addWidget(CmdDiagnostic, grid->rowCount(), 0, 1, 2);
    connect(CmdDiagnostic, &QPushButton::clicked, this, &frmMain::CmdDiagnostic_Click);
}

void frmMain::CmdDiagnostic_Click()
{
    FrmDiagno::instance()->exec();
}
