// The configuration replies end to end: the program reads back and writes
// through its real request queue, receiver and decoder, and the simulated
// actuator answers over a pseudo-terminal.
#include "SimActuator.h"
#include "SimConfig.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "link/clsComDSP.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// The window objects are singletons that outlive a test, while the simulator is a member and is
// built anew for each one. Whatever a test leaves in the windows or in General therefore has to be
// undone in SetUp and TearDown.
class ConfigReadBack : public ::testing::Test {
protected:
    static constexpr int kPort = 27;

    void SetUp() override
    {
        // The windows must write a decimal point, because the expected texts come from
        // QString::number, which ignores the default locale.
        QLocale::setDefault(QLocale::c());
        General::Reset();
        Download::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        frmOK::instance()->hide();
        // FullReadBackLeavesNoConfigurationFieldEmpty waits for a text in this label, and one left
        // by an earlier test would end its wait at once.
        frmOK::instance()->LblStato->clear();
        LoadConfigVariables(sim);
        // The simulator has its variables and is running before InizializzaSeriale opens the port,
        // and a StatoPorta of 0 is required before any test sends.
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = 1;
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
    }

    void TearDown() override
    {
        // The link is released first, while the simulator still exists, and only then are the
        // running operation and the expected variable cleared.
        w->RilasciaLinkAltaVelocita();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        frmOK::instance()->hide();
        Download::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    // The text boxes of the main window's configuration tabs.
    std::vector<QLineEdit*> CampiConfigurazione() const
    {
        std::vector<QLineEdit*> boxes;
        for (int tab : {1, 3})
            for (QLineEdit* e : w->SSTabMain->widget(tab)->findChildren<QLineEdit*>())
                boxes.push_back(e);
        return boxes;
    }

    // Every text a window shows, for the check that a secret is not among
    // them.
    static QStringList TestiVisibili()
    {
        // allWidgets also returns hidden widgets, so a text counts even if its window was never
        // opened.
        QStringList texts;
        for (QWidget* wd : QApplication::allWidgets()) {
            if (auto* l = qobject_cast<QLabel*>(wd))
                texts << l->text();
            else if (auto* e = qobject_cast<QLineEdit*>(wd))
                texts << e->text();
            else if (auto* t = qobject_cast<QTextEdit*>(wd))
                texts << t->toPlainText();
            else if (auto* lw = qobject_cast<QListWidget*>(wd))
                for (int i = 0; i < lw->count(); ++i)
                    texts << lw->item(i)->text();
            texts << wd->windowTitle() << wd->toolTip();
        }
        for (const auto& box : MsgBoxTest::Log())
            texts << box.text << box.title;
        return texts;
    }

    frmMain* w = frmMain::instance();
    SimActuator sim{kPort, 1};
};

TEST_F(ConfigReadBack, FullReadBackLeavesNoConfigurationFieldEmpty)
{
    // The boxes are emptied first, so a text found afterwards was written during the read-back and
    // is not left from an earlier test.
    const auto boxes = CampiConfigurazione();
    ASSERT_FALSE(boxes.empty());
    for (QLineEdit* e : boxes)
        e->clear();
    // From 5.28 on the read-back list carries every error time.
    sim.setWord(118, 528);
    // 0032 is variable 50 in hexadecimal, and the digit after it is 0 where the sends below have 1
    // followed by data.
    w->SendChar(QStringLiteral("00320"));
    ASSERT_TRUE(WaitFor([] { return frmOK::instance()->LblStato->text() == "Download ok"; }, 60000));
    for (QLineEdit* e : boxes)
        EXPECT_FALSE(e->text().isEmpty()) << qPrintable(e->objectName());
    // A few values as the device holds them.
    EXPECT_EQ(w->TKp2P->text(), QString::number(sim.word(53) / 10.0, 'f', 1));
    // This variable is held in hundredths, so a word of 150 reads "1.50"; the ones above and below
    // are in tenths.
    EXPECT_EQ(w->TBandaMorta->text(), QString::number(sim.word(69) / 100.0, 'f', 2));
    EXPECT_EQ(w->TSecCorsaP->text(), QString::number(sim.word(151) / 10.0, 'f', 1));
    EXPECT_EQ(General::PasswordDispositivoTxt, "KORBANE1");
    EXPECT_TRUE(General::PasswordDispositivoLetta);
    EXPECT_EQ(General::OpzDigitalOut[2], sim.longValue(110));
    EXPECT_FALSE(TestiVisibili().join('\n').contains("KORBANE1"));
}

TEST_F(ConfigReadBack, DigitalOutputSendChainsTheThreeWords)
{
    General::OpzDigitalOut = {5, -1, 0x12345678};
    // Operation 7 comes before the send because it sets SendingParameters, the flag the wait
    // watches. Only word 108 is sent here; 109 and 110 follow from the replies, and the one to 110
    // ends the wait.
    w->IniziaOperazione(7);
    w->SendChar(HexWord(108) + "1" + HexLong(General::OpzDigitalOut[0]));
    ASSERT_TRUE(WaitFor([this] { return !w->SendingParameters; }, 20000));
    EXPECT_EQ(sim.longValue(108), 5);
    EXPECT_EQ(sim.longValue(109), -1);
    EXPECT_EQ(sim.longValue(110), 0x12345678);
    // Variable 109 is 006D and -1 travels as FFFFFFFF. A count of 1 shows that the chain neither
    // skipped nor repeated the word.
    EXPECT_EQ(sim.requestCount("006D1FFFFFFFF"), 1);
    EXPECT_EQ(sim.requestCount("006E112345678"), 1);
}

TEST_F(ConfigReadBack, PasswordSendWritesBothHalvesAndIsNeverShown)
{
    const QByteArray pwd = "Zq8#mK!w";
    for (int i = 0; i < 8; ++i)
        General::PasswordDispositivo[i] = static_cast<unsigned char>(pwd[i]);
    w->IniziaOperazione(7);
    QString first;
    // Each half travels with its highest byte first, so bytes 3 to 0 are appended in that order
    // and the first character ends up last.
    for (int i = 3; i >= 0; --i)
        first += HexByte(General::PasswordDispositivo[i]);
    w->SendChar(HexWord(156) + "1" + first);
    ASSERT_TRUE(WaitFor([this] { return !w->SendingParameters && General::PasswordDispositivoLetta; }, 20000));
    EXPECT_EQ(General::PasswordDispositivoTxt, QString::fromLatin1(pwd));
    // The second half holds bytes 7 down to 4, so the last character, 77, leads.
    EXPECT_EQ(sim.data(157), QByteArray("77214B6D"));
    const QString shown = TestiVisibili().join('\n');
    // The halves are looked for separately, so a window showing just one of them fails too.
    EXPECT_FALSE(shown.contains("Zq8#") || shown.contains("mK!w"));
}

TEST_F(ConfigReadBack, CurveSendWritesEveryValueThenEnds)
{
    auto* t = FrmTable::instance();
    // X points 1 to 9 go to variables 121 to 129 and Y points 0 to 10 to 130 to 140, twenty values
    // in all.
    for (int i = 1; i <= 9; ++i)
        t->TX[i]->setText(QString::number(i * 10 + 1));
    for (int i = 0; i <= 10; ++i)
        t->TY[i]->setText(QString::number(i * 9.5));
    // "OK" is the sign of a finished send, so an older one must not remain.
    t->LbDialog->clear();
    w->IniziaOperazione(2);
    t->InviaValore(0);
    ASSERT_TRUE(WaitFor([this] { return !w->SendingTable; }, 30000));
    // Values are sent in hundredths: for k = 0 the box TX[1] holds 11 and the word is 1100. In the
    // Y loop, k = 10 gives 95 and 9500.
    for (int k = 0; k <= 8; ++k)
        EXPECT_EQ(sim.word(121 + k), ((k + 1) * 10 + 1) * 100) << k;
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(sim.word(130 + k), k * 950) << k;
    EXPECT_EQ(t->LbDialog->text(), "OK");
}

} // namespace
