// What a user reaches from the main window at each password level, against
// the simulated actuator: the levels are granted by the login dialog, the
// windows are opened by their buttons as they show on screen, and what the
// device receives is read from the simulator.
#include "../link/LinkFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimAdvancedCommands.h"
#include "SimCalibration.h"
#include "SimConfig.h"
#include "advanced/FrmAdvanced.h"
#include "link/ClsIniPar.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmSendStr.h"
#include "mainwindow/frmLogin.h"

#include <QAction>
#include <QTabBar>
#include <QTest>
#include <QToolBar>

namespace {

class Access : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        LoadConfigVariables(sim);
        sim.setWord(66, 0); // out of service: only the level decides
        frmLogin::instance()->Reset();
        InstallaPassword();
        if (w->CmbStatoServ->count() == 0)
            w->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
        // The start-up locks for state 0 and level 0; the device's state
        // follows with the start-up read.
        w->BloccaAttivaControlli(0, 0);
        w->show();
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 0; }, 10000));
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
    }

    void TearDown() override
    {
        FrmAdvanced::instance()->CmdChiudi_Click();
        w->hide();
        frmLogin::instance()->Reset();
        LinkTest::TearDown();
    }

    // The toolbar button captioned `caption` as the screen shows it: null
    // when the toolbar does not show it.
    QWidget* InBarra(const QString& caption) const
    {
        for (QAction* a : w->ToolbarMain->actions()) {
            auto* b = qobject_cast<QAbstractButton*>(w->ToolbarMain->widgetForAction(a));
            if (b && b->text() == caption && a->isVisible() && b->isVisible())
                return b;
        }
        return nullptr;
    }

    // Every write request the device received.
    QStringList Scritture() const
    {
        QStringList l;
        for (const QByteArray& r : sim.requests())
            if (r.size() > 4 && r.at(4) == '1')
                l << QString::fromLatin1(r);
        return l;
    }

};

TEST_F(Access, AdvancedWindowOpensFromTheToolbarOnlyAtLevelTwo)
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    QWidget* korbane = w->CmdAdvanced;
    // Level 0 (start-up) and level 1 (user password): the button is not on
    // the toolbar, and a click where it would be opens nothing.
    for (const QString& password : {QString(), kPasswordUtente}) {
        SCOPED_TRACE(password.isEmpty() ? "level 0" : "level 1");
        if (!password.isEmpty()) {
            ASSERT_TRUE(EntraCon(password));
        }
        EXPECT_EQ(frmMain::PasswordLevel(), password.isEmpty() ? 0 : 1);
        EXPECT_EQ(InBarra(QStringLiteral("Korbane")), nullptr);
        EXPECT_FALSE(korbane->isVisible());
        EXPECT_FALSE(korbane->isEnabled());
        QTest::mouseClick(korbane, Qt::LeftButton);
        AfterEarlierReplies();
        EXPECT_FALSE(adv->isVisible());
        // The other toolbar buttons stay where they are.
        EXPECT_NE(InBarra(QStringLiteral("Graph")), nullptr);
        EXPECT_EQ(InBarra(QStringLiteral("Graph"))->isEnabled(), !password.isEmpty());
    }

    // Level 2: the button shows and opens the window, which reads the first
    // tab's static list before its live list.
    ASSERT_TRUE(EntraCon(kPasswordServizio));
    ASSERT_EQ(frmMain::PasswordLevel(), 2);
    // The toolbar lays its buttons out again from the event loop.
    QWidget* b = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (b = InBarra(QStringLiteral("Korbane"))) != nullptr; }));
    ASSERT_TRUE(b->isEnabled());
    adv->SSTab1->setCurrentIndex(0);
    sim.clearLog();
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
    // No system type was identified in this run.
    EXPECT_EQ(adv->windowTitle(), QStringLiteral("Korbane (UNKNOWN)"));
    // An offscreen window is never activated by the system: its activation
    // is run as the window system would.
    if (!adv->TmrAdvancedRefresh->isActive())
        adv->Form_Activate();
    // The requests of one refresh leave in the order of the link's queue,
    // not in the order they were put there: every one of the static list
    // is awaited, with the first live read.
    const QStringList statica{"00460", "003A0", "00FD0", "003E0", "003F0", "00C00", "00C10"};
    const auto lette = [&] {
        for (const QString& r : statica)
            if (sim.requestCount(r.toLatin1()) < 1)
                return false;
        return sim.requestCount("00D80") >= 1;
    };
    QStringList letture;
    const bool tutte = WaitFor(lette, 10000);
    for (const QByteArray& r : sim.requests())
        letture << QString::fromLatin1(r);
    EXPECT_TRUE(tutte) << qPrintable(letture.join(' '));
}

