// Start-up against the simulated actuator on the high-speed link.
#include "ClosingRead.h"
#include "StartupFixture.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "common/Conversions.h"
#include "link/ClsIniPar.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmWait.h"

#include <QTimer>

namespace {

class StartupLink : public StartupFixture {
protected:
    static QByteArray Read(int var) { return (HexWord(var) + QStringLiteral("0")).toLatin1(); }

    // Marks the start-up read's variables answered from the replies, as the
    // reply decoder does.
    void MarkStartUpRead()
    {
        m->OsservaRisposta = [this](int32_t var, const QString& frame) {
            const int named = var == 0 ? frame.mid(5, 4).toInt(nullptr, 16) : var;
            if (m->m_IniPar)
                m->m_IniPar->SetReadOk(named);
        };
    }
    void TearDown() override
    {
        m->Form_Unload(); // closes the port before the device goes
        m->OsservaRisposta = nullptr;
        StartupFixture::TearDown();
    }
};

TEST_F(StartupLink, TypeIsIdentifiedFromVariable153WithinTheLimit)
{
    SimActuator sim(41, 2);
    ASSERT_TRUE(sim.start());
    Load(QStringLiteral("0 41"));
    // The wait for the type ends at its limit with the type dialog; a type
    // that came within it needs none, however long the start-up took.
    EXPECT_TRUE(captions.isEmpty()) << "the type dialog is not needed";
    EXPECT_EQ(General::TipoAppli, 2);
    EXPECT_EQ(Setting("Config", "SysMod"), "1");
    EXPECT_GE(sim.requestCount(Read(153)), 1);
    EXPECT_TRUE(m->PrimaAttivazione);
}

TEST_F(StartupLink, StartUpReadAsksForTheTenKeyVariables)
{
    SimActuator sim(42, 1);
    ASSERT_TRUE(sim.start());
    MarkStartUpRead();
    Load(QStringLiteral("0 42 1"));
    ASSERT_NE(m->m_IniPar, nullptr);
    ASSERT_TRUE(WaitFor([&] { return m->m_IniPar->ReadComplete(); }, 15000));
    for (int var : {156, 157, 111, 80, 66, 118, 160, 143, 70, 800})
        EXPECT_GE(sim.requestCount(Read(var)), 1) << var;
}

TEST_F(StartupLink, ReadBackAskedBeforeTheStartUpReadWaitsThenStarts)
{
    SimActuator sim(43, 1);
    // The device does not answer one variable of the start-up read yet: the
    // read cannot complete.
    sim.setSilent(800, true);
    ASSERT_TRUE(sim.start());
    Load(QStringLiteral("0 43 1"));

    m->Form_Activate();
    EXPECT_TRUE(m->DownloadInAttesa);
    // The waiting read-back begins at a tick of the slow refresh: after a
    // few of them, and after whatever they asked for has reached the
    // device, it has still asked nothing.
    ASSERT_TRUE(WaitForTicks(m->TimerSlowRef, 3)) << "the slow refresh does not tick";
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    ASSERT_FALSE(m->m_IniPar->ReadComplete());
    EXPECT_TRUE(m->DownloadInAttesa);
    EXPECT_EQ(sim.requestCount(Read(50)), 0) << "no read-back before the start-up read";

    // The wait window of the read-back is closed with Abort as soon as it
    // shows, so that the test never waits for a person.
    QTimer abort;
    abort.setInterval(50);
    QObject::connect(&abort, &QTimer::timeout, [] {
        if (FrmWait::instance()->isVisible())
            FrmWait::instance()->CmdAbort->click();
    });
    abort.start();
    sim.setSilent(800, false);
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount(Read(50)) >= 1; }, 30000));
    EXPECT_TRUE(m->m_IniPar->ReadComplete());
    ASSERT_TRUE(WaitFor([&] { return !m->DownloadInAttesa && !FrmWait::instance()->isVisible(); },
                        15000));
}

// Over HART: "1 N" opens the HART port, finds the device and identifies the
// system type with command 202.
using StartupHart = StartupFixture;

TEST_F(StartupHart, TypeIsIdentifiedByCommand202)
{
    SimActuator sim(44, 2);
    SimHart hart(sim);
    hart.install();
    hart.setVersions(4.3f, 5.27f, 2, 2, QStringLiteral("PLD 7"));
    ASSERT_TRUE(sim.start());
    m->Form_Load(QStringLiteral("1 44"));
    EXPECT_TRUE(captions.isEmpty()) << "neither dialog is needed";
    EXPECT_EQ(General::StatoPorta, 0);
    EXPECT_EQ(General::TipoAppli, 2);
    EXPECT_EQ(General::ModCom, 0);
    EXPECT_EQ(General::VersioneDSP, 527);
    EXPECT_EQ(Setting("Config", "SysMod"), "1");
    EXPECT_GE(hart.count(202), 1);
    EXPECT_TRUE(m->PrimaAttivazione);
    // The device was found with command 0: its long address and the HART
    // boxes are shown, and the live refresh runs.
    EXPECT_FALSE(m->txtLongAddress->text().isEmpty());
    EXPECT_TRUE(m->TmrRefHart->isActive());
    EXPECT_EQ(m->TimeTMOutComm->interval(), 4000);
    m->TmrRefHart->stop();
    SerialWrapper::ChiudiPorta();
    General::StatoPorta = -1;
}

} // namespace
