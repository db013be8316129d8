// The simulated actuator as a HART field device, seen through the program's
// HART link: one device with the high-speed one. Its valve holds in Manual
// and takes a move over command 146, which every reading shows (commands 1,
// 3, 33 and the trend's points); its pressures are bar for its system type
// in the main window and in the trend alike; a move or a probe constant out
// of its range is refused and changes nothing.
#include "HartSupport.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace {

constexpr int kPort = 47;

class SimulatedHartActuator : public HartLinkFixture<::testing::TestWithParam<int>> {
protected:
    SimulatedHartActuator() : HartLinkFixture(kPort, GetParam()) {}

    void PrimaDellaLinea() override
    {
        // What the start-up sets for the system type.
        General::TipoAppli = static_cast<int16_t>(type);
        General::FattorePressione = type == 1 ? 100 : 10;
        // Out Of Service (the fixture's): the valve holds and takes writes.
    }

    static QStringList Shown()
    {
        QStringList s;
        for (const auto& b : MsgBoxTest::Log())
            s << b.text;
        return s;
    }

    // The device put in Manual as the user chooses it and its valve moved
    // to 30 % over command 146, as the main window's "Set" sends it; true
    // once command 3 shows the valve there.
    bool InManualA30()
    {
        if (!StatoServizioScelto(2))
            return false;
        m->TPos->setText(QStringLiteral("30"));
        if (!m->HARTRunRequest(146))
            return false;
        return WaitFor(
            [&] {
                m->TPosPerc->clear();
                return m->HARTRunRequest(3) && m->TPosPerc->text() == QStringLiteral("30.00");
            },
            30000);
    }

    // One exchange of `command` with its request `data` through the
    // program's port layer, past the program's checks, the frame built from
    // the wire format: the reply's data (response code, device status,
    // payload), empty without a reply.
    QByteArray Scambio(int command, const QByteArray& data = {})
    {
        QByteArray frame(5, char(0xFF));
        frame += char(0x82);
        frame += hart.longAddress();
        frame += static_cast<char>(command);
        frame += static_cast<char>(data.size());
        frame += data;
        frame += static_cast<char>(SimHart::Checksum(frame.mid(5)));
        unsigned char reply[256] = {};
        int32_t length = 0;
        const int esito = SerialWrapper::SendReceiveHart(reinterpret_cast<const unsigned char*>(frame.constData()),
                                                         static_cast<uint8_t>(frame.size()), reply, length, 100, 0);
        if (esito != 0)
            return {};
        const QByteArray r(reinterpret_cast<const char*>(reply), length);
        const qsizetype delimiter = r.indexOf(char(0x86));
        if (delimiter < 0 || r.size() < delimiter + 8)
            return {};
        const int count = static_cast<quint8>(r[delimiter + 7]);
        return r.mid(delimiter + 8, count);
    }

    static double Numero(const QString& text) { return text.toDouble(); }

    const int type = GetParam();
    FrmGraf* g = FrmGraf::instance();
};

