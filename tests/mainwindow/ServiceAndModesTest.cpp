// The service state, the error and trip modes and the SOV count reach the
// simulated actuator on both links and read back; a box changes only once
// the device has taken the write.
#include "ClosingRead.h"
#include "HartSupport.h"
#include "LoginSupport.h"
#include "SimActuator.h"
#include "SimConfig.h"
#include "SimHart.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmEVCfg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmOpzEV.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QLocale>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The choosers are answered as a user would, in their own modal loop: the
// error mode chooser picks `opzione` (-1 none) and sends, or aborts; the
// EV number chooser likewise. An answer holds until the next one.
std::function<void(FrmOpzErrMode&)> g_modo;
std::function<void(FrmOpzEV&)> g_numEV;
// Built by the first answer a test sets and kept until FineRisposte, so one helper serves several
// choosers opened in the same test.
std::unique_ptr<UtenteModale> g_utente;

// Installs the modal helper once. The callback looks up g_modo and g_numEV when a window appears,
// not when the helper is built, so a later RispondiModo or RispondiNumEV changes the answer
// without a new helper.
void Utente()
{
    if (g_utente)
        return;
    g_utente = std::make_unique<UtenteModale>([](QWidget* w) {
        // The check on g_modo comes before the call because an empty std::function throws when
        // called; a chooser for which no answer was set therefore falls through to the failure
        // below.
        if (auto* d = qobject_cast<FrmOpzErrMode*>(w); d && g_modo) {
            g_modo(*d);
        } else if (auto* e = qobject_cast<FrmOpzEV*>(w); e && g_numEV) {
            g_numEV(*e);
        } else {
            ADD_FAILURE() << "unexpected modal window: " << qPrintable(w->windowTitle());
            // Closing the window ends its modal loop; without this the test would hang after
            // reporting the failure.
            w->close();
        }
    });
}

// Both fixtures call this in TearDown, so an answer set by one test can't reach the next. The
// helper goes before the functions it looks up.
void FineRisposte()
{
    g_utente.reset();
    g_modo = nullptr;
    g_numEV = nullptr;
}

// Only stores the answer; the click happens later, inside the chooser's modal loop. That is why
// the arguments are captured by value: this function has long returned by then.
void RispondiModo(int opzione, bool invia = true)
{
    Utente();
    g_modo = [opzione, invia](FrmOpzErrMode& d) {
        // The dialog is a single shared instance, so a choice left from an earlier opening is
        // cleared first; with -1 nothing is selected when the button is clicked.
        d.DeselezionaTutto();
        if (opzione >= 0)
            d.OpzErrMode[static_cast<size_t>(opzione)]->setChecked(true);
        (invia ? d.CmdOk : d.CmdCancel)->click();
    };
}

// The SOV count is itself the index into OpzEV: 3 checks OpzEV[3], while 0 or less leaves every
// button unchecked.
void RispondiNumEV(int n, bool invia = true)
{
    Utente();
    g_numEV = [n, invia](FrmOpzEV& d) {
        d.DeselezionaTutto();
        if (n > 0)
            d.OpzEV[static_cast<size_t>(n)]->setChecked(true);
        (invia ? d.CmdOK : d.CmdCancel)->click();
    };
}

// Runs the main window against a simulated actuator on the high speed link. The windows and
// General outlive each test, so SetUp puts them in a known state and TearDown undoes it; gtest
// runs TearDown even when an ASSERT stops SetUp halfway.
class ServiceHighSpeed : public ::testing::Test {
protected:
    static constexpr int kPort = 52;

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        // The reset has to come before the assignments to General further down, which it would
        // otherwise wipe out.
        General::Reset();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        LoadConfigVariables(sim);
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        General::VersioneDSP = 527;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        FrmEVCfg::instance()->TxtEvNumber->setText(QStringLiteral("2"));
        // The main window is shared between tests, so the list is filled only when empty; adding
        // again would duplicate the entries. The order matters: the index equals the value in
        // device word 66, 0 to 2.
        if (w->CmbStatoServ->count() == 0)
            w->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        for (int i = 1; i <= 4; ++i)
            if (w->CmbTripOnStatus[i]->count() == 0)
                w->CmbTripOnStatus[i]->addItems({"nE", "E"});
    }

    void TearDown() override
    {
        FineRisposte();
        // The link is released here, while the simulator still exists; as a member of the fixture
        // it is destroyed only after TearDown.
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        frmOK::instance()->hide();
        Download::Reset();
        FrmEVCfg::instance()->TxtEvNumber->setText(QStringLiteral("???"));
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    frmMain* w = frmMain::instance();
    // Built anew with each test, so changed words, silenced variables and the request log don't
    // carry over, unlike the state of the main window.
    SimActuator sim{kPort, 1};
};

