// The trend window's acquisition: the sample stream of variable 228 with its
// continuation and re-requests, the HART recording read with commands 159
// and 160, the redraw and supervision timer, and the life of the window.
#include "chart/FrmGraf.h"
#include "chart/clsDataGraph.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/Collocazione.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <QKeyEvent>
#include <QLayout>
#include <exception>
#include <stdexcept>
#include <utility>

namespace {

// A 4-digit field (signed 16-bit) or a 2-digit field (unsigned byte) of a
// sample frame, positions counted from 1.
int32_t Campo(const QString& frame, int pos, int digits)
{
    bool ok = false;
    const uint v = frame.mid(pos - 1, digits).toUInt(&ok, 16);
    if (!ok)
        throw std::runtime_error("sample field is not hexadecimal");
    return digits == 4 ? static_cast<int32_t>(static_cast<int16_t>(v & 0xFFFF)) : static_cast<int32_t>(v);
}

constexpr int kSogliaContinuazione = 9800; // ms of device time of one stream request
constexpr int kTickSilenzio = 10;          // redraw ticks without a sample before asking again
constexpr int kPuntiHart = 200;
// A point the device has not recorded yet is asked again after this pause,
// for at most this long: a recording of 200 points at the device's period
// runs longer than their read over a fast line.
constexpr int kPausaPuntoHartMs = 100;
constexpr int kAttesaPuntoHartMs = 5000;

} // namespace

QString FrmGraf::RichiestaAvvio() const
{
    QString cifra = QStringLiteral("2");
    if (General::ModoDebug && General::FugitiveEmission == 0)
        cifra = OptPD->isChecked() ? QStringLiteral("5") : QStringLiteral("4");
    return HexWord(228) + cifra;
}

void FrmGraf::AggiungiPunto(const QString& frame)
{
    if (!m_bGrafRunning)
        return; // the frame waits in MsgGrafico for the main window
    const int n = static_cast<int>(frame.size());
    if (n != 48 && n != 40)
        return;
    m_TickSenzaCampioni = 0;
    SistemaParametriTipoApplicazione();
    if (!m_CurveImpostate)
        return;
    std::array<int32_t, 11> v{};
    for (int k = 0; k <= 7; ++k)
        v[static_cast<size_t>(k)] = Campo(frame, 6 + 4 * k, 4);
    if (n == 48) {
        v[8] = Campo(frame, 40, 2);
        v[9] = Campo(frame, 38, 2);
        v[10] = Campo(frame, 42, 4);
    }
    SegnaArrivo(v[0]);
    Grafico->AddPoint(v, 0);

    // Each stream of about ten seconds is extended once, shortly before its end.
    if (v[0] > kSogliaContinuazione && m_bGrafRunning && !m_ContinuazioneChiesta) {
        ContinuaGrafico();
        m_ContinuazioneChiesta = true;
    } else if (v[0] < kSogliaContinuazione && m_bGrafRunning) {
        m_ContinuazioneChiesta = false;
    }
}

void FrmGraf::SegnaArrivo(int32_t tempo)
{
    if (!m_OrologioCampioni.isValid())
        m_OrologioCampioni.start();
    const int64_t ora = m_OrologioCampioni.elapsed();
    clsDataGraph& set = Grafico->CurveSet(0);
    if (set.NumPunti() == 0 && std::exchange(m_PrimoDellAvvio, false)) {
        // The first sample of a start stands at the time it came since the
        // start, whatever its device time: a stream the device was already
        // sending (the cyclic test starts the chart again) goes on counting
        // from its own beginning.
        m_OrigineArrivi = 0;
        set.ProseguiA(ora);
    } else if (set.NumPunti() == 0) {
        // The first sample after the chart was cleared stands at its own
        // device time.
        m_OrigineArrivi = ora - tempo;
    } else if (tempo < m_TempoUltimo) {
        // The device's clock started again with a new stream. Its samples
        // keep the device's spacing, but the stream itself begins when its
        // first sample came: the wait for the renewal, however short, and a
        // silence of a lost device stay on the time axis, and no error in
        // the device's own time carries over from one stream to the next.
        set.ProseguiA(ora - m_OrigineArrivi);
    }
    m_TempoUltimo = tempo;
}

