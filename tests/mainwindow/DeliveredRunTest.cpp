// The program as a user starts it on the simulated actuator, through the
// main window's own start-up: a delivered run shows no developer control
// and writes no development log, a development run is the developer word's;
// nothing of the main window works while the start-up identifies the
// device; level 0 only watches, also in the digital-output window; and
// with a parameter file on screen the service-state list stays the
// device's, so the file can be uploaded once the list took the device out
// of service, and Ack, Set and the calibrations act on the device while
// the file stays shown.
#include "DevelopmentRun.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimDevice.h"
#include "SimHart.h"
#include "SimCalibration.h"
#include "SimUpload.h"
#include "TestSupport.h"
#include "advanced/FrmDigOutCfg.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmStepResponse.h"
#include "link/FrmSelezione.h"
#include "link/FrmWaitAutoID.h"
#include "link/clsComDSP.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "platform/Settings.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QMessageBox>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The user at the end of a read-back or upload: confirms "Start Upload",
// notes and closes the result ("Upload ok"), lets the wait window be, and
// fails on any other window.
void RispondiAllaFine(QWidget* w, QStringList& avvisi)
{
    if (auto* conferma = qobject_cast<FrmAlertCal*>(w)) {
        conferma->CmdCalibration->click(); // "Start Upload"
    } else if (auto* ok = qobject_cast<frmOK*>(w)) {
        avvisi << ok->LblStato->text();
        ok->CmdOK->click();
    } else if (!qobject_cast<FrmWait*>(w)) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ADD_FAILURE() << "unexpected window: " << qPrintable(w->windowTitle()) << " "
                      << qPrintable(box ? box->text() : QString());
        ChiudiFinestra(w);
    }
}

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

    // For its lifetime the program's dialogs and notices are real windows,
    // answered as a person would (the boxes' test hook is off).
    struct FinestreVere {
        FinestreVere() { MsgBoxTest::Enable(false); }
        ~FinestreVere() { MsgBoxTest::Enable(); }
    };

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
            // The HART write is made by the click itself; on a busy machine
            // a reply that comes after the exchange's time-out makes it go
            // once more, as the link's retries allow.
            if (livello > 0)
                EXPECT_GE(device.hart()->count(166), 1);
            else
                EXPECT_EQ(device.hart()->count(166), 0);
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

// A parameter file on screen while a device is connected.
class FileMostrato : public DeliveredRun {
protected:
    // What the main window shows of a parameter set: every text box, list
    // and check box by name, but the service state and the boxes of the
    // HART exchange in progress, which belong to the device and the link,
    // and the long address, which the link learns again from the device on
    // the port at its first exchange after the file emptied it.
    QMap<QString, QString> Mostrati() const
    {
        static const QStringList kEsclusi{"CmbStatoServ",    "txtComando",      "txtErrorCode",
                                          "txtResponseCode", "txtDeviceStatus", "lblDebugBuf",
                                          "txtLongAddress"};
        QMap<QString, QString> v;
        for (auto* b : m->findChildren<QLineEdit*>())
            v[b->objectName()] = b->text();
        for (auto* c : m->findChildren<QComboBox*>())
            v[c->objectName()] = c->currentText();
        for (auto* c : m->findChildren<QCheckBox*>())
            v[c->objectName()] = QString::number(c->checkState());
        v.remove(QString());
        for (const QString& n : kEsclusi)
            v.remove(n);
        return v;
    }

    static QStringList Differenze(const QMap<QString, QString>& prima, const QMap<QString, QString>& dopo)
    {
        QStringList d;
        for (auto it = prima.cbegin(); it != prima.cend(); ++it)
            if (dopo.value(it.key()) != it.value())
                d << it.key() + QStringLiteral(": ") + it.value() + QStringLiteral(" -> ") + dopo.value(it.key());
        return d;
    }
};

// A parameter file shown while the device is In Service: the service state
// is the device's, not the file's, so after a login the list takes the
// device out of service as it does with the device's own values on screen,
// shows what the device reports, and the locking then lets the file go up
// as it was loaded.
class FileInServizio : public FileMostrato, public ::testing::WithParamInterface<bool> {};

