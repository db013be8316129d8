// The read-back against the simulated actuator, through the real request
// queue and receiver.
#include "DecoderFixture.h"
#include "SimActuator.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "link/StatoDispositivo.h"

#include <QElapsedTimer>
#include <vector>

namespace {

class ReadBackSim : public ::testing::Test {
protected:
    static constexpr int kPort = 23;

    void SetUp() override
    {
        General::Reset();
        General::ResetDecoder();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        DataDef::InitNomiEventi();
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        General::VersioneDSP = 527; // what the device's version reply gives
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
    }

    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        frmOK::instance()->hide();
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        General::Reset();
        General::ResetDecoder();
    }

    static bool DownloadOk()
    {
        return frmOK::instance()->LblStato->text() == QStringLiteral("Download ok");
    }

    // The variables read, in order, resends folded.
    std::vector<int> Letti() const
    {
        std::vector<int> vars;
        for (const QByteArray& r : sim.requests()) {
            if (r.size() != 5 || r.at(4) != '0')
                continue;
            const int var = r.left(4).toInt(nullptr, 16);
            if (vars.empty() || vars.back() != var)
                vars.push_back(var);
        }
        return vars;
    }

    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
};

TEST_F(ReadBackSim, ReadsEveryVariableOfTheListInOrderAndEndsWithDownloadOk)
{
    w->SendChar(QStringLiteral("00320"));
    ASSERT_TRUE(WaitFor(DownloadOk, 60000));
    std::vector<int> expected{50, 118};
    for (int v : Download::ListaPerVersione(527))
        if (v != 0)
            expected.push_back(v);
    EXPECT_EQ(Letti(), expected);
    EXPECT_FALSE(w->RefreshAllParameters);
    EXPECT_TRUE(StatoNoto().ParametriNoti());
    EXPECT_EQ(General::OrigineDati, 1);
    EXPECT_EQ(FrmWait::instance()->ProgressBarWait->value(), 100);
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

TEST_F(ReadBackSim, AVariableTheDeviceNeverAnswersIsGivenUpReportedAndTheReadBackEnds)
{
    // The queue gives the silent variable up after its third time-out; the
    // read-back then goes on without it and names it at the end.
    const std::vector<int> list = Download::ListaPerVersione(527);
    int silent = 0;
    for (int v : list)
        if (v != 0 && v != 118)
            silent = v;
    ASSERT_NE(silent, 0);
    sim.setSilent(silent, true);
    w->SendChar(QStringLiteral("00320"));
    ASSERT_TRUE(WaitFor([] { return frmOK::instance()->LblStato->text() == QStringLiteral("Download incomplete"); },
                        90000));
    EXPECT_EQ(sim.requestCount(SimActuator::Hex(silent, 4) + '0'), 3);
    EXPECT_FALSE(w->RefreshAllParameters);
    // Named in the notice itself, the one box of the ending.
    EXPECT_TRUE(frmOK::instance()->LblDettagli->text().contains(QStringLiteral("(%1)").arg(silent)))
        << frmOK::instance()->LblDettagli->text().toStdString();
    EXPECT_TRUE(MsgBoxTest::Log().empty());
}

// A device that stops answering half-way through the list: the read-back
// stops after a few requests in a row go unanswered, instead of giving each
// of the rest up one time-out after another, and the live values of before
// no longer pass for live.
TEST_F(ReadBackSim, ADeviceThatFallsSilentHalfWayStopsTheReadBackWithinAFewRequests)
{
    sim.setData(700, SimActuator::Hex(0x0101, 4) + SimActuator::Hex(1, 4) +
                         SimActuator::Hex(2500, 4) + SimActuator::Hex(2500, 4) +
                         SimActuator::Hex(8000, 4) + QByteArray(20, '0'));
    w->SendChar(QStringLiteral("02BC0"));
    ASSERT_TRUE(WaitFor([this] { return w->TPosPerc->text() == QStringLiteral("25.00"); }, 10000));

    w->SendChar(QStringLiteral("00320"));
    // Silent from the middle of the list on.
    const size_t meta = Download::ListaPerVersione(527).size() / 2;
    ASSERT_TRUE(WaitFor([&] { return Letti().size() >= meta; }, 60000));
    sim.dropReplies(1000000);
    const size_t lettiAlSilenzio = Letti().size();
    QElapsedTimer orologio;
    orologio.start();
    ASSERT_TRUE(WaitFor([] { return frmOK::instance()->LblStato->text() == QStringLiteral("Download failed"); },
                        120000));
    const qint64 durata = orologio.elapsed();

    // The request in flight when the device fell silent, and at most three
    // more: not the hundred or so left in the list.
    EXPECT_LE(Letti().size(), lettiAlSilenzio + 4);
    // Each unanswered request costs its time-out and resends (about 2.6 s);
    // a read-back through the rest of the list took minutes.
    EXPECT_LT(durata, 40000);
    EXPECT_FALSE(w->RefreshAllParameters);
    EXPECT_FALSE(StatoNoto().ParametriNoti());
    EXPECT_TRUE(w->TPosPerc->text().isEmpty());
    EXPECT_TRUE(w->TmA->text().isEmpty());

    // Its word names what was not read, in the notice itself, which fits
    // the screen.
    const QString parola = frmOK::instance()->LblDettagli->text();
    EXPECT_TRUE(parola.startsWith(QStringLiteral("The device on COM23 stopped answering: the read-back stopped.")))
        << parola.toStdString();
    const std::vector<int32_t> lista = Download::ListaPerVersione(527);
    EXPECT_TRUE(parola.contains(QStringLiteral("(%1)").arg(lista.back()))) << parola.toStdString();
    EXPECT_GT(parola.count(QLatin1Char('\n')), 40);
    EXPECT_GT(frmOK::instance()->height(), 0);
    EXPECT_LE(frmOK::instance()->height(), 720);
}

TEST_F(ReadBackSim, AWriteIsFinishedByItsAcknowledgement)
{
    w->ProssimaVar = 0;
    w->SendChar(QStringLiteral("032210064")); // FE error tolerance 1.00 %
    ASSERT_TRUE(WaitFor([this] { return sim.word(802) == 100; }, 10000));
    ASSERT_TRUE(WaitFor(
        [this] { return w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0; },
        10000));
    // The reply was sent once: the acknowledgement finished the request.
    EXPECT_EQ(sim.requestCount("032210064"), 1);
    EXPECT_FALSE(General::AggiornamentoInCorso);
}

TEST_F(ReadBackSim, LiveRecordReachesTheMainWindow)
{
    sim.setData(700, SimActuator::Hex(0x0101, 4) + SimActuator::Hex(1, 4) +
                         SimActuator::Hex(2500, 4) + SimActuator::Hex(2500, 4) +
                         SimActuator::Hex(8000, 4) + QByteArray(20, '0'));
    w->TPosPerc->clear();
    w->SendChar(QStringLiteral("02BC0"));
    ASSERT_TRUE(WaitFor([this] { return !w->TPosPerc->text().isEmpty(); }, 10000));
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("25.00"));
    EXPECT_EQ(w->TmA->text(), QStringLiteral("8.00"));
}

TEST_F(ReadBackSim, TheLiveRecordFollowsTheSetPointItIsSent)
{
    sim.setWord(66, 2);                             // Manual: the positioner takes moves
    w->SendChar(QStringLiteral("00E1217700000")); // move to 60.00 %, no ramp
    ASSERT_TRUE(WaitFor(
        [this] {
            w->SendChar(QStringLiteral("02BC0"));
            return w->PosReq == 6000 && w->PosPerc == 6000;
        },
        30000));
    EXPECT_EQ(w->TPosReq->text(), QStringLiteral("60.00"));
    EXPECT_EQ(w->TPosPerc->text(), QStringLiteral("60.00"));
    EXPECT_EQ(w->ProgBarActPos->value(), 60);
}

} // namespace
