// The slow trend against the simulated actuator on the high-speed link: it
// fills from the live polling and its reference lines follow the device's
// travel-control values.
#include "SimActuator.h"
#include "TestSupport.h"
#include "chart/SlowTrend.h"
#include "chart/clsGraph.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/ClsIniPar.h"
#include "link/FrmDbgCom.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

class SlowTrendLive : public ::testing::Test {
protected:
    static constexpr int kPort = 61;

    void SetUp() override
    {
        // The main window as a new start-up finds it: no sample waiting,
        // no trips of a device an earlier test talked to.
        w->ResetAvvio();
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SlowGraph::Reset();
        SlowGraph::NuovoGrafico();
        FrmDbgCom::instance()->Unload();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        General::FattorePressione = 100;
        General::VersioneDSP = 510;
        w->PressA = w->PressB = w->PressI = General::kNonRicevuto;
        for (QComboBox* box : w->CmbOpzLim)
            if (box->count() == 0)
                box->addItems({"Off", "Limit", "Cut Off", "Soft Cut Off"});
        w->SSTabMain->setCurrentIndex(0);
        w->PicCrv->resize(600, 300);
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        w->AvviaLetturaIniziale();
    }

    void TearDown() override
    {
        w->TimerGraf->stop();
        w->TimerGraf1->stop();
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        SlowGraph::Reset();
        MsgBoxTest::Clear();
        General::Reset();
    }

    clsDataGraph& set() { return SlowGraph::GraficoSlow().CurveSet(0); }

    std::vector<std::array<int32_t, 11>> Punti()
    {
        std::vector<std::array<int32_t, 11>> out;
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        SlowGraph::GraficoSlow().SaveIndexPoint();
        for (bool first = true; set().GetNextPoint(first, v, colore); first = false)
            out.push_back(v);
        SlowGraph::GraficoSlow().ResetIndexPoint();
        return out;
    }

    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
};

TEST_F(SlowTrendLive, FillsFromTheLivePollingAndIsDrawn)
{
    AvviaSlowGraph();
    // Every point once a whole round of the slow refresh has brought the
    // pressures: at least three such points.
    ASSERT_TRUE(WaitFor(
        [&] {
            int conPressioni = 0;
            for (const auto& p : Punti())
                conPressioni += p[5] != General::kNonRicevuto;
            return conPressioni >= 3;
        },
        30000));
    const auto punti = Punti();
    int32_t xPrima = -1;
    bool motoreMosso = false;
    for (const auto& p : punti) {
        EXPECT_GT(p[0], xPrima) << "time grows from sample to sample";
        xPrima = p[0];
        // The simulated valve swings between 20 % and 80 %.
        EXPECT_GE(p[1], 1900);
        EXPECT_LE(p[1], 8100);
        EXPECT_GE(p[2], 1900);
        EXPECT_LE(p[2], 8100);
        EXPECT_EQ(p[8], 0) << "no trips";
        if (p[5] == General::kNonRicevuto)
            continue;
        // Supply 6 bar (x 100), split between the chambers by position.
        EXPECT_NEAR(p[5], 600, 8);
        EXPECT_NEAR(p[3] + p[4], p[5], 2);
        // The step motor and the encoder from the advanced window: the
        // spool's opening, inside its limits, the aligned encoder with it.
        EXPECT_GE(p[6], -3100) << "step-motor position";
        EXPECT_LE(p[6], 3100) << "step-motor position";
        EXPECT_NEAR(p[7], p[6], 300) << "encoder position";
        motoreMosso = motoreMosso || p[6] != 0;
    }
    EXPECT_TRUE(motoreMosso) << "the spool opens while the valve swings";
    // One sample per status reply at most: no more points than 700 replies.
    EXPECT_LE(static_cast<int>(punti.size()), sim.requestCount("02BC0"));

    // The drawing timer puts the positions on the picture: the requested one
    // in red over the actual one in blue where the valve keeps up.
    ASSERT_TRUE(WaitFor(
        [&] {
            const QImage img = w->PicCrv->image();
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (const QRgb c = img.pixel(x, y) & 0xFFFFFF; c == 0x0000FF || c == 0xFF0000)
                        return true;
            return false;
        },
        5000));
}

TEST_F(SlowTrendLive, ReferenceLinesFollowTheDevicesTravelControl)
{
    sim.setWord(56, 9800); // high value, hundredths of %
    sim.setWord(57, 200);  // low value
    sim.setWord(68, 2);    // high option "Cut Off"
    sim.setWord(91, 1);    // low option "Limit"
    sim.setWord(69, 50);   // dead band 0.50 %
    for (int var : {56, 57, 68, 91, 69})
        w->SendChar(HexWord(var) + QStringLiteral("0"));
    const clsGraph& g = SlowGraph::GraficoSlow();
    ASSERT_TRUE(WaitFor(
        [&] {
            return g.LineaOr(2).Valore == 9800 && g.LineaOr(3).Abilitata && g.LineaOr(0).Abilitata &&
                   g.LineaOr(3).Valore == 9750;
        },
        10000));
    EXPECT_EQ(g.LineaOr(2).Etichetta, "CutOff");
    EXPECT_FLOAT_EQ(g.LineaOr(0).Valore, 200);
    EXPECT_EQ(g.LineaOr(0).Etichetta, "Limit");
    EXPECT_FALSE(g.LineaOr(1).Abilitata) << "a limit has no dead-band line";

    // The device's new low value moves the low lines.
    sim.setWord(57, 500);
    w->SendChar(HexWord(57) + QStringLiteral("0"));
    EXPECT_TRUE(WaitFor([&] { return g.LineaOr(0).Valore == 500; }, 10000));
    EXPECT_FLOAT_EQ(g.LineaOr(1).Valore, 550);
}

} // namespace
