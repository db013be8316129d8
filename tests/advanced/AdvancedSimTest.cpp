// The curve, password, SOV, digital-output and pressure-calibration sends
// against the simulated actuator, on the high-speed link and over HART:
// each reaches the device and comes back from it.
#include "ClosingRead.h"
#include "HartSupport.h"
#include "LoginSupport.h"
#include "SimActuator.h"
#include "SimConfig.h"
#include "SimHart.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmSendPwd.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

constexpr int kWait = 20000;

// A convex curve: X at 10 % steps, Y = X² / 100.
void CurvaConvessa(FrmTable* t)
{
    for (int i = 0; i <= 10; ++i) {
        t->TX[i]->setText(QString::number(i * 10));
        t->TY[i]->setText(QString::number(i * i));
    }
}

// The windows as the tests expect them, the engineer logged in at level 2;
// false when the login failed.
[[nodiscard]] bool PreparaFinestre()
{
    // With the C locale a decimal point is read and written as a point, which texts such as
    // "16.25" and "52.50" in the tests rely on.
    QLocale::setDefault(QLocale::c());
    // The reset comes first because the General fields set further down would otherwise be lost
    // again.
    General::Reset();
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    // The login result is kept and returned at the end, so the remaining settings are made even
    // when the login fails.
    const bool entrato = Accedi(2);
    General::TipoAppli = 1;
    // Pressures are stored multiplied by this factor: 5.5 becomes 550.
    General::FattorePressione = 100;
    // High enough for the version-dependent parts used here: the test-mode row needs more than
    // 427, the zero-bleed time at least 510.
    General::VersioneDSP = 527;
    auto* units = frmMain::instance()->CmbSistemaMisura;
    // The main window is shared by the tests, so the two items are added just once.
    if (units->count() < 2)
        units->addItems({"Metric", "Imperial"});
    units->setCurrentIndex(0);
    // An "OK" left by an earlier send would satisfy the wait of the next test at once.
    FrmTable::instance()->LbDialog->clear();
    FrmCaliPress::instance()->OpzSens[0]->setChecked(true);
    return entrato;
}

// ---- High-speed link ----

class AdvancedHighSpeed : public ::testing::Test {
protected:
    static constexpr int kPort = 57;