// The request strings read as four hex digits for the variable, one digit for the direction (1
// writes, 0 reads) and, for a write, four hex digits for the value. "004210002" is thus variable
// 0x42 = 66, write, value 2.
TEST_F(ServiceHighSpeed, ServiceStateChangeReachesTheDeviceAndComesBackWithThePoll)
{
    General::AggiornamentoInCorso = true;
    w->CmbStatoServ->setCurrentIndex(1);
    General::AggiornamentoInCorso = false;
    ASSERT_EQ(sim.word(66), 1);

    // The program setting the list writes nothing, like every other list.
    w->CmbStatoServ->setCurrentIndex(2);
    // A count of zero means something only once earlier traffic has gone through, so the closing
    // read is awaited before counting.
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(sim.requestCount("004210002"), 0);
    // Puts the list back on 1, the device's own state, so that one key press upwards lands on 0.
    General::AggiornamentoInCorso = true;
    w->CmbStatoServ->setCurrentIndex(1);
    General::AggiornamentoInCorso = false;

    // The user's choice does.
    w->CmbStatoServ->setEnabled(true);
    // A key press makes the combo box emit its activated signal, which setCurrentIndex doesn't; it
    // also needs the box enabled, as a disabled widget takes no keys.
    QTest::keyClick(w->CmbStatoServ, Qt::Key_Up); // "Out Of Service"
    ASSERT_TRUE(WaitFor([this] { return sim.word(66) == 0; }, 30000));
    EXPECT_EQ(sim.requestCount("004210000"), 1);

    // The device reports a state of its own: the box shows it, not the
    // last choice, and sends nothing back.
    sim.setWord(66, 2);
    sim.clearLog();
    w->SendChar(QStringLiteral("00420")); // the service state read back
    ASSERT_TRUE(WaitFor([this] { return w->CmbStatoServ->currentIndex() == 2; }, 30000));
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(sim.requestCount("004210002"), 0);
}

TEST_F(ServiceHighSpeed, ModeChangesOnlyWhenTheDeviceAcknowledges)
{
    // Starts from a mode other than the one chosen, so the 8 found later must come from the write.
    General::TripsMode[3] = 0;
    w->TxtTripErrMode[3]->setText(TestoErrMode(0, 5, true));
    RispondiModo(8); // "Warning"
    w->TxtTripErrMode_DblClick(3);
    // Trip n uses variable 71 + n, so trip 3 gives 74, or 0x4A, which is the "004A" at the start
    // of the request counted below.
    EXPECT_EQ(FrmOpzErrMode::instance()->DSPsetcmd, 74);
    ASSERT_TRUE(WaitFor([this] { return w->TxtTripErrMode[3]->text() == QStringLiteral("Warning"); }, 10000));
    EXPECT_EQ(General::TripsMode[3], 8);
    EXPECT_EQ(sim.requestCount("004A10008"), 1);
    EXPECT_EQ(sim.word(74), 8);

    // Read back from the device.
    w->TxtTripErrMode[3]->clear();
    // The box was emptied first, so "Warning" can only reappear through the reply to this read.
    w->SendChar(QStringLiteral("004A0"));
    ASSERT_TRUE(WaitFor([this] { return w->TxtTripErrMode[3]->text() == QStringLiteral("Warning"); }, 10000));
}

TEST_F(ServiceHighSpeed, DroppedWriteLeavesTheBoxAsItWas)
{
    General::PosErrMode = 3;
    w->TxtPosErrMode->setText(QStringLiteral("SSD1"));
    sim.setSilent(85, true); // the device never answers the write
    RispondiModo(4);         // "Safety Shut Down 2"
    w->TxtPosErrMode_DblClick();

    // A later write that goes through shows that the first was given up.
    RispondiNumEV(3);
    ScegliNumEV(FrmEVCfg::instance()->TxtEvNumber);
    // The wait has to cover the repeated attempts of the unanswered write as well, since the SOV
    // count goes out after them.
    ASSERT_TRUE(WaitFor([] { return FrmEVCfg::instance()->TxtEvNumber->text() == QStringLiteral("3"); }, 20000));
    EXPECT_EQ(sim.requestCount("005510004"), 3) << "sent three times, then given up";
    EXPECT_EQ(w->TxtPosErrMode->text(), QStringLiteral("SSD1"));
    EXPECT_EQ(General::PosErrMode, 3);
    EXPECT_EQ(sim.requestCount("006F10003"), 1);
    EXPECT_EQ(sim.word(111), 3);
}

