// The write chains that run through the configuration replies (digital
// outputs, device password, characterization curve), the device warning and
// the windows the replies fill.
#include "ConfigTestSupport.h"

#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmTable.h"
#include "advanced/FrmWarMsg.h"
#include "common/Messages.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include "TestSupport.h"

using namespace configtest;

namespace {

using ConfigChains = ConfigFixture;

auto* M()
{
    return frmMain::instance();
}

TEST_F(ConfigChains, PasswordHalvesBuildTheText)
{
    Decode(156, "44434241"); // "ABCD", the lowest byte last
    EXPECT_EQ(General::PasswordDispositivoTxt, "        ");
    EXPECT_FALSE(General::PasswordDispositivoLetta);
    Decode(157, "00FF4645"); // "EF", byte 6 is 255 and byte 7 is 0: no character
    EXPECT_EQ(General::PasswordDispositivoTxt, "ABCDEF");
    EXPECT_TRUE(General::PasswordDispositivoLetta);
    EXPECT_EQ(General::PasswordDispositivo[0], 0x41);
    EXPECT_EQ(General::PasswordDispositivo[6], 255);

    Decode(156, "00000000");
    Decode(157, "00000000");
    EXPECT_EQ(General::PasswordDispositivoTxt, "");
    EXPECT_TRUE(General::PasswordDispositivoLetta);
}

TEST_F(ConfigChains, PasswordReplyEndsASendNoOtherChainHolds)
{
    M()->IniziaOperazione(7);
    Decode(157, "31323334");
    EXPECT_FALSE(M()->SendingParameters);
}

TEST_F(ConfigChains, AChainEndsOnlyByItsOwnLastReply)
{
    // The digital-output send holds activity 7: a password reply in between
    // leaves it running.
    M()->IniziaOperazione(7);
    Decode(108, "00000005");
    EXPECT_EQ(M()->CatenaInCorso, frmMain::CatenaUsciteDigitali);
    Decode(157, "31323334");
    EXPECT_TRUE(M()->SendingParameters);
    Decode(110, "00000007");
    EXPECT_FALSE(M()->SendingParameters);
    EXPECT_EQ(M()->CatenaAttiva(), frmMain::CatenaNessuna);

    // The password send: a digital-output reply in between leaves it running.
    M()->IniziaOperazione(7);
    M()->CatenaInCorso = frmMain::CatenaPassword;
    Decode(110, "00000007");
    EXPECT_TRUE(M()->SendingParameters);
    Decode(157, "31323334");
    EXPECT_FALSE(M()->SendingParameters);

    // Another operation stopping the send leaves no chain behind.
    M()->IniziaOperazione(7);
    M()->CatenaInCorso = frmMain::CatenaPassword;
    M()->IniziaOperazione(1);
    EXPECT_EQ(M()->CatenaAttiva(), frmMain::CatenaNessuna);
}

TEST_F(ConfigChains, PasswordNeverShownInAnyWindowOrBox)
{
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    Decode(156, "5A595857"); // "WXYZ"
    Decode(157, "51525354"); // "TSRQ"
    ASSERT_EQ(General::PasswordDispositivoTxt, "WXYZTSRQ");
    for (QWidget* w : QApplication::allWidgets()) {
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w))
            text = l->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            text = e->text();
        EXPECT_FALSE(text.contains("WXYZ") || text.contains("TSRQ")) << w->objectName().toStdString();
    }
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    MsgBoxTest::Enable(false);
}

TEST_F(ConfigChains, DigitalOutputWordsFillTheWindow)
{
    auto* dlg = FrmDigOutCfg::instance();
    Decode(108, "00100005"); // bits 0, 2 and 20
    Decode(109, "FFFFFFFF"); // every bit, also past 2^31
    EXPECT_EQ(General::OpzDigitalOut[0], 0x00100005);
    EXPECT_EQ(General::OpzDigitalOut[1], -1);
    EXPECT_TRUE(dlg->CkOut1[0]->isChecked());
    EXPECT_FALSE(dlg->CkOut1[1]->isChecked());
    EXPECT_TRUE(dlg->CkOut1[2]->isChecked());
    EXPECT_TRUE(dlg->CkOut1[20]->isChecked());
    for (int i = 0; i <= 20; ++i)
        EXPECT_TRUE(dlg->CkOut2[i]->isChecked()) << i;

    M()->IniziaOperazione(7);
    Decode(110, "80000001");
    EXPECT_FALSE(M()->SendingParameters);
    EXPECT_EQ(General::OpzDigitalOut[2], static_cast<int32_t>(0x80000001u));
    EXPECT_TRUE(dlg->CkOut3[0]->isChecked());
}

