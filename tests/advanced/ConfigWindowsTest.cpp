// The SOV and digital-output windows' bit layouts and enabling rules, the
// password dialog's checks and halves, the warning and SOV-force dialogs and
// the pressure-calibration entry rules, without a device.
#include "DevelopmentRun.h"
#include "LoginSupport.h"
#include "ReplyFrames.h"
#include "TestSupport.h"
#include "advanced/DevicePassword.h"
#include "advanced/FrmAlertSetEv.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmSendPwd.h"
#include "advanced/FrmWarMsg.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Resets the program's shared data around every test and logs in at level 2. The windows are
// single instances that outlive a test, so a test first sets the boxes, versions and counts it
// depends on.
class ConfigWindows : public ::testing::Test {
protected:
    // The main window is fetched and its running operation ended before the login is asserted, so
    // TearDown finds m set even when the login fails.
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        m = frmMain::instance();
        m->IniziaOperazione(0);
        ASSERT_TRUE(Accedi(2));
    }
    void TearDown() override
    {
        m->IniziaOperazione(0);
        frmLogin::instance()->Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
        General::ResetAvvio(); // a development run lasts to the end of the run
    }
    frmMain* m = nullptr;
};

// ---- SOV configuration ----

TEST_F(ConfigWindows, SovWordsFromTheBoxes)
{
    auto* ev = FrmEVCfg::instance();
    // With an unknown count the columns of all three SOVs are open.
    ev->TxtEvNumber->setText("???");
    ev->ReadWrite = true;
    // The first version that has the test-mode row.
    General::VersioneDSP = 428;
    ev->Form_Activate();
    ev->CkRun[1]->setChecked(true);  // bit 0
    ev->CkSd2[3]->setChecked(true);  // bit 8
    ev->CkSd3[2]->setChecked(true);  // bit 10
    ev->CkTM[3]->setChecked(true);   // bit 14
    ev->CmbSsdSpool[0]->setCurrentIndex(2); // shut-down 1 "Stem Out": bit 1
    ev->CmbSsdSpool[2]->setCurrentIndex(1); // shut-down 3 "Stem In": bit 4
    ev->CkZB[0]->setChecked(true);
    ev->CkZB[6]->setChecked(true);
    const FrmEVCfg::Parole w = ev->ParoleDaForm();
    // Bits 0, 8, 10 and 14: 0x0001 + 0x0100 + 0x0400 + 0x4000.
    EXPECT_EQ(w.safetySd, 0x4501);
    // Item 2 in the lowest pair gives 0x02, item 1 in the third pair gives 0x10.
    EXPECT_EQ(w.ssdSpool, 0x12);
    EXPECT_EQ(w.evCfg2, 0x41);

    // Up to DSP 4.27 there is no test-mode row and its bits are not built.
    General::VersioneDSP = 427;
    // The three test-mode bits are set in memory, so their absence after Form2Data shows that they
    // are dropped and not merely left unset.
    General::OpzSafetySd = 0x7001;
    ev->Form_Activate();
    // isHidden is true for a widget hidden on its own account; isVisible would also be false just
    // because the window is not shown.
    EXPECT_TRUE(ev->CkTM[1]->isHidden());
    ev->Form2Data();
    EXPECT_EQ(General::OpzSafetySd, 0x0001);
}