TEST_P(FileInServizio, TheListTakesTheDeviceOutOfServiceAndTheFileGoesUp)
{
    const bool hart = GetParam();
    const int porta = hart ? 87 : 85;
    SimDevice device(porta, 1, hart);
    SimActuator& sim = device.actuator();
    sim.setWord(66, 1);   // in service
    // A firmware whose files carry every value that HART writes.
    sim.setWord(118, 528);
    if (hart)
        device.hart()->setVersions(4.3f, 5.28f, 1, 1, QStringLiteral("PLD 1.2"));
    ASSERT_TRUE(device.start());
    InstallaPassword();
    Avvia(QStringLiteral("%1 %2 1").arg(hart ? 1 : 0).arg(porta), porta);
    m->show();
    // Device > Download: the whole set, as the file will hold it.
    frmOK* notizia = frmOK::instance();
    notizia->hide();
    notizia->LblStato->clear();
    {
        UtenteModale utente(
            [](QWidget* w) {
                if (!qobject_cast<FrmWait*>(w)) {
                    ADD_FAILURE() << "unexpected window: " << qPrintable(w->windowTitle());
                    ChiudiFinestra(w);
                }
            },
            120000);
        m->MnuDownload->trigger();
        ASSERT_TRUE(WaitFor([&] { return notizia->LblStato->text() == QStringLiteral("Download ok"); }, 120000));
    }
    notizia->hide();
    ASSERT_TRUE(Accedi(1));
    QComboBox* stato = m->CmbStatoServ;
    ASSERT_TRUE(WaitFor([&] { return stato->currentText() == QStringLiteral("In Service"); }));
    EXPECT_TRUE(stato->isEnabled()) << "live, a login may choose";

    // File > Save of what the window shows, the file changed, File > Load.
    const QString file = dir.filePath(QStringLiteral("p.wxp"));
    {
        FinestreVere vere;
        UtenteModale utente([&](QWidget* w) {
            if (auto* scelta = qobject_cast<FrmAlertSav*>(w)) {
                scelta->CmdSave->click();
            } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
                ScriviNomeFile(*d, file);
            } else {
                ADD_FAILURE() << "unexpected window: " << qPrintable(w->windowTitle());
                ChiudiFinestra(w);
            }
        });
        m->MnuSave->trigger();
    }
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray dati = f.readAll();
        f.close();
        // Another Kp (stem out), and a status word that is not the
        // device's: a valid parameter set, not calibrated.
        for (const auto& [chiave, valore] : {std::pair<QByteArray, QByteArray>{"Kp2P", "4.5"}, {"Stato", "256"}}) {
            const qsizetype i = dati.indexOf("\r\n" + chiave + " = ");
            ASSERT_GE(i, 0) << "the saved file holds " << chiave.constData();
            dati.replace(i, dati.indexOf("\r\n", i + 2) - i, "\r\n" + chiave + " = " + valore);
        }
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    }
    {
        UtenteFile utente(QStringList{file});
        m->MnuLoad->trigger();
    }
    ASSERT_EQ(General::OrigineDati, 2);
    ASSERT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));
    ASSERT_FALSE(m->ChkStato[0]->isChecked()) << "the file's status word: not calibrated";
    ASSERT_TRUE(m->ChkStato[8]->isChecked());
    const QMap<QString, QString> delFile = Mostrati();
    // The device's state, not the file's; the upload waits for Out Of Service.
    EXPECT_EQ(stato->currentText(), QStringLiteral("In Service"));
    EXPECT_TRUE(stato->isEnabled());
    EXPECT_FALSE(m->mnuUpload->isEnabled());
    EXPECT_EQ(m->LbWarning->text(), QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE"));

    // The user takes the device out of service from the list ("Out Of
    // Service" is its first entry).
    sim.clearLog();
    if (hart)
        device.hart()->clearLog();
    stato->setFocus();
    QTest::keyClick(stato, Qt::Key_Home);
    ASSERT_TRUE(WaitFor([&] { return sim.word(66) == 0; })) << "the choice reaches the device";
    ASSERT_TRUE(WaitFor([&] { return m->mnuUpload->isEnabled(); })) << "the locking follows the device";
    EXPECT_EQ(stato->currentText(), QStringLiteral("Out Of Service"));
    EXPECT_EQ(m->LbWarning->text(), QStringLiteral("Changing Parameters The System Can MOVE!"));
    if (hart) {
        // As in device view: the state's command, then its read-back.
        std::vector<int> comandi;
        for (const auto& r : device.hart()->requests())
            if (r.command != 0)
                comandi.push_back(r.command);
        EXPECT_EQ(comandi, (std::vector<int>{129, 201}));
    } else {
        EXPECT_EQ(Scritture(sim, "00421"), QStringList{QStringLiteral("004210000")});
        ASSERT_TRUE(WaitFor([&] { return CodaFerma(); }));
    }
    // The service-state reply left the file's values on screen.
    EXPECT_EQ(General::OrigineDati, 2);
    const QStringList cambiati = Differenze(delFile, Mostrati());
    EXPECT_TRUE(cambiati.isEmpty()) << cambiati.join(QStringLiteral(", ")).toStdString();

    // Device > Upload Param through its dialogs.
    QStringList avvisi;
    {
        FinestreVere vere;
        UtenteModale utente(
            [&](QWidget* w) {
                if (auto* v = qobject_cast<FrmVfyUpload*>(w)) {
                    // Notices only, which let the upload go on: "Upload".
                    if (!v->CmdUpload1->isEnabled()) {
                        QStringList righe;
                        for (int i = 0; i < v->ListPar->count(); ++i)
                            righe << v->ListPar->item(i)->text();
                        ADD_FAILURE() << "the file does not pass: " << righe.join('|').toStdString();
                        v->CmdCancel->click();
                        return;
                    }
                    v->CmdUpload1->click();
                } else {
                    RispondiAllaFine(w, avvisi);
                }
            },
            120000);
        m->mnuUpload->trigger();
        ASSERT_TRUE(WaitFor([&] { return !m->UploadParameters && !avvisi.isEmpty(); }, 120000));
    }
    EXPECT_EQ(avvisi, QStringList{QStringLiteral("Upload ok")});
    FrmWait::instance()->hide();
    // The device holds the file's Kp: tenths on the high-speed link, a
    // single with HART command 182.
    if (hart) {
        const QByteArray kp = device.upload()->hartHeld(182);
        ASSERT_EQ(kp.size(), 4);
        EXPECT_FLOAT_EQ(SimHart::FloatDa(kp, 0), 4.5f);
    } else {
        EXPECT_EQ(sim.word(53), 45);
    }
    EXPECT_EQ(sim.word(66), 0);
}