    // The windows and the device's variables are ready before the simulator starts, and the port
    // number is set before the serial link is opened on it. An ASSERT that fails leaves SetUp at
    // that point, so the later steps never run on a half-prepared link.
    void SetUp() override
    {
        ASSERT_TRUE(PreparaFinestre());
        LoadConfigVariables(sim);
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
    }
    // Runs after a failed test too, so it cannot count on the test having closed anything. The
    // calibration window is deactivated first, which stops its timer while the link still exists;
    // General is reset last, after the calls that may still use it.
    void TearDown() override
    {
        FrmCaliPress::instance()->Form_Deactivate();
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        frmLogin::instance()->Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    // Index of the first request equal to the given text; a request that was not sent gives the
    // length of the log. The log is copied into a local variable so that both iterators belong to
    // the same container.
    int Posizione(const QByteArray& request) const
    {
        const auto r = sim.requests();
        return static_cast<int>(std::find(r.begin(), r.end(), request) - r.begin());
    }

    frmMain* w = frmMain::instance();
    // A fixture object is built for every test, so the request log and the device's words start
    // afresh, while the window behind w lives on.
    SimActuator sim{kPort, 1};
};

// The curve takes 21 variables: 121 to 129 hold X of points 1 to 9, 130 to 140 hold Y of points 0
// to 10, and 141 is the end marker. Values are stored times 100. Silencing the marker freezes the
// send with the curve values written and the final answer still due.
TEST_F(AdvancedHighSpeed, CurveSendEndsWithOkOnlyAfterTheDeviceTookTheLastValue)
{
    auto* t = FrmTable::instance();
    CurvaConvessa(t);
    // Y of point 4 belongs to variable 130 + 4 = 134, and 16.25 is stored as 1625 where the plain
    // curve would give 1600.
    t->TY[4]->setText("16.25");
    sim.setSilent(141, true); // the end marker is never answered
    t->CmdInvia_Click();
    // Sent again: a whole time-out has passed without an answer, and the
    // replies to the values before it were all handled before it first went.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("008D10000") == 2; }, kWait));
    EXPECT_EQ(t->LbDialog->text(), "Sending...");
    EXPECT_TRUE(w->SendingTable);
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(sim.word(121 + k), (k + 1) * 1000) << k;
    EXPECT_EQ(sim.word(134), 1625);
    EXPECT_EQ(sim.word(140), 10000);

    sim.setSilent(141, false);
    // The first send is still pending, as SendingTable has just shown, so it is ended before a
    // second one begins.
    w->IniziaOperazione(0);
    // Typed without decimals on purpose: the box showing "20.00" at the end can then not be the
    // text entered here.
    t->TY[4]->setText("20");
    t->CmdInvia_Click();
    ASSERT_TRUE(WaitFor([&] { return t->LbDialog->text() == "OK"; }, kWait));
    EXPECT_FALSE(w->SendingTable);
    EXPECT_EQ(sim.word(134), 2000);
    // The device's answers are what the boxes now show.
    EXPECT_EQ(t->TY[4]->text(), "20.00");
}

// The password lies in two variables, 156 (hex 9C) and 157 (hex 9D), four characters in each. In
// the request texts the first three hex digits are the variable, the next digit is 0 for a read
// and 1 for a write, and a write ends with its value.
TEST_F(AdvancedHighSpeed, PasswordCountsAsReadOnlyWithBothHalvesAndIsChanged)
{
    w->SendChar("009D0"); // the second half alone
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("009D0") == 1 && w->m_ComDSP; }, kWait));
    // A flag that must stay false proves nothing until the reply has been handled, so a further
    // read is answered first.
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_FALSE(General::PasswordDispositivoLetta);
    w->SendChar("009C0");
    w->SendChar("009D0");
    ASSERT_TRUE(WaitFor([] { return General::PasswordDispositivoLetta; }, kWait));
    EXPECT_EQ(General::PasswordDispositivoTxt, "KORBANE1");

    auto* d = FrmSendPwd::instance();
    d->TPwdAttuale->setText("KORBANE1");
    const QString nuova = QString::fromLatin1("ab\xE9"); // a code above 127 as well
    d->TPwd->setText(nuova);
    d->TPwdConferma->setText(nuova);
    d->CmdInvia_Click();
    // The entry is emptied at once, whereas the password in memory changes later, when the device
    // has answered; hence the wait that follows.
    EXPECT_TRUE(d->TPwd->text().isEmpty());
    ASSERT_TRUE(WaitFor([&] { return General::PasswordDispositivoTxt == nuova; }, kWait));
    EXPECT_TRUE(General::PasswordDispositivoLetta);
    EXPECT_FALSE(w->SendingParameters);
    // The first character sits in the lowest byte: 61, 62 and E9 for the three characters give
    // 00E96261. Unused places are zero, so the second half is zero throughout.
    EXPECT_EQ(sim.data(156), "00E96261");
    EXPECT_EQ(sim.data(157), "00000000");
}