// A device with a valid parameter set reports "Param. ok" (bit 8 of its
// status). Calibrated (257) it keeps its step motor from manual moves; once
// its calibration is erased (256, nothing else set) the advanced window
// lets a user at level 2, out of service, step the motor, and it moves.
TEST_F(Access, StepMotorMovesFromTheAdvancedWindowOnceTheCalibrationIsErased)
{
    LoadAdvancedBehaviour(sim);
    SimCalibration calibration{sim};
    calibration.install();
    sim.setLiveMotion(false); // the valve stands still: the motor moves only when stepped
    FrmAdvanced* adv = FrmAdvanced::instance();
    ASSERT_TRUE(Accedi(2));
    QWidget* b = nullptr;
    ASSERT_TRUE(WaitFor([&] { return (b = InBarra(QStringLiteral("Korbane"))) != nullptr; }));
    QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
    if (!adv->TmrAdvancedRefresh->isActive())
        adv->Form_Activate();
    QTabBar* tabs = adv->SSTab1->tabBar();
    auto scheda = [&](int t) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(t).center());
        ASSERT_EQ(adv->SSTab1->currentIndex(), t);
    };
    // A refresh tick of the motor tab after the device's status was read:
    // the tab's rules have been applied with that status.
    auto dopoUnGiro = [&] {
        sim.clearLog();
        return WaitFor([&] { return sim.requestCount("00CF0") >= 2; }, 20000);
    };
    const QList<QWidget*> comandi{adv->CmdPassi[0], adv->CmdPassi[1], adv->TPassi, adv->LbDoSteps,
                                  adv->CmdResetEncoder};

    scheda(1);
    ASSERT_TRUE(WaitFor([&] { return w->Stato == 0x0101; }, 20000)) << w->Stato;
    ASSERT_TRUE(dopoUnGiro());
    for (QWidget* c : comandi)
        EXPECT_FALSE(c->isEnabled()) << "calibrated: " << qPrintable(c->objectName());

    // "ERASE CALIBRATION", confirmed.
    auto Shown = [] {
        QStringList t;
        for (const auto& m : MsgBoxTest::Log())
            t << m.text;
        return t;
    };
    scheda(6);
    MsgBoxTest::QueueAnswer(kAnswerYes); // "Do You really want to erase calibration data ?"
    QTest::mouseClick(adv->CmdEraseCalib, Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] {
        return Shown().contains(QStringLiteral("After 'Erase Calibration' TURN OFF/ON the controller."));
    }, 20000)) << qPrintable(Shown().join('|'));
    EXPECT_EQ(calibration.erasures(), 1);
    if (!adv->TmrAdvancedRefresh->isActive())
        adv->Form_Activate();
    scheda(1);
    ASSERT_TRUE(WaitFor([&] { return w->Stato == 256; }, 20000)) << w->Stato;
    ASSERT_TRUE(dopoUnGiro());
    for (QWidget* c : comandi)
        EXPECT_TRUE(c->isEnabled()) << "parameters OK, not calibrated: " << qPrintable(c->objectName());

    // "Do Steps": 150 with "+", then 40 with "-"; the device's motor
    // position moves by them and the window shows where it stands.
    const int prima = sim.word(207);
    QTest::keyClicks(adv->TPassi, QStringLiteral("150"));
    QTest::mouseClick(adv->CmdPassi[0], Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return sim.word(207) == prima + 150; }, 20000)) << sim.word(207) - prima;
    adv->TPassi->clear();
    QTest::keyClicks(adv->TPassi, QStringLiteral("40"));
    QTest::mouseClick(adv->CmdPassi[1], Qt::LeftButton);
    ASSERT_TRUE(WaitFor([&] { return sim.word(207) == prima + 110; }, 20000)) << sim.word(207) - prima;
    EXPECT_EQ(sim.requestCount("00DC10096"), 1);
    EXPECT_EQ(sim.requestCount("00DC1FFD8"), 1);
    EXPECT_TRUE(WaitFor([&] { return adv->TStepMotor->text() == QString::number(prima + 110); }, 20000))
        << qPrintable(adv->TStepMotor->text());

    // "Enc. Reset" sets the encoder to 0.
    QTest::mouseClick(adv->CmdResetEncoder, Qt::LeftButton);
    EXPECT_TRUE(WaitFor([&] { return sim.word(208) == 0 && adv->TEncoder->text() == QStringLiteral("0"); }, 20000))
        << qPrintable(adv->TEncoder->text());
}