void FrmGraf::AggiungiPuntoHart(const std::array<int32_t, 11>& sample)
{
    // A point that comes before the system type is known has no curves to
    // go to.
    SistemaParametriTipoApplicazione();
    if (!m_CurveImpostate)
        return;
    Grafico->AddPoint(sample, 0);
}

void FrmGraf::StartGrafico()
{
    if (General::PortCom == -1)
        return;
    frmMain* m = frmMain::instance();
    SistemaParametriTipoApplicazione();
    CopiaParametriGrafico();
    AggiornaLineeLimiti();

    m_StartDateTime = QDateTime::currentDateTime();
    m_EndDateTime = QDateTime();
    m_bGrafRunning = true;
    m_ErroreTimerMostrato = false;
    m_ContinuazioneChiesta = false;
    m_TickSenzaCampioni = 0;
    m_OrologioCampioni.start();
    m_PrimoDellAvvio = true;

    // A start while the recording already runs (the cyclic test started
    // again) finds the recording's own 100 ms: the interval to give back at
    // the stop is the one from before the recording.
    if (!m->GrafInCorso)
        m_IntervalloComDSP = static_cast<int16_t>(m->TimerComDSP->interval());
    TimerGraf->start();

    Grafico->Clear();
    // The device clock as it stands now: a start while the recording runs
    // (the cyclic test started) finds the last clock read before the
    // recording stopped the slow polling.
    Grafico->SetStartTime(General::DataOraDispositivoAdesso());
    Grafico->SetMaxPunti(MaxPuntiGraph);
    Grafico->ZoomStartTime(30000);

    m->IniziaOperazione(6);
    m->TimerComDSP->setInterval(100);
    if (General::MCom == 0)
        m->TimerComDSP->start();

    Grafico->CurveSet(0).SetBreakTime(200);
    Grafico->SetScaleTime(0.001f);
    Grafico->SetTimeType(2);
    // The samples' own rule too: a graph file read before may have left set
    // 0 taking times as they come, and each stream of the recording would
    // then start again at the chart's left edge.
    Grafico->CurveSet(0).SetTimeType(2);
    Grafico->SetMaxQuality(0);
    LbDateTime->hide();
    CmdStartGraf->setText(QStringLiteral("Stop"));
    AbilitaStart();

    General::UltimoPuntoGrafHart = 0;
    GraficoTerminato = false;

    if (General::MCom == 1) {
        m_StopLetturaHart = false;
        m_LetturaHartFinita = false;
        if (m->HARTRunRequest(159, 0))
            TimerHARTGraf->start();
    } else {
        if (m->m_ComDSP)
            m->m_ComDSP->Reset();
        m->SendChar(RichiestaAvvio());
        VisualizzaNumeriGrafico(true);
    }
    QCoreApplication::processEvents();
}

void FrmGraf::ContinuaGrafico()
{
    General::UltimoPuntoGrafHart = 0;
    GraficoTerminato = false;
    frmMain* m = frmMain::instance();
    if (General::MCom == 1) {
        if (m->HARTRunRequest(159, 0))
            TimerHARTGraf->start();
    } else {
        m->SendChar(RichiestaAvvio());
    }
}

void FrmGraf::StopGrafico()
{
    frmMain* m = frmMain::instance();
    // The recording ends here whatever became of the port: its flag, its
    // long operation and its timers must not outlive a device that went,
    // or the silence rule would ask the next device for its stream. Only
    // the device's part (its backlog and the stop request) needs a port,
    // and a port being given up as lost is told nothing more.
    const bool alDispositivo = General::PortCom != -1 && !DispositivoPerso::InAnnuncio();
    // The samples that had arrived before the stop belong to the recording:
    // on a busy machine the receiver can be a second or more behind the
    // stream, and throwing its backlog away cut the end off the recording.
    if (alDispositivo && General::MCom == 0 && m_bGrafRunning)
        m->RiceviArrivati();
    if (m_bGrafRunning) {
        // The redraw timer stops here: the points added since its last tick
        // (the end of a HART read, the backlog just taken in) are drawn now,
        // or the chart would show the recording without its end.
        Grafico->DisegnaCurve();
        m_bGrafRunning = false;
        m_EndDateTime = QDateTime::currentDateTime();
    }
    if (alDispositivo && General::MCom == 0) {
        m->SendChar(HexWord(229) + QStringLiteral("0"));
        if (m->MSComDSP)
            m->MSComDSP->GetInput();
    }
    CmdStartGraf->setText(QStringLiteral("Start"));
    AbilitaStart();
    m->FineOperazione(6);
    if (m_IntervalloComDSP != 0)
        m->TimerComDSP->setInterval(m_IntervalloComDSP);
    PulisciNumeriGrafico();
    m_StopLetturaHart = true;
    // A HART read still to begin would clear the recording just stopped
    // and read the device for points of a recording it no longer makes.
    TimerHARTGraf->stop();
    TimerGraf->stop();
}

