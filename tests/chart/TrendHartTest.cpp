// The trend window over HART: command 159 starts the device's recording,
// then command 160 reads its points 1 to 200, and the acquisition stops by
// itself at the next redraw tick; a Stop ends the read early.
#include "HartSupport.h"
#include "ModalSupport.h"
#include "ScalaGrafico.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmSelezione.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>

namespace {

class TrendHart : public ::testing::Test {
protected:
    static constexpr int kPort = 24;

    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        sim = std::make_unique<SimActuator>(kPort, 1);
        hart = std::make_unique<SimHart>(*sim);
        hart->install();
        ASSERT_TRUE(sim->start());
        General::MCom = 1;
        General::ModCom = 2;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        m->m_Packet = new clsPacket;
        General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(kPort));
        ASSERT_EQ(General::StatoPorta, 0);
        m->m_Packet->SetPortHandle(General::StatoPorta);
        m->txtLongAddress->clear();
        m->txtPollingAddress->setText(QStringLiteral("0"));
        g->Grafico->Clear();
    }

    void TearDown() override
    {
        g->TimerGraf->stop();
        g->TimerHARTGraf->stop();
        g->m_bGrafRunning = false;
        g->hide();
        ChiudiLinkHart();
        sim->stop();
        m->IniziaOperazione(0);
        General::Reset();
        MsgBoxTest::Clear();
    }

    std::vector<int> Punti160() const
    {
        std::vector<int> n;
        for (const auto& r : hart->requests())
            if (r.command == 160)
                n.push_back(r.data.isEmpty() ? -1 : static_cast<uint8_t>(r.data[0]));
        return n;
    }

    // The points asked, each once however often the device answered it as
    // not recorded yet.
    std::vector<int> PuntiChiesti() const
    {
        std::vector<int> n = Punti160();
        n.erase(std::unique(n.begin(), n.end()), n.end());
        return n;
    }

    frmMain* m = frmMain::instance();
    FrmGraf* g = FrmGraf::instance();
    std::unique_ptr<SimActuator> sim;
    std::unique_ptr<SimHart> hart;
};