// Three words are written in a fixed order: the spool word 191 (hex BF), the safety word 251 (hex
// FB) and the zero-bleed word 271 (hex 10F). Memory follows the device's answers and not the
// click.
TEST_F(AdvancedHighSpeed, SovWordsChangeWhenTheDeviceAnswers)
{
    auto* ev = FrmEVCfg::instance();
    General::OpzSafetySd = 0x0009;
    General::EvCfg2 = 0x11;
    ev->TxtEvNumber->setText("3");
    ev->ReadWrite = true;
    ev->Form_Activate();
    ev->CkRun[3]->setChecked(true);
    ev->CkTM[2]->setChecked(true);
    ev->CkZB[5]->setChecked(true);
    ev->CmbSsdSpool[1]->setCurrentIndex(2);
    // Taken before the send, while the boxes still show what the user chose.
    const FrmEVCfg::Parole atteso = ev->ParoleDaForm();
    ev->CmdInvia_Click();
    EXPECT_EQ(General::OpzSafetySd, 0x0009); // not before the device has them
    ASSERT_TRUE(WaitFor([&] { return General::OpzSafetySd == atteso.safetySd && General::EvCfg2 == atteso.evCfg2; },
                        kWait));
    // Run box 3 is bit 2 and test-mode box 2 is bit 13, so 0x0009 becomes 0x0009 + 0x0004 + 0x2000
    // = 0x200D.
    EXPECT_EQ(sim.word(251), 0x200D);
    // Zero-bleed box 5 is bit 5: 0x11 + 0x20 = 0x31.
    EXPECT_EQ(sim.word(271), 0x31);
    EXPECT_EQ(General::OpzSSDSpool, atteso.ssdSpool);
    // A spool combo takes two bits, so item 2 of the second combo is 2 shifted left by 2, which is
    // the 8 in this request.
    EXPECT_LT(Posizione("00BF10008"), Posizione("00FB1200D"));
    EXPECT_LT(Posizione("00FB1200D"), Posizione("010F10031"));

    // Password level 1: the spool word is not written.
    sim.clearLog();
    ASSERT_TRUE(Accedi(1));
    ev->CmdInvia_Click();
    // The spool word would go out before word 271, so once the read of 271 is in the log a spool
    // request would have to be there as well.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("010F0") == 1; }, kWait));
    for (const QByteArray& r : sim.requests())
        EXPECT_FALSE(r.startsWith("00BF")) << r.toStdString();
}

TEST_F(AdvancedHighSpeed, ZeroBleedTimeIsEditedByItsDoubleClick)
{
    auto* ev = FrmEVCfg::instance();
    auto* m = frmMain::instance();
    // Zero bleed at 0 % is on, so the time may be set once the locking lets
    // the user change parameters.
    sim.setWord(271, 0x0F);
    m->SendChar(QStringLiteral("010F0"));
    ASSERT_TRUE(WaitFor([&] { return ev->CkZB[0]->isChecked(); }, kWait));
    m->BloccaAttivaControlli(0, 1);
    ASSERT_TRUE(ev->txtZBLTime->isEnabled());

    QString titolo;
    QString testo = QStringLiteral("12.5");
    bool rifiutato = false;
    // The double click does not return until the dialog is closed, so the answers are prepared
    // beforehand. The lambda holds testo by reference, which lets the later steps type another
    // value through the same helper.
    UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
        titolo = d.LbNomePar->text();
        EXPECT_EQ(d.LimInf, 0);
        EXPECT_EQ(d.LimSup, 300);
        EXPECT_EQ(d.FormatStr, QStringLiteral("0.0"));
        d.TParGen->setText(testo);
        d.CmdInvia->click();
        // A dialog still visible after its send button has refused the entry. It must then be
        // cancelled, or the double click would never return.
        rifiutato = d.isVisible();
        if (rifiutato)
            d.CmdAnnulla->click();
    }));
    sim.clearLog();
    QTest::mouseDClick(ev->txtZBLTime, Qt::LeftButton);
    EXPECT_EQ(titolo, QStringLiteral("Zero Bleed Elapsed Time (sec)"));
    // Seconds times 100 to variable 272, then read back into the box.
    ASSERT_TRUE(WaitFor([&] { return ev->txtZBLTime->text() == QStringLiteral("12.5"); }, kWait));
    EXPECT_EQ(sim.word(272), 1250);
    // 12.5 times 100 is 1250, hex 4E2, written to variable 272, hex 110.
    EXPECT_EQ(sim.requestCount("0110104E2"), 1);
    EXPECT_GE(sim.requestCount("01100"), 1);

    // Out of range: refused, nothing sent.
    sim.clearLog();
    // One above the upper limit of 300 that the dialog was given.
    testo = QStringLiteral("301");
    QTest::mouseDClick(ev->txtZBLTime, Qt::LeftButton);
    EXPECT_TRUE(rifiutato);
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    sim.clearLog();

    // A loaded parameter set: the box takes the value, the device nothing.
    General::OrigineDati = 2;
    testo = QStringLiteral("30");
    QTest::mouseDClick(ev->txtZBLTime, Qt::LeftButton);
    EXPECT_EQ(ev->txtZBLTime->text(), QStringLiteral("30"));
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    // Back to the setting for device data before the locking is checked.
    General::OrigineDati = 1;

    // No login: the box is locked and its double click opens nothing.
    m->BloccaAttivaControlli(0, 0);
    EXPECT_FALSE(ev->txtZBLTime->isEnabled());
    // Emptied so that a dialog opened by the next double click would show itself by its title.
    titolo.clear();
    QTest::mouseDClick(ev->txtZBLTime, Qt::LeftButton);
    EXPECT_TRUE(titolo.isEmpty());
}

