// The program as a user starts it on the simulated actuator, through the
// main window's own start-up: a delivered run shows no developer control
// and writes no development log, a development run is the developer word's;
// nothing of the main window works while the start-up identifies the
// device; level 0 only watches, also in the digital-output window; and a
// parameter file on screen never shows a service state the device was not
// sent.
#include "DevelopmentRun.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimDevice.h"
#include "SimHart.h"
#include "TestSupport.h"
#include "advanced/FrmDigOutCfg.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmStepResponse.h"
#include "link/FrmSelezione.h"
#include "link/FrmWaitAutoID.h"
#include "link/clsComDSP.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

class DeliveredRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        m = frmMain::instance();
        m->ResetAvvio();
        AppSettings()->clear();
        SetTerminaProgrammaHandler([](int) {});
        logPath = dir.filePath(QStringLiteral("YV.log"));
        SetFileLog(logPath);
    }

    void TearDown() override
    {
        FrmStepResponse::instance()->hide();
        FrmGraf::instance()->hide();
        Chiudi();
        m->hide();
        m->ResetAvvio();
        SetTerminaProgrammaHandler(nullptr);
        SetFileLog(QString());
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        General::Reset();
    }

    // The program started with `commandLine`, as its own main does; the
    // selection dialog, when it comes, is answered with the device's port
    // on the high-speed link.
    void Avvia(const QString& commandLine, int porta)
    {
        UtenteModale utente([porta](QWidget* w) {
            // The identification's wait window closes by itself.
            auto* d = qobject_cast<FrmSelezione*>(w);
            if (!d)
                return;
            d->CmbSelezione->setCurrentIndex(0);
            const int i = d->CmbPorta->findText(QStringLiteral("COM%1").arg(porta));
            ASSERT_GE(i, 0) << "the device's port is offered";
            d->CmbPorta->setCurrentIndex(i);
            d->CmdConferma->click();
        });
        m->Form_Load(commandLine);
        avviato = true;
    }

    // The program's end, before the device goes.
    void Chiudi()
    {
        if (avviato)
            m->Form_Unload();
        avviato = false;
        m->ResetAvvio();
    }

    // Nothing waiting and nothing in flight on the high-speed link.
    bool CodaFerma() const
    {
        return m->m_ComDSP && m->m_ComDSP->Attese() == 0 && m->m_ComDSP->VariabileInVolo() == 0;
    }

    static QStringList Scritture(const SimActuator& sim, const QString& prefisso)
    {
        QStringList l;
        for (const QByteArray& r : sim.requests())
            if (QString::fromLatin1(r).startsWith(prefisso))
                l << QString::fromLatin1(r);
        return l;
    }

    frmMain* m = nullptr;
    QTemporaryDir dir;
    QString logPath;
    bool avviato = false;
};

TEST_F(DeliveredRun, DeveloperControlsAndTheLogBelongToTheDevelopersRunOnly)
{
    constexpr int kPorta = 81;
    SimDevice device(kPorta, 1, false);
    ASSERT_TRUE(device.start());
    // An installation that holds a developer word (and no passwords, which
    // the start-up logs).
    InstallazioneSviluppatore installazione;
    struct Caso {
        const char* nome;
        QString riga;
        bool sviluppo;
    };
    const Caso casi[] = {
        {"delivered", QStringLiteral("0 %1 1").arg(kPorta), false},
        {"development", installazione.Parola, true},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QFile::remove(logPath);
        Avvia(c.riga, kPorta);
        ASSERT_EQ(General::TipoAppli, 1);
        EXPECT_TRUE(m->windowTitle().endsWith(c.sviluppo ? "(Pwd Level: 2)" : "(Pwd Level: 0)"))
            << m->windowTitle().toStdString();

        // "Debug" lies on the "Fug. Emission" page, which never shows:
        // on screen there is no "Debug" button in either run.
        m->show();
        QWidget* pagina = m->SSTabMain->widget(4);
        EXPECT_EQ(m->SSTabMain->tabText(4), QStringLiteral("Fug. Emission"));
        EXPECT_FALSE(m->SSTabMain->isTabVisible(4));
        EXPECT_TRUE(pagina->isAncestorOf(m->CmdShowDbg));
        EXPECT_EQ(m->CmdShowDbg->text(), QStringLiteral("Debug"));
        EXPECT_EQ(m->CmdShowDbg->isVisibleTo(pagina), c.sviluppo);
        EXPECT_EQ(m->SSTabMain->cornerWidget(Qt::TopRightCorner), nullptr);
        EXPECT_EQ(m->SSTabMain->cornerWidget(Qt::TopLeftCorner), nullptr);
        for (QAbstractButton* b : m->findChildren<QAbstractButton*>()) {
            if (b->window() == m && b->text() == QStringLiteral("Debug")) {
                EXPECT_FALSE(b->isVisible());
            }
        }

        // The step response window from the toolbar: its "Debug" button and
        // the phase label only in the development run.
        m->CmdStepTest->click();
        FrmStepResponse* step = FrmStepResponse::instance();
        ASSERT_TRUE(WaitFor([&] { return step->isVisible(); }));
        EXPECT_EQ(step->CmdDebug->isVisibleTo(step->PaginaInputs), c.sviluppo);
        EXPECT_EQ(step->LbProcState->isVisible(), c.sviluppo);
        step->CmdEsc->click();
        ASSERT_TRUE(WaitFor([&] { return !step->isVisible(); }));

        // The development log: written by the development run only.
        QFile log(logPath);
        EXPECT_EQ(log.exists(), c.sviluppo);
        if (c.sviluppo) {
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            EXPECT_TRUE(log.readAll().contains("No passwords in the installation's configuration"));
        }
        Chiudi();
    }
}