TEST_F(ServiceHighSpeed, AbortAndUnsentWritesChangeNothing)
{
    General::PowerErrMode = 8;
    w->TxtPowerErrMode->setText(QStringLiteral("Warning"));
    RispondiModo(2, false); // Abort
    w->TxtPowerErrMode_DblClick();
    RispondiNumEV(1, false);
    ScegliNumEV(FrmEVCfg::instance()->TxtEvNumber);

    // Without a usable port the write is never sent.
    General::StatoPorta = -1;
    RispondiModo(2);
    w->TxtPowerErrMode_DblClick();
    // The port is made usable again before the closing read, which needs the link itself.
    General::StatoPorta = 0;
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(w->TxtPowerErrMode->text(), QStringLiteral("Warning"));
    EXPECT_EQ(General::PowerErrMode, 8);
    EXPECT_EQ(FrmEVCfg::instance()->TxtEvNumber->text(), QStringLiteral("2"));
    // Both the aborted choice and the unsent one were option 2, so this one count covers the two:
    // 0x5E is variable 94.
    EXPECT_EQ(sim.requestCount("005E10002"), 0);

    // Data from a file: the box takes the choice at once, for the upload.
    General::OrigineDati = 2;
    // The answer from the last RispondiModo(2) still holds, so the chooser picks option 2, "Off",
    // again.
    w->TxtPowerErrMode_DblClick();
    EXPECT_EQ(w->TxtPowerErrMode->text(), QStringLiteral("Off"));
    EXPECT_EQ(General::PowerErrMode, 2);
}

TEST_F(ServiceHighSpeed, FullReadBackShowsAModeTextInEveryModeBox)
{
    w->SendChar(QStringLiteral("00320"));
    // SetUp cleared this label, so the text can't be left over from an earlier test.
    ASSERT_TRUE(WaitFor([] { return frmOK::instance()->LblStato->text() == "Download ok"; }, 60000));
    const QSet<QString> testi{"Freeze", "Spool", "Off", "SSD1", "SSD2", "SSD3", "Ack", "Ext SOV",
                              "Warning", "Test", "0% CutOff Dis.", "100% CutOff Dis."};
    // Pairs each box with the device variable it shows.
    const std::pair<QLineEdit*, int> boxes[] = {
        {w->TxtPosErrMode, 85}, {w->TxtSignErrMode, 81}, {w->TxtPressErrMode, 95},
        {w->TxtPowerErrMode, 94}, {w->TxtProbeErrMode, 189}, {w->TxtFrictionErrMode, 267},
        {w->TxtTripErrMode[1], 72}, {w->TxtTripErrMode[2], 73}, {w->TxtTripErrMode[3], 74},
        {w->TxtTripErrMode[4], 75}};
    // Runs parallel to boxes: the k-th kind belongs to the k-th box, and the four trip boxes share
    // kind 5. A box added above needs its kind at the same position here.
    const int kinds[] = {1, 2, 3, 4, 6, 7, 5, 5, 5, 5};
    int k = 0;
    for (const auto& [box, var] : boxes) {
        EXPECT_TRUE(testi.contains(box->text())) << qPrintable(box->objectName()) << " " << qPrintable(box->text());
        // The expected text comes from TestoErrMode, the program's own conversion; the check
        // against the fixed list of names guards against both sides agreeing on a text that is no
        // mode.
        EXPECT_EQ(box->text(), TestoErrMode(sim.word(var), kinds[k++], false)) << qPrintable(box->objectName());
    }
    // Word 142 holds one bit per trip, bit n - 1 for trip n. A value of 5, binary 0101, would put
    // boxes 1 and 3 on "E" and 2 and 4 on "nE".
    for (int n = 1; n <= 4; ++n)
        EXPECT_EQ(w->CmbTripOnStatus[n]->currentIndex(), (sim.word(142) >> (n - 1)) & 1) << n;
}

class ServiceHart : public HartLinkFixture<> {
protected:
    static constexpr int kPort = 53;

    ServiceHart() : HartLinkFixture(kPort) {}

