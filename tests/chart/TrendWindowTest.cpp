// The trend window against the simulated actuator on the high-speed link:
// sample frames into points, the continuation and re-request rules, the
// texts of start, stop, moves and steps, the views, and the reference lines.
#include "ChartLabels.h"
#include "ModalSupport.h"
#include "ScalaGrafico.h"
#include "TrendFixture.h"
#include "chart/SlowTrend.h"
#include "common/Conversions.h"
#include "device/Download.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/FrmStepResponse.h"
#include "diagnostics/FrmValveSignature.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontMetrics>
#include <functional>
#include <QImage>
#include <QPushButton>
#include <QLabel>
#include <QTemporaryDir>
#include <QLineEdit>
#include <algorithm>
#include <optional>

namespace {

TEST_F(TrendTest, SampleFramesBecomePointsByLength)
{
    // The gas value has a curve only with the fugitive-emission function.
    General::FugitiveEmission = 1;
    g->SetFugitiveEmission();
    g->m_bGrafRunning = true;
    // 48 characters: eight 4-digit values, the error (07), the trips (05)
    // and the gas value (0123).
    g->AggiungiPunto(Frame(QStringLiteral("0064138814000BB80FA01770FFFF8000") + QStringLiteral("07050123")));
    g->AggiungiPunto(Frame(QStringLiteral("00C8138814000BB80FA01770FFFF8000")));        // 40 characters
    g->AggiungiPunto(Frame(QStringLiteral("0064138814000BB80FA01770FFFF8000") + QStringLiteral("0705012"))); // 47
    g->AggiungiPunto(Frame(QStringLiteral("0064138814000BB80FA01770FFFF8000") + QStringLiteral("070501234"))); // 49
    const auto p = Punti();
    ASSERT_EQ(p.size(), 2u);
    const std::array<int32_t, 11> atteso = {100, 5000, 5120, 3000, 4000, 6000, -1, -32768, 5, 7, 291};
    EXPECT_EQ(p[0], atteso);
    EXPECT_EQ(p[1][8], 0);
    EXPECT_EQ(p[1][9], 0);
    EXPECT_EQ(p[1][10], 0);

    // Not running: the frame waits for the main window and adds nothing.
    g->m_bGrafRunning = false;
    General::BufferRx = Campione(300);
    Download::AggiungiPuntoDSP();
    EXPECT_TRUE(General::MsgGraficoPronto);
    EXPECT_EQ(Punti().size(), 2u);
    General::FugitiveEmission = 0;
    g->SetFugitiveEmission();
    EXPECT_EQ(g->Grafico->CurveSet(1).NumCurve(), 11);
}

TEST_F(TrendTest, ContinuationIsAskedOncePerStreamAfter9800)
{
    g->m_bGrafRunning = true;
    auto continuazioni = [this] { return sim.requestCount("00E42"); };
    g->AggiungiPunto(Campione(9800));
    g->AggiungiPunto(Campione(9810));
    g->AggiungiPunto(Campione(9820));
    ASSERT_TRUE(WaitFor([&] { return continuazioni() == 1 && QueueIdle(); }));
    AfterEarlierRequests();
    EXPECT_EQ(continuazioni(), 1) << "9800 itself asks nothing; two samples beyond ask once";
    g->AggiungiPunto(Campione(10));
    g->AggiungiPunto(Campione(9900));
    EXPECT_TRUE(WaitFor([&] { return continuazioni() == 2; }));
}

TEST_F(TrendTest, SilenceOfElevenTicksAsksForTheStreamAgain)
{
    g->m_bGrafRunning = true;
    for (int i = 0; i < 10; ++i)
        g->TimerGraf_Timer();
    // Each tick starts the timer again: stopped here, so that the window's
    // own timer adds no eleventh tick while the queue is watched.
    g->TimerGraf->stop();
    AfterEarlierRequests();
    EXPECT_EQ(sim.requestCount("00E42"), 0);
    g->TimerGraf_Timer();
    EXPECT_FALSE(g->GraficoTerminato) << "the continuation clears it again";
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E42") == 1; }));
}

TEST_F(TrendTest, StartStreamsDrawsAndStops)
{
    g->show();
    g->StartGrafico();
    EXPECT_EQ(g->CmdStartGraf->text(), "Stop");
    EXPECT_TRUE(m->GrafInCorso);
    EXPECT_EQ(m->TimerComDSP->interval(), 100);
    EXPECT_FALSE(g->m_EndDateTime.isValid());
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 150; }, 20000));
    EXPECT_EQ(Richieste().front(), "00E42");
    // Samples follow the device: times grow, positions are the device's.
    const auto p = Punti();
    for (size_t i = 1; i < p.size(); ++i)
        ASSERT_GT(p[i][0], p[i - 1][0]);
    g->StopGrafico();
    EXPECT_EQ(g->CmdStartGraf->text(), "Start");
    EXPECT_FALSE(m->GrafInCorso);
    EXPECT_TRUE(g->m_EndDateTime.isValid());
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E50") == 1 && !sim.trendStream().running(); }));
    EXPECT_NE(m->TimerComDSP->interval(), 100);
}

// A device whose frames come late, later than the queue's time-out: the
// request that starts the stream goes again, and the device starts its
// stream anew on it. Every sample the device sends becomes one point.
TEST_F(TrendTest, LateSamplesAreEachDrawnOnce)
{
    for (int delayMs : {1500, 2500}) {
        SCOPED_TRACE(delayMs);
        Idle();
        sim.clearLog();
        const int primaInviati = sim.trendStream().samplesSent();
        sim.setReplyDelay(delayMs);
        g->show();
        g->StartGrafico();
        ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00E42") >= 2; }, 20000)) << "the start went once only";
        ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 100; }, 20000));
        sim.setReplyDelay(0);
        // The device ends its stream; what it sent is on its way.
        sim.trendStream().stopStream();
        auto inviati = [&] { return sim.trendStream().samplesSent() - primaInviati; };
        EXPECT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() == inviati(); }, 20000))
            << g->Grafico->NumPunti() << " points of " << inviati() << " samples";
        Pump(300);
        EXPECT_EQ(g->Grafico->NumPunti(), inviati());
        g->StopGrafico();
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
    }
}

// The device's counter starts again with every stream of about ten seconds:
// over three renewals the chart's clock keeps the wall clock's time. The
// line delivers late, as to a busy machine: the window sees the end of each
// stream late, and the device's next stream begins after a short silence.
TEST_F(TrendTest, ChartClockKeepsTheWallClockAcrossStreamRenewals)
{
    sim.setReplyDelay(400);
    g->show();
    g->CmdStartGraf->click();
    ASSERT_EQ(g->CmdStartGraf->text(), "Stop");
    const double ritardo = RitardoOrologio(35000, {}, [&] { return sim.trendStream().starts() >= 4; });
    EXPECT_GE(sim.trendStream().starts(), 4) << "three renewals";
    g->CmdStartGraf->click();
    EXPECT_NEAR(ritardo, 0, 400) << "the chart's clock is " << ritardo << " ms behind the wall clock";
}