// Opening depends on row and column: a column opens up to the SOV count, SD2 needs at least two
// SOVs and SD3 three. An unknown count opens everything.
TEST_F(ConfigWindows, SovColumnsOpenByTheCount)
{
    auto* ev = FrmEVCfg::instance();
    struct Case {
        QString count;
        // enabled SOV columns of rows Running, SD1, SD2, SD3
        int run, sd1, sd2, sd3;
    } cases[] = {
        {"???", 3, 3, 3, 3},
        {"1", 1, 1, 0, 0},
        {"2", 2, 2, 2, 0},
        {"3", 3, 3, 3, 3},
    };
    // Counts columns 1 to 3; element 0 of the array is not an SOV column and is left out.
    auto open = [](const std::array<QCheckBox*, 4>& row) {
        int n = 0;
        for (int i = 1; i <= 3; ++i)
            n += row[i]->isEnabled() ? 1 : 0;
        return n;
    };
    for (const Case& k : cases) {
        ev->TxtEvNumber->setText(k.count);
        ev->Data2Form();
        EXPECT_EQ(open(ev->CkRun), k.run) << k.count.toStdString();
        EXPECT_EQ(open(ev->CkSd1), k.sd1) << k.count.toStdString();
        EXPECT_EQ(open(ev->CkSd2), k.sd2) << k.count.toStdString();
        EXPECT_EQ(open(ev->CkSd3), k.sd3) << k.count.toStdString();
    }
    ev->TxtEvNumber->setText("2");
    ev->Data2Form();
    // The table above counts open columns; this tells which one is closed, namely the one beyond
    // the count.
    EXPECT_FALSE(ev->CkRun[3]->isEnabled());
    EXPECT_TRUE(ev->CkRun[2]->isEnabled());
}

TEST_F(ConfigWindows, ReadOnlySovWindowUndoesAClickAndKeepsUnknownSpool)
{
    auto* ev = FrmEVCfg::instance();
    ev->TxtEvNumber->setText("3");
    General::OpzSafetySd = 0;
    ev->ReadWrite = false;
    ev->Form_Activate();
    EXPECT_TRUE(ev->CmdInvia->isHidden());
    // Even a change made by code is undone, since the window reacts to the change of the box
    // itself.
    ev->CkRun[2]->setChecked(true);
    EXPECT_FALSE(ev->CkRun[2]->isChecked());

    ev->CmbSsdSpool[0]->setCurrentIndex(1);
    // Two bits can hold 0 to 3, and the lowest pair belongs to the first combo. A value without an
    // item must not move the selection, so item 1 remains.
    General::OpzSSDSpool = 3; // no item for 3: the combo stays
    ev->Data2Form();
    EXPECT_EQ(ev->CmbSsdSpool[0]->currentIndex(), 1);
}

// The boxes following bit 0 belong to the low end and those following bit 4 to the high end.
// Detail boxes open when their end is switched on, and the time box opens when zero bleed is on.
TEST_F(ConfigWindows, ZeroBleedEnablingFollowsItsBoxes)
{
    auto* ev = FrmEVCfg::instance();
    General::EvCfg2 = 0x10; // high only
    ev->Data2Form();
    // 510 is the first version that shows the zero-bleed time; 509 below is the last without it.
    General::VersioneDSP = 510;
    ev->AbilitaZeroBleed(true);
    EXPECT_FALSE(ev->CkZB[1]->isEnabled());
    EXPECT_TRUE(ev->CkZB[5]->isEnabled());
    EXPECT_TRUE(ev->txtZBLTime->isEnabled());
    EXPECT_FALSE(ev->FrameZBL->isHidden());
    General::EvCfg2 = 0;
    ev->Data2Form();
    General::VersioneDSP = 509;
    ev->AbilitaZeroBleed(true);
    EXPECT_FALSE(ev->txtZBLTime->isEnabled());
    EXPECT_TRUE(ev->FrameZBL->isHidden());
    // With loaded file data the frame is shown although the version is still 509, but it stays
    // disabled because the call passes false.
    General::OrigineDati = 2;
    ev->AbilitaZeroBleed(false);
    EXPECT_FALSE(ev->FrameZBL->isHidden());
    EXPECT_FALSE(ev->FrameZBL->isEnabled());
}

TEST_F(ConfigWindows, SovAbortLeavesTheWords)
{
    auto* ev = FrmEVCfg::instance();
    General::MCom = 0;
    General::OpzSafetySd = 0x0009;
    ev->ReadWrite = true;
    ev->TxtEvNumber->setText("3");
    ev->Data2Form();
    // Would add bit 2 to 0x0009 if the abort stored the boxes.
    ev->CkRun[3]->setChecked(true);
    ev->CmdAnnulla_Click();
    EXPECT_EQ(General::OpzSafetySd, 0x0009);
    // Reloaded from memory, which never received the change, so the box opens unchecked again.
    ev->Data2Form();
    EXPECT_FALSE(ev->CkRun[3]->isChecked());
}