QString FrmGraf::FinePerPortaPersa()
{
    frmMain* m = frmMain::instance();
    if (!m_bGrafRunning && !m->GrafInCorso && !TimerHARTGraf->isActive())
        return {};
    // A diagnostic test or the cyclic test that drives the recording says
    // the word of both.
    const bool diUnTest = (TestInCorso && TestInCorso()) || (TestCiclicoInCorso && TestCiclicoInCorso());
    StopGrafico();
    m_LetturaHartFinita = false;
    if (diUnTest)
        return {};
    return QStringLiteral("The graph stopped: %1.\nStart it again %2.")
        .arg(DispositivoPerso::Motivo(), DispositivoPerso::QuandoDiNuovo());
}

void FrmGraf::ChiudiGrafico()
{
    // The end time is kept for files and reports even when the window is
    // left while an acquisition runs.
    if (m_bGrafRunning && General::PortCom != -1)
        m_EndDateTime = QDateTime::currentDateTime();
    m_StopLetturaHart = true;
    m_bGrafRunning = false;
    StopGrafico();
    TimerGraf->stop();
    if (FermaTestCiclico)
        FermaTestCiclico();
    frmMain::instance()->FineOperazione(6);
}

void FrmGraf::StartStopGrafico()
{
    // With a parameter file shown the device's replies are not taken in:
    // Start would show a recording that never draws a sample. A running
    // data recording would lose the live values it records. With no device
    // nothing would be drawn either.
    frmMain* m = frmMain::instance();
    if (!m_bGrafRunning
        && (m->FileMostratoBlocca(frmMain::Rifiuto::Grafico) || m->RegistrazioneDatiBlocca(frmMain::Rifiuto::Grafico)
            || m->SenzaDispositivo()))
        return;
    CmbDate->hide();
    CmdLoadHis->hide();
    if (m_bGrafRunning)
        StopGrafico();
    else
        StartGrafico();
}

void FrmGraf::EsciGrafico()
{
    if (TestInCorso && TestInCorso()) {
        if (MostraFormTestAttivo)
            MostraFormTestAttivo();
    } else {
        ChiudiGrafico();
    }
    hide();
}

void FrmGraf::TimerGraf_Timer()
{
    if (!m_bGrafRunning)
        return;
    TimerGraf->stop();
    try {
        ++m_TickSenzaCampioni;
        if (General::MCom == 1) {
            if (!GraficoTerminato && m_LetturaHartFinita) {
                GraficoTerminato = true;
                m_TickSenzaCampioni = 0;
                m_LetturaHartFinita = false;
                StopGrafico();
                return; // the timer stays off
            }
        } else if (!GraficoTerminato && m_TickSenzaCampioni > kTickSilenzio) {
            GraficoTerminato = true;
            m_TickSenzaCampioni = 0;
            ContinuaGrafico();
        }
        Grafico->DisegnaCurve();
        if (General::MsgGraficoPronto) {
            frmMain::instance()->AggiornaDaMsgGrafico(General::MsgGrafico);
            General::MsgGraficoPronto = false;
        }
    } catch (const std::exception& e) {
        TimerGraf->start();
        // Shown once per acquisition: a fault that repeats every tick must
        // not pile up boxes.
        if (!m_ErroreTimerMostrato) {
            m_ErroreTimerMostrato = true;
            AggiornaLog(QStringLiteral("Error in 'TimerGraf_Timer'\n") + QString::fromLocal8Bit(e.what()), true);
        }
        return;
    }
    TimerGraf->start();
}

void FrmGraf::TimerHARTGraf_Timer()
{
    TimerHARTGraf->stop();
    LeggiGraficoHart();
}

