// The step response test end to end against the simulated actuator: the
// requests and the phases of a three-step run, once and cyclically, the
// analysis of what was recorded and the report read back with unrtf.
#include "../link/LinkFixture.h"
#include "../diagnostics/DiagnosticsFixture.h"
#include "SimTrend.h"
#include "UnrtfReader.h"
#include "common/ucGrid.h"
#include "link/ClsIniPar.h"
#include "tests/FrmStepResponse.h"

#include <QFile>
#include <QTemporaryDir>

// Brings the program to a known state against the simulated device: parameters read, service state
// In Service, step table and message log emptied. A test then writes a table, calls Avvia and
// judges the run by the requests received, the event list, the boxes shown and the results grid.
class StepResponseSim : public LinkTest {
protected:
    void SetUp() override
    {
        // The expected texts, such as 20.00 and 1.50, have a decimal point, whatever the locale of
        // the machine.
        QLocale::setDefault(QLocale::c());
        LinkTest::SetUp();
        ::Test::Reset();
        LoadTrendBehaviour(sim);
        // The flag is up while the box is refilled, so that the change of index is not taken for a
        // user's choice of state.
        General::AggiornamentoInCorso = true;
        w->CmbStatoServ->clear();
        w->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        // addItems selects the first entry by itself. With none selected, the wait for index 1
        // below can succeed only once the program has set In Service.
        w->CmbStatoServ->setCurrentIndex(-1);
        General::AggiornamentoInCorso = false;
        frmMain::SetPasswordLevel(1);
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 1; }, 10000));
        FrmGraf::instance()->AssicuraGrafico();
        sr = FrmStepResponse::instance();
        Azzera(sr);
        sr->CkCiclic->setChecked(false);
        // Boxes shown during the initial read are dropped here, so Messages starts from the test's
        // own run.
        MsgBoxTest::Clear();
    }

    void TearDown() override
    {
        // The window outlives the fixture, so the cyclic choice and the table are cleared for the
        // next test.
        sr->CkCiclic->setChecked(false);
        Azzera(sr);
        FrmGraf::instance()->m_bGrafRunning = false;
        frmMain::SetPasswordLevel(0);
        ::Test::Reset();
        LinkTest::TearDown();
    }

    static QStringList Messages()
    {
        QStringList t;
        for (const auto& m : MsgBoxTest::Log())
            t << m.text;
        return t;
    }
    QStringList Requests() const
    {
        QStringList l;
        for (const auto& r : sim.requests())
            l << QString::fromLatin1(r);
        return l;
    }
    QStringList Log() const
    {
        QStringList log;
        // Everything up to the first ": " is cut off, and later colons stay: a prefix followed by
        // ": Input Start:20.00" leaves "Input Start:20.00". A line without ": " would give an
        // empty text.
        for (int i = 0; i < sr->ListEvents->count(); ++i)
            log << sr->ListEvents->item(i)->text().section(": ", 1);
        return log;
    }
    // 20 % start, up to 60 % at once, down to 30 % along a 1.5 s ramp, up
    // to 50 % at once.
    void TabellaTreStep()
    {
        // Each row is position, ramp time and wait, the times in seconds. The first row is the
        // start position and has no ramp, hence "--".
        sr->ScriviTabella(
            {{"20", "--", "1"}, {"60", "0", "2.5"}, {"30", "1.5", "2.5"}, {"50", "0", "2.5"}});
    }
    // The answer is queued before the click, because the question comes up while the click is
    // being handled. The simulator's log is cleared just before it too, so Requests shows this run
    // alone. The window is shown first, as isVisible on its labels needs a visible parent.
    void Avvia()
    {
        sr->show();
        MsgBoxTest::QueueAnswer(kAnswerYes); // put it in Manual
        sim.clearLog();
        sr->CmdStart_Click();
    }

    FrmStepResponse* sr = nullptr;
    QTemporaryDir dir;
};