// The three masks are variables 108 to 110, and box n of a row of boxes is bit n. Box 1 turns 0x5
// into 0x7, clearing box 12 turns 0x1000 into 0, and box 19 adds 0x80000 to 0x100000.
TEST_F(AdvancedHighSpeed, OutputMasksAreSentAsAChainAndReadBack)
{
    General::OpzDigitalOut = {0x5, 0x1000, 0x100000};
    auto* d = FrmDigOutCfg::instance();
    d->Data2Form();
    d->CkOut1[1]->setChecked(true);
    d->CkOut2[12]->setChecked(false);
    d->CkOut3[19]->setChecked(true);
    d->CmdInvia_Click();
    EXPECT_EQ(General::OpzDigitalOut[0], 0x5); // memory waits for the device
    // The wait looks at the third mask as well as the flag, since the flag alone does not show
    // that the new value has reached memory.
    ASSERT_TRUE(WaitFor([&] { return !w->SendingParameters && General::OpzDigitalOut[2] == 0x180000; }, kWait));
    EXPECT_EQ(General::OpzDigitalOut[0], 0x7);
    EXPECT_EQ(General::OpzDigitalOut[1], 0);
    EXPECT_EQ(sim.longValue(108), 0x7);
    EXPECT_EQ(sim.longValue(109), 0);
    EXPECT_EQ(sim.longValue(110), 0x180000);
    // The window is asked for again instead of using d, because its buttons can unload it and the
    // next instance() is then another object.
    EXPECT_TRUE(FrmDigOutCfg::instance()->CkOut3[19]->isChecked());
}

// Follows one sensor through a stored point, the automatic points and the reset. What the boxes
// show is awaited throughout, as the click handlers merely queue their requests.
TEST_F(AdvancedHighSpeed, CalibrationPointAutoAndResetShowInTheLiveReading)
{
    sim.setWord(501, 1500); // PA's sensor held at a count of 1500
    auto* c = FrmCaliPress::instance();
    c->OpzSens[1]->click();
    c->Form_Activate();
    EXPECT_TRUE(w->DownloadCaliPress);
    // Sent as 5.5 times 100 = 550, hex 226, to variable 241, hex F1.
    c->TPressCalib[1]->setText("5.5");
    c->CmdCalib_Click(1);
    EXPECT_EQ(sim.requestCount("00F110226"), 0); // queued, not yet sent
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00F110226") == 1; }, kWait));
    ASSERT_TRUE(WaitFor([&] { return c->TX[1]->text() == "1500" && c->TY[1]->text() == "5.5"; }, kWait));
    // The advanced page shows the stored number, the calibration window the pressure it stands
    // for.
    EXPECT_EQ(FrmAdvanced::instance()->TCaliPress[10]->text(), "550");
    ASSERT_TRUE(WaitFor([&] { return c->ContaLetture == 9 && !c->TConv->text().isEmpty(); }, kWait));
    EXPECT_EQ(c->TConv->text(), "1500");

    c->CmdCalibAuto_Click();
    ASSERT_TRUE(WaitFor([&] { return c->TX[0]->text() == "410"; }, kWait));
    // Queued before the click, since the question is answered while the click handler runs.
    MsgBoxTest::QueueAnswer(kAnswerNo);
    c->CmdReset_Click();
    // The absence of the reset request counts only after later traffic has been answered.
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(sim.requestCount("00F20"), 0);
    MsgBoxTest::QueueAnswer(kAnswerYes);
    c->CmdReset_Click();
    ASSERT_TRUE(WaitFor([&] { return c->TX[2]->text() == "4095"; }, kWait));
    c->Form_Deactivate();
    EXPECT_FALSE(w->DownloadCaliPress);
    EXPECT_FALSE(c->TimerCaliPress->isActive());
}

