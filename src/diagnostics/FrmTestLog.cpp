/*
 * Builds and serves the one log window shared by the tests. Its list lines stay until the clear
 * button empties them, because both the close button and the window frame only hide the window.
 */
#include "diagnostics/FrmTestLog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QStyle>
#include <QVBoxLayout>

FrmTestLog* FrmTestLog::instance()
{
    // Created at the first call, without a parent and never deleted here; QApplication must
    // already exist by then.
    static FrmTestLog* window = new FrmTestLog;
    return window;
}

FrmTestLog::FrmTestLog(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Tests Log"));
    auto* v = new QVBoxLayout(this);
    LbListEvents = new QLabel(QStringLiteral("TESTS  EVENT  LOG"), this);
    LbListEvents->setAlignment(Qt::AlignCenter);
    LbListEvents->setFrameStyle(QFrame::Box | QFrame::Plain);
    QFont f = LbListEvents->font();
    f.setBold(true);
    LbListEvents->setFont(f);
    v->addWidget(LbListEvents);
    ListEvents = new QListWidget(this);
    v->addWidget(ListEvents, 1);
    auto* h = new QHBoxLayout;
    h->addStretch(1);
    CmdClear = new QPushButton(this);
    CmdClear->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    CmdClear->setToolTip(QStringLiteral("Clear History Events"));
    CmdOk = new QPushButton(this);
    CmdOk->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));
    CmdOk->setToolTip(QStringLiteral("Close Tests Log"));
    h->addWidget(CmdClear);
    h->addWidget(CmdOk);
    v->addLayout(h);
    connect(CmdClear, &QPushButton::clicked, this, &FrmTestLog::CmdClear_Click);
    connect(CmdOk, &QPushButton::clicked, this, &FrmTestLog::CmdOk_Click);
    resize(403, 357);
}

void FrmTestLog::CmdClear_Click()
{
    ListEvents->clear();
}

void FrmTestLog::CmdOk_Click()
{
    hide();
}

void FrmTestLog::closeEvent(QCloseEvent* event)
{
    // The user's close only hides the log; it lives for the run.
    if (event->spontaneous()) {
        // Ignoring the event stops Qt from going on with the close, so the widget and its lines
        // survive.
        event->ignore();
        hide();
        return;
    }
    // A close() made by the program is not spontaneous and takes the normal Qt path.
    QWidget::closeEvent(event);
}
