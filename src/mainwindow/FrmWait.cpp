#include "mainwindow/FrmWait.h"
#include "platform/ControlPlacer.h"
#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "device/UploadVars.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmWait* FrmWait::instance()
{
    static FrmWait* window = new FrmWait;
    return window;
}

FrmWait::FrmWait(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Waiting"));
    // No close box: the operation, or "Abort", ends the wait.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    CreaControlli();
    lblAttivita->setText(QStringLiteral("Downloading"));
    Label1->hide();
    ProgressBarWait->setRange(0, 100);
    ProgressBarWait->setValue(0);
    connect(CmdAbort, &QPushButton::clicked, this, &FrmWait::CmdAbort_Click);
}

void FrmWait::CmdAbort_Click()
{
    frmMain* m = frmMain::instance();
    m->RefreshAllParameters = false;
    m->CommandAborted = true;
    hide();
    // A high-speed upload acts on the abort at once, without waiting for
    // the device's next answer.
    if (m->UploadParameters && General::MCom == 0)
        QTimer::singleShot(0, m, [] { InviaProssimaVarUpload(); });
}

void FrmWait::CreaControlli()
{
    QWidget* page = this;
    ControlPlacer placer(kColumns);
    placer.begin(this);
    lblAttivita = new QLabel(QString(), page);
    placer.place(lblAttivita, QStringLiteral("lblAttivita"));
    Label1 = new QLabel(QString(), page);
    placer.place(Label1, QStringLiteral("Label1"));
    ProgressBarWait = new QProgressBar(page);
    placer.place(ProgressBarWait, QStringLiteral("ProgressBarWait"));
    CmdAbort = new QPushButton(QStringLiteral("Abort"), page);
    placer.place(CmdAbort, QStringLiteral("CmdAbort"));
    placer.end();
}
