/*
 * Runs a cyclic move test that sends the device back and forth between two positions. Start Test
 * begins the trend window's recording and makes the first move at once; from then on a timer makes
 * each further move by writing the target into the trend window and pressing one of its move
 * buttons in code. The timer being active is what marks the test as running, and the counter lives
 * in its text box. Stop Test ends the moves, while a lost port ends the recording too and returns
 * a message for the user.
 */
#include "chart/FrmTest.h"
#include "chart/FrmGraf.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "mainwindow/frmMain.h"

#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {
FrmTest* g_Istanza = nullptr;
constexpr int kPeriodoMassimo = 65535; // ms, the longest period the timer takes
} // namespace

FrmTest* FrmTest::instance()
{
    if (!g_Istanza)
        g_Istanza = new FrmTest;
    return g_Istanza;
}

// Lets callers ask about the dialog without creating it, as instance() would.
bool FrmTest::Esiste()
{
    return g_Istanza != nullptr;
}

FrmTest::FrmTest(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Test"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* form = new QFormLayout;
    const auto campo = [this, form](const QString& testo, const QString& etichetta, const QString& nome) {
        auto* e = new QLineEdit(testo, this);
        e->setObjectName(nome);
        e->setAlignment(Qt::AlignRight);
        form->addRow(etichetta, e);
        return e;
    };
    TPos[0] = campo(QStringLiteral("0"), QStringLiteral("Position 1 (%)"), QStringLiteral("TPos(0)"));
    TPos[1] = campo(QStringLiteral("100"), QStringLiteral("Position 2 (%)"), QStringLiteral("TPos(1)"));
    TTime = campo(QStringLiteral("3000"), QStringLiteral("Time (msec)"), QStringLiteral("TTime"));
    TCount = campo(QStringLiteral("0"), QStringLiteral("Counter"), QStringLiteral("TCount"));
    TCount->setReadOnly(true);
    // The filter lets the dialog see when a position box loses the focus.
    for (QLineEdit* e : TPos)
        e->installEventFilter(this);

    CmdStartTest = new QPushButton(QStringLiteral("Start Test"), this);
    CmdStopTest = new QPushButton(QStringLiteral("Stop Test"), this);
    CmdHide = new QPushButton(QStringLiteral("Hide"), this);
    // In a dialog push buttons are auto-default, so Enter in a text box could otherwise start or
    // stop the test.
    CmdStartTest->setAutoDefault(false);
    CmdStopTest->setAutoDefault(false);
    CmdHide->setAutoDefault(false);
    auto* pulsanti = new QHBoxLayout;
    pulsanti->addWidget(CmdStartTest);
    pulsanti->addWidget(CmdStopTest);
    pulsanti->addWidget(CmdHide);
    auto* root = new QVBoxLayout(this);
    root->addLayout(form);
    root->addLayout(pulsanti);

    TimerCicle = new QTimer(this);
    // Holds only until a move finds a usable period in TTime.
    TimerCicle->setInterval(9500);
    connect(TimerCicle, &QTimer::timeout, this, &FrmTest::TimerCicle_Timer);
    connect(CmdStartTest, &QPushButton::clicked, this, &FrmTest::CmdStartTest_Click);
    connect(CmdStopTest, &QPushButton::clicked, this, &FrmTest::CmdStopTest_Click);
    connect(CmdHide, &QPushButton::clicked, this, &FrmTest::CmdHide_Click);
    DispositivoPerso::Registra(this, [this](int) { return FinePerPortaPersa(); });
}

QString FrmTest::FinePerPortaPersa()
{
    // An empty text tells that no test was running, so nothing was aborted.
    if (!TimerCicle->isActive())
        return {};
    // No further move: the cycles stop where they stand, with the
    // recording that watched them; the counter keeps the cycles made.
    StopTest();
    FrmGraf* g = FrmGraf::instance();
    g->SistemaStatoControlli();
    g->StopGrafico();
    return QStringLiteral("Cyclic Move Test aborted: %1.\nIt stopped after %2 moves; start it again %3.")
        .arg(DispositivoPerso::Motivo(), TCount->text(), DispositivoPerso::QuandoDiNuovo());
}

