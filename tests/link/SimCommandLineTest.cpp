// The simulated actuator's executable as a user starts it: its usage text,
// and a HART field device that the program reaches through the port number
// the executable registered.
#include "HartSupport.h"
#include "LinkFixture.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

QString Simulatore()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/ylvane-sim");
}

// The simulator keeps its settings in `config`, apart from the tests'.
void InCartella(QProcess& sim, const QTemporaryDir& config)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
    sim.setProcessEnvironment(env);
}

TEST(SimCommandLine, HelpPrintsTheUsageAndTouchesNoSettings)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcess sim;
    InCartella(sim, config);
    sim.start(Simulatore(), {QStringLiteral("--help")});
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(sim.exitCode(), 0);
    const QString out = QString::fromLocal8Bit(sim.readAllStandardOutput());
    EXPECT_TRUE(out.contains(QStringLiteral("--link hs|hart"))) << qPrintable(out);
    QDirIterator files(config.path(), QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << qPrintable(files.next());

    // An unknown link is refused with the same text.
    sim.start(Simulatore(), {QStringLiteral("--link"), QStringLiteral("modem")});
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitCode(), 2);
    EXPECT_TRUE(QString::fromLocal8Bit(sim.readAllStandardError()).contains(QStringLiteral("usage:")));
}

TEST(SimCommandLine, HartDeviceAnswersOnTheRegisteredPort)
{
    constexpr int kPort = 45;
    General::Reset();
    MsgBoxTest::Enable();
    QProcess sim;
    sim.start(Simulatore(), {QStringLiteral("--link"), QStringLiteral("hart"), QStringLiteral("--port"),
                             QString::number(kPort), QStringLiteral("--type"), QStringLiteral("2")});
    ASSERT_TRUE(sim.waitForStarted(20000));
    ASSERT_TRUE(WaitFor([&] { return sim.canReadLine(); }, 20000));
    const QString line = QString::fromLocal8Bit(sim.readLine()).trimmed();
    EXPECT_TRUE(line.startsWith(QStringLiteral("45 /dev/"))) << qPrintable(line);

    frmMain* m = frmMain::instance();
    auto* mode = FrmAdvanced::instance()->CmbHARTMode;
    if (mode->count() == 0)
        mode->addItem(QStringLiteral("Time Management"));
    mode->setCurrentIndex(0);
    General::MCom = 1;
    General::TipoAppli = 2;
    m->m_Packet = new clsPacket;
    General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(kPort));
    EXPECT_EQ(General::StatoPorta, 0);
    m->m_Packet->SetPortHandle(General::StatoPorta);
    m->txtLongAddress->clear();
    m->txtPollingAddress->setText(QStringLiteral("0"));

    EXPECT_TRUE(m->HARTRunRequest(202, 0));
    EXPECT_EQ(General::TipoAppliDSP, 2);
    EXPECT_FALSE(m->txtLongAddress->text().isEmpty());

    ChiudiLinkHart();
    sim.terminate();
    EXPECT_TRUE(sim.waitForFinished(20000));
    General::Reset();
    MsgBoxTest::Clear();
    MsgBoxTest::Enable(false);
}

TEST(SimCommandLine, ThePortNumberLeavesTheSettingsWhenTheSimulatorEnds)
{
    QTemporaryDir config;
    ASSERT_TRUE(config.isValid());
    QProcess sim;
    InCartella(sim, config);
    sim.start(Simulatore(), {QStringLiteral("--port"), QStringLiteral("47")});
    ASSERT_TRUE(sim.waitForStarted(20000));
    ASSERT_TRUE(WaitFor([&] { return sim.canReadLine(); }, 20000));
    const QString path = QString::fromLocal8Bit(sim.readLine()).trimmed().section(QLatin1Char(' '), 1);
    ASSERT_TRUE(path.startsWith(QStringLiteral("/dev/"))) << qPrintable(path);

    // The user's settings file, as the program reads it.
    const QString file = config.path() + QStringLiteral("/Ylvane/Ylvane.conf");
    auto registered = [&file] {
        QSettings s(file, QSettings::IniFormat);
        return s.value(QStringLiteral("Ports/47")).toString();
    };
    EXPECT_EQ(registered(), path);

    sim.terminate();
    ASSERT_TRUE(sim.waitForFinished(20000));
    EXPECT_EQ(sim.exitCode(), 0);
    EXPECT_TRUE(registered().isEmpty()) << "no dead entry is left in the port list";
}