TEST_F(DeliveredRun, NoControlOfTheMainWindowWorksWhileTheTypeIsIdentified)
{
    constexpr int kPorta = 82;
    SimDevice device(kPorta, 2, false);
    ASSERT_TRUE(device.start());
    bool visto = false;
    QStringList abilitati;
    {
        // Without a type on the command line the device is asked, behind
        // "System Auto Identification" / "In progress ...".
        UtenteModale utente([&](QWidget* w) {
            if (!qobject_cast<FrmWaitAutoID*>(w))
                return;
            visto = true;
            for (QWidget* c : m->findChildren<QWidget*>())
                if (c->window() == m && c->isEnabled())
                    abilitati << c->metaObject()->className() + QStringLiteral(" ") + c->objectName();
        });
        m->Form_Load(QStringLiteral("0 %1").arg(kPorta));
        avviato = true;
    }
    ASSERT_TRUE(visto);
    EXPECT_TRUE(abilitati.isEmpty()) << abilitati.join(QStringLiteral(", ")).toStdString();

    // Once identified, the locking of level 0 rules.
    ASSERT_EQ(General::TipoAppli, 2);
    EXPECT_TRUE(m->CmdLogin->isEnabled());
    EXPECT_TRUE(m->menuBar()->isEnabled());
    EXPECT_FALSE(m->CmdAck->isEnabled());
    EXPECT_FALSE(m->CmdCalibration->isEnabled());
    EXPECT_FALSE(m->CmdPos->isEnabled());
}

// The digital-output window from the main window's "Settings" button: at
// level 0 read-only and silent, after a login it sends.
class DigitalOutputs : public DeliveredRun, public ::testing::WithParamInterface<bool> {};

TEST_P(DigitalOutputs, LevelZeroOnlyWatchesOnEitherLink)
{
    const bool hart = GetParam();
    const int porta = hart ? 84 : 83;
    SimDevice device(porta, 1, hart);
    ASSERT_TRUE(device.start());
    SimActuator& sim = device.actuator();
    InstallaPassword();
    Avvia(QStringLiteral("%1 %2 1").arg(hart ? 1 : 0).arg(porta), porta);
    ASSERT_EQ(General::TipoAppli, 1);
    m->show();

    for (const int livello : {0, 1}) {
        SCOPED_TRACE(livello);
        if (livello == 1) {
            ASSERT_TRUE(Accedi(1));
        }
        ASSERT_EQ(frmMain::PasswordLevel(), livello);
        if (!hart) {
            ASSERT_TRUE(WaitFor([&] { return CodaFerma(); }));
        }
        sim.clearLog();
        if (hart)
            device.hart()->clearLog();

        bool aperta = false;
        bool prima = false;
        {
            UtenteModale utente(Risponde<FrmDigOutCfg>([&](FrmDigOutCfg& d) {
                aperta = true;
                // The window shows the device's mask of output 1 first.
                if (!hart) {
                    ASSERT_TRUE(WaitFor([&] { return CodaFerma(); }));
                }
                EXPECT_EQ(d.CmdInvia->isVisible(), livello > 0);
                EXPECT_EQ(d.CkOut1[0]->isEnabled(), livello > 0);
                prima = d.CkOut1[0]->isChecked();
                QTest::mouseClick(d.CkOut1[0], Qt::LeftButton);
                EXPECT_EQ(d.CkOut1[0]->isChecked(), livello > 0 ? !prima : prima);
                if (d.CmdInvia->isVisible())
                    QTest::mouseClick(d.CmdInvia, Qt::LeftButton);
                else
                    QTest::mouseClick(d.CmdAnnulla, Qt::LeftButton);
            }));
            QTest::mouseClick(m->CmdDOSetting, Qt::LeftButton);
        }
        ASSERT_TRUE(aperta);

        if (hart) {
            // The HART write is one exchange made by the click itself.
            EXPECT_EQ(device.hart()->count(166), livello > 0 ? 1 : 0);
            continue;
        }
        if (livello > 0) {
            ASSERT_TRUE(WaitFor([&] { return !Scritture(sim, "006C1").isEmpty(); }));
            const QString w = Scritture(sim, "006C1").constFirst();
            bool ok = false;
            const uint valore = w.mid(5).toUInt(&ok, 16);
            ASSERT_TRUE(ok) << w.toStdString();
            EXPECT_EQ((valore & 1u) != 0, !prima) << w.toStdString();
            ASSERT_TRUE(WaitFor([&] { return CodaFerma() && !Scritture(sim, "006E1").isEmpty(); }));
        } else {
            // Whatever the window had queued went before the polls that
            // follow it.
            const size_t dopo = sim.requests().size();
            ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= dopo + 3; }));
            for (const char* v : {"006C1", "006D1", "006E1"})
                EXPECT_TRUE(Scritture(sim, v).isEmpty()) << v;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BothLinks, DigitalOutputs, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Hart" : "HighSpeed"; });