// The user changes the unit system right after Stop, on a line that
// delivers late: the device's stream still ends, and every reply comes
// after the request queue has given up waiting for it. The device takes the
// choice, and the box shows what the device holds once its acknowledgement
// comes.
TEST_F(TrendTest, AUnitChoiceAfterStopShowsOnceTheDeviceTookIt)
{
    g->show();
    g->CmdStartGraf->click();
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 50; }, 20000));
    g->CmdStartGraf->click();
    ASSERT_EQ(g->CmdStartGraf->text(), "Start");
    sim.setReplyDelay(3500);
    const int prima = m->CmbSistemaMisura->currentIndex();
    const int scelta = prima == 1 ? 0 : 1;
    m->CmbSistemaMisura->setCurrentIndex(scelta);
    emit m->CmbSistemaMisura->activated(scelta);
    EXPECT_EQ(m->CmbSistemaMisura->currentIndex(), prima) << "shown before the device took it";
    EXPECT_TRUE(WaitFor([&] { return sim.word(97) == scelta; }, 30000)) << "the device never got the choice";
    EXPECT_TRUE(WaitFor([&] { return m->CmbSistemaMisura->currentIndex() == scelta; }, 30000))
        << "the device holds " << sim.word(97) << ", the box shows " << m->CmbSistemaMisura->currentIndex();
    sim.setReplyDelay(0);
}

// Curve ink: a saturated colour (the grid's grey, the labels' black and the
// reference lines' dark grey are not).
bool InchiostroCurva(QRgb c)
{
    const int r = qRed(c), gr = qGreen(c), b = qBlue(c);
    return std::max({r, gr, b}) - std::min({r, gr, b}) >= 60;
}

// Whether a column of the picture holds curve ink.
bool ColonnaConCurva(const QImage& img, int x)
{
    for (int y = 0; y < img.height(); ++y)
        if (InchiostroCurva(img.pixel(x, y)))
            return true;
    return false;
}

// The device goes silent in the middle of a recording: its stream ends and it
// answers no request for a new one for some seconds. The samples it sends
// when it answers again stand as far after the last ones as the silence
// lasted, and nothing is drawn across the gap.
TEST_F(TrendTest, SamplesAfterASilenceStandAtTheTimeThatPassedAndNothingJoinsThem)
{
    g->show();
    g->CmdStartGraf->click();
    ASSERT_EQ(g->CmdStartGraf->text(), "Stop");
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 200; }, 20000));

    sim.setSilent(228, true);
    sim.trendStream().stopStream();
    const auto zitto = SimActuator::Clock::now();
    // The window asks again while the device keeps silent, twice.
    const int chieste = sim.requestCount("00E42");
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00E42") >= chieste + 2; }, 30000));
    const int prima = g->Grafico->NumPunti();
    const auto parla = SimActuator::Clock::now();
    sim.setSilent(228, false);
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= prima + 150; }, 30000));
    g->CmdStartGraf->click();
    ASSERT_EQ(g->CmdStartGraf->text(), "Start");

    // The device's own stream began again with the first request it answered.
    double silenzioMs = -1;
    for (const auto& [testo, quando] : sim.requestLog())
        if (testo == "00E42" && quando >= parla) {
            silenzioMs = std::chrono::duration<double, std::milli>(quando - zitto).count();
            break;
        }
    ASSERT_GT(silenzioMs, 3000) << "the silence was too short to tell";

    // The largest step between two points, as the chart holds and shows it
    // after Zoom All: curves on both sides of it, none in between.
    auto salto = [&]() -> double {
        const auto p = Punti();
        size_t dopo = 0;
        for (size_t i = 1; i < p.size(); ++i) {
            EXPECT_GE(p[i][0], p[i - 1][0]) << "time goes back at point " << i;
            if (p[i][0] - p[i - 1][0] > (dopo ? p[dopo][0] - p[dopo - 1][0] : 0))
                dopo = i;
        }
        if (dopo == 0) {
            ADD_FAILURE() << "fewer than two points";
            return 0;
        }
        g->CmdZall->click();
        ChartPicture* pic = g->PicCrv;
        const int x0 = pic->PixelX(p[dopo - 1][0]), x1 = pic->PixelX(p[dopo][0]);
        EXPECT_GT(x1 - x0, 20) << "the gap is too narrow to look at";
        EXPECT_TRUE(WaitFor([&] {
            const QImage img = pic->image();
            if (!ColonnaConCurva(img, x0 - 3) || !ColonnaConCurva(img, x1 + 3))
                return false;
            for (int x = x0 + 3; x <= x1 - 3; ++x)
                if (ColonnaConCurva(img, x))
                    return false;
            return true;
        })) << "curves before column " << x0 << " and after column " << x1 << ", none in between";
        return p[dopo][0] - p[dopo - 1][0];
    };
    const double registrato = salto();
    EXPECT_NEAR(registrato, silenzioMs, std::max(1500.0, 0.3 * silenzioMs))
        << "the first sample after the silence stands " << registrato << " ms after the last one before it";

    // Saved as a snapshot or as a graph and opened again, the recording
    // keeps its gap.
    QTemporaryDir dir;
    const struct {
        QAction* salva;
        const char* nome;
    } files[] = {{g->MnuSaveValues, "gap.E00"}, {g->MnuSaveGraph, "gap.txt"}};
    for (const auto& f : files) {
        SCOPED_TRACE(f.nome);
        const QString path = dir.filePath(QString::fromLatin1(f.nome));
        {
            UtenteFile utente({path});
            f.salva->trigger();
            EXPECT_TRUE(utente.Restanti().isEmpty()) << "no save dialog";
        }
        {
            UtenteFile utente({path});
            g->MnuLoadSnapShot->trigger();
            EXPECT_TRUE(utente.Restanti().isEmpty()) << "no open dialog";
        }
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        EXPECT_NEAR(salto(), registrato, 20);
    }
}