// The executable on the program's high-speed link, pneumatic or hydraulic,
// as the README's main command starts it, put in Manual so that it takes
// the moves and the wave generator a diagnostic test sends.
class SimulatorOnTheLink : public LinkTest, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kPortaSim = 49;

    void SetUp() override
    {
        Prepare();
        process.start(Simulatore(), {QStringLiteral("--port"), QString::number(kPortaSim), QStringLiteral("--type"),
                                     QString::number(GetParam())});
        ASSERT_TRUE(process.waitForStarted(20000));
        ASSERT_TRUE(WaitFor([&] { return process.canReadLine(); }, 20000));
        OpenLink(kPortaSim, GetParam());
        if (HasFatalFailure())
            return;
        Write(66, 2);
        ASSERT_TRUE(ReadUntil(700, [](const QString& r) { return Field(r, 2) == 2; }));
    }

    void TearDown() override
    {
        LinkTest::TearDown();
        process.terminate();
        EXPECT_TRUE(process.waitForFinished(20000));
    }

    struct Campione {
        int tempo, posizione, richiesta, pa, pb, pi;
    };
    // The sample frames the program was handed since `from`.
    std::vector<Campione> Campioni(size_t from) const
    {
        std::vector<Campione> c;
        for (size_t i = from; i < handed.size(); ++i)
            if (handedVars[i] == 228)
                c.push_back({Field(handed[i], 1), Field(handed[i], 2), Field(handed[i], 3), Field(handed[i], 4),
                             Field(handed[i], 5), Field(handed[i], 6)});
        return c;
    }

    QProcess process;
};

// The frequency test with its defaults (1 Hz, 10 %, 4 cycles around 50 %):
// its set-up, its start move, the stream and the generator's start, as the
// test sends them. The requested position swings by the amplitude for the
// cycles, the valve swings after it, friction shows in the chamber
// pressures against the motion, and afterwards both hold the offset.
TEST_P(SimulatorOnTheLink, TheFrequencyTestsWaveSwingsTheValveByItsAmplitudeThenHoldsItsOffset)
{
    const std::pair<int, int> impostazione[] = {{299, 0}, {353, 0},  {352, 0}, {351, 0}, {350, 1},   {340, 1},
                                                {310, 100}, {300, 1000}, {330, 4}, {320, 5000}, {225, 5000}};
    for (const auto& [var, valore] : impostazione)
        Write(var, valore);
    ASSERT_TRUE(ReadUntil(700, [](const QString& r) { return std::abs(Field(r, 3) - 5000) <= 20; }));
    const size_t from = handed.size();
    w->SendChar(QStringLiteral("00E42"));
    Write(299, 2);
    // The generator starts when its command arrives, which on a busy
    // machine may be a while after the stream: its cycles are timed from
    // the first sample whose set-point leaves the offset, in the device's
    // own sample time.
    auto inizio = [](const std::vector<Campione>& c) {
        const auto it = std::find_if(c.begin(), c.end(), [](const Campione& k) { return k.richiesta != 5000; });
        return it == c.end() ? -1 : it->tempo;
    };
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto c = Campioni(from);
            // Nine seconds of the wave, or the stream's ten seconds over.
            return inizio(c) >= 0 && (c.back().tempo > inizio(c) + 9000 || c.back().tempo >= 9990);
        },
        60000));

    const auto campioni = Campioni(from);
    const int t0 = inizio(campioni);
    int richMin = 10000, richMax = 0, posMin = 10000, posMax = 0;
    double salita = 0, discesa = 0;
    int nSalita = 0, nDiscesa = 0, nFermo = 0;
    for (size_t i = 1; i < campioni.size(); ++i) {
        const Campione& c = campioni[i];
        if (c.tempo < t0) {
            EXPECT_NEAR(c.posizione, 5000, 20) << "before the wave, at " << c.tempo << " ms";
        } else if (c.tempo < t0 + 4000) {
            richMin = std::min(richMin, c.richiesta);
            richMax = std::max(richMax, c.richiesta);
            posMin = std::min(posMin, c.posizione);
            posMax = std::max(posMax, c.posizione);
            const int passo = c.posizione - campioni[i - 1].posizione;
            if (passo >= 5) {
                salita += c.pa - c.pb;
                ++nSalita;
            } else if (passo <= -5) {
                discesa += c.pa - c.pb;
                ++nDiscesa;
            }
        } else if (c.tempo > t0 + 6500) {
            EXPECT_EQ(c.richiesta, 5000) << "at " << c.tempo << " ms";
            EXPECT_NEAR(c.posizione, 5000, 20) << "at " << c.tempo << " ms";
            ++nFermo;
        }
    }
    EXPECT_GT(nFermo, 10) << "no sample after the wave: it began " << t0 << " ms into the stream";
    EXPECT_GE(richMax, 5950);
    EXPECT_LE(richMax, 6000);
    EXPECT_LE(richMin, 4050);
    EXPECT_GE(richMin, 4000);
    // A valve that lags 250 ms follows a 1 Hz sine with about half its swing.
    EXPECT_GT(posMax - posMin, 800);
    EXPECT_LT(posMax - posMin, 2000);
    ASSERT_GT(nSalita, 20);
    ASSERT_GT(nDiscesa, 20);
    EXPECT_GT(salita / nSalita, discesa / nDiscesa + 20) << "no friction against the motion";
}

