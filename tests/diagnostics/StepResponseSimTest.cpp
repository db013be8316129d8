// The step response test end to end against the simulated actuator: the
// requests and the phases of a three-step run, once and cyclically, the
// analysis of what was recorded and the report read back with unrtf.
#include "../diagnostics/SimulatedRunFixture.h"
#include "UnrtfReader.h"
#include "common/ucGrid.h"
#include "diagnostics/FrmStepResponse.h"

#include <QFile>
#include <cmath>
#include <QRegularExpression>
#include <QTemporaryDir>

class StepResponseSim : public SimulatedTestRun {
protected:
    void SetUp() override
    {
        SimulatedTestRun::SetUp();
        if (HasFatalFailure())
            return;
        sr = FrmStepResponse::instance();
        Azzera(sr);
        sr->CkCiclic->setChecked(false);
        MsgBoxTest::Clear();
    }

    void TearDown() override
    {
        if (sr) {
            sr->CkCiclic->setChecked(false);
            Azzera(sr);
        }
        SimulatedTestRun::TearDown();
    }

    QStringList Log() const
    {
        QStringList log;
        for (int i = 0; i < sr->ListEvents->count(); ++i)
            log << sr->ListEvents->item(i)->text().section(": ", 1);
        return log;
    }
    // 20 % start, up to 60 % at once, down to 30 % along a 1.5 s ramp, up
    // to 50 % at once. Each step lasts 4 s: the step write can reach the
    // valve late on a busy machine while the step's time runs on the
    // program's clock, and the final value needs a steady last second.
    void TabellaTreStep()
    {
        sr->ScriviTabella(
            {{"20", "--", "1"}, {"60", "0", "4"}, {"30", "1.5", "4"}, {"50", "0", "4"}});
    }
    // Every step of the three-step table has plausible results. The
    // simulated valve follows its set-point after 100 ms as a 250 ms lag:
    // a step at once reaches 63 % after about 0.35 s and 86 % after about
    // 0.6 s. Step 2 runs along a 1.5 s ramp (2 hundredths per ms), which the
    // valve follows 0.35 s late: 63 % of the 30 % fall after about 1.3 s,
    // 86 % as the ramp ends, about 1.65 s. Each step then settles on its
    // target. The upper bounds leave the step's write most of a second to
    // reach the valve on a loaded machine.
    void ControllaTreStep() const
    {
        ASSERT_EQ(sr->ucGrid2->Rows(), 3);
        struct Atteso {
            double target, t63Min, t63Max, t86Min, t86Max;
        };
        const Atteso attesi[] = {{60, 0.2, 1.1, 0.4, 1.6}, {30, 1.0, 2.1, 1.3, 2.5}, {50, 0.2, 1.1, 0.4, 1.6}};
        for (int k = 1; k <= 3; ++k) {
            const Atteso& a = attesi[k - 1];
            const auto cella = [&](int c) { return sr->ucGrid2->data(k, c).trimmed(); };
            bool ok = false;
            EXPECT_EQ(cella(0), QString("Step %1").arg(k));
            EXPECT_EQ(cella(1).toDouble(), a.target) << k;
            const double morto = cella(2).toDouble(&ok);
            EXPECT_TRUE(ok && morto >= 0.06 && morto <= 0.3) << k << " dead time " << cella(2).toStdString();
            const double t63 = cella(3).toDouble(&ok);
            EXPECT_TRUE(ok && t63 >= a.t63Min && t63 <= a.t63Max) << k << " T63 " << cella(3).toStdString();
            const double t86 = cella(4).toDouble(&ok);
            EXPECT_TRUE(ok && t86 >= a.t86Min && t86 <= a.t86Max) << k << " T86 " << cella(4).toStdString();
            EXPECT_LT(t63, t86) << k;
            const double finale = cella(8).section(' ', 0, 0).toDouble(&ok);
            EXPECT_TRUE(ok && std::abs(finale - a.target) <= 0.5) << k << " final " << cella(8).toStdString();
            const double errore = cella(7).toDouble(&ok);
            EXPECT_TRUE(ok && errore <= 0.5) << k << " error " << cella(7).toStdString();
            EXPECT_EQ(cella(6), "0.00") << k << ": a first-order lag does not overshoot";
        }
    }
    void Avvia()
    {
        sr->show();
        MsgBoxTest::QueueAnswer(kAnswerYes); // put it in Manual
        sim.clearLog();
        sr->CmdStart_Click();
    }

    // The valve's damping ratio (0: the first-order lag).
    // With YLVANE_STEP_FIXTURES set to a folder, the recorded points go to
    // a file there: the source of the analysis fixtures kept in the tests.
    static void RegistraPunti(const QString& nome)
    {
        const QByteArray cartella = qgetenv("YLVANE_STEP_FIXTURES");
        if (cartella.isEmpty())
            return;
        QFile f(QString::fromLocal8Bit(cartella) + "/" + nome);
        if (f.open(QIODevice::WriteOnly)) {
            for (const PuntoStep& p : FrmStepResponse::PuntiRegistrati())
                f.write(QString("%1 %2 %3\n").arg(p.t).arg(p.pos).arg(p.req).toLatin1());
        }
    }

    FrmStepResponse* sr = nullptr;
    QTemporaryDir dir;
};

// The same actuator with a valve that rings.
class StepResponseSimOvershoot : public StepResponseSim {
protected:
    double Smorzamento() const override { return 0.5; }
};