// A graph file of the older format opened before a recording leaves the
// recording's times growing from one stream of the device to the next: the
// first stream ends, the window asks for the next, and the next one's
// samples come after the first one's, not over them.
TEST_F(TrendTest, ARecordingAfterAnOlderGraphFileGoesOnFromStreamToStream)
{
    QTemporaryDir dir;
    const QString vecchio = dir.filePath(QStringLiteral("old.txt"));
    {
        QFile f(vecchio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("WX2 graph\r\n 0 0 3000 7000 0 0 0 0 0 0\r\n 1 1000 3000 7000 0 0 0 0 0 0\r\n");
    }
    g->show();
    {
        UtenteFile utente({vecchio});
        g->MnuLoadSnapShot->trigger();
        EXPECT_TRUE(utente.Restanti().isEmpty()) << "no open dialog";
    }
    ASSERT_EQ(g->Grafico->NumPunti(), 2);
    g->CmdStartGraf->click();
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 100; }, 20000));
    // The device's stream ends early; the window asks again and the device
    // starts a new one from its time 0.
    sim.trendStream().stopStream();
    const int avvii = sim.trendStream().starts();
    ASSERT_TRUE(WaitFor([&] { return sim.trendStream().starts() > avvii; }, 20000));
    const int prima = g->Grafico->NumPunti();
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= prima + 100; }, 20000));
    g->CmdStartGraf->click();
    const auto p = Punti();
    for (size_t i = 1; i < p.size(); ++i)
        ASSERT_GT(p[i][0], p[i - 1][0]) << "point " << i << " of " << p.size();
}

TEST_F(TrendTest, StopWithoutAcquisitionStillSendsStopAndNoPortChangesNothing)
{
    g->StopGrafico();
    EXPECT_EQ(g->CmdStartGraf->text(), "Start");
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E50") == 1; }));

    General::PortCom = -1;
    g->StartGrafico();
    EXPECT_FALSE(g->m_bGrafRunning);
    EXPECT_EQ(g->CmdStartGraf->text(), "Start");
    AfterEarlierRequests();
    EXPECT_EQ(sim.requestCount("00E42"), 0);
}

// A recording whose port has gone (no port chosen) still stops at Stop:
// its flag, its long operation and its timer end, the button reads Start
// again, and nothing is sent.
TEST_F(TrendTest, StopWithNoPortEndsTheRecordingLocally)
{
    g->show();
    g->CmdStartGraf->click();
    ASSERT_TRUE(g->m_bGrafRunning);
    ASSERT_TRUE(m->GrafInCorso);
    AfterEarlierRequests();
    const int stop = sim.requestCount("00E50");
    General::PortCom = -1;
    g->CmdStartGraf->click();
    EXPECT_FALSE(g->m_bGrafRunning);
    EXPECT_FALSE(m->GrafInCorso);
    EXPECT_FALSE(g->TimerGraf->isActive());
    EXPECT_EQ(g->CmdStartGraf->text(), "Start");
    EXPECT_TRUE(g->CmdStartGraf->isEnabled());
    // Nothing was queued for a port to come either.
    General::PortCom = kPort;
    AfterEarlierRequests();
    EXPECT_EQ(sim.requestCount("00E50"), stop);
}

TEST_F(TrendTest, LeavingTheWindowKeepsTheEndTime)
{
    g->show();
    g->StartGrafico();
    ASSERT_TRUE(g->m_bGrafRunning);
    g->EsciGrafico();
    EXPECT_FALSE(g->isVisible());
    EXPECT_FALSE(g->m_bGrafRunning);
    EXPECT_TRUE(g->m_EndDateTime.isValid());
    EXPECT_FALSE(m->GrafInCorso);
}

TEST_F(TrendTest, MovesSendTheirTexts)
{
    struct Caso {
        const char* testo;
        const char* richiesta; // empty: nothing sent
        const char* dopo;      // the box afterwards
    };
    const Caso casi[] = {
        {"50", "00E111388", "50"},     {"50,5", "00E1113BA", "50,5"}, {"100.004", "00E112710", "100.004"},
        {"-1", "", "0"},               {"100.01", "", "100"},         {"abc", "", "abc"},
    };
    sim.setWord(66, 2); // Manual: the positioner takes moves
    for (const Caso& c : casi) {
        sim.clearLog();
        g->TPosGraf->setText(QString::fromLatin1(c.testo));
        g->CmdMoveGraf_Click();
        Pump(120);
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }));
        const auto r = Richieste();
        if (*c.richiesta)
            EXPECT_EQ(r, std::vector<QString>{QString::fromLatin1(c.richiesta)}) << c.testo;
        else
            EXPECT_TRUE(r.empty()) << c.testo;
        EXPECT_EQ(g->TPosGraf->text(), QString::fromLatin1(c.dopo));
    }
    EXPECT_TRUE(WaitFor([&] { return sim.word(216) == 10000; }, 15000)) << "the device moved to the last target";
}

TEST_F(TrendTest, StartWithMoveEmptiesTheChartFirst)
{
    g->m_bGrafRunning = true;
    g->AggiungiPunto(Campione(100));
    g->TPosGraf->setText(QStringLiteral("x"));
    g->CmdStartMoveGraf_Click();
    EXPECT_EQ(g->Grafico->NumPunti(), 0);
    g->TPosGraf->setText(QStringLiteral("0"));
    g->CmdStartMoveGraf_Click();
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E430000") == 1; }));
    EXPECT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() > 5; })) << "the stream runs with the move";
}

TEST_F(TrendTest, StepButtons)
{
    struct Caso {
        int bottone;
        const char* passi;
        const char* richiesta;
    };
    const Caso casi[] = {{0, "40000", "00DC17FBC"}, {1, "40000", "00DC18044"}, {1, "-25", "00DC1FFE7"},
                         {2, "x", "00DC10000"},     {0, "x", ""}};
    for (const Caso& c : casi) {
        sim.clearLog();
        g->TPassi->setText(QString::fromLatin1(c.passi));
        g->CmdPassi_Click(c.bottone);
        Pump(120);
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }));
        if (*c.richiesta)
            EXPECT_EQ(Richieste(), std::vector<QString>{QString::fromLatin1(c.richiesta)}) << c.passi;
        else
            EXPECT_TRUE(Richieste().empty());
    }
    General::MCom = 1;
    sim.clearLog();
    g->TPassi->setText(QStringLiteral("10"));
    g->CmdPassi_Click(0);
    General::MCom = 0;
    AfterEarlierRequests();
    EXPECT_EQ(Richieste(), std::vector<QString>{QStringLiteral("00990")}) << "over HART the step buttons do nothing";
}

// A test that ends after a report drew the chart into the report's picture
// sets its view there; the trend window, opened afterwards, shows that view's
// window (the valve-signature view's -30 % to 130 %), not the one its own
// picture had before the report.
TEST_F(TrendTest, TheViewSetWhileAReportHeldTheChartIsTheOneTheWindowShows)
{
    g->show();
    g->SetNormalView();
    ASSERT_NE(g->PicCrv->ScaleLeft(), -3000);
    g->hide();
    FrmRtf::instance()->NuovoDocumento();
    g->SetVSView();
    g->show();
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleLeft(), -3000);
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleWidth(), 16000);
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleTop(), 10500);
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleHeight(), -11000);
}

