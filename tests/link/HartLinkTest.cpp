// The HART link against the simulated field device over a pseudo-terminal:
// polling, long address, type identification, live refresh, retries.
#include "HartSupport.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QRegularExpression>
#include <chrono>
#include <gtest/gtest.h>

namespace {

constexpr int kPort = 41;

class HartLink : public HartLinkFixture<> {
protected:
    HartLink() : HartLinkFixture(kPort) {}

    // In Service: the valve follows its input, which the live refresh shows
    // moving.
    void PrimaDellaLinea() override { servizio = 1; }

    void TearDown() override
    {
        m->TmrRefHart->stop();
        m->FinestraPrincipaleAttiva = nullptr;
        HartLinkFixture::TearDown();
    }

    std::vector<int> Commands() const
    {
        std::vector<int> c;
        for (const auto& r : hart.requests())
            c.push_back(r.command);
        return c;
    }

    QStringList Shown() const
    {
        QStringList s;
        for (const auto& b : MsgBoxTest::Log())
            s << b.text;
        return s;
    }
};

TEST_F(HartLink, PollingFindsTheDeviceAndLearnsItsLongAddress)
{
    hart.setPollingAddress(1);
    frmAbout::instance()->THARTRevision->setText(QStringLiteral("5.0"));
    m->CmdPoll->click();

    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Field Device found at polling address 1")});
    EXPECT_EQ(m->txtPollingAddress->text(), QStringLiteral("1"));
    EXPECT_EQ(m->txtLongAddress->text(), QString::fromLatin1(hart.longAddress().toHex().toUpper()));
    EXPECT_EQ(m->txtResponseCode->text(), QStringLiteral("0x00"));
    // Three short tries at address 0, then one at address 1.
    const auto reqs = hart.requests();
    ASSERT_EQ(reqs.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(reqs[static_cast<size_t>(i)].longFrame);
        EXPECT_EQ(static_cast<uint8_t>(reqs[static_cast<size_t>(i)].address[0]), i < 3 ? 0x80 : 0x81);
    }
    // The identity reply told the device's revision.
    EXPECT_EQ(frmAbout::instance()->THARTRevision->text(), QStringLiteral("5.0"));
}

TEST_F(HartLink, FirstRequestLearnsTheAddressAndCommand202IdentifiesTheType)
{
    hart.setVersions(4.3f, 5.27f, 2, 2, QStringLiteral("PLD 7"));
    EXPECT_TRUE(m->IdentificaSistemaHart());
    EXPECT_EQ(General::TipoAppli, 2);
    EXPECT_EQ(General::VersioneDSP, 527);
    EXPECT_EQ(General::VersioneHC12, 430);
    EXPECT_EQ(frmAbout::instance()->TSwPld->text(), QStringLiteral("PLD 7"));
    AttesiIndirizzoPoi(hart, 202, hart.longAddress());
    EXPECT_EQ(m->txtResponseCode->text(), QStringLiteral("00"));
    EXPECT_TRUE(Shown().isEmpty());

    // A device that reports no known type is not identified.
    hart.setVersions(4.3f, 5.27f, 0, 0, QString());
    EXPECT_FALSE(m->IdentificaSistemaHart());
}

TEST_F(HartLink, WrittenTagAndDynamicVariablesComeBackFromTheDevice)
{
    // Writes take their values from the boxes; the device's echo and a
    // later read fill the boxes again. The tag is written to an idle valve.
    ASSERT_TRUE(StatoServizioScelto(0));
    m->txtHARTTag->setText(QStringLiteral("PV-101"));
    m->txtHARTDesc->setText(QStringLiteral("FEED VALVE"));
    m->txtHARTDate->setText(QStringLiteral("03/07/2011"));
    ASSERT_TRUE(m->HARTRunRequest(18, 0));
    m->txtHARTTag->clear();
    m->txtHARTDesc->clear();
    m->txtHARTDate->clear();
    ASSERT_TRUE(m->HARTRunRequest(13, 0));
    EXPECT_EQ(m->txtHARTTag->text().trimmed(), QStringLiteral("PV-101"));
    EXPECT_EQ(m->txtHARTDesc->text().trimmed(), QStringLiteral("FEED VALVE"));
    EXPECT_EQ(m->txtHARTDate->text(), QStringLiteral("03/07/2011"));

    for (QComboBox* box : m->CmbDynVar)
        if (box->count() == 0)
            box->addItems({"REQPOS", "ACTPOS", "INPUT", "SUPPLY", "OUT1", "OUT2", "TE", "VI"});
    m->CmbDynVar[1]->setCurrentIndex(4);
    m->CmbDynVar[2]->setCurrentIndex(7);
    ASSERT_TRUE(m->HARTRunRequest(51, 0));
    m->CmbDynVar[1]->setCurrentIndex(0);
    m->CmbDynVar[2]->setCurrentIndex(0);
    ASSERT_TRUE(m->HARTRunRequest(50, 0));
    EXPECT_EQ(m->CmbDynVar[1]->currentIndex(), 4);
    EXPECT_EQ(m->CmbDynVar[2]->currentIndex(), 7);
}

TEST_F(HartLink, LiveRefreshRunsItsChainEveryThreeSecondsWhileTheMainWindowIsActive)
{
    General::TipoAppli = 1;
    bool active = false;
    m->FinestraPrincipaleAttiva = [&] { return active; };
    m->TmrRefHart->start();
    // Ticks while another window is active change nothing.
    ASSERT_TRUE(WaitForTicks(m->TmrRefHart, 2)) << "the live refresh does not tick";
    EXPECT_TRUE(hart.requests().empty());
    EXPECT_TRUE(m->TmrRefHart->isActive());

    active = true;
    ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= 2; }, 20000));
    // The service state at every refresh, as the high-speed link reads it
    // at every poll.
    const std::vector<int> chain{0, 200, 201, 172, 33, 33, 33, 48, 200, 201, 172, 33, 33, 33, 48};
    std::vector<int> got = Commands();
    got.resize(std::min(got.size(), chain.size()));
    EXPECT_EQ(got, chain);
    const auto reqs = hart.requests();
    EXPECT_EQ(reqs[4].data, QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(reqs[5].data, QByteArray("\x03\x04\x05", 3));
    EXPECT_EQ(reqs[6].data, QByteArray("\x06\x07", 2));
    // The 3000 ms count from the end of one refresh to the start of the next.
    const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(reqs[8].when - reqs[7].when).count();
    EXPECT_GE(gap, 2500);
    EXPECT_LE(gap, 10000);
    EXPECT_TRUE(m->PuntoGrafSlowDisponibile);
    // The device's live values, in its units: the supply of a pneumatic
    // actuator (6 bar), the valve In Service where its input sweeps it (20 %
    // to 80 %), the temperature, the supply voltage.
    const auto numero = [](QLineEdit* box, const char* forma) {
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(forma)).match(box->text()).hasMatch())
            << box->text().toStdString();
        return box->text().toDouble();
    };
    EXPECT_NEAR(numero(m->TPI, "^\\d+\\.\\d\\d$"), 6.0, 0.1);
    EXPECT_EQ(m->LbUIPI->text(), QStringLiteral("[bar]"));
    const double posizione = numero(m->TPosPerc, "^\\d+\\.\\d\\d$");
    EXPECT_GE(posizione, 19.0);
    EXPECT_LE(posizione, 81.0);
    EXPECT_NEAR(numero(m->TTE, "^\\d+\\.\\d$"), 23.5, 0.5);
    EXPECT_EQ(m->TVI->text(), QStringLiteral("24.00"));
    EXPECT_EQ(m->txtData[0]->text(), QStringLiteral("0x00"));
    EXPECT_EQ(General::ComunicazioneOK, -1);
}