void FrmGraf::LeggiGraficoHart()
{
    Grafico->Clear();
    General::UltimoPuntoGrafHart = 0;
    frmMain* m = frmMain::instance();
    for (int n = 1; n <= kPuntiHart; ++n) {
        if (m_StopLetturaHart)
            break;
        m_PuntoHartNonRegistrato = false;
        const bool ok = m->HARTRunRequest(160, n);
        QCoreApplication::processEvents();
        if (!ok)
            break;
        if (m_PuntoHartNonRegistrato) {
            // Not recorded yet: the same point again once the device has had
            // time to record it. Skipped, the trend would end at the point
            // the recording had reached when the read began.
            if (!m_AttesaPuntoHart.isValid())
                m_AttesaPuntoHart.start();
            if (m_AttesaPuntoHart.elapsed() < kAttesaPuntoHartMs) {
                PausaLetturaHart(kPausaPuntoHartMs);
                --n;
                continue;
            }
        }
        m_AttesaPuntoHart.invalidate();
    }
    m_AttesaPuntoHart.invalidate();
    if (!m_StopLetturaHart)
        m_LetturaHartFinita = true;
}

void FrmGraf::PausaLetturaHart(int ms)
{
    QEventLoop attesa;
    QTimer fine;
    fine.setSingleShot(true);
    connect(&fine, &QTimer::timeout, &attesa, &QEventLoop::quit);
    // A Stop meanwhile ends the pause at once.
    QTimer guarda;
    connect(&guarda, &QTimer::timeout, &attesa, [this, &attesa] {
        if (m_StopLetturaHart)
            attesa.quit();
    });
    fine.start(ms);
    guarda.start(20);
    attesa.exec();
}

void FrmGraf::Form_Activate()
{
    Grafico->SetPicture(PicCrv);
    SistemaParametriTipoApplicazione();
    m_LetturaHartFinita = false;
    m_StopLetturaHart = false;
    Grafico->ResetInterfaceStatus();
    ImpostaAsseDestro(m_SistemaMisuraCorrente);
    ImpostaScalaPressione(m_SistemaMisuraCorrente);
    FrameDebug->setVisible(General::ModoDebug);
    RidimensionaGrafico();
    CmbUmDeltaReload();
    Grafico->RefreshView();
    VisualizzaNumeriGrafico(false);
    SistemaStatoControlli();
    VisualizzaStemInStemOut();
    TimerGraf->start();
    AggiornaStatoInterfaccia();
}

void FrmGraf::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        Form_Activate();
        // The window was placed before the activation, and at the size it
        // had while hidden: the gas-emission column, the step frame and the
        // captions that came since widen it only as its layouts catch up,
        // an event later, past the screen's edge. The layouts are brought
        // up to date now, innermost first, and the window placed again.
        const QList<QWidget*> figli = findChildren<QWidget*>();
        for (auto it = figli.crbegin(); it != figli.crend(); ++it)
            if ((*it)->layout())
                (*it)->layout()->activate();
        layout()->activate();
        ApriIntera(this);
    }
}

void FrmGraf::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A window that stays open is activated without being shown again: the
    // chart is bound back on every activation, not just on a show.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        RiprendiGrafico();
}

void FrmGraf::RiprendiGrafico()
{
    if (Grafico->Picture() == PicCrv)
        return;
    Grafico->SetPicture(PicCrv);
    Grafico->RefreshView();
}

void FrmGraf::closeEvent(QCloseEvent* event)
{
    if (event->spontaneous()) {
        // The user's close box leaves the window as Exit does; it stays loaded.
        event->ignore();
        EsciGrafico();
        return;
    }
    event->accept();
}

void FrmGraf::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RidimensionaGrafico();
}

void FrmGraf::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left: Grafico->KeyMng(37); break;
    case Qt::Key_Up: Grafico->KeyMng(38); break;
    case Qt::Key_Right: Grafico->KeyMng(39); break;
    case Qt::Key_Down: Grafico->KeyMng(40); break;
    default: QWidget::keyPressEvent(event); return;
    }
    event->accept();
}

bool FrmGraf::eventFilter(QObject* watched, QEvent* event)
{
    // The window sees the arrow keys before its buttons and boxes do, so
    // that they always scroll the chart.
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down) {
            if (qobject_cast<QLineEdit*>(watched) || qobject_cast<QComboBox*>(watched))
                return QWidget::eventFilter(watched, event);
            keyPressEvent(static_cast<QKeyEvent*>(event));
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