// Writing needs a login of at least level 1 and a state other than 1, In Service. The cases fail
// one condition at a time: level 2 in service, then no login while out of service.
TEST_F(ConfigWindows, SovWindowIsWritableOutOfServiceWithALogin)
{
    auto* states = m->CmbStatoServ;
    if (states->count() < 3)
        states->addItems({"Out Of Service", "In Service", "Manual"});
    struct Case {
        int level, state;
        bool writable;
    } cases[] = {{1, 0, true}, {2, 2, true}, {2, 1, false}, {0, 0, false}};
    for (const Case& k : cases) {
        ASSERT_TRUE(Accedi(k.level));
        // The state the device told (the list shows it).
        ReplyFrames::StatoDetto(k.state);
        // Makes sure the told state has arrived; otherwise a wrong result below could be blamed on
        // the enabling rule.
        ASSERT_EQ(states->currentIndex(), k.state);
        m->PreparaConfigEV();
        EXPECT_EQ(FrmEVCfg::instance()->ReadWrite, k.writable) << k.level << " " << k.state;
    }
}

// ---- Digital outputs ----

TEST_F(ConfigWindows, OutputMasksKeepTheBitsNoBoxShows)
{
    General::TipoAppli = 2; // rows 14 to 16 hidden
    General::VersioneDSP = 430;
    // In the first mask bits 14 to 16 belong to the hidden rows and bits 21 to 31 have no box. Bit
    // 14 of the third mask is likewise in a hidden row.
    General::OpzDigitalOut = {static_cast<int32_t>(0xFFE1C000u), 0, 0x4000};
    FrmDigOutCfg::instance()->Data2Form();
    auto* d = FrmDigOutCfg::instance();
    d->CkOut2[17]->setChecked(true); // shown on hydraulic systems: gathered
    d->CkOut2[0]->setChecked(true);
    d->CkOut3[20]->setChecked(true);
    const auto w = d->Form2Data();
    // Compared as unsigned because bit 31 makes the stored 32-bit number negative.
    EXPECT_EQ(static_cast<uint32_t>(w[0]), 0xFFE1C000u); // unchanged, hidden and high bits kept
    EXPECT_EQ(w[1], (1 << 17) | 1);
    EXPECT_EQ(w[2], (1 << 20) | (1 << 14));

    General::TipoAppli = 1;
    d->Data2Form();
    d->CkOut1[15]->setChecked(false);
    d->CkOut1[16]->setChecked(false);
    // With the rows shown, clearing 15 and 16 takes 0x18000 from 0x1C000 and leaves bit 14,
    // 0x4000.
    EXPECT_EQ(static_cast<uint32_t>(d->Form2Data()[0]), 0xFFE04000u);
}

// Before version 430 box 17 of the second output copies box 15 and is locked; from 430 on the two
// are independent.
TEST_F(ConfigWindows, FrictionWarningFollowsFrictionErrorBefore430)
{
    General::TipoAppli = 1;
    General::VersioneDSP = 429;
    General::OpzDigitalOut = {0, 0, 0};
    auto* d = FrmDigOutCfg::instance();
    d->Data2Form();
    d->CkOut2[15]->setChecked(true);
    EXPECT_TRUE(d->CkOut2[17]->isChecked());
    EXPECT_FALSE(d->CkOut2[17]->isEnabled());
    EXPECT_EQ(d->Form2Data()[1], (1 << 15) | (1 << 17));
    General::VersioneDSP = 430;
    // Loads the zero masks from memory again, which clears both boxes before the new rule is
    // tried.
    d->Data2Form();
    d->CkOut2[15]->setChecked(true);
    EXPECT_FALSE(d->CkOut2[17]->isChecked());
    EXPECT_TRUE(d->CkOut2[17]->isEnabled());
}