TEST_F(HartLink, LiveRefreshSendsNothingForLoadedData)
{
    General::OrigineDati = 2;
    m->CmdRefresh2->click();
    ASSERT_TRUE(AfterEarlierHartTraffic(hart)) << "no answer to the closing read";
    // The closing read only, after the identity read that goes first while
    // no long address is known.
    EXPECT_EQ(Commands(), (std::vector<int>{0, kClosingHartCommand}));
}

TEST_F(HartLink, SilentDeviceGetsFiveAttemptsWithPortResetsAndOneBox)
{
    ASSERT_TRUE(m->HARTRunRequest(38));
    hart.clearLog();
    hart.setSilent(true);
    FrmAdvanced::instance()->CmbHARTMode->setCurrentIndex(1);
    MsgBoxTest::QueueAnswer(kAnswerYes);

    EXPECT_FALSE(m->HARTRunRequest(3));

    // Five attempts of the command, each followed by a short command 0.
    const std::vector<int> expected{3, 0, 3, 0, 3, 0, 3, 0, 3, 0};
    EXPECT_EQ(Commands(), expected);
    for (const auto& r : hart.requests())
        EXPECT_EQ(r.longFrame, r.command != 0);
    EXPECT_EQ(Shown(), (QStringList{QStringLiteral("5) TIMEOUT for Command 3"),
                                    QStringLiteral("Current HART Mode = Time Management (Performance)\n"
                                                   "Do you want to reset to default mode ?")}));
    EXPECT_EQ(FrmAdvanced::instance()->CmbHARTMode->currentIndex(), 0);
    // The port was reopened and handed to the packet object.
    EXPECT_EQ(General::StatoPorta, 0);
    EXPECT_EQ(m->m_Packet->PortHandle(), 0);

    // Silent for command 0 itself: no extra command 0 between attempts. The
    // device answered in between, so its loss is shown again.
    hart.setSilent(false);
    ASSERT_TRUE(m->HARTRunRequest(38));
    hart.setSilent(true);
    hart.clearLog();
    MsgBoxTest::Clear();
    EXPECT_FALSE(m->RunRequest(0, 0));
    EXPECT_EQ(Commands(), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("5) TIMEOUT for Command 0")});
}