TEST_P(SimulatedHartActuator, AMoveOver146ShowsInEveryReadingAndInTheTrendsPoints)
{
    ASSERT_TRUE(InManualA30()) << m->TPosPerc->text().toStdString();
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('|').toStdString();
    EXPECT_EQ(m->TPosReq->text(), QStringLiteral("30.00"));
    // The input signal sweeps 20 % to 80 % of its range whatever the valve
    // does.
    EXPECT_GE(Numero(m->TmA->text()), 7.2) << m->TmA->text().toStdString();
    EXPECT_LE(Numero(m->TmA->text()), 16.8) << m->TmA->text().toStdString();

    m->TPosPerc->clear();
    m->TPosReq->clear();
    ASSERT_TRUE(m->HARTRunRequest(33, 2));
    EXPECT_EQ(m->TPosPerc->text(), QStringLiteral("30.00"));
    EXPECT_EQ(m->TPosReq->text(), QStringLiteral("30.00"));

    // Command 1: the primary variable, the set-point in percent (unit 57).
    const QByteArray primaria = Scambio(1);
    ASSERT_EQ(primaria.size(), 7) << primaria.toHex().toStdString();
    EXPECT_EQ(static_cast<quint8>(primaria[0]), 0);
    EXPECT_EQ(static_cast<quint8>(primaria[2]), 57);
    EXPECT_NEAR(SimHart::FloatDa(primaria, 3), 30.0f, 0.005f);
    // Command 2: the loop current and its percent of the 4-20 mA range.
    const QByteArray corrente = Scambio(2);
    ASSERT_EQ(corrente.size(), 10) << corrente.toHex().toStdString();
    const float mA = SimHart::FloatDa(corrente, 2);
    EXPECT_GE(mA, 7.2f);
    EXPECT_LE(mA, 16.8f);
    EXPECT_NEAR(SimHart::FloatDa(corrente, 6), (mA - 4.0f) / 16.0f * 100.0f, 0.01f);

    // The pressures in bar: the supply of the system type, read alike by
    // the main window and the trend.
    const double supply = type == 1 ? 6.0 : 150.0;
    const QRegularExpression formato(type == 1 ? QStringLiteral("^\\d+\\.\\d\\d$") : QStringLiteral("^\\d+\\.\\d$"));
    ASSERT_TRUE(m->HARTRunRequest(33, 0));
    EXPECT_EQ(m->LbUIPI->text(), QStringLiteral("[bar]"));
    const QStringList principale{m->TPI->text(), m->TPA->text(), m->TPB->text()};
    for (const QString& p : principale)
        EXPECT_TRUE(formato.match(p).hasMatch()) << p.toStdString();
    EXPECT_NEAR(Numero(principale[0]), supply, supply * 0.015) << principale[0].toStdString();

    // The trend's points: the same valve, the same pressures in the same
    // units, each point with its own number.
    ASSERT_TRUE(m->HARTRunRequest(159, 0));
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        g->LbActPosition->clear();
        // The device records a point a period after the one before: asked
        // sooner, it answers that it has none yet.
        ASSERT_TRUE(WaitFor([&] { return m->HARTRunRequest(160, n) && General::UltimoPuntoGrafHart == n; }, 10000));
        EXPECT_EQ(g->LbActPosition->text(), QStringLiteral("30.00"));
        EXPECT_EQ(g->LbReqPosition->text(), QStringLiteral("30.00"));
        // Readings of two moments differ by the supply's ripple (1 %) and,
        // in the chambers, by the friction of a valve still creeping onto
        // its set-point (5 % of the supply).
        const QStringList trend{g->LbPI->text(), g->LbPA->text(), g->LbPB->text()};
        for (int s = 0; s < 3; ++s) {
            EXPECT_TRUE(formato.match(trend[s]).hasMatch()) << trend[s].toStdString();
            EXPECT_NEAR(Numero(trend[s]), Numero(principale[s]), supply * (s == 0 ? 0.025 : 0.08))
                << trend[s].toStdString() << " in the trend, " << principale[s].toStdString() << " before";
        }
    }
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('|').toStdString();
}