TEST_F(TrendTest, ViewsSetCurvesScalesAndAxes)
{
    clsDataGraph& s0 = g->Grafico->CurveSet(0);
    g->m_GrafTestType = 2;
    g->SetNormalView();
    EXPECT_TRUE(g->CkDraw[1]->isChecked() && g->CkDraw[2]->isChecked() && g->CkDraw[8]->isChecked());
    g->m_GrafTestType = 0;
    g->CkInverted->setChecked(true);
    EXPECT_FALSE(g->CkDraw[8]->isChecked());
    EXPECT_EQ(s0.CurveScale(1), -1);
    EXPECT_EQ(s0.CurveOffset(2), 10000);
    EXPECT_EQ(g->Grafico->UnitaSx().Scale, -0.01);
    g->CkInverted->setChecked(false);

    g->SetVSView();
    EXPECT_EQ(g->VistaCorrente(), 1);
    EXPECT_TRUE(g->CkInverted->isHidden());
    EXPECT_EQ(g->CmbYDxUmGraph->currentIndex(), 1);
    for (int i = 1; i <= 7; ++i)
        EXPECT_FALSE(g->CkDraw[static_cast<size_t>(i)]->isChecked());
    EXPECT_TRUE(g->CkDraw[8]->isChecked());
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleLeft(), -3000);
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleWidth(), 16000);
    EXPECT_DOUBLE_EQ(g->PicCrv->ScaleTop(), 10500);

    g->SetErrView();
    EXPECT_EQ(g->VistaCorrente(), 2);
    EXPECT_TRUE(g->CkDraw[9]->isChecked());
    EXPECT_EQ(g->CmbYDxUmGraph->currentIndex(), 2);
    EXPECT_EQ(s0.CurveScale(1), 0.5);
    EXPECT_EQ(s0.CurveOffset(1), 2500);
    // The left axis reads a position: 7500 drawn is 100 %.
    const UnitaMisura& sx = g->Grafico->UnitaSx();
    EXPECT_DOUBLE_EQ(7500 * sx.Scale + sx.Offset, 100.0);
    // The error curve reads the real error on the error axis: 5 % error.
    const double a = 6000, r = 5500;
    const double disegnato =
        (a * s0.CurveScale(1) - r * s0.CurveScale(2) + s0.CurveOffset(11)) * s0.CurveScale(11);
    const UnitaMisura& dx = g->Grafico->UnitaDx();
    EXPECT_NEAR(disegnato * dx.Scale + dx.Offset, 5.0, 1e-9);
    // From the error view "VS View" keeps the error view's code.
    g->SetVSView();
    EXPECT_EQ(g->VistaCorrente(), 2);
    EXPECT_EQ(s0.CurveScale(1), 0.5);
}

// The X axis is captioned with what each view plots across: the time, the
// actual position (valve signature) or the requested position (error).
TEST_F(TrendTest, EachViewCaptionsItsXAxis)
{
    g->show();
    const struct {
        QPushButton* bottone;
        const char* didascalia;
    } casi[] = {{g->CmdVsView, "Actual Position"},
                {g->CmdNormalView, "Time (s)"},
                {g->CmdErrView, "Request Position"},
                {g->CmdVsView, "Actual Position"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.didascalia);
        c.bottone->click();
        EXPECT_EQ(g->Grafico->CaptionX(), QString::fromLatin1(c.didascalia));
    }
}

TEST_F(TrendTest, UnitSystemRescalesPressuresOfSetZeroOnly)
{
    g->CmbYDxUmGraph->setCurrentIndex(0);
    g->SetMeasSystem(0);
    g->SetMeasSystem(1);
    EXPECT_DOUBLE_EQ(g->Grafico->CurveSet(0).CurveScale(3), 145.03774389728312 / 15);
    const double prima = g->Grafico->CurveSet(1).CurveScale(3);
    g->SetMeasSystem(1);
    EXPECT_EQ(g->Grafico->CurveSet(1).CurveScale(3), prima);
    g->SetMeasSystem(0);
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveScale(3), 10);
}

TEST_F(TrendTest, TripMaskColoursStepFrameAndCaptions)
{
    g->CkT[1]->setChecked(true);
    g->CkT[3]->setChecked(true);
    EXPECT_EQ(g->Grafico->CurveSet(0).VisibleMask(), 85);
    g->CkT[1]->setChecked(false);
    g->CkT[3]->setChecked(false);
    EXPECT_EQ(g->Grafico->CurveSet(0).VisibleMask(), 0);

    g->SetColore(8, QColor(200, 100, 50));
    g->AggiornaCurve();
    EXPECT_EQ(g->Grafico->CurveSet(0).CurveColor2(8), 255u + 256u * 200 + 65536u * 150);

    g->show();
    for (int stato : {256, 257, 0}) {
        m->Stato = static_cast<int16_t>(stato);
        g->SistemaStatoControlli();
        EXPECT_EQ(g->FrmDoStep->isVisible(), stato == 256) << stato;
    }
    General::TipoAppli = 2;
    g->SistemaStatoControlli();
    EXPECT_EQ(g->CkDraw[6]->text(), "mA PV1");
    EXPECT_EQ(g->CkDraw[7]->text(), "mA PV2");
    General::TipoAppli = 1;
    g->SistemaStatoControlli();
    EXPECT_EQ(g->CkDraw[6]->text(), "St. Motor");
}

TEST_F(TrendTest, InterfaceLockKeepsDisplayControlsOnceStopped)
{
    g->show();
    g->EnableManualMove(true, true);
    EXPECT_TRUE(g->CmdMoveGraf->isEnabled());
    g->m_bGrafRunning = true;
    g->EnableInterface(false);
    EXPECT_FALSE(g->CmdMoveGraf->isEnabled());
    EXPECT_FALSE(g->CmdZall->isEnabled());
    EXPECT_FALSE(g->CmdStartGraf->isEnabled());
    g->m_bGrafRunning = false;
    g->AggiornaStatoInterfaccia();
    EXPECT_TRUE(g->CmdZall->isEnabled());
    EXPECT_FALSE(g->CmdStartGraf->isEnabled());
    g->EnableInterface(true);
    g->EnableManualMove(false, false);
    EXPECT_TRUE(g->CmdStartGraf->isEnabled());
    EXPECT_FALSE(g->CmdMoveGraf->isEnabled());
}