INSTANTIATE_TEST_SUITE_P(BothLinks, FileInServizio, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Hart" : "HighSpeed"; });

// A parameter file shown over the high-speed link: Ack, Set and the
// calibrations are commands the user gives the device, not values of the
// file. Each confirmed one reaches the device and acts there, as over HART,
// and the windows keep showing the file.
TEST_F(FileMostrato, ConfirmedCommandsActOnTheDeviceAndTheFileStaysShown)
{
    constexpr int kPorta = 88;
    SimDevice device(kPorta, 1, false);
    SimActuator& sim = device.actuator();
    sim.setWord(66, 2);              // Manual: Set and the calibrations may act
    sim.setTargetPosition(10000);    // the valve open
    ASSERT_TRUE(device.start());
    SimCalibration* calibrazione = device.calibration();
    InstallaPassword();
    Avvia(QStringLiteral("0 %1 1").arg(kPorta), kPorta);
    m->show();
    ASSERT_TRUE(Accedi(1));
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentText() == QStringLiteral("Manual"); }));

    // A file saved while a calibration ran (status bits 2 and 8): its status
    // word is not the device's, which runs none.
    const QString file = dir.filePath(QStringLiteral("p.wxp"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\nStato = 260\r\n");
    }
    {
        UtenteFile utente(QStringList{file});
        m->MnuLoad->trigger();
    }
    ASSERT_EQ(General::OrigineDati, 2);
    ASSERT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));
    ASSERT_TRUE(m->ChkStato[2]->isChecked()) << "the file's status word";
    ASSERT_TRUE(WaitFor([&] { return CodaFerma(); }));
    EXPECT_EQ(m->CmdCalibration->text().toStdString(), "Start Calibration")
        << "the file says nothing of a calibration in the device";
    // "Move To" 30 %, typed.
    m->TPos->setFocus();
    m->TPos->selectAll();
    QTest::keyClicks(m->TPos, QStringLiteral("30"));
    FrmAlertCal::instance()->OpCalType[0]->setChecked(true); // "Normal"
    const QMap<QString, QString> delFile = Mostrati();

    auto live = [&](int campo) { return static_cast<qint16>(sim.data(700).mid(4 * campo, 4).toUInt(nullptr, 16)); };
    struct Comando {
        const char* nome;
        QPushButton* pulsante;
        QString domanda; // the confirmation, empty for none
        QString richiesta;
        std::function<bool()> eseguito;
    };
    const Comando comandi[] = {
        {"Ack", m->CmdAck, QString(), QStringLiteral("00D40"), [] { return true; }},
        {"Set", m->CmdPos, QString(), QStringLiteral("00E110BB8"),
         [&] { return live(3) == 3000 && live(2) == 3000; }},
        {"Calibrate 4mA", m->CmdCalib4mA, QStringLiteral("Are you sure you want to perform a calibration 4mA?"),
         QStringLiteral("00E70"), [&] { return calibrazione->inputCalibrations(4) == 1; }},
        {"Calibrate 20mA", m->CmdCalib20mA, QStringLiteral("Are you sure you want to perform a calibration 20mA?"),
         QStringLiteral("00E80"), [&] { return calibrazione->inputCalibrations(20) == 1; }},
        {"Start Calibration", m->CmdCalibration, QStringLiteral("Are you sure you want to perform a calibration ?"),
         QStringLiteral("00DF10000"), [&] { return calibrazione->strokeStarts() == 1 && calibrazione->running(); }},
    };
    for (const Comando& c : comandi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(c.pulsante->isVisible() && c.pulsante->isEnabled());
        sim.clearLog();
        MsgBoxTest::Clear();
        if (!c.domanda.isEmpty())
            MsgBoxTest::QueueAnswer(kAnswerYes);
        QTest::mouseClick(c.pulsante, Qt::LeftButton);
        QStringList domande;
        for (const auto& b : MsgBoxTest::Log())
            domande << b.text;
        EXPECT_EQ(domande.join(QLatin1Char('|')).toStdString(), c.domanda.toStdString())
            << "the confirmation, answered";
        EXPECT_TRUE(WaitFor([&] { return !sim.requests().empty() && CodaFerma(); }));
        QStringList richieste;
        for (const QByteArray& r : sim.requests())
            richieste << QString::fromLatin1(r);
        EXPECT_EQ(richieste.join(QLatin1Char(' ')).toStdString(), c.richiesta.toStdString())
            << "the command, and nothing else";
        EXPECT_TRUE(WaitFor(c.eseguito)) << "the device acted";
        // The device's answer left the file on screen.
        EXPECT_EQ(General::OrigineDati, 2);
        const QStringList cambiati = Differenze(delFile, Mostrati());
        EXPECT_TRUE(cambiati.isEmpty()) << cambiati.join(QStringLiteral(", ")).toStdString();
    }
}

