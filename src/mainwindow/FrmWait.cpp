/*
 * Keeps a progress window up during a long operation, lets the user abort it, and gets the window
 * drawn before the program blocks. The abort works through flags in frmMain, then either concludes
 * a read-back or queues the next upload step. The drawing helpers accept any widget: SegnaMostrata
 * marks it when shown, and DipingiPrimaDiAttendere clears the mark and paints, so each showing is
 * forced onto the screen at most once.
 */
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "device/UploadVars.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>
#include <QWindow>

namespace {
// Name of the dynamic property that holds the mark, so widgets of other classes need no member for
// it.
constexpr char kDaDipingere[] = "ylvaneDaDipingere";
// Upper limit of the wait for exposure, as a window may stay unexposed, for instance when
// minimised.
constexpr int kEsposizioneMaxMs = 500;
} // namespace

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
    // Must come first: the lines below use the controls it creates.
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
    // A read-back of the high-speed link, running or asked for, ends here
    // and leaves nothing of it behind.
    const bool lettura = General::MCom == 0 && !m->UploadParameters &&
                         (m->RefreshAllParameters || m->LetturaRichiesta || m->LetturaDopoUpload);
    // Cleared only after lettura has tested it; the other way round, a running read-back could go
    // unnoticed and never be concluded.
    m->RefreshAllParameters = false;
    m->CommandAborted = true;
    hide();
    if (lettura)
        m->ConcludiLettura(frmMain::FineLettura::Interrotta);
    // A high-speed upload acts on the abort at once, without waiting for
    // the device's next answer.
    if (m->UploadParameters && General::MCom == 0)
        QTimer::singleShot(0, m, [] { InviaProssimaVarUpload(); });
}

void FrmWait::CreaControlli()
{
    // The activity over its progress, "Abort" under them.
    auto* layout = new QVBoxLayout(this);
    lblAttivita = new QLabel(QString(), this);
    lblAttivita->setObjectName(QStringLiteral("lblAttivita"));
    lblAttivita->setAlignment(Qt::AlignCenter);
    QFont f = lblAttivita->font();
    f.setBold(true);
    lblAttivita->setFont(f);
    Label1 = new QLabel(QString(), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ProgressBarWait = new QProgressBar(this);
    ProgressBarWait->setObjectName(QStringLiteral("ProgressBarWait"));
    CmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    CmdAbort->setObjectName(QStringLiteral("CmdAbort"));
    layout->addWidget(lblAttivita);
    layout->addWidget(Label1);
    layout->addWidget(ProgressBarWait);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    row->addWidget(CmdAbort);
    row->addStretch(1);
    layout->addLayout(row);
    setMinimumWidth(320);
}

void FrmWait::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // At this point the window is shown but not yet painted.
    SegnaMostrata(this);
}

void FrmWait::SegnaMostrata(QWidget* attesa)
{
    attesa->setProperty(kDaDipingere, true);
}

void FrmWait::DipingiPrimaDiAttendere(QWidget* attesa)
{
    // Unmarked or already painted windows return here, so repeated calls cost little.
    if (!attesa || !attesa->isVisible() || !attesa->property(kDaDipingere).toBool())
        return;
    // Cleared before the nested loop, so a call made from an event in that loop returns at once.
    attesa->setProperty(kDaDipingere, false);
    // The events that run meanwhile may close the window for good.
    QPointer<QWidget> finestra = attesa;
    // Null for a widget without a native window of its own; the wait is then skipped and only the
    // repaint remains.
    QPointer<QWindow> schermo = attesa->windowHandle();
    // Painting before the system exposes the window would not reach the screen.
    if (schermo && !schermo->isExposed()) {
        QElapsedTimer t;
        t.start();
        QEventLoop ciclo;
        QTimer guarda;
        QObject::connect(&guarda, &QTimer::timeout, &ciclo, [&] {
            if (!finestra || !schermo || schermo->isExposed() || !finestra->isVisible() ||
                t.elapsed() >= kEsposizioneMaxMs)
                ciclo.quit();
        });
        // Checks every 10 ms, so about 50 times at most before the 500 ms limit.
        guarda.start(10);
        ciclo.exec();
    }
    // Tested again because the loop may have closed or deleted the window. repaint() draws
    // immediately, while update() would wait for an event loop that the caller is about to block.
    if (finestra && finestra->isVisible())
        finestra->repaint();
}