struct Linee {
    int optInf, optSup;
    float limInf, limSup;
    double banda;
    int versione;
    bool invertito;
    int vista; // 0 time, 1 valve signature
    // Expected: values of lines 0..3 and their shown flags (horizontal in
    // the time view, vertical otherwise).
    std::array<float, 4> valori;
    std::array<bool, 4> mostrate;
    const char* etichetta0;
};

TEST_F(TrendTest, ReferenceLines)
{
    const Linee casi[] = {
        {2, 0, 500, 9500, 150, 430, false, 0, {500, 650, 9500, 9350}, {true, true, false, false}, "CutOff"},
        {2, 0, 500, 9500, 150, 427, false, 0, {500, 650, 9500, 9350}, {true, false, false, false}, "CutOff"},
        // Inverted: the dead band lies inside the travel range.
        {0, 1, 500, 9500, 100, 430, true, 0, {9500, 9400, 500, 600}, {false, false, true, false}, ""},
        {0, 3, 500, 9500, 100, 430, true, 0, {9500, 9400, 500, 600}, {false, false, true, true}, ""},
        {2, 0, 500, 9500, 150, 430, false, 1, {500, 650, 9500, 9350}, {true, true, false, false}, "CutOff"},
        {0, 0, 500, 9500, 150, 430, false, 0, {500, 650, 9500, 9350}, {false, false, false, false}, ""},
    };
    for (const Linee& c : casi) {
        g->CkInverted->setChecked(c.invertito);
        if (c.vista == 1)
            g->SetVSView();
        else
            g->SetNormalView();
        g->m_optionInf = static_cast<int16_t>(c.optInf);
        g->m_optionSup = static_cast<int16_t>(c.optSup);
        g->m_LimInf = c.limInf;
        g->m_LimSup = c.limSup;
        g->SetGrafDeadBand(0, c.banda);
        General::VersioneDSP = c.versione;
        g->AggiornaLineeLimiti();
        const clsGraph& gr = *g->Grafico;
        for (int n = 0; n < 4; ++n) {
            const LineaRiferimento& h = gr.LineaOr(n);
            const LineaRiferimento& v = gr.LineaVer(n);
            EXPECT_FLOAT_EQ(h.Valore, c.valori[static_cast<size_t>(n)]) << n;
            EXPECT_FLOAT_EQ(v.Valore, c.valori[static_cast<size_t>(n)]) << n;
            EXPECT_EQ(h.Abilitata, c.vista == 0 && c.mostrate[static_cast<size_t>(n)]) << n;
            EXPECT_EQ(v.Abilitata, c.vista != 0 && c.mostrate[static_cast<size_t>(n)]) << n;
        }
        EXPECT_EQ(gr.LineaOr(0).Etichetta, QString::fromLatin1(c.etichetta0));
    }
}

TEST_F(TrendTest, ReferenceLinesTakeAnEmptiedBoxAsZero)
{
    // One device's travel control and dead band, then the fields cleared
    // for the next one: the lines must not keep the first device's values.
    for (QComboBox* c : {m->CmbOpzLim[0], m->CmbOpzLim[1]})
        if (c->count() < 4)
            c->addItems({"Off", "Limit", "Cut Off", "Soft Cut Off"});
    General::VersioneDSP = 430;
    g->CkInverted->setChecked(false);
    g->Grafico->CurveSet(0).Clear();
    m->TSoftLimInf->setText("5");
    m->TSoftLimSup->setText("95");
    m->TBandaMorta->setText("1,5");
    m->CmbOpzLim[0]->setCurrentIndex(2);
    m->CmbOpzLim[1]->setCurrentIndex(2);
    g->CmdNormalView_Click();
    const clsGraph& gr = *g->Grafico;
    const auto valori = [&gr] {
        return std::array<float, 4>{gr.LineaOr(0).Valore, gr.LineaOr(1).Valore, gr.LineaOr(2).Valore,
                                    gr.LineaOr(3).Valore};
    };
    EXPECT_EQ(valori(), (std::array<float, 4>{500, 650, 9500, 9350}));
    EXPECT_FLOAT_EQ(g->GetGrafDeadBand(0), 150);

    m->ClearFormData();
    m->CmbOpzLim[0]->setCurrentIndex(2);
    m->CmbOpzLim[1]->setCurrentIndex(2);
    g->CmdNormalView_Click();
    EXPECT_EQ(valori(), (std::array<float, 4>{0, 0, 0, 0}));
    EXPECT_FLOAT_EQ(g->GetGrafDeadBand(0), 0);
    EXPECT_FLOAT_EQ(g->m_LimInf, 0);
    EXPECT_FLOAT_EQ(g->m_LimSup, 0);
}

TEST_F(TrendTest, ReadoutsBlankAndGreyOut)
{
    g->LbGas->setText(QStringLiteral("1.00"));
    g->LbGas->setEnabled(true);
    g->VisualizzaNumeriGrafico(true);
    EXPECT_TRUE(g->LbErr->isEnabled());
    g->VisualizzaNumeriGrafico(false);
    EXPECT_TRUE(g->LbGas->isEnabled()) << "the gas readout is not greyed with the others";
    g->LbActPosition->setText(QStringLiteral("50.00"));
    g->PulisciNumeriGrafico();
    EXPECT_TRUE(g->LbActPosition->text().isEmpty());
    EXPECT_TRUE(g->LbGas->text().isEmpty());
    EXPECT_FALSE(g->LbActPosition->isEnabled());
}

} // namespace

namespace {

// The picture grows when Start hides the history controls beside the Start
// button: the grid and the scale follow at once, not only at Refresh.
TEST_F(TrendTest, GridAndScaleFollowThePictureWhenStartChangesTheLayout)
{
    QTemporaryDir dir;
    const QString avvio = ScalaGrafico::CaricaStoricoGrandeEAvvia(g, dir);
    ASSERT_TRUE(avvio.isEmpty()) << avvio.toStdString();
    ASSERT_TRUE(g->m_bGrafRunning);
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 20; }, 20000));
    QString differenza;
    const bool segue = WaitFor(
        [&] {
            const auto p = Punti();
            differenza = ScalaGrafico::Differenza(g, p.back()[2], qRgb(255, 0, 0));
            return differenza.isEmpty();
        },
        10000);
    EXPECT_TRUE(segue) << differenza.toStdString();
    g->StopGrafico();
}