// Aborting closes the window for good: the next instance() is a new object already filled from
// memory, with the unsent change gone.
TEST_F(ConfigWindows, OutputWindowIsUnloadedByItsButtons)
{
    General::MCom = 0;
    General::OpzDigitalOut = {1, 2, 4};
    auto* d = FrmDigOutCfg::instance();
    d->CkOut1[5]->setChecked(true);
    d->CmdAnnulla_Click();
    EXPECT_EQ(General::OpzDigitalOut[0], 1);
    auto* fresh = FrmDigOutCfg::instance();
    EXPECT_NE(fresh, d);
    EXPECT_FALSE(fresh->CkOut1[5]->isChecked());
    // Mask 2 is bit 1. Nobody called Data2Form on the new window, so it loaded the mask by itself.
    EXPECT_TRUE(fresh->CkOut2[1]->isChecked());
}

// With file data there is no device to answer, so the values go into memory straight from the
// click and can be checked without a wait.
TEST_F(ConfigWindows, WithFileDataSendsChangeOnlyMemory)
{
    General::MCom = 0;
    General::OrigineDati = 2;
    General::TipoAppli = 1;
    General::OpzDigitalOut = {0, 0, 0};
    auto* d = FrmDigOutCfg::instance();
    d->Data2Form();
    d->CkOut3[2]->setChecked(true);
    d->CmdInvia_Click();
    EXPECT_EQ(General::OpzDigitalOut[2], 4);
    EXPECT_FALSE(m->SendingParameters); // no chain left waiting for a device

    auto* ev = FrmEVCfg::instance();
    General::OpzSafetySd = 0;
    ev->TxtEvNumber->setText("3");
    ev->ReadWrite = true;
    ev->Form_Activate();
    ev->CkSd1[2]->setChecked(true);
    ev->CmdInvia_Click();
    // Box 2 of the SD1 row is bit 3 + 1 = 4.
    EXPECT_EQ(General::OpzSafetySd, 1 << 4);
}

// ---- Device password ----

TEST_F(ConfigWindows, PasswordTextFromItsBytes)
{
    struct Case {
        std::array<int32_t, 8> bytes;
        QString text;
    } cases[] = {
        {{'K', 'O', 'R', 'B', 'A', 'N', 'E', '1'}, "KORBANE1"},
        {{'a', 'b', 'c', 0, 0, 0, 0, 0}, "abc"},
        {{'a', 0, 'c', 255, 'e', 0, 0, 0}, "a c e"},
        {{'a', 'b', 0, 0, 0, 0, 0, 255}, "ab"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, ""},
    };
    for (const Case& k : cases) {
        General::PasswordDispositivo = k.bytes;
        // Filled with eight characters, as long as a password can be, so leftovers would show
        // behind any shorter result.
        General::PasswordDispositivoTxt = "zzzzzzzz"; // never shows through
        PasswordDaBytes();
        EXPECT_EQ(General::PasswordDispositivoTxt, k.text);
    }
    // The literal is split because a hexadecimal escape takes in every hex digit that follows, and
    // the f would otherwise become part of the character code.
    const auto b = BytesPassword(QString::fromLatin1("abcd\xE9" "f"));
    EXPECT_EQ(ParolaPassword(b, 0), 0x64636261);
    // The two remaining characters, E9 and 66, fill the low bytes and the rest is zero.
    EXPECT_EQ(static_cast<uint32_t>(ParolaPassword(b, 4)), 0x000066E9u);
    // FE in the top byte makes the 32-bit number negative, hence the comparison as unsigned.
    EXPECT_EQ(static_cast<uint32_t>(ParolaPassword(BytesPassword(QString::fromLatin1("1234567\xFE")), 4)),
              0xFE373635u);
}