// ---- HART ----

class AdvancedSendsHart : public HartLinkFixture<> {
protected:
    static constexpr int kPort = 58;

    AdvancedSendsHart() : HartLinkFixture(kPort) {}

    void PrimaDellaLinea() override
    {
        ASSERT_TRUE(PreparaFinestre());
        LoadConfigVariables(sim);
    }
    // The base TearDown comes last because the steps before it still use the main window.
    void TearDown() override
    {
        m->IniziaOperazione(0);
        frmLogin::instance()->Reset();
        HartLinkFixture::TearDown();
    }

    QStringList Shown() const
    {
        QStringList s;
        for (const auto& b : MsgBoxTest::Log())
            s << b.text;
        return s;
    }

};

// Command 225 writes the curve one value at a time and command 226 reads it back by index, 0 to
// 20, in the same order as the variables 121 to 141.
TEST_F(AdvancedSendsHart, CurveIsWrittenAndReadBack)
{
    auto* t = FrmTable::instance();
    CurvaConvessa(t);
    t->TX[5]->setText("52.5");
    t->CmdInvia_Click();
    EXPECT_EQ(t->LbDialog->text(), "OK");
    EXPECT_FALSE(m->SendingTable);
    EXPECT_EQ(hart.count(225), 21);
    // X of point 5 is variable 121 + 4 = 125; Y of point 9 is 130 + 9 = 139.
    EXPECT_EQ(sim.word(125), 5250);
    EXPECT_EQ(sim.word(139), 8100);

    // Emptied so that the Y values found afterwards must come from the read.
    for (int i = 0; i <= 10; ++i)
        t->TY[i]->clear();
    for (int i = 0; i <= 20; ++i)
        ASSERT_TRUE(m->HARTRunRequest(226, i)) << i;
    EXPECT_EQ(t->TX[5]->text(), "52.50");
    EXPECT_EQ(t->TY[9]->text(), "81.00");
}

TEST_F(AdvancedSendsHart, RefusedCurveValueTellsWhatWasWritten)
{
    auto* t = FrmTable::instance();
    CurvaConvessa(t);
    // Differs from the 50 the device already holds, so an unwritten value can be recognised.
    t->TX[5]->setText("55");
    // The device refuses from the fifth value on.
    QTimer watch;
    // With an interval of 0 the timer fires whenever the event loop runs, which it does while the
    // send waits for replies. After the fourth write it makes the device refuse the next one.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (hart.count(225) >= 4)
            hart.refuse(225, 7);
    });
    watch.start(0);
    t->CmdInvia_Click();
    watch.stop();
    EXPECT_EQ(t->LbDialog->text(), "KO - values 1 to 4 of 21 written");
    // The fourth value is X of point 4, 40 stored as 4000; the refused fifth is X of point 5.
    EXPECT_EQ(sim.word(124), 4000);
    EXPECT_EQ(sim.word(125), 5000); // not written: the device's value
    EXPECT_FALSE(m->SendingTable);
}