TEST_F(DeliveredRun, TrendWindowOfATestWindowMovesNothingAtLevelZero)
{
    constexpr int kPorta = 86;
    SimDevice device(kPorta, 1, false);
    SimActuator& sim = device.actuator();
    sim.setWord(66, 2); // manual: only the level decides
    ASSERT_TRUE(device.start());
    InstallaPassword();
    Avvia(QStringLiteral("0 %1 1").arg(kPorta), kPorta);
    m->show();
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentText() == QStringLiteral("Manual"); }));
    EXPECT_FALSE(m->CmdGraph->isEnabled()) << "the main window's own Graph needs a login";

    // The toolbar's step response window is open to everybody, and so is
    // its Graph button.
    m->CmdStepTest->click();
    FrmStepResponse* step = FrmStepResponse::instance();
    ASSERT_TRUE(WaitFor([&] { return step->isVisible(); }));
    QTest::mouseClick(step->CmdGraph, Qt::LeftButton);
    FrmGraf* g = FrmGraf::instance();
    ASSERT_TRUE(WaitFor([&] { return g->isVisible(); }));

    for (const int livello : {0, 1}) {
        SCOPED_TRACE(livello);
        if (livello == 1) {
            ASSERT_TRUE(Accedi(1));
        }
        const bool muove = livello > 0;
        EXPECT_EQ(g->CmdMoveGraf->isEnabled(), muove);
        EXPECT_EQ(g->TPosGraf->isEnabled(), muove);
        EXPECT_EQ(g->CmdTest[0]->isEnabled(), muove) << "the cyclic move test";
        EXPECT_EQ(g->FrmDoStep->isEnabled(), muove) << "the moves by steps";
        sim.clearLog();
        // A position in the box (left there, or typed after a login), then
        // "Mov".
        g->TPosGraf->setText(QStringLiteral("50"));
        QTest::mouseClick(g->CmdMoveGraf, Qt::LeftButton);
        if (muove) {
            ASSERT_TRUE(WaitFor([&] { return !Scritture(sim, "00E11").isEmpty(); }));
            EXPECT_EQ(Scritture(sim, "00E11").constFirst(), QStringLiteral("00E111388"));
        } else {
            const size_t dopo = sim.requests().size();
            ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= dopo + 3; }));
            EXPECT_TRUE(Scritture(sim, "00E11").isEmpty());
        }
    }
}

TEST_F(DeliveredRun, ALoadedFileShowsTheServiceStateTheDeviceLastReported)
{
    constexpr int kPorta = 85;
    SimDevice device(kPorta, 1, false);
    SimActuator& sim = device.actuator();
    sim.setWord(66, 1); // in service
    ASSERT_TRUE(device.start());
    InstallaPassword();
    const QString file = dir.filePath(QStringLiteral("p.wxp"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\n");
    }
    Avvia(QStringLiteral("0 %1 1").arg(kPorta), kPorta);
    m->show();
    ASSERT_TRUE(Accedi(1));
    QComboBox* stato = m->CmbStatoServ;
    ASSERT_TRUE(WaitFor([&] { return stato->currentText() == QStringLiteral("In Service"); }));
    EXPECT_TRUE(stato->isEnabled()) << "live, a login may choose";

    {
        UtenteFile utente(QStringList{file});
        m->MnuLoad->trigger();
    }
    ASSERT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));
    ASSERT_EQ(General::OrigineDati, 2);
    sim.clearLog();
    // The user tries to take the device out of service from the list.
    EXPECT_FALSE(stato->isEnabled());
    QTest::mouseClick(stato, Qt::LeftButton);
    QTest::keyClick(stato, Qt::Key_Up);
    QTest::keyClick(stato, Qt::Key_Home);
    Pump(300);
    EXPECT_EQ(stato->currentText(), QStringLiteral("In Service"));
    EXPECT_TRUE(Scritture(sim, "00421").isEmpty());
    EXPECT_EQ(sim.word(66), 1);
}

} // namespace