// Verifica returns the reason for a refusal, or an empty text when the entry may be sent. Eight
// characters are the longest allowed, blanks alone count as empty, and characters outside Latin-1,
// such as the euro sign, are refused.
TEST_F(ConfigWindows, PasswordDialogChecksBeforeSending)
{
    auto* d = FrmSendPwd::instance();
    General::MCom = 0;
    General::PasswordDispositivoTxt = "OLD1";
    struct Case {
        bool read;
        QString current, fresh, again, error;
    } cases[] = {
        {false, "OLD1", "NEW1", "NEW1", "Device password not read yet"},
        {true, "OLD2", "NEW1", "NEW1", "Wrong current password"},
        {true, "OLD1", "123456789", "123456789", "Max 8 chars"},
        {true, "OLD1", "   ", "   ", "Empty password not allowed"},
        {true, "OLD1", "", "", "Empty password not allowed"},
        {true, "OLD1", "NEW1", "NEW2", "New passwords differ"},
        {true, "OLD1", QString::fromUtf8("NÖW\u20AC"), QString::fromUtf8("NÖW\u20AC"), "Character not allowed"},
        {true, "OLD1", "12345678", "12345678", ""},
    };
    for (const Case& k : cases) {
        General::PasswordDispositivoLetta = k.read;
        d->TPwdAttuale->setText(k.current);
        d->TPwd->setText(k.fresh);
        d->TPwdConferma->setText(k.again);
        EXPECT_EQ(d->Verifica(), k.error) << k.error.toStdString();
    }
    // A refused send shows why, keeps the dialog's texts and sends nothing.
    General::PasswordDispositivoLetta = true;
    d->TPwdAttuale->setText("OLD1");
    d->TPwd->setText("NEW1");
    d->TPwdConferma->setText("NEW9");
    d->CmdInvia_Click();
    EXPECT_EQ(d->LbErr->text(), "New passwords differ");
    EXPECT_FALSE(m->SendingParameters);
    EXPECT_EQ(d->TPwd->text(), "NEW1");
    // Every showing starts empty: nothing of a password is filled in.
    QTimer::singleShot(0, d, [d] { d->reject(); });
    FrmSendPwd::Apri();
    EXPECT_TRUE(d->TPwd->text().isEmpty());
    EXPECT_TRUE(d->TPwdAttuale->text().isEmpty());
    // The refusal shown a moment ago must not reappear with the new showing.
    EXPECT_TRUE(d->LbErr->isHidden());
    EXPECT_EQ(d->TPwd->echoMode(), QLineEdit::Password);
}

// ---- Warning and SOV force ----