TEST_F(AdvancedSendsHart, PasswordIsReadWholeAndChanged)
{
    ASSERT_TRUE(m->HARTRunRequest(238, 0));
    EXPECT_EQ(General::PasswordDispositivoTxt, "KORBANE1");
    EXPECT_TRUE(General::PasswordDispositivoLetta);

    auto* d = FrmSendPwd::instance();
    d->TPwdAttuale->setText("KORBANE1");
    d->TPwd->setText("xyz12");
    d->TPwdConferma->setText("xyz12");
    d->CmdInvia_Click();
    // The codes 78, 79, 7A and 31 fill the first word from its lowest byte upwards; the fifth
    // character, 32, opens the second word.
    EXPECT_EQ(sim.data(156), "317A7978");
    EXPECT_EQ(sim.data(157), "00000032");
    // Cleared so that the text checked next can come from nothing but the second read.
    General::PasswordDispositivoTxt.clear();
    ASSERT_TRUE(m->HARTRunRequest(238, 0));
    EXPECT_EQ(General::PasswordDispositivoTxt, "xyz12");
    // Nothing of it went into a message.
    for (const QString& s : Shown())
        EXPECT_FALSE(s.contains("xyz") || s.contains("KORB")) << s.toStdString();
}

// The part number is the device identifier of the HART identity: written
// with command 149, the device answers only at the long address it makes,
// and the program, which forgets the old one with the reply, finds the
// device there again with command 0.
TEST_F(AdvancedSendsHart, WrittenPartNumberMovesTheDeviceToItsNewLongAddress)
{
    auto* adv = FrmAdvanced::instance();
    ASSERT_TRUE(m->HARTRunRequest(236, 0));
    // One device, one part number on both links.
    EXPECT_EQ(adv->TPartNumber->text(), QString::number(sim.word(145)));
    EXPECT_EQ(m->txtDeviceIdentifier->text(), QString::number(sim.word(145)));
    const QByteArray vecchio = hart.longAddress();
    EXPECT_EQ(m->txtLongAddress->text(), QString::fromLatin1(vecchio.toHex().toUpper()));

    QString titolo;
    UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
        titolo = d.LbNomePar->text();
        d.TParGen->setText(QStringLiteral("4321"));
        d.CmdInvia->click();
    }));
    hart.clearLog();
    QTest::mouseDClick(adv->TPartNumber, Qt::LeftButton);
    EXPECT_EQ(titolo, QStringLiteral("Part Number"));
    // An ASSERT, because back() on an empty request list in the next check would be undefined.
    ASSERT_EQ(hart.count(149), 1);
    EXPECT_EQ(hart.requests().back().address, vecchio) << "written at the address the device had";
    EXPECT_EQ(sim.word(145), 4321);
    EXPECT_EQ(m->txtDeviceIdentifier->text(), QStringLiteral("4321"));
    EXPECT_TRUE(m->txtLongAddress->text().isEmpty());

    // The next request starts again with command 0 as a short frame, and
    // its reply gives the address the request then goes to.
    hart.clearLog();
    adv->TestHartCmd38->click();
    // 4321 is hex 10E1, and it fills the last three bytes of the address as 00 10 E1.
    AttesiIndirizzoPoi(hart, 38, QByteArray::fromHex("26e60010e1"));
    EXPECT_EQ(m->txtLongAddress->text(), QStringLiteral("26E60010E1"));
    EXPECT_EQ(m->txtResponseCode->text(), QStringLiteral("00"));
    EXPECT_TRUE(Shown().isEmpty()) << qPrintable(Shown().join('|'));
}