TEST_F(Access, AtLevelZeroNoControlOfTheMainWindowWritesToTheDevice)
{
    ASSERT_EQ(frmMain::PasswordLevel(), 0);
    // Whatever opens is answered as a user would: a value is sent again,
    // an option is chosen and sent, anything else is closed.
    UtenteModale utente([](QWidget* d) {
        if (auto* par = qobject_cast<FrmSendPar*>(d)) {
            par->CmdInvia->click();
        } else if (auto* str = qobject_cast<FrmSendStr*>(d)) {
            str->CmdInvia->click();
        } else if (auto* opz = qobject_cast<FrmOpzErrMode*>(d)) {
            opz->OpzErrMode[2]->setChecked(true);
            opz->CmdOk->click();
        } else if (auto* dialog = qobject_cast<QDialog*>(d)) {
            dialog->reject();
        } else {
            d->close();
        }
    });
    sim.clearLog();

    // The buttons that only open another window are left to their own
    // windows' tests; the walk stays in the main window.
    const QList<QWidget*> apreFinestre{w->CmdDownload, w->CmdLogin, w->CmdGraph, w->CmdAdvanced, w->CmdVS,
                                       w->CmdStepTest, w->CmdTestFreq, w->CmdEVConfig, w->CmdDOSetting,
                                       w->CmdDiagnostic, w->CmdTable};
    QStringList toccati;
    auto percorri = [&] {
        for (QWidget* c : w->findChildren<QWidget*>()) {
            if (!c->isVisible() || !c->isEnabled() || c->window() != w || apreFinestre.contains(c))
                continue;
            if (auto* list = qobject_cast<QComboBox*>(c)) {
                toccati << c->objectName();
                for (int i = 0; i < list->count(); ++i)
                    QTest::keyClick(list, i == 0 ? Qt::Key_Home : Qt::Key_Down);
            } else if (auto* box = qobject_cast<QLineEdit*>(c)) {
                toccati << c->objectName();
                QTest::mouseDClick(box, Qt::LeftButton);
            } else if (qobject_cast<QCheckBox*>(c) || qobject_cast<QPushButton*>(c)) {
                toccati << c->objectName();
                QTest::mouseClick(c, Qt::LeftButton);
            }
        }
    };
    for (QTabWidget* tabs : {w->SSTabMain, w->SSTab1}) {
        for (int t = 0; t < tabs->count(); ++t) {
            if (!tabs->isTabVisible(t) || !tabs->isTabEnabled(t))
                continue;
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(t).center());
            percorri();
        }
    }
    AfterEarlierReplies();
    EXPECT_FALSE(toccati.isEmpty());
    EXPECT_TRUE(Scritture().isEmpty()) << qPrintable(Scritture().join(' ')) << "\nwindows met: "
                                       << qPrintable(utente.Aperte.join(", "));
}

} // namespace
