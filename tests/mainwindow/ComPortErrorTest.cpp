// A high-speed port that cannot be opened: the box names the port and its
// device, and the engineer may choose another port, none, or leave.
#include "SimActuator.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "platform/PortRegistry.h"

namespace {

class ComPortError : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([this](int) { ++ends; });
    }
    void TearDown() override
    {
        w->RilasciaLinkAltaVelocita();
        FrmSelezione::SceltaPerTest = nullptr;
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }
    // The high-speed link set up on `port` as the start-up does it.
    void Avvia(int port)
    {
        General::MCom = 0;
        General::PortCom = static_cast<int16_t>(port);
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_FALSE(w->MSComDSP->PortOpen());
    }
    // The engineer's answer in the selection dialog; empty: closed.
    void Sceglie(const QString& porta)
    {
        FrmSelezione::SceltaPerTest = [this, porta](FrmSelezione& d) {
            linkFixed = !d.CmbSelezione->isEnabled();
            systemHidden = !d.FrameSistema->isVisibleTo(&d);
            ++dialogs;
            if (porta.isEmpty())
                return;
            int i = d.CmbPorta->findText(porta);
            if (i < 0) {
                d.CmbPorta->addItem(porta, porta.mid(3).toInt());
                i = d.CmbPorta->count() - 1;
            }
            d.CmbPorta->setCurrentIndex(i);
            d.CmdConferma_Click();
        };
    }
    static QString Box()
    {
        return MsgBoxTest::Log().empty() ? QString() : MsgBoxTest::Log().front().text;
    }

    frmMain* w = frmMain::instance();
    int ends = 0;
    int dialogs = 0;
    bool linkFixed = false;
    bool systemHidden = false;
};

TEST_F(ComPortError, BoxNamesThePortAndItsDeviceThenClosingTheChoiceEnds)
{
    struct Caso {
        int port;
        QString path; // registered for the port, empty for none
        QString named;
    };
    const Caso casi[] = {
        {201, QStringLiteral("/dev/ylvane-no-such-device"),
         QStringLiteral("COM201 (/dev/ylvane-no-such-device) cannot be opened")},
        {202, QString(), QStringLiteral("COM202 maps to no device")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.port);
        MsgBoxTest::Clear();
        ends = dialogs = 0;
        if (!c.path.isEmpty())
            PortRegistry::Register(c.port, c.path);
        Avvia(c.port);
        Sceglie(QString());
        w->SendChar(QStringLiteral("00E80"));
        ASSERT_TRUE(WaitFor([&] { return ends > 0; }));
        EXPECT_TRUE(Box().startsWith(QStringLiteral("Com Port Error"))) << Box().toStdString();
        EXPECT_TRUE(Box().contains(c.named)) << Box().toStdString();
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(linkFixed) << "the link runs: only the port may change";
        EXPECT_TRUE(systemHidden);
        Pump(100);
        EXPECT_EQ(ends, 1);
        w->RilasciaLinkAltaVelocita();
        if (!c.path.isEmpty())
            PortRegistry::Unregister(c.port);
    }
}

TEST_F(ComPortError, AnotherPortChosenCarriesTheWaitingRequestToTheDevice)
{
    SimActuator sim(44, 1);
    ASSERT_TRUE(sim.start());
    Avvia(203);
    Sceglie(QStringLiteral("COM44"));
    w->SendChar(QStringLiteral("00E80"));
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E80") >= 1; }, 8000));
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(General::PortCom, 44);
    EXPECT_TRUE(w->MSComDSP->PortOpen());
    // The link goes on as usual afterwards.
    w->SendChar(QStringLiteral("00E90"));
    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E90") >= 1; }, 8000));
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
}

TEST_F(ComPortError, NoPortChosenRunsOnWithoutADevice)
{
    Avvia(204);
    Sceglie(QStringLiteral("NOPORT"));
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return dialogs == 1; }));
    Pump(300);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(General::PortCom, -1);
    EXPECT_LT(General::StatoPorta, 0) << "requests are dropped from now on";
    w->SendChar(QStringLiteral("00E90"));
    Pump(300);
    EXPECT_EQ(dialogs, 1) << "no second box for a link that has no port";
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
}

class StartupDrawing : public StartupFixture {};

TEST_F(StartupDrawing, MainWindowIsOnScreenBeforeTheTypeIsIdentified)
{
    // Without a port the type is asked at once: the long step of the
    // start-up. The real program shows its window before it.
    for (bool mostra : {true, false}) {
        SCOPED_TRACE(mostra);
        m->ResetAvvio();
        m->hide();
        m->MostraAllAvvio = mostra;
        bool visibleAtType = !mostra;
        FrmSelezione::SceltaPerTest = [&](FrmSelezione& d) {
            if (d.FrameSistema->isVisibleTo(&d))
                visibleAtType = m->isVisible();
            Scegli(d);
        };
        Load(QString());
        EXPECT_EQ(visibleAtType, mostra);
        EXPECT_TRUE(m->PrimaAttivazione);
    }
    m->MostraAllAvvio = false;
    m->hide();
}

} // namespace