// Over HART the safety word travels without its test-mode bits, and the spool word is not carried.
// The rest is still written, and a single message names the changes left behind.
TEST_F(AdvancedSendsHart, SovSendSaysWhatHartCannotCarry)
{
    auto* ev = FrmEVCfg::instance();
    sim.setWord(251, 0x4009); // the device's test-mode bit
    ASSERT_TRUE(m->HARTRunRequest(249, 0));
    // Bit 14 of the device's 0x4009 does not reach memory.
    EXPECT_EQ(General::OpzSafetySd, 0x0009);
    ev->TxtEvNumber->setText("3");
    ev->ReadWrite = true;
    ev->Form_Activate();
    ev->CkSd1[3]->setChecked(true);
    ev->CkTM[1]->setChecked(true);
    ev->CmbSsdSpool[2]->setCurrentIndex(1);
    FrmAdvanced::instance()->CkFeedBackEV->setChecked(true);
    ev->CmdInvia_Click();
    // Box 3 of the SD1 row is bit 5: 0x0009 becomes 0x0029, and the device keeps its own bit 14,
    // giving 0x4029.
    EXPECT_EQ(sim.word(251), 0x4029);
    EXPECT_EQ(sim.word(260), 1);
    EXPECT_EQ(General::OpzSafetySd, 0x0029);
    // An ASSERT, since the checks below index the first message.
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown()[0].contains("Test Mode")) << Shown()[0].toStdString();
    EXPECT_TRUE(Shown()[0].contains("Spool"));
    // No zero-bleed box was changed, so the message must not mention it.
    EXPECT_FALSE(Shown()[0].contains("Zero Bleed"));

    // A refused send leaves the word as the device holds it.
    MsgBoxTest::Clear();
    hart.refuse(189, 7, 1);
    // Bit 1 would make the word 0x002B if the device accepted it.
    ev->CkRun[2]->setChecked(true);
    ev->CmdInvia_Click();
    EXPECT_EQ(General::OpzSafetySd, 0x0029);
    EXPECT_EQ(sim.word(251), 0x4029);
}

TEST_F(AdvancedSendsHart, OutputMasksAndSovCountReachTheDevice)
{
    General::OpzDigitalOut = {0, 0, 0};
    ASSERT_TRUE(m->HARTRunRequest(167, 0));
    EXPECT_EQ(General::OpzDigitalOut[2], sim.longValue(110));
    // Set in the device behind the program's back, so the second read has something new to bring.
    sim.setLong(108, 0x5);
    sim.setLong(109, 0x1000);
    ASSERT_TRUE(m->HARTRunRequest(167, 0));
    EXPECT_EQ(General::OpzDigitalOut[1], 0x1000);
    auto* d = FrmDigOutCfg::instance();
    EXPECT_TRUE(d->CkOut2[12]->isChecked());
    d->CkOut1[3]->setChecked(true);
    d->CkOut2[20]->setChecked(true);
    d->CmdInvia_Click();
    // Box 3 adds 8 to 0x5; in the second mask box 20 adds 0x100000 to 0x1000.
    EXPECT_EQ(sim.longValue(108), 0x0D);
    EXPECT_EQ(sim.longValue(109), 0x101000);
    EXPECT_EQ(General::OpzDigitalOut[1], 0x101000);

    ASSERT_TRUE(m->HARTRunRequest(176, 1));
    EXPECT_EQ(sim.word(111), 1);
    EXPECT_EQ(FrmEVCfg::instance()->TxtEvNumber->text(), "1");
}

// One point is written, then read back by a single timer step that the test runs itself.
TEST_F(AdvancedSendsHart, CalibrationPointIsStoredAndReadBack)
{
    sim.setWord(502, 1800); // PB's sensor held at a count of 1800
    auto* c = FrmCaliPress::instance();
    c->OpzSens[2]->click();
    c->LPressCalib->setText("(bar)");
    c->TPressCalib[0]->setText("2.5");
    c->CmdCalib_Click(0);
    // Stopped so that the timer's own ticks cannot add requests to the counts checked at the end.
    c->TimerCaliPress->stop();
    EXPECT_EQ(c->TPressCalib[0]->text(), "2.50");
    EXPECT_EQ(sim.word(176), 1800);
    // 2.5 times the factor 100; the sensor count is stored beside it in variable 176.
    EXPECT_EQ(sim.word(179), 250);
    c->TimerCaliPress_Timer();
    EXPECT_EQ(c->TX[0]->text(), "1800");
    EXPECT_EQ(c->TY[0]->text(), "2.5");
    EXPECT_EQ(FrmAdvanced::instance()->TCaliPress[15]->text(), "250");
    EXPECT_EQ(c->ContaLetture, 9);
    EXPECT_EQ(hart.count(135), 1);
    EXPECT_EQ(hart.count(33), 1);
}

} // namespace