TEST_F(ConfigWindows, WarningTexts)
{
    const std::pair<int, QString> cases[] = {
        {1, "Calibration 4mA out of Range"},
        {3, "Calibration 4-20mA aborted"},
        {4, "System already Calibrated!\r\n You Cannot change Prop. Valve Type"},
        {5, ""},
        {9, ""},
        {10, "10"},
        {0, "0"},
        {-1, "-1"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(FrmWarMsg::TestoWarning(n), text) << n;
    auto* w = FrmWarMsg::instance();
    // Set before Form_Activate, which turns the number into the text.
    w->NumWarning = 2;
    w->Form_Activate();
    EXPECT_EQ(w->LbWarMsg->text(), "Calibration 20mA out of Range");
}

// The answer is both returned and kept in SetEv. Yes comes first, so that Esc has to overwrite a
// stored true.
TEST_F(ConfigWindows, SovForceConfirmationKeepsTheLastAnswerAndEscCancels)
{
    auto* a = FrmAlertSetEv::instance();
    // The click is scheduled before Conferma, which blocks until the dialog is answered.
    QTimer::singleShot(0, a, [a] { a->CmdCalibration->click(); });
    EXPECT_TRUE(FrmAlertSetEv::Conferma());
    EXPECT_TRUE(a->SetEv);
    QTimer::singleShot(0, a, [a] { a->reject(); }); // Esc
    EXPECT_FALSE(FrmAlertSetEv::Conferma());
    EXPECT_FALSE(a->SetEv);
}

// ---- Pressure calibration entries ----

TEST_F(ConfigWindows, CalibrationEntryRangeAndUnits)
{
    auto* c = FrmCaliPress::instance();
    General::MCom = 0; // no queue: the requests are dropped, the checks remain
    struct Case {
        int type;
        int units; // 0 metric, 1 imperial
        QString entry;
        QString message; // empty: accepted
    } cases[] = {
        {1, 0, ".5", ""},
        {1, 0, "10", ""},
        {1, 0, "10.01", "Value out of range 0 1000"},
        {1, 0, "-1", "Value out of range 0 1000"},
        {2, 0, "400", ""},
        {2, 0, "400.1", "Value out of range 0 4000"},
        {1, 1, "145", ""},
        {1, 1, "146", "Value out of range 0 1000"},
        {1, 0, "abc", ""},
        {1, 0, "", ""},
    };
    auto* units = m->CmbSistemaMisura;
    if (units->count() < 2)
        units->addItems({"Metric", "Imperial"});
    // In a development run too: the program's own box would show its date
    // line differently there, the system's box has none.
    InstallazioneSviluppatore installazione;
    ASSERT_TRUE(frmMain::AvviaModoSviluppo(installazione.Parola));
    for (const Case& k : cases) {
        MsgBoxTest::Clear();
        General::TipoAppli = static_cast<int16_t>(k.type);
        // The factor goes with the type: 100 for type 1, 10 for type 2.
        General::FattorePressione = k.type == 1 ? 100 : 10;
        units->setCurrentIndex(k.units);
        c->TPressCalib[1]->setText(k.entry);
        // Something must stand in the live box for its clearing to be seen.
        c->TConv->setText("123");
        c->CmdCalib_Click(1);
        QStringList shown;
        for (const auto& s : MsgBoxTest::Log()) {
            shown << s.text;
            // The system's own information box: no date line, so nothing
            // of the program's box shows even in a development run.
            EXPECT_EQ(s.type, kMsgInformation);
            EXPECT_TRUE(s.modal) << "the system's box waits for its OK";
            EXPECT_TRUE(s.date.isEmpty()) << s.date.toStdString();
        }
        // Joining the texts also catches a second message, which would add a separator.
        EXPECT_EQ(shown.join("|"), k.message) << k.entry.toStdString();
        EXPECT_TRUE(c->TConv->text().isEmpty()); // every command clears the live boxes
    }
    // The commands above may have left the live timer running, and the window outlives the test.
    c->TimerCaliPress->stop();
}

TEST_F(ConfigWindows, CalibrationChartPlacesTheLivePointInBar)
{
    auto* c = FrmCaliPress::instance();
    auto* units = m->CmbSistemaMisura;
    if (units->count() < 2)
        units->addItems({"Metric", "Imperial"});
    c->TConv->setText("2000");
    c->TPress->setText("72.5");
    units->setCurrentIndex(1);
    // The chart's pressure axis is in bar, so 72.5 psi lands at about 4.9987; the count on the
    // other axis needs no conversion.
    EXPECT_NEAR(c->PuntoLive().second, 72.5 / 14.503774389728312, 1e-9);
    EXPECT_DOUBLE_EQ(c->PuntoLive().first, 2000);
    units->setCurrentIndex(0);
    c->TPress->setText("5");
    EXPECT_DOUBLE_EQ(c->PuntoLive().second, 5);
    // The pointer read-out stays on the grid.
    General::TipoAppli = 1;
    // Both coordinates lie beyond the grid and are held at its edges: 4300 at 4095, and 10.4 at 10
    // for this application type.
    c->MuoviMouse(4300, 10.4);
    EXPECT_EQ(c->LbX->text(), "X4095");
    EXPECT_EQ(c->LbY->text(), "Y10.00");
}

// The entries and the reading counter belong to the sensor chosen before, so they start again from
// nothing when another is chosen.
TEST_F(ConfigWindows, ChangingTheSensorEmptiesTheEntries)
{
    auto* c = FrmCaliPress::instance();
    c->TPressCalib[0]->setText("3");
    c->TX[0]->setText("500");
    c->ContaLetture = 9;
    c->OpzSens[1]->click();
    EXPECT_TRUE(c->TPressCalib[0]->text().isEmpty());
    EXPECT_TRUE(c->TX[0]->text().isEmpty());
    EXPECT_EQ(c->ContaLetture, 0);
    EXPECT_EQ(c->Sensore(), 1);
    // The window is shared, so the first sensor is put back; with sensor 1 left selected, a later
    // click on it would change nothing.
    c->OpzSens[0]->click();
}

} // namespace