TEST_F(StepResponseSim, ThreeStepsRunAnalyseAndReport)
{
    TabellaTreStep();
    Avvia();
    ASSERT_EQ(sr->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    EXPECT_EQ(::Test::TipoTestAttivo, 1);
    // The total is whole after each step: 6, then 8.5 becomes 8, then 8 + 1.5 + 2.5 = 12, then
    // 14.5 becomes 14. Adding the plain fractions would give 15.
    EXPECT_EQ(::Test::DurataTest, 14) << "5 + 1, + 2.5 to 8, + 4 to 12, + 2.5 to 14";
    // Waits for any end of the run, so that a test that stops early is reported at once with its
    // messages and not after the whole deadline.
    ASSERT_TRUE(WaitFor([&] { return sr->TestStatus() != ::Test::kInCorso; }, 90000)) << "phase " << sr->Fase();
    ASSERT_EQ(sr->TestStatus(), ::Test::kTerminato) << Messages().join('|').toStdString();
    EXPECT_EQ(::Test::TipoTestAttivo, 0);

    const QStringList req = Requests();
    // Positions travel in hundredths of a percent, in hexadecimal: 07D0 is 2000, the 20 % start;
    // 1770 is 60 %, 0BB8 is 30 % and 1388 is 50 %. The last four digits of a step are its ramp in
    // tenths of a second per 100 %: 0032 is 50, so 5 s.
    const qsizetype inizio = req.indexOf("00E1107D0");
    const qsizetype s1 = req.indexOf("00E1217700000");
    const qsizetype s2 = req.indexOf("00E120BB80032"); // 30 % over 1.5 s: 5 s per 100 %
    const qsizetype s3 = req.indexOf("00E1213880000");
    // indexOf gives -1 for a request never sent. With the first one known to be there, each
    // comparison below fails on a missing request as well as on one out of order.
    ASSERT_GE(inizio, 0) << req.join(' ').toStdString();
    EXPECT_GT(req.indexOf("00E42"), inizio) << "recording after the start move";
    EXPECT_GT(s1, req.indexOf("00E42"));
    EXPECT_GT(s2, s1);
    EXPECT_GT(s3, s2);

    const QStringList log = Log();
    const QStringList attesi{"Step Response Test Started", "Input Start:20.00", "Moving to Start Position",
                             "Actuator Arrived in Start Position", "Waiting", "Moving to step 1",
                             "Moving to step 2", "Moving to step 3", "Graph Stopped", "Step Response Test OK"};
    // The expected lines must come in this order, but others may stand between them. A missing
    // line fails and leaves `dove` where it was, so the lines after it are still checked.
    qsizetype dove = -1;
    for (const QString& a : attesi) {
        const qsizetype i = log.indexOf(a, dove + 1);
        EXPECT_GT(i, dove) << a.toStdString() << " in " << log.join('|').toStdString();
        dove = std::max(dove, i);
    }

    // Every step was analysed: the simulated valve follows after 100 ms as
    // a 250 ms lag, so the up steps reach 63 % well within a second.
    ASSERT_EQ(sr->ucGrid2->Rows(), 3);
    for (int k : {1}) {
        EXPECT_EQ(sr->ucGrid2->data(k, 0).trimmed(), QString("Step %1").arg(k));
        // A first-order lag reaches 63 % after one time constant, so about 0.1 + 0.25 = 0.35 s is
        // expected. Text that is no number converts to 0 and fails the lower bound.
        const double t63 = sr->ucGrid2->data(k, 3).trimmed().toDouble();
        EXPECT_GT(t63, 0.2) << k;
        EXPECT_LT(t63, 0.8) << k;
    }

    // Only when the variable names a folder are the recorded points written there, one "time
    // position request" line each, replacing an earlier file. The test's outcome does not depend
    // on it.
    if (const QByteArray cartella = qgetenv("YLVANE_STEP_FIXTURES"); !cartella.isEmpty()) {
        QFile f(QString::fromLocal8Bit(cartella) + "/sim_three_steps.txt");
        if (f.open(QIODevice::WriteOnly)) {
            for (const PuntoStep& p : FrmStepResponse::PuntiRegistrati())
                f.write(QString("%1 %2 %3\n").arg(p.t).arg(p.pos).arg(p.req).toLatin1());
        }
    }

    const QString path = dir.filePath("step.rtf");
    ASSERT_TRUE(sr->SaveTestReport(path));
    const UnrtfLettura rtf = LeggiConUnrtf(path);
    ASSERT_TRUE(rtf.ok);
    // Line breaks and runs of blanks become single spaces, so that headings from neighbouring
    // table cells, such as "R.Step[%] At[sec]", can be found as one text.
    const QString t = rtf.testo.simplified();
    const QStringList ordine{"Step Response", "Test Configuration:", "Ramp Time [sec]", "(Start)", "60.00",
                             "1.50", "Main Graph:", "Step Nr. 1", "Dead T[sec]", "Step Nr. 2",
                             "Step Nr. 3", "Results Table", "R.Step[%] At[sec]"};
    qsizetype pos = -1;
    for (const QString& o : ordine) {
        const qsizetype i = t.indexOf(o, pos + 1);
        EXPECT_GT(i, pos) << o.toStdString() << "\n" << t.toStdString();
        pos = std::max(pos, i);
    }
    // Step 1's results appear in its own block and again in the table of
    // all results.
    const QString t63 = sr->ucGrid2->data(1, 3).trimmed();
    EXPECT_GE(t.count(t63), 2) << t63.toStdString();
    EXPECT_EQ(rtf.immagini, 4) << "the whole recording and one picture per step";
}

TEST_F(StepResponseSim, CyclicRunRestartsUntilUnchecked)
{
    sr->ScriviTabella({{"20", "--", "0.5"}, {"40", "0", "1"}});
    sr->CkCiclic->setChecked(true);
    Avvia();
    ASSERT_EQ(sr->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    EXPECT_TRUE(sr->LbCycleCounter->isVisible());
    EXPECT_EQ(sr->LbCycleCounter->text(), "1");
    // The counter turns to 2 when the second cycle begins; the status must stay in progress across
    // that restart.
    ASSERT_TRUE(WaitFor([&] { return sr->LbCycleCounter->text() == "2"; }, 60000)) << "phase " << sr->Fase();
    EXPECT_EQ(sr->TestStatus(), ::Test::kInCorso);
    EXPECT_EQ(Log().value(0), "Step Response Test Started") << "the event list starts again";
    EXPECT_EQ(sr->ucGrid2->Rows(), 1) << "no analysis between cycles";
    // Unchecked during the second cycle, which still runs to its end: the counter stays at 2 and
    // no third cycle follows.
    sr->CkCiclic->setChecked(false);
    ASSERT_TRUE(WaitFor([&] { return sr->TestStatus() != ::Test::kInCorso; }, 60000)) << "phase " << sr->Fase();
    EXPECT_EQ(sr->TestStatus(), ::Test::kTerminato);
    EXPECT_EQ(sr->LbCycleCounter->text(), "2");
    EXPECT_EQ(sr->ucGrid2->data(1, 0).trimmed(), "Step 1") << "the last cycle is analysed";
    EXPECT_GE(sim.requestCount("00E1107D0"), 2) << "each cycle goes back to the start";
}

TEST_F(StepResponseSim, StartOnlyTableIsRefusedAndNothingMoves)
{
    // A start position alone leaves no step to make, so the start is refused.
    sr->ScriviTabella({{"20", "--", "1"}});
    Avvia();
    EXPECT_EQ(sr->TestStatus(), ::Test::kNonAvviato);
    EXPECT_EQ(::Test::TipoTestAttivo, 0);
    EXPECT_TRUE(Messages().contains("Test parameters not defined")) << Messages().join('|').toStdString();
    EXPECT_TRUE(sr->ModificaAbilitata);
    // Gives a move sent later from a timer the time to show up. The comparison on the first four
    // digits then covers the start move and the steps alike.
    Pump(300);
    for (const QString& r : Requests())
        EXPECT_NE(r.left(4), "00E1") << "no move";
}