TEST_F(ConfigChains, DigitalOutputRowsBySystemAndVersion)
{
    auto* dlg = FrmDigOutCfg::instance();
    General::OpzDigitalOut = {1 << 15, 0, 1 << 17};
    General::VersioneDSP = 419;
    General::TipoAppli = 2;
    dlg->Data2Form();
    EXPECT_EQ(dlg->LbDigOutCfg[13]->text(), "Hardware Error");
    EXPECT_TRUE(dlg->CkOut1[14]->isHidden());
    EXPECT_TRUE(dlg->LbDigOutCfg[16]->isHidden());
    EXPECT_FALSE(dlg->CkOut1[17]->isHidden());
    // Before 4.30 row 17 mirrors row 15 and is locked.
    EXPECT_TRUE(dlg->CkOut1[17]->isChecked());
    EXPECT_FALSE(dlg->CkOut3[17]->isChecked());
    // The row's own rule, within the grid (which follows the gate: locked
    // here, with no login).
    EXPECT_FALSE(dlg->CkOut1[17]->isEnabledTo(dlg->CkOut1[17]->parentWidget()));

    General::VersioneDSP = 430;
    General::TipoAppli = 1;
    dlg->Data2Form();
    EXPECT_EQ(dlg->LbDigOutCfg[13]->text(), "General Error");
    EXPECT_FALSE(dlg->CkOut1[14]->isHidden());
    EXPECT_FALSE(dlg->CkOut1[17]->isChecked());
    EXPECT_TRUE(dlg->CkOut3[17]->isChecked());
    EXPECT_TRUE(dlg->CkOut1[17]->isEnabledTo(dlg->CkOut1[17]->parentWidget()));
}

TEST_F(ConfigChains, CurveValuesShownAtTheirPoints)
{
    auto* t = FrmTable::instance();
    Decode(121, W(1250));
    EXPECT_EQ(t->TX[1]->text(), "12.50");
    Decode(129, W(9000));
    EXPECT_EQ(t->TX[9]->text(), "90.00");
    Decode(130, W(0));
    EXPECT_EQ(t->TY[0]->text(), "0.00");
    Decode(140, W(10000));
    EXPECT_EQ(t->TY[10]->text(), "100.00");
    EXPECT_FLOAT_EQ(t->GetValPunto(19), 100.0f);
    EXPECT_FLOAT_EQ(t->GetValPunto(0), 12.5f);
    EXPECT_FLOAT_EQ(t->GetValPunto(20), 0.0f);
}

TEST_F(ConfigChains, CurveSendEndsAfterTheLastIndex)
{
    M()->IniziaOperazione(2);
    FrmTable::instance()->InviaValore(0); // what "Send" does first
    Decode(141, W(0)); // a late reply of an earlier send ends nothing
    EXPECT_TRUE(M()->SendingTable);
    for (int k = 0; k < 20; ++k)
        Decode(121 + k, W(k < 9 ? (k + 1) * 1000 : (k - 9) * 1000));
    EXPECT_TRUE(M()->SendingTable);
    Decode(141, W(0));
    EXPECT_FALSE(M()->SendingTable);
    EXPECT_EQ(FrmTable::instance()->LbDialog->text(), "OK");
}

TEST_F(ConfigChains, WarningDialogOpensAfterTheReplyIsDecoded)
{
    auto* dlg = FrmWarMsg::instance();
    Decode(400, W(0));
    EXPECT_EQ(General::NumWarningDispositivo, 0);
    Pump(50);
    EXPECT_FALSE(dlg->isVisible());

    int seen = -1;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() == dlg) {
            seen = dlg->NumWarning;
            dlg->done(0);
        }
    });
    closer.start(20);
    Decode(400, W(7));
    // The decoder has returned and the dialog is not up yet.
    EXPECT_EQ(General::NumWarningDispositivo, 7);
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_TRUE(WaitFor([&] { return seen >= 0; }, 10000));
    EXPECT_EQ(seen, 7);
    EXPECT_TRUE(WaitFor([&] { return !dlg->isVisible(); }, 5000));
}
} // namespace