TEST_F(TrendHart, ReadsTwoHundredPointsThenStopsByItself)
{
    g->show();
    g->StartGrafico();
    ASSERT_EQ(hart->count(159), 1);
    ASSERT_TRUE(WaitFor([&] { return !g->m_bGrafRunning; }, 120000));
    EXPECT_TRUE(g->GraficoTerminato);
    const std::vector<int> punti = PuntiChiesti();
    ASSERT_EQ(punti.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(punti[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(g->Grafico->NumPunti(), 200);
    EXPECT_EQ(g->CmdStartGraf->text(), "Start");
    EXPECT_FALSE(m->GrafInCorso);
}

// The device records 200 points at its period from the moment 159 comes;
// read faster than it records them (as over a fast line), the points it has
// not recorded yet are answered as no point and asked again. The trend of a
// step then holds every point, spread over the whole recording at the
// device's period, the valve moving from where it stood to its target.
TEST_F(TrendHart, TheTrendOfAStepSpansItsRecording)
{
    constexpr int kPeriodoMs = 30;
    sim->setHartRecordingPeriod(kPeriodoMs);
    sim->setTargetPosition(2000);
    ASSERT_TRUE(WaitFor([&] { return std::abs(sim->word(216) - 2000) <= 20; }, 20000));
    // The step: the valve is sent to 80 % as the recording starts.
    const SimHart::CommandHandler previous = hart->commandHandler();
    SimActuator* device = sim.get();
    hart->setCommandHandler([previous, device](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        if (command == 159)
            device->setTargetPosition(8000);
        return previous && previous(command, data, payload, rc);
    });
    g->show();
    g->StartGrafico();
    ASSERT_TRUE(WaitFor([&] { return !g->m_bGrafRunning; }, 120000));
    EXPECT_TRUE(g->GraficoTerminato);
    ASSERT_EQ(g->Grafico->NumPunti(), 200);

    std::vector<std::array<int32_t, 11>> punti;
    std::array<int32_t, 11> v{};
    uint8_t colore = 0;
    for (bool primo = true; g->Grafico->GetNextPoint(primo, v, colore, 0); primo = false)
        punti.push_back(v);
    ASSERT_EQ(punti.size(), 200u);
    // Point n at (n - 1) periods from the start: the trend spans the
    // recording's 199 periods, not the moment of its read.
    for (size_t i = 1; i < punti.size(); ++i)
        ASSERT_EQ(punti[i][0] - punti[i - 1][0], kPeriodoMs) << "point " << i + 1;
    EXPECT_EQ(punti.back()[0] - punti.front()[0], 199 * kPeriodoMs);
    // The step as it was recorded: from 20 % at the start to 80 % at the
    // end, through the positions between.
    EXPECT_NEAR(punti.front()[1], 2000, 100);
    EXPECT_NEAR(punti.back()[1], 8000, 100);
    const auto meta = std::count_if(punti.begin(), punti.end(),
                                    [](const auto& p) { return p[1] > 3000 && p[1] < 7000; });
    EXPECT_GE(meta, 2) << "the valve's travel is in the trend";
    // Every point asked in order, none skipped (a point not recorded yet is
    // asked again).
    const std::vector<int> chiesti = PuntiChiesti();
    ASSERT_EQ(chiesti.size(), 200u);
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(chiesti[static_cast<size_t>(i)], i + 1);
    hart->setCommandHandler(previous);
}

TEST_F(TrendHart, StopEndsTheReadBeforeItsNextRequest)
{
    g->show();
    // The read loop lets window events run after every point: a Stop
    // clicked there ends it before its next request. The click is posted
    // as the device takes the request for point 5, so that it waits for the
    // first pending-events step after that point, however loaded the
    // machine: a click handled in the step that opens the next request
    // would let that request go out.
    constexpr int kStopAt = 5;
    const SimHart::CommandHandler previous = hart->commandHandler();
    QPushButton* bottone = g->CmdStartGraf;
    hart->setCommandHandler([previous, bottone](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        if (command == 160 && !data.isEmpty() && static_cast<uint8_t>(data[0]) == kStopAt)
            QMetaObject::invokeMethod(bottone, [bottone] { bottone->click(); }, Qt::QueuedConnection);
        return previous && previous(command, data, payload, rc);
    });
    g->StartGrafico();
    ASSERT_TRUE(WaitFor([&] { return !g->m_bGrafRunning && !g->TimerHARTGraf->isActive(); }, 30000));
    ASSERT_TRUE(AfterEarlierHartTraffic(*hart)) << "no answer to the closing read";
    const std::vector<int> punti = Punti160();
    EXPECT_EQ(punti, (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(g->Grafico->NumPunti(), kStopAt);
    EXPECT_EQ(g->CmdStartGraf->text(), "Start");
    EXPECT_FALSE(g->GraficoTerminato) << "a Stop is not the automatic end";
}

// The port lost while the HART read runs: the recording ends where it
// stands, with its word in the one box of the loss and the window's Start
// back; the device chosen next is asked for none of the cut recording's
// points, and Cancel leaves the program with no port and nothing running.
TEST_F(TrendHart, ALostPortEndsTheReadWithItsWordAndTheNextDeviceIsNotRead)
{
    for (const bool annulla : {true, false}) {
        SCOPED_TRACE(annulla ? "Cancel" : "a new device");
        if (!annulla) {
            // The device lost in the first round is back on the port.
            sim = std::make_unique<SimActuator>(kPort, 1);
            hart = std::make_unique<SimHart>(*sim);
            hart->install();
            ASSERT_TRUE(sim->start());
        }
        // Opened as the program opens its port, so that the loss is one of
        // a link that worked.
        General::PortCom = kPort;
        m->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        MsgBoxTest::Clear();
        std::unique_ptr<SimActuator> nuovoSim;
        std::unique_ptr<SimHart> nuovoHart;
        int scelte = 0;
        UtenteModale utente(
            [&](QWidget* d) {
                auto* scelta = qobject_cast<FrmSelezione*>(d);
                if (!scelta) {
                    ADD_FAILURE() << "unexpected window: " << qPrintable(d->windowTitle());
                    d->close();
                    return;
                }
                ++scelte;
                if (!annulla) {
                    nuovoSim = std::make_unique<SimActuator>(kPort, 1);
                    nuovoHart = std::make_unique<SimHart>(*nuovoSim);
                    nuovoHart->install();
                    if (nuovoSim->start()) {
                        scelta->CmdConferma->click();
                        return;
                    }
                }
                scelta->CmdAnnulla->click();
            },
            120000);
        // The device goes as it takes the request for point 5, while the
        // read runs.
        const SimHart::CommandHandler previous = hart->commandHandler();
        SimActuator* perso = sim.get();
        hart->setCommandHandler([previous, perso](int command, const QByteArray& data, QByteArray& payload, int& rc) {
            if (command == 160 && !data.isEmpty() && static_cast<uint8_t>(data[0]) == 5)
                QMetaObject::invokeMethod(qApp, [perso] { perso->stop(); }, Qt::QueuedConnection);
            return previous && previous(command, data, payload, rc);
        });
        g->show();
        g->CmdStartGraf->click();
        ASSERT_TRUE(WaitFor([&] { return scelte == 1 && !m->GrafInCorso; }, 60000));

        ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
        const QString box = MsgBoxTest::Log().front().text;
        EXPECT_TRUE(box.startsWith(QStringLiteral("Com Port Error"))) << box.toStdString();
        EXPECT_TRUE(box.contains(QStringLiteral("The graph stopped: the port was lost."))) << box.toStdString();
        EXPECT_FALSE(g->m_bGrafRunning);
        EXPECT_FALSE(g->TimerHARTGraf->isActive());
        EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
        EXPECT_TRUE(g->CmdStartGraf->isEnabled());
        if (annulla) {
            EXPECT_EQ(General::PortCom, -1);
            continue;
        }
        ASSERT_TRUE(nuovoHart);
        // A closing read answered: any request the cut recording would have
        // made of the new device has been made by then.
        ASSERT_TRUE(AfterEarlierHartTraffic(*nuovoHart)) << "no answer to the closing read";
        EXPECT_EQ(nuovoHart->count(159), 0);
        EXPECT_EQ(nuovoHart->count(160), 0);
        EXPECT_FALSE(g->m_bGrafRunning);
        sim = std::move(nuovoSim);
        hart = std::move(nuovoHart);
    }
}

TEST_F(TrendHart, MovesUseCommands146And159)
{
    g->TPosGraf->setText(QStringLiteral("40"));
    g->CmdMoveGraf_Click();
    EXPECT_EQ(hart->count(146), 1);
    g->CmdStartMoveGraf_Click();
    EXPECT_EQ(hart->count(159), 1);
    EXPECT_TRUE(g->TimerHARTGraf->isActive());
    g->TimerHARTGraf->stop();
}

// Start hides the history controls beside it and the picture grows: the
// points read over HART stand on the grid drawn for the new size.
TEST_F(TrendHart, GridAndScaleFollowThePictureWhenStartChangesTheLayout)
{
    QTemporaryDir dir;
    const QString avvio = ScalaGrafico::CaricaStoricoGrandeEAvvia(g, dir);
    ASSERT_TRUE(avvio.isEmpty()) << avvio.toStdString();
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 20; }, 60000));
    QString differenza;
    const bool segue = WaitFor(
        [&] {
            std::array<int32_t, 11> v{}, ultimo{};
            uint8_t colore = 0;
            for (bool primo = true; g->Grafico->GetNextPoint(primo, v, colore, 0); primo = false)
                ultimo = v;
            differenza = ScalaGrafico::Differenza(g, ultimo[1]);
            return differenza.isEmpty();
        },
        10000);
    EXPECT_TRUE(segue) << differenza.toStdString();
    g->StopGrafico();
}

} // namespace