// A move with a ramp of 10 s for the whole stroke, as the valve signature
// test sends its strokes: part of its time after the request the set-point
// stands part of the way with the valve behind it; it never steps back and
// reaches the target after several seconds, not at once.
TEST_P(SimulatorOnTheLink, AMoveWithARampIsUnderWayPartOfItsTime)
{
    Write(225, 0);
    ASSERT_TRUE(ReadUntil(700, [](const QString& r) { return Field(r, 3) <= 20; }));
    QElapsedTimer t;
    t.start();
    w->SendChar(QStringLiteral("00E12") + Hex4(10000) + Hex4(100));
    struct Visto {
        qint64 ms;
        int richiesta, posizione;
    };
    std::vector<Visto> visti;
    ASSERT_TRUE(ReadUntil(
        700,
        [&](const QString& r) {
            visti.push_back({t.elapsed(), Field(r, 4), Field(r, 3)});
            return Field(r, 4) == 10000 && Field(r, 3) >= 9980;
        },
        60000));
    int aMeta = 0;
    for (size_t i = 0; i < visti.size(); ++i) {
        const Visto& v = visti[i];
        if (i > 0) {
            EXPECT_GE(v.richiesta, visti[i - 1].richiesta) << "at " << v.ms << " ms";
        }
        if (v.richiesta > 2000 && v.richiesta < 8000) {
            ++aMeta;
            EXPECT_LT(v.posizione, v.richiesta) << "at " << v.ms << " ms";
            EXPECT_GT(v.posizione, v.richiesta - 1000) << "at " << v.ms << " ms";
        }
    }
    EXPECT_GT(aMeta, 5) << "the set-point went to its target without a ramp";
    const auto arrivo = std::find_if(visti.begin(), visti.end(), [](const Visto& v) { return v.richiesta == 10000; });
    ASSERT_NE(arrivo, visti.end());
    EXPECT_GT(arrivo->ms, 5000);
}

// The valve signature test's strokes with its default inputs, -5 % and
// 105 %, beyond the valve's ends to find them: the set-point goes beyond,
// the valve stands on its stops at 0.00 % and 100.00 %, and no chamber
// holds less than nothing or more than the supply, on the way or on a stop.
TEST_P(SimulatorOnTheLink, BeyondItsEndsTheValveStandsOnItsStopsWithinItsSupply)
{
    w->SendChar(QStringLiteral("00E11FE0C")); // -5 % at once
    ASSERT_TRUE(ReadUntil(700, [](const QString& r) { return Field(r, 3) == 0 && Field(r, 4) == -500; }))
        << "the valve does not come to rest on its closed stop";
    const size_t from = handed.size();
    w->SendChar(QStringLiteral("00E42"));
    w->SendChar(QStringLiteral("00E12") + Hex4(10500) + Hex4(20)); // to 105 % in about 2 s
    // Until the valve has stood on its open stop for a second of samples;
    // a stream that ends (ten seconds of device time) is asked for again.
    ASSERT_TRUE(WaitFor(
        [&] {
            const auto c = Campioni(from);
            if (!c.empty() && c.back().tempo >= 9900 && QueueIdle())
                w->SendChar(QStringLiteral("00E42"));
            return std::count_if(c.begin(), c.end(), [](const Campione& k) {
                       return k.richiesta == 10500 && k.posizione == 10000;
                   }) > 100;
        },
        60000))
        << "the valve does not come to rest on its open stop";
    int richMin = 20000, richMax = -20000, posMin = 20000, posMax = -20000;
    for (const Campione& c : Campioni(from)) {
        richMin = std::min(richMin, c.richiesta);
        richMax = std::max(richMax, c.richiesta);
        posMin = std::min(posMin, c.posizione);
        posMax = std::max(posMax, c.posizione);
        EXPECT_GE(c.pa, 0) << "at " << c.tempo << " ms";
        EXPECT_GE(c.pb, 0) << "at " << c.tempo << " ms";
        EXPECT_LE(c.pa, c.pi) << "at " << c.tempo << " ms";
        EXPECT_LE(c.pb, c.pi) << "at " << c.tempo << " ms";
    }
    EXPECT_EQ(richMin, -500);
    EXPECT_EQ(richMax, 10500);
    EXPECT_EQ(posMin, 0);
    EXPECT_EQ(posMax, 10000);
}

INSTANTIATE_TEST_SUITE_P(BothSystemTypes, SimulatorOnTheLink, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? "Pneumatic" : "Hydraulic";
                         });

} // namespace