TEST_F(HartLink, RefusalIsShownWithItsTextAndNotRetried)
{
    hart.refuse(48, 64);
    EXPECT_FALSE(m->HARTRunRequest(48));
    EXPECT_EQ(hart.count(48), 1);
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("Field Device Response on Command 48\nError 0x40 = Command Not Implemented")});
    EXPECT_EQ(m->txtResponseCode->text(), QStringLiteral("40"));

    // A parity error reported by the device is tried again.
    MsgBoxTest::Clear();
    hart.refuse(38, 136, 3);
    EXPECT_TRUE(m->HARTRunRequest(38));
    EXPECT_EQ(hart.count(38), 4);
    EXPECT_EQ(Shown().size(), 3);
    EXPECT_EQ(Shown().value(0), QStringLiteral("Field Device Response on Command 38\nError 0x88 = Longitudinal Parity Error (CRC)"));
}

// A device that says it is busy is asked again after a pause that grows,
// without a box while it answers within a few seconds; one that stays busy
// is said once, with what became of the command. Every other refusal ends
// the request with its meaning.
TEST_F(HartLink, BusyIsAskedAgainQuietlyAndOtherRefusalsSayWhatTheyMean)
{
    const QString busy38 = QStringLiteral("Field Device Response on Command 38\nError 0x20 = Device is Busy");
    const struct Caso {
        const char* nome;
        int command;
        int code;
        int times;            // -1: every time
        bool success;
        int minRequests, maxRequests;
        QStringList boxes;
    } casi[] = {
        {"busy three times", 38, 0x20, 3, true, 4, 4, {}},
        {"busy for good", 38, 0x20, -1, false, 6, 9,
         {busy38 + QStringLiteral("\n\nThe device stayed busy for 10 s: command 38 was not carried out. Try again "
                                  "once the device has finished its work.")}},
        {"access restricted", 48, 0x10, 1, false, 1, 1,
         {QStringLiteral("Field Device Response on Command 48\nError 0x10 = Access Restricted")}},
    };
    ASSERT_TRUE(m->HARTRunRequest(38)); // the long address is known
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        hart.clearLog();
        MsgBoxTest::Clear();
        hart.refuse(c.command, c.code, c.times);
        EXPECT_EQ(m->HARTRunRequest(c.command), c.success);
        hart.refuse(c.command, 0x20, 0);
        const std::vector<SimHart::Request> r = hart.requests();
        EXPECT_GE(static_cast<int>(r.size()), c.minRequests);
        EXPECT_LE(static_cast<int>(r.size()), c.maxRequests);
        for (const SimHart::Request& q : r)
            EXPECT_EQ(q.command, c.command) << "no command 0: the device answered";
        EXPECT_EQ(Shown(), c.boxes);
        if (c.code == 0x20 && r.size() >= 4) {
            // The pauses grow: a quarter of a second first, a whole one by
            // the third.
            const auto pausa = [&](size_t i) {
                return std::chrono::duration_cast<std::chrono::milliseconds>(r[i + 1].when - r[i].when).count();
            };
            EXPECT_GE(pausa(0), 200);
            EXPECT_GE(pausa(2), 900);
            EXPECT_GT(pausa(2), pausa(0));
        }
    }
}