// What the picture shows at a time: the grid's grey across the width on
// the rows the chart maps 0 % and 100 % to, reaching the picture's right
// edge. Empty when it does, else what differs.
QString GrigliaSuTuttaLaFoto(const FrmGraf* g)
{
    const QImage img = g->PicCrv->image();
    if (img.size() != g->PicCrv->size())
        return QStringLiteral("the drawing is %1 x %2, the picture %3 x %4")
            .arg(img.width()).arg(img.height()).arg(g->PicCrv->width()).arg(g->PicCrv->height());
    const std::vector<int> righe = ScalaGrafico::RigheGriglia(img);
    if (righe.size() < 2)
        return QStringLiteral("no grid");
    const int riga0 = g->PicCrv->PixelY(0), riga100 = g->PicCrv->PixelY(10000);
    if (std::abs(righe.back() - riga0) > 1 || std::abs(righe.front() - riga100) > 1)
        return QStringLiteral("the grid's 0 % and 100 % lines on rows %1 and %2, the chart maps them to %3 and %4")
            .arg(righe.back()).arg(righe.front()).arg(riga0).arg(riga100);
    if ((img.pixel(img.width() - 1, riga0) & 0xFFFFFF) != 0xDCDCDC)
        return QStringLiteral("the 0 % line stops short of the right edge");
    return QString();
}

// Making the shown window taller and wider gives the height to the plot,
// not to the frames below it, and the chart is drawn again at the picture's
// new size once the resizing settles, also after Zoom All.
TEST_F(TrendTest, ResizedWindowGrowsThePlotAndRedrawsTheChartAtItsSize)
{
    g->show();
    QCoreApplication::processEvents();
    g->CmdZall->click();
    const QSize prima = g->PicCrv->size();
    const int frame = g->FrMain->height();
    g->resize(g->width() + 120, g->height() + 150);
    ASSERT_TRUE(WaitFor([&] { return g->PicCrv->height() >= prima.height() + 140; }, 5000))
        << "the plot is " << g->PicCrv->height() << " tall, was " << prima.height();
    EXPECT_GE(g->PicCrv->width(), prima.width() + 110);
    EXPECT_EQ(g->FrMain->height(), frame);
    QString differenza;
    EXPECT_TRUE(WaitFor([&] { return (differenza = GrigliaSuTuttaLaFoto(g)).isEmpty(); }, 10000))
        << differenza.toStdString();
    g->CmdZall->click();
    differenza = GrigliaSuTuttaLaFoto(g);
    EXPECT_TRUE(differenza.isEmpty()) << differenza.toStdString();
}