TEST_F(StepResponseSim, ThreeStepsRunAnalyseAndReport)
{
    TabellaTreStep();
    Avvia();
    ASSERT_EQ(sr->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    EXPECT_EQ(::Test::TipoTestAttivo, 1);
    EXPECT_EQ(::Test::DurataTest, 20) << "5 + 1, + 4 to 10, + 5.5 to 16 (half to even), + 4 to 20";
    ASSERT_TRUE(WaitFor([&] { return sr->TestStatus() != ::Test::kInCorso; }, 90000)) << "phase " << sr->Fase();
    ASSERT_EQ(sr->TestStatus(), ::Test::kTerminato) << Messages().join('|').toStdString();
    EXPECT_EQ(::Test::TipoTestAttivo, 0);

    const QStringList req = Requests();
    const qsizetype inizio = req.indexOf("00E1107D0");
    const qsizetype s1 = req.indexOf("00E1217700000");
    const qsizetype s2 = req.indexOf("00E120BB80032"); // 30 % over 1.5 s: 5 s per 100 %
    const qsizetype s3 = req.indexOf("00E1213880000");
    ASSERT_GE(inizio, 0) << req.join(' ').toStdString();
    EXPECT_GT(req.indexOf("00E42"), inizio) << "recording after the start move";
    EXPECT_GT(s1, req.indexOf("00E42"));
    EXPECT_GT(s2, s1);
    EXPECT_GT(s3, s2);

    const QStringList log = Log();
    const QStringList attesi{"Step Response Test Started", "Input Start:20.00", "Moving to Start Position",
                             "Actuator Arrived in Start Position", "Waiting", "Moving to step 1",
                             "Moving to step 2", "Moving to step 3", "Graph Stopped", "Step Response Test OK"};
    qsizetype dove = -1;
    for (const QString& a : attesi) {
        const qsizetype i = log.indexOf(a, dove + 1);
        EXPECT_GT(i, dove) << a.toStdString() << " in " << log.join('|').toStdString();
        dove = std::max(dove, i);
    }

    ControllaTreStep();

    RegistraPunti("sim_three_steps.txt");

    const QString path = dir.filePath("step.rtf");
    ASSERT_TRUE(sr->SaveTestReport(path));
    const UnrtfLettura rtf = LeggiConUnrtf(path);
    ASSERT_TRUE(rtf.ok);
    const QString t = rtf.testo.simplified();
    // The document opens with the report's title (after the rule unrtf
    // writes under its own header).
    const QString corpo = QString(t).remove(QRegularExpression(QStringLiteral("^-+\\s*")));
    EXPECT_TRUE(corpo.startsWith("Step Response Test ")) << t.left(80).toStdString();
    const QStringList ordine{"Step Response Test", "Test Configuration:", "Ramp Time [sec]", "(Start)", "60.00",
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
    TabellaTreStep();
    sr->CkCiclic->setChecked(true);
    Avvia();
    ASSERT_EQ(sr->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    EXPECT_TRUE(sr->LbCycleCounter->isVisible());
    EXPECT_EQ(sr->LbCycleCounter->text(), "1");
    ASSERT_TRUE(WaitFor([&] { return sr->LbCycleCounter->text() == "2"; }, 90000)) << "phase " << sr->Fase();
    EXPECT_EQ(sr->TestStatus(), ::Test::kInCorso);
    EXPECT_EQ(Log().value(0), "Step Response Test Started") << "the event list starts again";
    EXPECT_EQ(sr->ucGrid2->Rows(), 1) << "no analysis between cycles";
    sr->CkCiclic->setChecked(false);
    ASSERT_TRUE(WaitFor([&] { return sr->TestStatus() != ::Test::kInCorso; }, 90000)) << "phase " << sr->Fase();
    EXPECT_EQ(sr->TestStatus(), ::Test::kTerminato);
    EXPECT_EQ(sr->LbCycleCounter->text(), "2");
    ControllaTreStep(); // the last cycle is analysed
    EXPECT_GE(sim.requestCount("00E1107D0"), 2) << "each cycle goes back to the start";
}

TEST_F(StepResponseSim, StartOnlyTableIsRefusedAndNothingMoves)
{
    sr->ScriviTabella({{"20", "--", "1"}});
    Avvia();
    EXPECT_EQ(sr->TestStatus(), ::Test::kNonAvviato);
    EXPECT_EQ(::Test::TipoTestAttivo, 0);
    EXPECT_TRUE(Messages().contains("Test parameters not defined")) << Messages().join('|').toStdString();
    EXPECT_TRUE(sr->ModificaAbilitata);
    Pump(300);
    for (const QString& r : Requests())
        EXPECT_NE(r.left(4), "00E1") << "no move";
}

TEST_F(StepResponseSimOvershoot, OvershootOfARingingValve)
{
    // A damping ratio of 0.5 overshoots by about 16 % of the step: 4.9 % on
    // a 30 % step, less the 0.5 % dead band; five seconds let it settle.
    sr->ScriviTabella({{"20", "--", "1"}, {"50", "0", "5"}});
    Avvia();
    ASSERT_EQ(sr->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return sr->TestStatus() != ::Test::kInCorso; }, 90000)) << "phase " << sr->Fase();
    ASSERT_EQ(sr->TestStatus(), ::Test::kTerminato) << Messages().join('|').toStdString();
    RegistraPunti("sim_overshoot.txt");
    ASSERT_EQ(sr->ucGrid2->Rows(), 1);
    bool ok = false;
    const double sovra = sr->ucGrid2->data(1, 6).trimmed().toDouble(&ok);
    EXPECT_TRUE(ok && sovra > 3 && sovra < 6) << sr->ucGrid2->data(1, 6).toStdString();
    const double finale = sr->ucGrid2->data(1, 8).trimmed().section(' ', 0, 0).toDouble(&ok);
    EXPECT_TRUE(ok && std::abs(finale - 50) <= 0.5) << sr->ucGrid2->data(1, 8).toStdString();
}