TEST_F(HartLink, MalformedRepliesAreLinkErrorsAndRetried)
{
    ASSERT_TRUE(m->HARTRunRequest(38));
    hart.clearLog();

    // One damaged checksum, a byte count above 50 and a reply short of its
    // command's bytes: each costs one attempt, the next one succeeds.
    hart.corruptChecksums(1);
    EXPECT_TRUE(m->HARTRunRequest(38));
    EXPECT_EQ(hart.count(38), 2);
    hart.sendOverlongByteCount(60);
    EXPECT_TRUE(m->HARTRunRequest(38));
    EXPECT_EQ(hart.count(38), 4);
    hart.truncateNextReply(3, 6);
    EXPECT_TRUE(m->HARTRunRequest(3));
    EXPECT_EQ(hart.count(3), 2);
    EXPECT_TRUE(Shown().isEmpty());

    // Replies buried in too many preambles never complete a frame.
    hart.setReplyPreambles(300, 5);
    EXPECT_FALSE(m->HARTRunRequest(38));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("5) INVALID Response for Command 38 (-1)")});

    // Every checksum damaged: five attempts, one box (the device answered
    // since the last one).
    MsgBoxTest::Clear();
    ASSERT_TRUE(m->HARTRunRequest(38));
    hart.corruptChecksums(5);
    EXPECT_FALSE(m->HARTRunRequest(38));
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("5) INVALID CRC in 38 Command Rensponse")});
}

TEST_F(HartLink, RequestDataThatCannotBeEncodedSendsNothing)
{
    // Out Of Service, so that what stops the write is its data, not the
    // valve's state.
    ASSERT_TRUE(StatoServizioScelto(0));
    ASSERT_TRUE(m->HARTRunRequest(38));
    hart.clearLog();
    General::SignErrMode = 1;
    m->CmbSignErrEndMode->clear();
    m->CmbSignErrEndMode->addItem(QStringLiteral("Ack"));
    // Chosen: the fixture's lists keep the start-up's placeholder, and a
    // refilled list chooses nothing by itself.
    m->CmbSignErrEndMode->setCurrentIndex(0);
    m->TSerrTime->setText(QStringLiteral("abc"));
    EXPECT_FALSE(m->HARTRunRequest(241));
    EXPECT_TRUE(hart.requests().empty());
    EXPECT_EQ(Shown(), QStringList{QStringLiteral("5) Error 13 for Command 241")});
    EXPECT_EQ(m->txtErrorCode->text(), QStringLiteral("0D"));
    m->TSerrTime->clear();
}

TEST_F(HartLink, DeviceWithAnotherAddressIsFoundAgainAfterTheAddressIsReset)
{
    ASSERT_TRUE(m->HARTRunRequest(38));
    // The device now answers at another polling address only: the first
    // request that follows a reset of the long address fails without
    // sending its command.
    hart.setPollingAddress(3);
    hart.setIdentity(0x26, 0xE6, 0x4321);
    m->m_Packet->ResetRequestLongAddress();
    hart.clearLog();
    EXPECT_FALSE(m->HARTRunRequest(38));
    EXPECT_EQ(hart.count(38), 0);
    m->txtPollingAddress->setText(QStringLiteral("3"));
    MsgBoxTest::Clear();
    EXPECT_TRUE(m->HARTRunRequest(38));
    EXPECT_EQ(m->txtLongAddress->text(), QStringLiteral("26E6004321"));
}

} // namespace