// Every chart's Y labels as drawn at the sizes the program shows them: the
// main window's slow trend and the trend window on a 1280 x 720 and a
// 1366 x 768 screen (their work areas), and the valve signature report's
// picture. On each axis a label shows whole, its ink centred on its own grid
// line and touching no other, the 0 % and 100 % lines among those labelled.
TEST_F(TrendTest, EveryChartCentresEachYLabelOnItsOwnLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The slow trend's timers stop again and the windows hide, whatever
    // the checks found.
    struct Riordino {
        frmMain* m;
        FrmGraf* g;
        ~Riordino()
        {
            m->TimerGraf->stop();
            m->TimerGraf1->stop();
            SlowGraph::Reset();
            m->hide();
            g->hide();
        }
    } riordino{m, g};
    struct Caso {
        const char* grafico;
        QSize schermo;
        std::function<ChartPicture*(QSize)> disegna; // the user's way to the drawn chart
        bool destro;                                 // a right axis with labels
    };
    auto slowTrend = [&](QSize area) {
        m->show();
        m->resize(area);
        QCoreApplication::processEvents();
        AvviaSlowGraph();
        m->CmdZallVert->click();
        m->CmdRefresh->click();
        return m->PicCrv;
    };
    auto trend = [&](QSize area) {
        g->show();
        g->resize(area);
        // The right axis shows the pressures once the user chooses them.
        g->CmbYDxUmGraph->setCurrentIndex(0);
        EXPECT_TRUE(WaitFor([&] { return g->PicCrv->image().size() == g->PicCrv->size(); }, 5000));
        g->CmdZall->click();
        return g->PicCrv;
    };
    auto report = [&](QSize) {
        g->show();
        QString errore;
        EXPECT_TRUE(FrmValveSignature::instance()->SaveTestReport(dir.filePath("vs.rtf"), &errore))
            << errore.toStdString();
        return FrmRtf::instance()->Picture1;
    };
    const Caso casi[] = {
        {"slow trend", QSize(1280, 690), slowTrend, false}, {"slow trend", QSize(1366, 738), slowTrend, false},
        {"trend window", QSize(1280, 690), trend, true},    {"trend window", QSize(1366, 738), trend, true},
        {"report", QSize(600, 350), report, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(QStringLiteral("%1 at %2 x %3").arg(QLatin1String(c.grafico)).arg(c.schermo.width())
                         .arg(c.schermo.height()).toStdString());
        ChartPicture* pic = c.disegna(c.schermo);
        const QImage img = pic->image();
        const QFontMetrics fm(pic->font());
        // The columns of the labels' first and last digits: left labels
        // begin a blank from the left edge, right ones end a blank before
        // the right edge (the picture's own frame left aside).
        const int sx = fm.horizontalAdvance(QStringLiteral(" 0.0"));
        const int dx = fm.horizontalAdvance(QStringLiteral("0.00bar "));
        std::vector<std::pair<int, int>> colonne = {{1, sx}};
        if (c.destro)
            colonne.push_back({img.width() - dx, img.width() - 2});
        for (const auto& [x0, x1] : colonne) {
            SCOPED_TRACE(x0 == 1 ? "left axis" : "right axis");
            const std::vector<int> linee = ChartLabels::EtichetteSulleLoroLinee(img, x0, x1, fm);
            EXPECT_GE(linee.size(), 3u) << "a picture of " << img.height() << " rows";
            if (linee.empty())
                continue;
            EXPECT_EQ(linee.back(), pic->PixelY(0)) << "0 % labelled";
            EXPECT_EQ(linee.front(), pic->PixelY(10000)) << "100 % labelled";
        }
    }
}

// A travel limit's reference line in every chart, with the limit where its
// label has least room: at 0 % (the line on the 0 % grid line, over the
// time labels), near 0 %, near 100 % and at 100 %. The device reports the
// limit; each chart is drawn as its user gets it, once with the limit's
// option "Off" and once "Limit", and the label is what the second picture
// has that the first has not. In every chart and at every limit the label
// shows whole beside its own line, clear of the picture's edges and of
// every other text (time labels, Y labels).
TEST_F(TrendTest, EveryChartShowsALimitLabelClearOfTheOtherLabels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Riordino {
        frmMain* m;
        FrmGraf* g;
        ~Riordino()
        {
            m->TimerGraf->stop();
            m->TimerGraf1->stop();
            SlowGraph::Reset();
            m->hide();
            g->hide();
        }
    } riordino{m, g};
    for (QComboBox* c : {m->CmbOpzLim[0], m->CmbOpzLim[1]})
        if (c->count() < 4)
            c->addItems({"Off", "Limit", "Cut Off", "Soft Cut Off"});

    // The device's travel control, read back as the program reads it: the
    // low option (91) and value (57), the high option (68) and value (56).
    const clsGraph& lento = SlowGraph::GraficoSlow();
    auto limiti = [&](int opzioneBassa, int bassa, int opzioneAlta, int alta) {
        sim.setWord(57, bassa);
        sim.setWord(91, opzioneBassa);
        sim.setWord(56, alta);
        sim.setWord(68, opzioneAlta);
        // One read at a time, each answered before the next is queued.
        for (int var : {57, 91, 56, 68}) {
            const QByteArray lettura = HexWord(var).toLatin1() + "0";
            const int prima = sim.requestCount(lettura);
            m->SendChar(QString::fromLatin1(lettura));
            EXPECT_TRUE(WaitFor([&] { return sim.requestCount(lettura) > prima && QueueIdle(); }, 10000))
                << "variable " << var << " not read";
        }
        const clsGraph& trend = *g->Grafico;
        const bool vista = g->VistaCorrente() == 0;
        auto linea = [&](const clsGraph& gr, int n, bool orizzontale) -> const LineaRiferimento& {
            return orizzontale ? gr.LineaOr(n) : gr.LineaVer(n);
        };
        auto segue = [&](int n, int opzione, int valore) {
            return lento.LineaOr(n).Abilitata == (opzione == 1) && lento.LineaOr(n).Valore == valore &&
                   linea(trend, n, vista).Abilitata == (opzione == 1) && linea(trend, n, vista).Valore == valore;
        };
        EXPECT_TRUE(WaitFor([&] { return segue(0, opzioneBassa, bassa) && segue(2, opzioneAlta, alta); }, 10000))
            << "the charts' limit lines do not follow the device: slow trend " << lento.LineaOr(0).Valore << ", "
            << lento.LineaOr(2).Valore << "; trend window " << linea(trend, 0, vista).Valore << ", "
            << linea(trend, 2, vista).Valore;
    };

    struct Grafico {
        const char* nome;
        QSize schermo; // the work area the window fills
        std::function<ChartPicture*(QSize)> disegna; // the user's way to the drawn chart
        bool orizzontale; // the limits as horizontal lines (time), else vertical (position)
    };
    auto slowTrend = [&](QSize area) {
        m->show();
        m->resize(area);
        QCoreApplication::processEvents();
        AvviaSlowGraph();
        m->CmdZallVert->click();
        // Both pictures of a case show the same stretch of time.
        m->TimerGraf->stop();
        m->TimerGraf1->stop();
        m->CmdRefresh->click();
        return m->PicCrv;
    };
    auto trend = [&](QSize area) {
        g->show();
        g->resize(area);
        g->CmbYDxUmGraph->setCurrentIndex(0);
        EXPECT_TRUE(WaitFor([&] { return g->PicCrv->image().size() == g->PicCrv->size(); }, 5000));
        g->CmdZall->click();
        return g->PicCrv;
    };
    auto stepReport = [&](QSize) {
        g->show();
        QString errore;
        EXPECT_TRUE(FrmStepResponse::instance()->SaveTestReport(dir.filePath("sr.rtf"), &errore))
            << errore.toStdString();
        return FrmRtf::instance()->Picture1;
    };
    auto signatureReport = [&](QSize) {
        g->show();
        QString errore;
        EXPECT_TRUE(FrmValveSignature::instance()->SaveTestReport(dir.filePath("vs.rtf"), &errore))
            << errore.toStdString();
        return FrmRtf::instance()->Picture1;
    };
    const Grafico grafici[] = {
        {"slow trend", QSize(1280, 690), slowTrend, true},
        {"slow trend", QSize(1366, 738), slowTrend, true},
        {"trend window", QSize(1280, 690), trend, true},
        {"trend window", QSize(1366, 738), trend, true},
        {"step response report", QSize(600, 350), stepReport, true},
        {"valve signature report", QSize(600, 350), signatureReport, false},
    };
    struct Limite {
        const char* dove;
        int opzioneBassa, bassa, opzioneAlta, alta; // as the device holds them
    };
    const Limite casi[] = {
        {"low limit at 0 %", 1, 0, 0, 10000},
        {"low limit near 0 %", 1, 150, 0, 10000},
        {"high limit near 100 %", 0, 0, 1, 9850},
        {"high limit at 100 %", 0, 0, 1, 10000},
    };
    for (const Grafico& c : grafici) {
        for (const Limite& l : casi) {
            SCOPED_TRACE(QStringLiteral("%1 at %2 x %3, %4").arg(QLatin1String(c.nome)).arg(c.schermo.width())
                             .arg(c.schermo.height()).arg(QLatin1String(l.dove)).toStdString());
            // The main window's live readouts can still reshape its layout
            // between the two pictures: both are drawn again until they are
            // of the same size.
            QImage senza, con;
            ChartPicture* pic = nullptr;
            const bool stessaFoto = WaitFor(
                [&] {
                    g->SetNormalView();
                    limiti(0, l.bassa, 0, l.alta);
                    senza = c.disegna(c.schermo)->image();
                    limiti(l.opzioneBassa, l.bassa, l.opzioneAlta, l.alta);
                    pic = c.disegna(c.schermo);
                    con = pic->image();
                    return con.size() == senza.size() && con.size() == pic->size();
                },
                20000);
            ASSERT_TRUE(stessaFoto) << "drawn at " << senza.width() << " x " << senza.height() << " and at "
                                    << con.width() << " x " << con.height();
            ChartLabels::EtichettaRiferimentoLibera(senza, con, QFontMetrics(pic->font()),
                                                    QStringLiteral("Limit"), c.orizzontale);
        }
    }
}

// The first and last rows of the picture that hold pixels of `colore`, and
// their mean row in the rightmost column that has any (the newest point
// drawn).
struct RigheCurva {
    int alta = -1, bassa = -1;
    std::optional<double> ultima;
};
RigheCurva Curva(const QImage& img, QRgb colore)
{
    RigheCurva r;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) {
                if (r.alta < 0)
                    r.alta = y;
                r.bassa = y;
                break;
            }
    r.ultima = ScalaGrafico::RigaCurva(img, colore);
    return r;
}