// A parameter set read over HART, saved, changed in the file, loaded and
// uploaded again, each step through the program's own windows, on the
// simulated device as it starts (firmware 5.27, in service) and on the first
// firmware with the pressure-error time: the check finds nothing wrong in
// the set (its only rows are the values HART does not carry) and the device
// ends up holding the file's values.
struct CasoFileHart {
    int firmware; // DSP version times 100
    int tipo;     // 1 pneumatic, 2 hydraulic
    int porta;
};

class FileHart : public DeliveredRun, public ::testing::WithParamInterface<CasoFileHart> {
protected:
    // The message boxes the program left open (all but its questions are
    // not modal), closed as the user reads them.
    static QStringList ScatoleLette()
    {
        QStringList testi;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (box && box->isVisible()) {
                testi << box->text();
                box->close();
            }
        }
        return testi;
    }
};

TEST_P(FileHart, TheSavedSetUploadsBackWithNothingWrongInTheCheck)
{
    const CasoFileHart c = GetParam();
    SimDevice device(c.porta, c.tipo, true);
    SimActuator& sim = device.actuator();
    ASSERT_EQ(sim.word(118), 527) << "the device as it starts";
    if (c.firmware != 527)
        sim.setWord(118, c.firmware);
    ASSERT_TRUE(device.start());
    const int tempoPressione = sim.word(195);
    InstallaPassword();
    // The type is the device's own (command 202), as "ylvane 1 N" asks it.
    Avvia(QStringLiteral("1 %1").arg(c.porta), c.porta);
    ASSERT_EQ(General::TipoAppli, c.tipo);
    m->show();
    ASSERT_TRUE(Accedi(1));

    const QString file = dir.filePath(QStringLiteral("hart.wxp"));
    QStringList avvisi;
    std::vector<QStringList> verifiche;
    QStringList primoPulsante;
    FinestreVere vere;
    UtenteModale utente(
        [&](QWidget* w) {
            if (auto* scelta = qobject_cast<FrmAlertSav*>(w)) {
                scelta->CmdSave->click();
            } else if (auto* d = qobject_cast<QFileDialog*>(w)) {
                ScriviNomeFile(*d, file);
            } else if (auto* v = qobject_cast<FrmVfyUpload*>(w)) {
                QStringList righe;
                for (int i = 0; i < v->ListPar->count(); ++i)
                    righe << v->ListPar->item(i)->text();
                verifiche.push_back(righe);
                primoPulsante << v->CmdUpload1->text();
                v->CmdUpload1->click();
            } else {
                RispondiAllaFine(w, avvisi);
            }
        },
        120000);

    // Device > Download.
    m->MnuDownload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !avvisi.isEmpty() && !m->RefreshAllParameters; }, 120000));
    ASSERT_EQ(avvisi, QStringList{QStringLiteral("Download ok")});
    EXPECT_EQ(ScatoleLette(), QStringList());
    ASSERT_EQ(General::VersioneDSP, c.firmware);

    // File > Save, another Kp (stem out) in the file, File > Load.
    m->MnuSave->trigger();
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray dati = f.readAll();
        f.close();
        // The pressure-error time is the file's from 5.28 only.
        EXPECT_EQ(dati.contains("\r\nPressErrTime = "), c.firmware >= 528);
        const qsizetype i = dati.indexOf("\r\nKp2P = ");
        ASSERT_GE(i, 0) << "the saved file holds Kp2P";
        ASSERT_NE(m->TKp2P->text(), QStringLiteral("4.5"));
        dati.replace(i, dati.indexOf("\r\n", i + 2) - i, "\r\nKp2P = 4.5");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
    }
    m->MnuLoad->trigger();
    ASSERT_EQ(General::OrigineDati, 2);
    ASSERT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));

    // Service State "Out Of Service" (the list's first entry).
    QComboBox* stato = m->CmbStatoServ;
    ASSERT_EQ(stato->currentText(), QStringLiteral("In Service"));
    stato->setFocus();
    QTest::keyClick(stato, Qt::Key_Home);
    ASSERT_TRUE(WaitFor([&] { return sim.word(66) == 0; })) << "the choice reaches the device";
    ASSERT_TRUE(WaitFor([&] { return m->mnuUpload->isEnabled(); }));

    // Device > Upload Param.
    avvisi.clear();
    m->mnuUpload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !m->UploadParameters && !avvisi.isEmpty(); }, 120000));
    EXPECT_EQ(avvisi, QStringList{QStringLiteral("Upload ok")});
    EXPECT_EQ(ScatoleLette(), QStringList()) << "no device refused a write";
    ASSERT_EQ(verifiche.size(), 1u);
    // Every row is a value HART does not carry, the input filter among them:
    // the check offers "Upload", not a correction.
    EXPECT_EQ(primoPulsante, QStringList{QStringLiteral("Upload")});
    const QString nonCaricato = QStringLiteral(" Not Uploaded Using Hart");
    for (const QString& riga : verifiche.front())
        EXPECT_TRUE(riga.endsWith(nonCaricato)) << riga.toStdString();
    // The values HART never carries are one line, the input filter last.
    ASSERT_EQ(verifiche.front().size(), 1) << verifiche.front().join('|').toStdString();
    EXPECT_TRUE(verifiche.front().front().endsWith(QStringLiteral(", Input Filter nr.:") + nonCaricato))
        << verifiche.front().front().toStdString();

    // The device holds the file's values: the changed Kp (HART command 182)
    // and, from 5.28, the pressure-error time the file carried back.
    EXPECT_EQ(device.upload()->hartCommits(), 1);
    const QByteArray kp = device.hart()->device().stored(182);
    ASSERT_EQ(kp.size(), 4);
    EXPECT_FLOAT_EQ(SimHart::FloatDa(kp, 0), 4.5f);
    EXPECT_EQ(sim.word(195), tempoPressione);
    EXPECT_EQ(sim.word(66), 0);
    EXPECT_EQ(General::OrigineDati, 1);
}

INSTANTIATE_TEST_SUITE_P(Firmware, FileHart,
                         ::testing::Values(CasoFileHart{527, 1, 88}, CasoFileHart{527, 2, 89},
                                           CasoFileHart{528, 1, 90}, CasoFileHart{528, 2, 91}),
                         [](const ::testing::TestParamInfo<CasoFileHart>& i) {
                             return std::string(i.param.tipo == 1 ? "Pneumatic" : "Hydraulic") +
                                    std::to_string(i.param.firmware);
                         });

} // namespace
