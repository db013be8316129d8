#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"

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
}

void FrmWait::CreaControlli()
{
    QWidget* page = this;
    auto* grid = new QGridLayout(this);
    int cell = 0;
    auto place = [&](QWidget* w, const QString& name) {
        w->setObjectName(name);
        const int row = cell / kColumns, col = (cell % kColumns) * 2;
        if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QRadioButton*>(w))
            grid->addWidget(new QLabel(name, page), row, col);
        grid->addWidget(w, row, col + 1);
        ++cell;
    };
    lblAttivita = new QLabel(QString(), page);
    place(lblAttivita, QStringLiteral("lblAttivita"));
    Label1 = new QLabel(QString(), page);
    place(Label1, QStringLiteral("Label1"));
    ProgressBarWait = new QProgressBar(page);
    place(ProgressBarWait, QStringLiteral("ProgressBarWait"));
    CmdAbort = new QPushButton(QStringLiteral("Abort"), page);
    place(CmdAbort, QStringLiteral("CmdAbort"));
    grid->setRowStretch(grid->rowCount(), 1);
}