bool FrmTest::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        for (int i = 0; i < 2; ++i) {
            if (watched == TPos[static_cast<size_t>(i)])
                TPos_LostFocus(i);
        }
    }
    // The filter only watches: the event goes on, so the box still handles its loss of focus.
    return QDialog::eventFilter(watched, event);
}

void FrmTest::StopTest()
{
    TimerCicle->stop();
}

void FrmTest::CmdStartTest_Click()
{
    // Its recording's stream would stop the live values a data recording
    // takes.
    if (frmMain::instance()->RegistrazioneDatiBlocca(frmMain::Rifiuto::Test) || frmMain::instance()->SenzaDispositivo())
        return;
    TCount->setText(QStringLiteral("0"));
    // The step adds 1 before use, so -1 makes the first move go to position 1; the index then runs
    // 0, 1, 0, 1.
    m_IndicePosizione = -1;
    FrmGraf* g = FrmGraf::instance();
    g->update();
    // The recording starts before the first move: starting it empties the
    // request queue, which would drop a move queued just before.
    g->m_bGrafRunning = true;
    g->StartGrafico();
    TimerCicle_Timer();
    TimerCicle->start();
    g->SistemaStatoControlli();
}

void FrmTest::CmdStopTest_Click()
{
    // Only the moves end here; unlike FinePerPortaPersa, this does not call StopGrafico.
    StopTest();
    FrmGraf* g = FrmGraf::instance();
    g->SistemaStatoControlli();
    g->update();
}

// Each position is kept within the travel, 0 to 100 %; a text that is not a
// number is left for the trend window's move to refuse.
void FrmTest::VerificaPosizioni()
{
    // For example -5 becomes 0 and 120 becomes 100, written back into the box so that the user
    // sees the value used.
    for (QLineEdit* e : TPos) {
        if (!IsNumericText(e->text()))
            continue;
        const double v = ValDouble(e->text());
        if (v < 0)
            e->setText(QStringLiteral("0"));
        else if (v > 100)
            e->setText(QStringLiteral("100"));
    }
}

void FrmTest::TimerCicle_Timer()
{
    // Stopped during the step and started again at its end, so the period runs from the end of one
    // step and a slow move cannot meet the next tick.
    TimerCicle->stop();
    VerificaPosizioni();
    m_IndicePosizione = static_cast<int16_t>(m_IndicePosizione + 1 > 1 ? 0 : m_IndicePosizione + 1);
    // A period that is not a positive number keeps the previous interval. Others are rounded and
    // held between 1 and 65535: 0.2 gives 1 and 100000 gives 65535.
    const double periodo = IsNumericText(TTime->text()) ? ValDouble(TTime->text()) : 0;
    if (periodo > 0 && std::isfinite(periodo))
        TimerCicle->setInterval(static_cast<int>(std::min<double>(std::max<double>(RoundHalfEven(periodo), 1), kPeriodoMassimo)));
    // A counter text that is not a number counts on from 0.
    const double conto = IsNumericText(TCount->text()) ? ValDouble(TCount->text()) : 0;
    // Counted before the move is made. The finite check matters because converting an infinite
    // value to an integer is undefined.
    TCount->setText(QString::number(static_cast<int64_t>(std::isfinite(conto) ? conto : 0) + 1));
    FrmGraf* g = FrmGraf::instance();
    g->TPosGraf->setText(TPos[static_cast<size_t>(m_IndicePosizione)]->text());
    // With the recording ended, the move has to start it again; otherwise it joins the one in
    // progress.
    if (g->GraficoTerminato)
        g->CmdStartMoveGraf_Click();
    else
        g->CmdMoveGraf_Click();
    TimerCicle->start();
}