    // Uses the same variables, application type and DSP version as ServiceHighSpeed, so both links
    // are tested on equal terms.
    void PrimaDellaLinea() override
    {
        LoadConfigVariables(sim);
        General::TipoAppli = 1;
        General::VersioneDSP = 527;
    }

    void SetUp() override
    {
        // A fatal failure in the base SetUp returns only from that function; the macro makes this
        // one stop too.
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        if (m->CmbStatoServ->count() == 0)
            m->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        for (int i = 1; i <= 4; ++i)
            if (m->CmbTripEndMode[i]->count() == 0)
                m->CmbTripEndMode[i]->addItems({"Auto", "Wait Ack", "Wait No Err"});
        FrmEVCfg::instance()->TxtEvNumber->setText(QStringLiteral("2"));
    }

    void TearDown() override
    {
        FineRisposte();
        FrmEVCfg::instance()->TxtEvNumber->setText(QStringLiteral("???"));
        // The login window is shared, so a login made by one test is dropped before the next.
        frmLogin::instance()->Reset();
        HartLinkFixture::TearDown();
    }

    // Lists the commands in the order the device received them. Command 0, HART's identification
    // request, is left out so that tests compare only the commands of the operation itself.
    std::vector<int> Comandi() const
    {
        std::vector<int> c;
        for (const auto& r : hart.requests())
            if (r.command != 0)
                c.push_back(r.command);
        return c;
    }

};

TEST_F(ServiceHart, ServiceStateIsSetThenReadBack)
{
    // State 0 goes out as command 129, 1 as 130 and 2 as 145; 201 then reads the state back. The
    // HART exchange is complete when the call returns, so no WaitFor is needed.
    m->SetStatoServizio(2);
    EXPECT_EQ(Comandi(), (std::vector<int>{145, 201}));
    EXPECT_EQ(sim.word(66), 2);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 2);
    EXPECT_EQ(m->StatoControlli, 2);

    // A refused change reads the device's own state back all the same.
    hart.clearLog();
    hart.refuse(129, 16);
    m->SetStatoServizio(0);
    EXPECT_EQ(Comandi(), (std::vector<int>{129, 201}));
    EXPECT_EQ(sim.word(66), 2);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 2);
}

TEST_F(ServiceHart, EveryGuardedCommandLeavesWithTheGuardByte)
{
    // Each command that changes the device's state or calibration carries
    // the one guard byte, 223, and nothing else.
    for (int c : {128, 129, 130, 145, 140, 141, 142, 155, 175, 193, 194, 195, 253}) {
        hart.clearLog();
        // Emptied on each round so that a message caused by one command isn't blamed on the next.
        MsgBoxTest::Clear();
        m->HARTRunRequest(c, 0);
        const auto reqs = hart.requests();
        // Has to be fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(reqs.empty()) << c;
        EXPECT_EQ(reqs.back().command, c);
        // Compares length and content at once: one byte, 0xDF = 13 * 16 + 15 = 223.
        EXPECT_EQ(reqs.back().data, QByteArray(1, char(0xDF))) << c;
        // The device took it: no refusal of the guard byte was shown.
        for (const auto& b : MsgBoxTest::Log())
            EXPECT_FALSE(b.text.contains(QStringLiteral("Device-Specific Command Error"))) << c;
    }
}

TEST_F(ServiceHart, ADeviceRefusesAnotherGuardByteAndTheProgramSaysSo)
{
    // A device whose firmware expects another guard byte refuses the
    // program's request as it would refuse any wrong byte: its state stays.
    // The fixture's device is Out Of Service.
    hart.setGuardByte(0xA5);
    m->SetStatoServizio(1);
    // The sequence is the same as for an accepted change; it is the read by 201 that leaves the
    // box on 0.
    EXPECT_EQ(Comandi(), (std::vector<int>{130, 201}));
    EXPECT_EQ(sim.word(66), 0);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 0);
    bool shown = false;
    for (const auto& b : MsgBoxTest::Log())
        shown = shown || b.text == QStringLiteral("Field Device Response on Command 130\nError 0x06 = "
                                                  "Device-Specific Command Error");
    EXPECT_TRUE(shown);

    // The right byte is carried out.
    hart.setGuardByte(223);
    m->SetStatoServizio(1);
    EXPECT_EQ(sim.word(66), 1);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 1);
}