TEST_P(SimulatedHartActuator, AMoveIsFollowedOnlyWhileTheValveHoldsAndOnlyWithinTheStroke)
{
    // In Service the positioner follows its input: a move is taken and
    // forgotten, and the set-point sweeps on. The program sends no move In
    // Service, so the device is sent one past it.
    ASSERT_TRUE(StatoServizioScelto(1));
    const QByteArray mossa = Scambio(146, SimHart::Float(30.0f));
    ASSERT_EQ(mossa.size(), 6) << mossa.toHex().toStdString();
    EXPECT_EQ(static_cast<quint8>(mossa[0]), 0);
    EXPECT_NEAR(SimHart::FloatDa(mossa, 2), 30.0f, 0.005f);
    ASSERT_TRUE(m->HARTRunRequest(3));
    const QString prima = m->TPosReq->text();
    EXPECT_TRUE(WaitFor(
        [&] {
            return m->HARTRunRequest(3) && m->TPosReq->text() != prima;
        },
        30000))
        << "the set-point stands at " << prima.toStdString();

    // Held in Manual at 30 %, a move beyond the stroke is refused, as is a
    // recording started with one, and the valve stays.
    ASSERT_TRUE(InManualA30()) << m->TPosPerc->text().toStdString();
    MsgBoxTest::Clear();
    const struct {
        int command;
        const char* target;
        const char* shown;
    } cases[] = {
        {146, "150", "Field Device Response on Command 146\nError 0x03 = Passed Parameter Too Large"},
        {146, "-5", "Field Device Response on Command 146\nError 0x04 = Passed Parameter Too Small"},
        {159, "101", "Field Device Response on Command 159\nError 0x03 = Passed Parameter Too Large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        MsgBoxTest::Clear();
        const int parameter = c.command == 159 ? 1 : 0;
        (c.command == 159 ? g->TPosGraf : m->TPos)->setText(QString::fromLatin1(c.target));
        EXPECT_FALSE(m->HARTRunRequest(c.command, parameter));
        EXPECT_EQ(Shown(), QStringList{QString::fromLatin1(c.shown)});
    }
    // Long enough for a move taken to have shown: the valve is where it was.
    for (int volta = 0; volta < 5; ++volta) {
        ASSERT_TRUE(m->HARTRunRequest(3));
        EXPECT_EQ(m->TPosReq->text(), QStringLiteral("30.00"));
        EXPECT_EQ(m->TPosPerc->text(), QStringLiteral("30.00"));
    }
}

TEST_P(SimulatedHartActuator, TheProbeConstantStaysWithinTheRangeOfItsType)
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    General::AggiornamentoInCorso = true;
    adv->FillProbeType(true);
    adv->CmbCalibType->clear();
    adv->CmbCalibType->addItems({QStringLiteral("Autosearch"), QStringLiteral("Manual")});
    adv->TProbeConst->clear();
    General::AggiornamentoInCorso = false;

    // What the high-speed link reads too: an LVDT probe with its constant
    // of 100.
    ASSERT_TRUE(m->HARTRunRequest(132));
    EXPECT_EQ(adv->CmbProbeType->currentIndex(), 0);
    EXPECT_EQ(adv->TProbeConst->text(), QStringLiteral("100"));

    // 100 to 3000 for an LVDT or MicroPulse probe, 10 to 800 for a 20-4 mA
    // or 4-20 mA one (kept in tenths on the high-speed link).
    const struct {
        int probe;
        const char* constant;
        int refusal; // response code, 0 taken
        int kept;    // the probe type and constant afterwards, as
        const char* keptConstant;
        int word58;  // the high-speed link's variable 58 holds it
    } cases[] = {
        {1, "2.5", 4, 0, "100", 100},      {1, "1500", 0, 1, "1500", 1500}, {0, "3001", 3, 1, "1500", 1500},
        {2, "1500", 3, 1, "1500", 1500},   {2, "80", 0, 2, "80", 800},      {3, "9.5", 4, 2, "80", 800},
        {3, "800", 0, 3, "800", 8000},     {0, "99", 4, 3, "800", 8000},
    };
    bool scritto = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.constant);
        MsgBoxTest::Clear();
        General::AggiornamentoInCorso = true;
        adv->CmbProbeType->setCurrentIndex(c.probe);
        adv->TProbeConst->setText(QString::fromLatin1(c.constant));
        adv->CmbCalibType->setCurrentIndex(1);
        General::AggiornamentoInCorso = false;
        EXPECT_EQ(m->HARTRunRequest(131), c.refusal == 0);
        scritto = scritto || c.refusal == 0;
        if (c.refusal != 0) {
            EXPECT_EQ(Shown(), QStringList{QStringLiteral("Field Device Response on Command 131\nError 0x0%1 = %2")
                                               .arg(c.refusal)
                                               .arg(c.refusal == 3 ? QStringLiteral("Passed Parameter Too Large")
                                                                   : QStringLiteral("Passed Parameter Too Small"))});
        }
        General::AggiornamentoInCorso = true;
        adv->TProbeConst->clear();
        adv->CmbCalibType->setCurrentIndex(-1);
        General::AggiornamentoInCorso = false;
        ASSERT_TRUE(m->HARTRunRequest(132));
        EXPECT_EQ(adv->CmbProbeType->currentIndex(), c.kept);
        EXPECT_EQ(adv->TProbeConst->text(), QString::fromLatin1(c.keptConstant));
        EXPECT_EQ(sim.word(58), c.word58);
        // The calibration type is the hydraulic actuator's: "Manual" once a
        // write was taken.
        EXPECT_EQ(adv->CmbCalibType->currentIndex(), type == 1 ? -1 : scritto ? 1 : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, SimulatedHartActuator, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? "Pneumatic" : "Hydraulic";
                         });

} // namespace
