// Every button that shows a modeless window which is already open brings it
// forward: restored when it was minimised, in front and active when another
// window had been raised over it. The end-of-operation notice comes over
// the window in use, never pulling another one in front of it.
#include "DevelopmentRun.h"
#include "LoginSupport.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "common/FrmAlertAct.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/FrmStepResponse.h"
#include "diagnostics/FrmStepResponseDebug.h"
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/FrmTestLog.h"
#include "diagnostics/Test.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

using namespace Test;

namespace {

class BringToFront : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        // A development run, so that the step response window's "Debug"
        // and its report button are there; the login unlocks "Graph".
        {
            InstallazioneSviluppatore installazione;
            ASSERT_TRUE(frmMain::AvviaModoSviluppo(installazione.Parola));
        }
        ASSERT_TRUE(Accedi(2));
        m->show();
        m->activateWindow();
        QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == m, 10000);
    }

    void TearDown() override
    {
        for (int32_t t : {kStepResponse, kValveSignature, kFrequenza})
            if (FrmTestBase* f = FinestraSeEsiste(t))
                f->ChiudiForm();
        for (QWidget* w : std::initializer_list<QWidget*>{FrmGraf::instance(), FrmTestLog::instance(),
                                                          FrmStepResponseDebug::instance(), FrmRtf::instance()}) {
            w->showNormal();
            w->hide();
        }
        m->hide();
        frmLogin::instance()->Reset();
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    // The user's click on `b` (its window brought up first, as the user
    // would have it in view).
    static void Clicca(QPushButton* b)
    {
        QWidget* finestra = b->window();
        if (finestra->isMinimized())
            finestra->showNormal();
        finestra->show();
        ASSERT_TRUE(b->isVisible()) << qPrintable(b->objectName());
        ASSERT_TRUE(b->isEnabled()) << qPrintable(b->objectName());
        QTest::mouseClick(b, Qt::LeftButton);
    }

    static bool Davanti(QWidget* w)
    {
        return w->isVisible() && !w->isMinimized() && QApplication::activeWindow() == w;
    }

    frmMain* m = frmMain::instance();
};

struct Voce {
    const char* nome;
    std::function<void()> prepara;        // opens the window that holds the entry
    std::function<QPushButton*()> bottone; // the entry
    std::function<QWidget*()> finestra;    // the window it shows
};

TEST_F(BringToFront, EveryButtonBringsItsOpenWindowForward)
{
    auto test = [](int32_t tipo) { return [tipo] { return Finestra(tipo); }; };
    auto apri = [this](QPushButton* (frmMain::*b)) { return [this, b] { Clicca(m->*b); }; };
    auto nessuna = [] {};
    auto graf = [] { return static_cast<QWidget*>(FrmGraf::instance()); };
    const Voce voci[] = {
        {"Graph", nessuna, [this] { return m->CmdGraph; }, graf},
        {"Step Response Test", nessuna, [this] { return m->CmdStepTest; }, test(kStepResponse)},
        {"Valve Signature Test", nessuna, [this] { return m->CmdVS; }, test(kValveSignature)},
        {"Frequency Response Test", nessuna, [this] { return m->CmdTestFreq; }, test(kFrequenza)},
        {"step response: Graph", apri(&frmMain::CmdStepTest), [] { return Finestra(kStepResponse)->CmdGraph; },
         graf},
        {"valve signature: Graph", apri(&frmMain::CmdVS), [] { return Finestra(kValveSignature)->CmdGraph; }, graf},
        {"frequency response: Graph", apri(&frmMain::CmdTestFreq), [] { return Finestra(kFrequenza)->CmdGraph; },
         graf},
        {"step response: Test Log", apri(&frmMain::CmdStepTest),
         [] { return Finestra(kStepResponse)->CmdLogTest; }, [] { return FrmTestLog::instance(); }},
        {"valve signature: Test Log", apri(&frmMain::CmdVS), [] { return Finestra(kValveSignature)->CmdLogTest; },
         [] { return FrmTestLog::instance(); }},
        {"step response: Debug", apri(&frmMain::CmdStepTest), [] { return FrmStepResponse::instance()->CmdDebug; },
         [] { return FrmStepResponseDebug::instance(); }},
        {"step response debug: report",
         [this] {
             Clicca(m->CmdStepTest);
             Clicca(FrmStepResponse::instance()->CmdDebug);
         },
         [] { return FrmStepResponseDebug::instance()->CmdRTF; }, [] { return FrmRtf::instance(); }},
    };
    for (const Voce& v : voci) {
        for (const bool ridotta : {false, true}) {
            SCOPED_TRACE(std::string(v.nome) + (ridotta ? ", minimised" : ", behind another window"));
            v.prepara();
            QPushButton* b = v.bottone();
            Clicca(b);
            QWidget* w = v.finestra();
            QTRY_VERIFY_WITH_TIMEOUT(Davanti(w), 10000);
            if (ridotta) {
                w->showMinimized();
                QTRY_VERIFY_WITH_TIMEOUT(w->isMinimized() && QApplication::activeWindow() != w, 10000);
            } else {
                // The user goes back to the window that holds the button,
                // which comes up over the one it opened.
                b->window()->raise();
                b->window()->activateWindow();
                QTRY_VERIFY_WITH_TIMEOUT(QApplication::activeWindow() == b->window(), 10000);
            }
            Clicca(b);
            QTRY_VERIFY_WITH_TIMEOUT(Davanti(w), 10000);
            EXPECT_FALSE(w->isMinimized());
        }
    }
}

// The read-back's notice ("Download ok", as its end shows it) is tied to
// the window the user is in (the main window, a test window, a dialog open
// over them): the window manager keeps it over that one, never bringing the
// main window in front of it.
TEST_F(BringToFront, TheNoticeComesOverTheWindowInUse)
{
    frmOK* ok = frmOK::instance();
    // The notice as the end of a read-back shows it; what it was tied to.
    auto avviso = [ok] {
        ok->AlPostoDellAttesa(QStringLiteral("Download ok"), false);
        ok->Apri();
        QWindow* legata = ok->windowHandle() ? ok->windowHandle()->transientParent() : nullptr;
        ok->CmdOK->click();
        return legata;
    };
    const struct {
        const char* nome;
        std::function<QWidget*()> apri; // the window in use
    } casi[] = {
        {"main window",
         [this] {
             m->activateWindow();
             return m;
         }},
        {"Step Response Test",
         [this] {
             Clicca(m->CmdStepTest);
             return Finestra(kStepResponse);
         }},
        {"Graph",
         [this] {
             Clicca(m->CmdGraph);
             return FrmGraf::instance();
         }},
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        QWidget* w = c.apri();
        QTRY_VERIFY_WITH_TIMEOUT(Davanti(w), 10000);
        QWindow* legata = avviso();
        ASSERT_NE(w->windowHandle(), nullptr);
        EXPECT_EQ(legata, w->windowHandle());
    }

    // A confirmation open over the main window when the read-back ends.
    FrmAlertAct* conferma = FrmAlertAct::instance();
    QWindow* legata = nullptr;
    QTimer::singleShot(0, conferma, [&] {
        legata = avviso();
        conferma->CmdNo->click();
    });
    conferma->exec();
    ASSERT_NE(conferma->windowHandle(), nullptr);
    EXPECT_EQ(legata, conferma->windowHandle());
}

} // namespace