// The pneumatic actuator's step motor ("St. Motor", curve 6) and encoder
// ("Encoder", curve 7) are read on the right axis " Step Motor ": -5000 st
// on the plot's 0 % line, 5000 st on its 100 % line, 0 st in the middle.
// Acquired from the device while its input signal moves the valve from
// 30 % to 70 % and the valve then rests: each curve stands inside the plot
// all along, rises above the middle while the spool opens for the move, and
// lies on the middle again at rest, its newest point where its value puts
// it on that scale.
TEST_F(TrendTest, StepMotorAndEncoderCurvesStayOnTheStepMotorScale)
{
    sim.setTargetPosition(3000);
    ASSERT_TRUE(WaitFor([&] { return sim.word(216) == 3000; }, 20000));
    g->show();
    g->CmbYDxUmGraph->setCurrentIndex(g->CmbYDxUmGraph->findText(QStringLiteral("Step Motor")));
    ASSERT_EQ(g->CmbYDxUmGraph->currentText(), QStringLiteral("Step Motor"));
    g->CmdStartGraf->click();
    ASSERT_TRUE(g->m_bGrafRunning);
    ASSERT_TRUE(WaitFor([&] { return Punti().size() >= 50; }, 20000));
    sim.setTargetPosition(7000); // the input signal: two seconds at full speed
    auto aRiposo = [&] {
        int n = 0;
        for (const auto& p : Punti())
            n += p[1] == 7000 && p[2] == 7000;
        return n;
    };
    ASSERT_TRUE(WaitFor([&] { return aRiposo() >= 150; }, 30000)) << aRiposo();
    g->CmdStartGraf->click();
    ASSERT_FALSE(g->m_bGrafRunning);
    const auto punti = Punti();
    g->CmdZall->click();

    const struct {
        size_t valore;
        QCheckBox* casella;
        QCheckBox* altra;
        QRgb colore;
    } curve[] = {{6, g->CkDraw[6], g->CkDraw[7], qRgb(192, 192, 0)},
                 {7, g->CkDraw[7], g->CkDraw[6], qRgb(255, 128, 128)}};
    for (const auto& c : curve) {
        SCOPED_TRACE(c.casella->text().toStdString());
        // One curve at a time: aligned, the encoder is drawn over the motor.
        c.altra->setChecked(false);
        c.casella->click();
        ASSERT_TRUE(c.casella->isChecked());
        int massimo = 0;
        for (const auto& p : punti) {
            ASSERT_GE(p[c.valore], -5000) << "t " << p[0];
            ASSERT_LE(p[c.valore], 5000) << "t " << p[0];
            massimo = std::max(massimo, p[c.valore]);
        }
        EXPECT_GT(massimo, 1000) << "the spool opens while the valve moves up";
        EXPECT_LE(std::abs(punti.back()[c.valore]), 100) << "at rest the spool is back near 0";

        // What the picture shows, once the redraw the box asked for is done:
        // empty when the curve stands as it should, else what differs.
        const double valore = punti.back()[c.valore];
        const auto differenza = [&]() -> QString {
            const QImage img = g->PicCrv->image();
            if (img.size() != g->PicCrv->size())
                return QStringLiteral("the drawing is not the picture's size");
            // The rows the plot's 0 % and 100 % lines stand on: -5000 and
            // 5000 st on the right axis.
            const int riga0 = g->PicCrv->PixelY(0), riga100 = g->PicCrv->PixelY(10000);
            const double mezzo = (riga0 + riga100) / 2.0;
            const RigheCurva r = Curva(img, c.colore);
            if (!r.ultima)
                return QStringLiteral("the curve is not drawn");
            if (r.alta < riga100 || r.bassa > riga0)
                return QStringLiteral("drawn from row %1 to %2, the plot runs from %3 (5000 st) to %4 (-5000 st)")
                    .arg(r.alta).arg(r.bassa).arg(riga100).arg(riga0);
            if (r.alta > mezzo - (riga0 - riga100) * 0.1)
                return QStringLiteral("the opening of the move is not drawn: the curve reaches row %1 only, the middle is %2")
                    .arg(r.alta).arg(mezzo);
            const double atteso = riga0 + (riga100 - riga0) * (valore + 5000) / 10000.0;
            if (std::abs(*r.ultima - atteso) > 1.5 || std::abs(*r.ultima - mezzo) > (riga0 - riga100) * 0.02)
                return QStringLiteral("the newest point on row %1, %2 st puts it on row %3, the middle is %4")
                    .arg(*r.ultima).arg(valore).arg(atteso).arg(mezzo);
            return QString();
        };
        QString d;
        EXPECT_TRUE(WaitFor([&] { return (d = differenza()).isEmpty(); }, 5000)) << d.toStdString();
        c.casella->click();
    }
}

class TrendHydraulic : public TrendTest {
protected:
    TrendHydraulic() : TrendTest(2) {}
};

TEST_F(TrendHydraulic, ValveCurrentReadoutsCarryTheirUnit)
{
    g->show();
    EXPECT_EQ(g->CkDraw[6]->text(), QStringLiteral("mA PV1"));
    EXPECT_EQ(g->CkDraw[7]->text(), QStringLiteral("mA PV2"));
    auto* um6 = g->FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(6)"));
    auto* um7 = g->FrGrCfg->findChild<QLabel*>(QStringLiteral("LbUm(7)"));
    ASSERT_TRUE(um6 && um7);
    EXPECT_EQ(um6->text(), QStringLiteral("mA"));
    EXPECT_EQ(um7->text(), QStringLiteral("mA"));
}

// The readouts under "mA PV1" and "mA PV2" read in mA, as the two curves
// draw the device's 12-bit current words: 4095 is 3000 mA.
TEST_F(TrendHydraulic, ValveCurrentReadoutsReadInMilliamps)
{
    g->show();
    g->CmdStartGraf->click();
    ASSERT_TRUE(g->m_bGrafRunning);
    const struct {
        int pv1, pv2;
        const char* ma1;
        const char* ma2;
    } casi[] = {{4095, 0, "3000", "0"}, {2048, 1365, "1500", "1000"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.ma1);
        sim.setWord(507, c.pv1);
        sim.setWord(508, c.pv2);
        const bool letti = WaitFor(
            [&] {
                const auto p = Punti();
                return !p.empty() && p.back()[6] == c.pv1 && p.back()[7] == c.pv2 &&
                       g->LbSMotor->text() == QString::fromLatin1(c.ma1) &&
                       g->LbEncoder->text() == QString::fromLatin1(c.ma2);
            },
            20000);
        EXPECT_TRUE(letti) << g->LbSMotor->text().toStdString() << " " << g->LbEncoder->text().toStdString();
    }
    g->CmdStartGraf->click();
    EXPECT_FALSE(g->m_bGrafRunning);
}

} // namespace
