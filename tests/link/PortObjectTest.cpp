#include "LinkFixture.h"
#include "ModalSupport.h"
#include "link/FrmSelezione.h"
#include "link/SerialWrapper.h"
#include "platform/PortRegistry.h"
#include "platform/yvlibNet.h"

#include <QComboBox>

namespace {

using PortObject = LinkTest;

TEST_F(PortObject, RefusedPortStaysClosedAndClosingItTouchesNothing)
{
    w->CloseCOM();
    clsDNetCom port;
    port.CommPort = 200; // maps to no device
    port.setPortOpen(true);
    EXPECT_FALSE(port.PortOpen());
    EXPECT_EQ(port.NumeroAperture(), 0);
    ASSERT_EQ(ESetupPortWX3(kPort), 0); // someone else's open port
    port.setPortOpen(false);
    EXPECT_TRUE(EPortIsOpen()) << "closing a port object that is not open touched the library";
    EXPECT_TRUE(port.GetInput().isEmpty());
    EClosePort();
}

TEST_F(PortObject, SilentLineAnnouncesNothingAndSignalsNoLife)
{
    Pump(300);
    EXPECT_EQ(General::ComunicazioneOK, 0);
    EXPECT_EQ(w->MSComDSP->CommEvent, 0);
    sim.sendRaw("?");
    EXPECT_TRUE(WaitFor([&] { return General::ComunicazioneOK == -1; }));
    EXPECT_EQ(w->MSComDSP->CommEvent, 2);
}

TEST_F(PortObject, CharactersBeforeTheFirstFrameAreScannedByTheTimerEntry)
{
    ASSERT_FALSE(w->comEnabled) << "announcements are ignored until the first frame is sent";
    sim.sendRaw("junk" + SimActuator::ReplyFrame(0x2BC, "0003"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1; }));
    EXPECT_EQ(handedVars[0], 0x2BC);
}

TEST_F(PortObject, ClosingAndReopeningFollowTheChosenLink)
{
    // After a port error the engineer closes the choice of another port.
    UtenteModale lasciaScelta(Risponde<FrmSelezione>([](FrmSelezione& d) { d.CmdAnnulla->click(); }));
    EXPECT_TRUE(w->PortaAperta());
    w->RiapriSeriale();
    EXPECT_TRUE(w->MSComDSP->PortOpen());
    w->ChiudiSeriale();
    EXPECT_FALSE(w->MSComDSP->PortOpen());
    EXPECT_EQ(General::StatoPorta, 0) << "closing the high-speed port keeps the port state";
    w->RiapriSeriale(); // a closed port stays closed
    EXPECT_FALSE(w->MSComDSP->PortOpen());
    w->ResetSeriale();
    EXPECT_TRUE(w->MSComDSP->PortOpen());
    w->CloseCOM();

    // HART: the port state tells whether the port is open.
    General::MCom = 1;
    w->InizializzaSeriale();
    EXPECT_EQ(General::StatoPorta, 0);
    EXPECT_TRUE(w->PortaAperta());
    w->ChiudiSeriale();
    EXPECT_EQ(General::StatoPorta, -1);
    EXPECT_FALSE(w->PortaAperta());
    General::PortCom = 200;
    w->InizializzaSeriale();
    EXPECT_NE(General::StatoPorta, 0);
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.startsWith(QStringLiteral("Error on port characteristics setting (200)")));
    EXPECT_TRUE(MsgBoxTest::Log()[0].text.contains(QStringLiteral("COM200 maps to no device")));
    EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgCritical);
    General::MCom = 2;
    EXPECT_FALSE(w->PortaAperta());
    General::MCom = 0;
    General::PortCom = kPort;
}

TEST_F(PortObject, HartExchangeWithTooShortAReplyMarksTheLinkLost)
{
    w->CloseCOM();
    General::MCom = 1;
    General::ComunicazioneOK = -1;
    const unsigned char req[] = {0xFF, 0xFF, 0x02, 0x80, 0x00, 0x00, 0x82};
    unsigned char reply[kHartReplyBufferSize];
    int32_t len = 0;
    SerialWrapper::SendReceiveHart(req, sizeof req, reply, len, 100, 0); // no port open
    EXPECT_LT(len, 3);
    EXPECT_EQ(General::ComunicazioneOK, 0);
    EXPECT_EQ(SerialWrapper::ApriPortaHart(kPort), 0);
    SerialWrapper::ChiudiPorta();
    General::MCom = 0;
    EXPECT_EQ(SerialWrapper::ApriPortaHart(kPort), -1) << "only the HART link opens a HART port";
}

TEST_F(PortObject, PortListIsRebuiltOnlyWhenItsCountChanges)
{
    QComboBox box;
    SerialWrapper::CaricaListaPorte(&box, kPort);
    ASSERT_GE(box.count(), 2);
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("NOPORT"));
    EXPECT_EQ(box.itemData(box.count() - 1).toInt(), -1);
    EXPECT_EQ(box.currentData().toInt(), kPort);
    EXPECT_EQ(box.currentText(), QStringLiteral("COM%1").arg(kPort));

    // Same count: entries and selection stay, even with other numbers.
    box.setItemText(0, QStringLiteral("stale"));
    box.setCurrentIndex(box.count() - 1);
    SerialWrapper::CaricaListaPorte(&box, kPort);
    EXPECT_EQ(box.itemText(0), QStringLiteral("stale"));
    EXPECT_EQ(box.currentText(), QStringLiteral("NOPORT"));

    // Another count: rebuilt; a preferred port not listed leaves entry 0.
    box.addItem(QStringLiteral("extra"));
    SerialWrapper::CaricaListaPorte(&box, 250);
    EXPECT_NE(box.itemText(0), QStringLiteral("stale"));
    EXPECT_EQ(box.currentIndex(), 0);
}

} // namespace

namespace {

TEST_F(PortObject, VanishedDeviceIsSaidAtTheFirstFrameAfterTheReopenFailsAndCancelRunsOn)
{
    // After a port error the engineer closes the choice of another port:
    // "not now", the program runs on without a port.
    int scelte = 0;
    UtenteModale lasciaScelta(Risponde<FrmSelezione>([&](FrmSelezione& d) {
        ++scelte;
        d.CmdAnnulla->click();
    }));
    int ended = 0;
    SetTerminaProgrammaHandler([&](int) { ++ended; });
    w->SendChar(QStringLiteral("00E80"));
    ASSERT_TRUE(WaitFor([&] { return handed.size() == 1 && QueueIdle(); }));
    sim.closeLine();
    w->SendChar(QStringLiteral("00E90"));
    // The reply never comes; at the time-out the port cannot be opened
    // again, and the retransmission meets the closed port.
    ASSERT_TRUE(WaitFor([&] { return scelte > 0 && !MsgBoxTest::Log().empty(); }, 8000));
    Pump(300);
    EXPECT_EQ(ended, 0);
    EXPECT_FALSE(w->MSComDSP->PortOpen());
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_TRUE(MsgBoxTest::Log().back().text.startsWith(QStringLiteral("Com Port Error")));
    // Without a port the requests go nowhere and are not said again.
    w->SendChar(QStringLiteral("00EA0"));
    Pump(1500);
    EXPECT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(scelte, 1);
    EXPECT_TRUE(QueueIdle());
}

} // namespace