TEST_F(ServiceHart, TripModeIsReadFirstWrittenAndReadBack)
{
    General::TripsMode[3] = -1; // not known yet: the group is read first
    RispondiModo(8);
    m->TxtTripErrMode_DblClick(3);
    EXPECT_EQ(Comandi(), (std::vector<int>{152, 243}));
    const auto reqs = hart.requests();
    const QByteArray scrittura = reqs.back().data;
    // Guards the indexing below: the first byte is the trip number, the second the mode.
    ASSERT_GE(scrittura.size(), 3);
    EXPECT_EQ(static_cast<uint8_t>(scrittura[0]), 3);
    EXPECT_EQ(static_cast<uint8_t>(scrittura[1]), 8);
    EXPECT_EQ(sim.word(74), 8);
    EXPECT_EQ(General::TripsMode[3], 8);
    EXPECT_EQ(m->TxtTripErrMode[3]->text(), QStringLiteral("Warning"));

    // A refused write leaves the box alone.
    hart.clearLog();
    hart.refuse(243, 16);
    RispondiModo(2);
    m->TxtTripErrMode_DblClick(3);
    // TripsMode[3] is known by now, so the group read, command 152, is not repeated.
    EXPECT_EQ(Comandi(), (std::vector<int>{243}));
    EXPECT_EQ(FrmOpzErrMode::instance()->flgAbort, -1);
    EXPECT_EQ(General::TripsMode[3], 8);
    EXPECT_EQ(m->TxtTripErrMode[3]->text(), QStringLiteral("Warning"));
}

TEST_F(ServiceHart, SovCountIsWrittenThenTheConfigurationIsRead)
{
    QLineEdit* box = FrmEVCfg::instance()->TxtEvNumber;
    RispondiNumEV(3);
    ScegliNumEV(box);
    EXPECT_EQ(Comandi(), (std::vector<int>{176, 161}));
    EXPECT_EQ(sim.word(111), 3);
    EXPECT_EQ(box->text(), QStringLiteral("3"));

    hart.clearLog();
    hart.refuse(176, 16);
    RispondiNumEV(1);
    ScegliNumEV(box);
    // After a refusal the configuration read, 161, is not sent, and the box keeps the 3 from the
    // earlier write.
    EXPECT_EQ(Comandi(), (std::vector<int>{176}));
    EXPECT_EQ(box->text(), QStringLiteral("3"));
    EXPECT_EQ(FrmOpzEV::instance()->GetNumEV(), 1) << "the choice stays in the dialog";
}

TEST_F(ServiceHart, SovWindowAsksForWhatItLacksAndOpensReadOnlyWithoutALogin)
{
    FrmEVCfg* ev = FrmEVCfg::instance();
    ev->TxtEvNumber->setText(QStringLiteral("???"));
    m->CmbStatoServ->setCurrentIndex(-1);
    ASSERT_TRUE(Accedi(0));
    hart.clearLog();
    // The user looks at the window as it opens and closes it.
    QWidget* shown = nullptr;
    // Starts as true so that the false expected below must have been set while the window was
    // open.
    bool scrivibile = true;
    // A helper of its own, since the one from Utente fails on windows other than the two choosers.
    // It captures locals by reference and so must not outlive them.
    auto utente = std::make_unique<UtenteModale>(GuardaEChiude([&](QWidget* w) {
        shown = w;
        scrivibile = ev->ReadWrite;
    }));
    m->CmdEVConfig_Click();
    EXPECT_EQ(Comandi(), (std::vector<int>{177, 249, 201}));
    EXPECT_EQ(shown, ev);
    EXPECT_EQ(ev->TxtEvNumber->text(), QString::number(sim.word(111)));
    EXPECT_FALSE(scrivibile);
    utente.reset();

    ASSERT_TRUE(Accedi(1));
    hart.clearLog();
    General::AggiornamentoInCorso = true;
    // The SOV count is still filled in from the first opening; with the state set as well, nothing
    // is left to ask and no command is expected.
    m->CmbStatoServ->setCurrentIndex(0);
    General::AggiornamentoInCorso = false;
    // Cleared so that the check below proves the window opened a second time.
    shown = nullptr;
    utente = std::make_unique<UtenteModale>(GuardaEChiude([&](QWidget* w) {
        shown = w;
        scrivibile = ev->ReadWrite;
    }));
    m->CmdEVConfig_Click();
    utente.reset();
    EXPECT_TRUE(Comandi().empty());
    EXPECT_EQ(shown, ev);
    EXPECT_TRUE(scrivibile);
}

} // namespace
