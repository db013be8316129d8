// A data recording or a stroke calibration running on the simulated
// actuator over the high-speed link, and the device goes: the operation
// ends with its word in the one box of the loss, its window shows that it
// stopped, and nothing of it reaches the device on the port afterwards,
// whether the engineer goes on without a port or chooses a new device.
#include "../link/LinkFixture.h"
#include "ModalSupport.h"
#include "RecordNelFile.h"
#include "SimCalibration.h"
#include "SimConfig.h"
#include "advanced/DevicePassword.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmSendPwd.h"
#include "advanced/FrmTable.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmGraf.h"
#include "chart/FrmTest.h"
#include "diagnostics/FrmStepResponse.h"
#include "records/FrmDiagno.h"
#include "link/ClsIniPar.h"
#include "link/FrmSelezione.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmOK.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

namespace {

// The user changes a box: whether it still shows the change.
std::function<bool()> Sposta(QCheckBox* c)
{
    c->setChecked(!c->isChecked());
    const bool spuntata = c->isChecked();
    return [c, spuntata] { return c->isChecked() == spuntata; };
}

// The user types a new password into the password dialog: whether it
// still holds what was typed.
std::function<bool()> NuovaPassword(FrmSendPwd* f)
{
    f->TPwdAttuale->setText(General::PasswordDispositivoTxt);
    f->TPwd->setText(QStringLiteral("NEWPW1"));
    f->TPwdConferma->setText(QStringLiteral("NEWPW1"));
    return [f] { return f->TPwd->text() == QStringLiteral("NEWPW1"); };
}

// The user in a dialog of type F that sends settings to the device: makes
// the change `cambia` makes, clicks Send, notes whether the dialog stayed
// open and still holds the change, and leaves with Cancel. False when `d`
// is another window.
template <class F, class Cambia>
bool InviaNelDialogo(QWidget* d, Cambia cambia, bool& rimasta, bool& tenuta)
{
    auto* f = qobject_cast<F*>(d);
    if (!f)
        return false;
    const std::function<bool()> ancora = cambia(f);
    f->CmdInvia->click();
    rimasta = f->isVisible();
    tenuta = ancora();
    f->CmdAnnulla->click();
    return true;
}

class OperazionePersa : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        // The lists hold their items, as after the program's start.
        w->RiempiListe();
        sim.setWord(66, 0); // Out Of Service: the calibration may be started
        Calibrazioni(sim);
        frmOK::instance()->hide();
        frmLogin::instance()->Reset();
        SetTerminaProgrammaHandler([this](int) { ++fini; });
        utente = std::make_unique<UtenteModale>([this](QWidget* d) { Risponde(d); }, 120000);
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
        // Connected as the engineer works: the device read whole, logged in.
        Scarica();
        ASSERT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
        ASSERT_TRUE(WaitFor([&] { return General::PasswordDispositivoLetta; }, 10000));
        w->MnuLogin->trigger();
        ASSERT_GT(frmMain::PasswordLevel(), 0);
    }

    void TearDown() override
    {
        MsgBoxTest::SetReadingTime(0);
        nellaFinestra = nullptr;
        if (rec->StatoRec == 2)
            rec->CmdSS->click();
        rec->hide();
        if (FrmAdvanced::instance()->isVisible())
            FrmAdvanced::instance()->CmdChiudi->click();
        utente.reset();
        FrmWait::instance()->hide();
        frmOK::instance()->hide();
        frmLogin::instance()->Reset();
        w->TimerSlowRef->stop();
        LinkTest::TearDown();
        calibrazioni.clear();
        nuovi.clear();
    }

    // The engineer at each dialog: the port choice (Cancel, or a new device
    // on the same port, chosen), the recording's file, the login.
    void Risponde(QWidget* d)
    {
        // A window the case at hand answers itself.
        if (nellaFinestra && nellaFinestra(d))
            return;
        if (auto* scelta = qobject_cast<FrmSelezione*>(d)) {
            ++scelte;
            // What the windows show while the engineer chooses.
            allaScelta = Mostrato();
            if (annulla) {
                scelta->CmdAnnulla->click();
                return;
            }
            nuovi.push_back(std::make_unique<SimActuator>(kPort, 1));
            nuovi.back()->setWord(66, 0);
            Calibrazioni(*nuovi.back());
            if (preparaNuovo)
                preparaNuovo(*nuovi.back());
            if (nuovi.back()->start())
                scelta->CmdConferma->click();
            else
                scelta->CmdAnnulla->click();
        } else if (auto* file = qobject_cast<QFileDialog*>(d)) {
            ScriviNomeFile(*file, percorso);
        } else if (auto* editor = qobject_cast<FrmSendPar*>(d)) {
            editor->TParGen->setText(valoreEditore);
            editor->CmdInvia->click();
            // A general command's editor stays open for the next one.
            if (editor->isVisible())
                editor->CmdAnnulla->click();
        } else if (qobject_cast<FrmCaliPress*>(d) || qobject_cast<FrmAdvanced*>(d)) {
            // Left open: the case that opened it closes it.
        } else if (auto* login = qobject_cast<frmLogin*>(d)) {
            QTest::keyClicks(login->txtPassword, QStringLiteral("KORBANE1"));
            login->CmdOK->click();
        } else if (!qobject_cast<FrmWait*>(d)) {
            ADD_FAILURE() << "unexpected window: " << qPrintable(d->windowTitle());
            d->close();
        }
    }

    // The device runs its calibrations long enough for one to be lost
    // while it runs.
    void Calibrazioni(SimActuator& dispositivo)
    {
        calibrazioni.push_back(std::make_unique<SimCalibration>(dispositivo));
        calibrazioni.back()->install();
        calibrazioni.back()->setDurations(300, 600000);
    }

    // What the user reads of the two operations.
    struct Vista {
        QString statoRec;
        QString pulsanteRec;
        bool calInCorso = false;
        QString pulsanteCal;
        QStringList operazioni; // the long operations whose flags are set
    };
    Vista Mostrato() const
    {
        return {rec->LbDescStatusRec->text(), rec->CmdSS->text(), w->ChkStato[2]->isChecked(),
                w->CmdCalibration->text(), Operazioni()};
    }
    QStringList Operazioni() const
    {
        QStringList o;
        const std::pair<const char*, bool frmMain::*> flags[] = {
            {"read-back", &frmMain::RefreshAllParameters}, {"curve send", &frmMain::SendingTable},
            {"counters", &frmMain::DownloadDiagno},        {"pressures", &frmMain::DownloadCaliPress},
            {"upload", &frmMain::UploadParameters},        {"graph", &frmMain::GrafInCorso},
            {"parameter send", &frmMain::SendingParameters}, {"event log", &frmMain::DownloadEventLog},
            {"advanced", &frmMain::AdvancedRefresh},       {"recording", &frmMain::RecordingData}};
        for (const auto& [nome, flag] : flags)
            if (w->*flag)
                o << QString::fromLatin1(nome);
        return o;
    }

    void Scarica()
    {
        frmOK::instance()->LblStato->clear();
        w->MnuDownload->trigger();
        ASSERT_TRUE(WaitFor([] { return !frmOK::instance()->LblStato->text().isEmpty(); }, 120000));
    }

    static QStringList Testi()
    {
        QStringList t;
        for (const auto& box : MsgBoxTest::Log())
            t << box.text;
        return t;
    }

    // The one box of the loss, read, holding the word of what it ended.
    static void UnaBoxConLaParola(const QString& parola)
    {
        MsgBoxTest::SetReadingTime(0);
        const QStringList testi = Testi();
        ASSERT_EQ(testi.size(), 1) << testi.join(" | ").toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Com Port Error"))) << testi[0].toStdString();
        EXPECT_TRUE(testi[0].contains(QStringLiteral("\n\n") + parola + QStringLiteral("\n\n")))
            << testi[0].toStdString();
        EXPECT_TRUE(MsgBoxTest::Log().front().modal);
    }

    // After Cancel, a device back on the port through Device > Download;
    // then the device on the port, polled for its live record a few times
    // (what went on after the loss would act on it).
    SimActuator* DispositivoSeguente(bool conAnnulla)
    {
        if (conAnnulla) {
            EXPECT_FALSE(w->PortaAperta());
            annulla = false;
            Scarica();
            EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
        }
        if (nuovi.empty())
            return nullptr;
        SimActuator& nuovo = *nuovi.back();
        // A device met on the port is read back whole first, as at the start.
        const int lette = nuovo.requestCount("02BC0");
        if (!WaitFor([&] { return nuovo.requestCount("02BC0") >= lette + 3; }, 90000))
            return nullptr;
        return &nuovo;
    }

    FrmCfgRec* rec = FrmCfgRec::instance();
    std::vector<std::unique_ptr<SimCalibration>> calibrazioni; // one for each device, in turn
    std::unique_ptr<UtenteModale> utente;
    std::function<void(SimActuator&)> preparaNuovo; // how it behaves, before it answers
    std::vector<std::unique_ptr<SimActuator>> nuovi;
    bool annulla = false;
    QString valoreEditore;
    std::function<bool(QWidget*)> nellaFinestra; // true: answered
    int scelte = 0;                              // port choices offered
    Vista allaScelta;
    int fini = 0;
    QTemporaryDir dir;
    QString percorso = dir.filePath(QStringLiteral("Diag.bin"));
};

TEST_F(OperazionePersa, EachOperationStopsWithItsWordAndNothingOfItReachesTheNextDevice)
{
    const QString parolaRec = QStringLiteral("Data Recording stopped: the port was lost.\n%1 keeps the %2 records "
                                             "written until then. Start a new recording (Data Recording > Status) "
                                             "once a device is on the port.");
    const QString parolaCal =
        QStringLiteral("Calibration stopped: the port was lost.\nThe device may not have finished it: once a "
                       "device is on the port, check Cal. OK and calibrate again if it is not ticked.");
    const QByteArray comandoCal = "00DF1"; // the stroke calibration's command, start or stop
    int recordAllaPerdita = 0;
    struct Caso {
        const char* nome;
        std::function<void()> avvia;
        std::function<bool()> inCorso; // running, far enough to be lost
        std::function<QString()> parola;
        std::function<void(const Vista&)> dopo; // what the windows show afterwards
    };
    const Caso casi[] = {
        {"data recording",
         [&] {
             rec->TFreqRec->setText(QStringLiteral("1"));
             if (QFile::exists(percorso))
                 MsgBoxTest::QueueAnswer(kAnswerYes); // "File Already Exist, OverWrite?"
             rec->show();
             rec->CmdSS->click();
         },
         [&] { return rec->StatoRec == 2 && rec->LbNumRec->text().toInt() >= 2; },
         [&] { return parolaRec.arg(QDir::toNativeSeparators(percorso)).arg(recordAllaPerdita); },
         [&](const Vista& v) {
             EXPECT_EQ(v.statoRec, QStringLiteral("Recording stopped: the port was lost."));
             EXPECT_EQ(v.pulsanteRec, QStringLiteral("Start"));
             EXPECT_EQ(rec->StatoRec, 3);
             EXPECT_FALSE(rec->TimerRec->isActive());
             EXPECT_FALSE(w->RecordingData);
             EXPECT_EQ(rec->LbNumRec->text().toInt(), recordAllaPerdita);
             EXPECT_EQ(RecordNelFile(percorso), recordAllaPerdita) << "the file holds what the window counted";
         }},
        {"stroke calibration",
         [&] {
             MsgBoxTest::QueueAnswer(kAnswerYes);
             w->CmdCalibration->click();
         },
         [&] {
             return calibrazioni.back()->running() && w->ChkStato[2]->isChecked()
                    && w->CmdCalibration->text() == QStringLiteral("Stop Calibration");
         },
         [&] { return parolaCal; },
         [&](const Vista& v) {
             EXPECT_FALSE(v.calInCorso);
             EXPECT_EQ(v.pulsanteCal, QStringLiteral("Start Calibration"));
             EXPECT_FALSE(w->ChkStato[1]->isChecked());
         }},
    };
    for (const bool conAnnulla : {true, false}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (conAnnulla ? ", Cancel" : ", a new device"));
            // The device on the port now, which goes.
            SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
            annulla = conAnnulla;
            MsgBoxTest::Clear();
            // The engineer reads the box of the loss for three seconds: what
            // runs behind it is seen.
            MsgBoxTest::SetReadingTime(3000);
            c.avvia();
            ASSERT_TRUE(WaitFor(c.inCorso, 30000))
                << Testi().join(" | ").toStdString();
            MsgBoxTest::Clear();
            const size_t dispositivi = nuovi.size();
            recordAllaPerdita = rec->LbNumRec->text().toInt();
            allaScelta = {};
            perso.stop();
            ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1 || nuovi.size() > dispositivi; }, 60000));
            recordAllaPerdita = RecordNelFile(percorso);
            ASSERT_NO_FATAL_FAILURE(UnaBoxConLaParola(c.parola()));
            // Already so while the engineer chose a port, and so after.
            c.dopo(allaScelta);
            if (conAnnulla)
                c.dopo(Mostrato());
            // A recording that went on would write the new device's records.
            SimActuator* const seguente = DispositivoSeguente(conAnnulla);
            ASSERT_NE(seguente, nullptr);
            SimActuator& nuovo = *seguente;
            c.dopo(Mostrato());
            for (const QByteArray& r : nuovo.requests())
                EXPECT_FALSE(r.startsWith(comandoCal)) << "sent to the new device: " << r.constData();
            EXPECT_EQ(fini, 0);
        }
    }
}

static bool Inviato(const SimActuator& d, const std::vector<const char*>& inizi)
{
    for (const QByteArray& r : d.requests())
        for (const char* i : inizi)
            if (r.startsWith(i))
                return true;
    return false;
}

// Each send a window starts, and each reading a window holds while it is in
// front, cut by the loss of its device: the box of the loss says how it
// ended, its window shows it, no flag of it stays set, and the device on
// the port afterwards is polled for its live values and gets nothing of it.
TEST_F(OperazionePersa, EachWindowsSendOrReadingEndsWithItsWordAndTheNextDeviceIsPolled)
{
    FrmCaliPress* pressioni = FrmCaliPress::instance();
    FrmAdvanced* adv = FrmAdvanced::instance();
    FrmTable* tabella = FrmTable::instance();
    // Opened from the main window as the engineer opens it (modal), once,
    // on its first tab, whose live values its refresh reads.
    const auto apriAvanzate = [&] {
        if (!adv->isVisible())
            w->CmdAdvanced->click();
        ASSERT_TRUE(adv->isVisible());
        adv->SSTab1->setCurrentIndex(0);
    };
    struct Caso {
        const char* nome;
        int muta;                           // the variable the device that goes never answers, 0 none
        // Starts it; a send goes so fast that it also stops the device
        // before the send's first reply can come, and says so.
        std::function<bool(SimActuator&)> avvia;
        std::vector<const char*> richieste; // what the operation sends
        bool frmMain::*flag;
        QString parola;
        std::function<void()> dopo;         // its window afterwards
        std::function<void()> chiudi;
    };
    const Caso casi[] = {
        {"pressure calibration's reading", 0,
         [&](SimActuator&) {
             pressioni->show();
             // An offscreen window is never activated by the system: its
             // activation is run as the window system would.
             pressioni->Form_Activate();
             return false;
         },
         {"02BE0", "02BF0", "02C00"}, &frmMain::DownloadCaliPress,
         QStringLiteral("The pressure reading of the calibration stopped: the port was lost.\nIt starts again "
                        "when the Pressures Calibration window is brought to the front with a device on the port."),
         [&] { EXPECT_FALSE(pressioni->TimerCaliPress->isActive()); }, [&] { pressioni->hide(); }},
        {"advanced window's refresh", 0,
         [&](SimActuator&) {
             apriAvanzate();
             adv->Form_Activate();
             return false;
         },
         {"00D90", "01F70"}, &frmMain::AdvancedRefresh,
         QStringLiteral("The refresh of the Advanced window stopped: the port was lost.\nIt starts again when the "
                        "window is brought to the front with a device on the port."),
         [&] { EXPECT_FALSE(adv->TmrAdvancedRefresh->isActive()); }, [&] { adv->CmdChiudi->click(); }},
        // Not an operation, but a notice waiting for the device's
        // acknowledgement: the next device's answer about the same variable
        // (the read-back reads it) is not that acknowledgement.
        {"notice after Erase Calibration", 80,
         [&](SimActuator&) {
             apriAvanzate();
             MsgBoxTest::QueueAnswer(kAnswerYes); // "... erase calibration data ?"
             adv->CmdEraseCalib->click();
             return false;
         },
         {"00501"}, nullptr,
         QStringLiteral("'Erase Calibration' was not confirmed: the port was lost.\nThe device may not have done "
                        "it: once a device is on the port, read it (Device > Download) and ask again if needed."),
         [&] {
             for (const QString& t : Testi())
                 EXPECT_FALSE(t.contains(QStringLiteral("TURN OFF/ON"))) << t.toStdString();
         },
         [] {}},
        // The sends of a window, each held on the first value it writes.
        {"curve send", 121,
         [&](SimActuator&) {
             tabella->show();
             tabella->CmdInvia->click();
             return false;
         },
         {"00791"}, &frmMain::SendingTable,
         QStringLiteral("The curve send stopped: the port was lost.\nThe device may hold part of the curve: send "
                        "it again (Customer Table > Send) once a device is on the port."),
         [&] { EXPECT_EQ(tabella->LbDialog->text(), QStringLiteral("KO - the port was lost")); },
         [&] { tabella->hide(); }},
        {"password change", 156,
         [&](SimActuator&) {
             nellaFinestra = [&](QWidget* d) {
                 auto* f = qobject_cast<FrmSendPwd*>(d);
                 if (!f)
                     return false;
                 NuovaPassword(f);
                 f->CmdInvia->click();
                 return true;
             };
             FrmSendPwd::Apri();
             return false;
         },
         {"009C1"}, &frmMain::SendingParameters,
         QStringLiteral("The password change stopped: the port was lost.\nThe device may still hold its former "
                        "password, or part of the new one: change it again once a device is on the port."),
         [&] {
             EXPECT_FALSE(FrmSendPwd::instance()->isVisible());
             EXPECT_EQ(w->CatenaInCorso, frmMain::CatenaNessuna);
             // The unsent password is never taken for the device's.
             EXPECT_FALSE(General::PasswordDispositivoLetta &&
                          General::PasswordDispositivo == BytesPassword(QStringLiteral("NEWPW1")));
         },
         [&] { nellaFinestra = nullptr; }},
        // The window reads the words as it opens: the device goes silent on
        // them once that read is answered.
        {"digital outputs' send", 0,
         [&](SimActuator& perso) {
             nellaFinestra = [&](QWidget* d) {
                 auto* f = qobject_cast<FrmDigOutCfg*>(d);
                 if (!f)
                     return false;
                 EXPECT_TRUE(WaitFor([&] { return Inviato(perso, {"006C0"}) && QueueIdle(); }, 30000));
                 perso.setSilent(108, true);
                 Sposta(f->CkOut1[0]);
                 f->CmdInvia->click();
                 return true;
             };
             w->CmdDOSetting->click();
             return false;
         },
         {"006C1"}, &frmMain::SendingParameters,
         QStringLiteral("The digital outputs' send stopped: the port was lost.\nThe device may hold part of the "
                        "new settings: send them again (DIG. OUT Settings) once a device is on the port."),
         [&] {
             EXPECT_EQ(FrmDigOutCfg::instance()->isVisible(), false);
             EXPECT_EQ(w->CatenaInCorso, frmMain::CatenaNessuna);
         },
         [&] { nellaFinestra = nullptr; }},
    };
    apriAvanzate();
    for (const bool conAnnulla : {true, false}) {
        for (const Caso& c : casi) {
            SCOPED_TRACE(std::string(c.nome) + (conAnnulla ? ", Cancel" : ", a new device"));
            SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
            annulla = conAnnulla;
            if (c.muta)
                perso.setSilent(c.muta, true);
            MsgBoxTest::Clear();
            MsgBoxTest::SetReadingTime(3000);
            perso.clearLog();
            const size_t dispositivi = nuovi.size();
            allaScelta = {};
            if (!c.avvia(perso)) {
                // Running, and held up on the device that is about to go.
                ASSERT_TRUE(WaitFor([&] { return (!c.flag || w->*c.flag) && Inviato(perso, c.richieste); }, 30000))
                    << Testi().join(" | ").toStdString();
                MsgBoxTest::Clear();
                perso.stop();
            }
            ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1 || nuovi.size() > dispositivi; }, 60000));
            ASSERT_NO_FATAL_FAILURE(UnaBoxConLaParola(c.parola));
            // Ended already while the engineer chose a port.
            EXPECT_EQ(allaScelta.operazioni, QStringList{});
            c.dopo();
            // The live values of the next device are polled again.
            SimActuator* const seguente = DispositivoSeguente(conAnnulla);
            ASSERT_NE(seguente, nullptr);
            SimActuator& nuovo = *seguente;
            EXPECT_EQ(Operazioni(), QStringList{});
            c.dopo();
            EXPECT_FALSE(Inviato(nuovo, c.richieste)) << "sent to the new device";
            c.chiudi();
            EXPECT_EQ(fini, 0);
        }
    }
    adv->CmdChiudi->click();
}

// The device chosen after a loss tells no type: it never answers the read
// of its type while it answers the rest, or it reports none. It is taken as
// a device of the program's type, as the start takes it, and read as the
// start reads it: its parameters read back by themselves, its service state
// unlocking the parameters. Never locked for good.
TEST_F(OperazionePersa, ADeviceThatTellsNoTypeIsTakenAsTheProgramsAndReadAsAtTheStart)
{
    struct Caso {
        const char* nome;
        std::function<void(SimActuator&)> prepara;
        const char* notizia; // how its read-back ends
    };
    const Caso casi[] = {
        // Its type is among the parameters read: the read-back says so.
        {"never answers its type", [](SimActuator& d) { d.setSilent(153, true); }, "Download incomplete"},
        {"reports no type", [](SimActuator& d) { d.setWord(153, 0); }, "Download ok"},
        {"reports a type unknown to the program", [](SimActuator& d) { d.setWord(153, 7); }, "Download ok"},
    };
    annulla = false;
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        preparaNuovo = c.prepara;
        SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
        const size_t dispositivi = nuovi.size();
        frmOK::instance()->LblStato->clear();
        MsgBoxTest::Clear();
        perso.stop();
        ASSERT_TRUE(WaitFor([&] { return nuovi.size() > dispositivi; }, 60000));
        SimActuator& nuovo = *nuovi.back();
        // Its whole set read back with no Download chosen: the read of 50
        // starts it, and its end is the notice the start gives.
        ASSERT_TRUE(WaitFor([&] { return !frmOK::instance()->LblStato->text().isEmpty(); }, 120000));
        EXPECT_EQ(frmOK::instance()->LblStato->text(), QString::fromLatin1(c.notizia));
        EXPECT_GE(nuovo.requestCount("00320"), 1);
        EXPECT_GE(nuovo.requestCount("00350"), 1) << "the proportional gain, among the parameters";
        ASSERT_TRUE(WaitFor([&] { return w->LbWarning->text() == QStringLiteral("Changing Parameters The System Can MOVE!"); },
                            30000))
            << w->LbWarning->text().toStdString();
        EXPECT_TRUE(w->TKp2P->isEnabled());
        // The loss's box; an incomplete read-back names what it missed.
        const QStringList testi = Testi();
        const bool completa = c.notizia == std::string("Download ok");
        ASSERT_EQ(testi.size(), 1) << testi.join(" | ").toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Com Port Error"))) << testi[0].toStdString();
        const QString dettagli = frmOK::instance()->LblDettagli->text();
        if (completa)
            EXPECT_TRUE(dettagli.isEmpty()) << dettagli.toStdString();
        else
            EXPECT_TRUE(dettagli.startsWith(QStringLiteral("The read-back is incomplete.")) &&
                        dettagli.endsWith(QStringLiteral("\nSystem Type (153)")))
                << dettagli.toStdString();
    }
    EXPECT_EQ(fini, 0);
}

// The curve editor says when the curve it shows is not the one the device
// holds: loaded from a file, changed and not sent, read from a device that
// went, its send cut by the lost port. Reading the device's curve (Device >
// Download) or a send that ends takes the mark away.
TEST_F(OperazionePersa, TheCurveEditorMarksACurveNoDeviceConfirmed)
{
    FrmTable* t = FrmTable::instance();
    // Devices that confirm each curve value written by sending it back, so
    // that a send runs to its end.
    LoadConfigVariables(sim);
    preparaNuovo = [](SimActuator& d) { LoadConfigVariables(d); };
    const QString kTitolo = QStringLiteral("Customer Table");
    const QString kTitoloSegnato = QStringLiteral("Customer Table (not the device's curve)");
    const QString kDaFile =
        QStringLiteral("Not the device's curve: it comes from a file. Send writes it to the device.");
    const QString kCambiata =
        QStringLiteral("Not the device's curve: it holds changes not sent. Send writes them to the device.");
    const QString kAndato = QStringLiteral("Not the device's curve: it was read from a device that went. Read the "
                                           "device on the port (Device > Download), or send this curve to it.");
    const QString kInterrotto = QStringLiteral("Not the device's curve: its send did not end, and the device may "
                                               "hold part of it. Send it again, or read the device's curve (Device > "
                                               "Download).");
    const QString kDelDispositivo = QStringLiteral("50.00"); // Y of point 5 on every device here

    // What the engineer reads in the table, opened from the main window.
    struct VistaTabella {
        QString titolo;
        QString segno; // the line that says why, empty while hidden
        QString y5;    // the Y of point 5
    };
    const auto Segno = [t] { return t->LbNonConfermata->isVisibleTo(t) ? t->LbNonConfermata->text() : QString(); };
    const auto Apri = [&] {
        VistaTabella v;
        nellaFinestra = [&](QWidget* d) {
            auto* f = qobject_cast<FrmTable*>(d);
            if (!f)
                return false;
            v = {f->windowTitle(), Segno(), f->TY[5]->text()};
            f->CmdEsc->click();
            return true;
        };
        w->CmdTable->click();
        EXPECT_TRUE(WaitFor([&] { return !v.titolo.isEmpty(); }, 10000)) << "the table did not open";
        nellaFinestra = nullptr;
        return v;
    };
    // The engineer types a Y for point 5 and leaves the box with Enter.
    const auto Scrivi = [&](const char* testo) {
        t->show();
        t->TY[5]->selectAll();
        QTest::keyClicks(t->TY[5], QString::fromLatin1(testo));
        QTest::keyClick(t->TY[5], Qt::Key_Return);
    };
    // The device on the port goes; a new one is chosen on the same port.
    // What the table said while the engineer chose is kept.
    QString segnoAllaScelta;
    const auto Perdi = [&] {
        SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
        const size_t prima = nuovi.size();
        annulla = false;
        nellaFinestra = [&](QWidget* d) {
            if (qobject_cast<FrmSelezione*>(d))
                segnoAllaScelta = Segno();
            return false;
        };
        perso.stop();
        ASSERT_TRUE(WaitFor([&] { return nuovi.size() > prima; }, 60000)) << Testi().join(" | ").toStdString();
        nellaFinestra = nullptr;
    };

    QFile file(dir.filePath(QStringLiteral("curva.tbl")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    for (int i = 0; i <= 10; ++i)
        file.write(i == 5 ? "50 52.5\r\n" : QByteArray::number(i * 10) + " " + QByteArray::number(i * 10) + "\r\n");
    file.close();

    struct Passo {
        const char* nome;
        std::function<void()> fai;
        QString segno;          // what the table says afterwards, empty nothing
        QString y5;             // and the Y of point 5 it shows
        bool nuovoDispositivo;  // a new device was met: the mark is checked as the port was chosen
    };
    const Passo passi[] = {
        {"read whole at the start", [] {}, QString(), kDelDispositivo, false},
        {"a curve loaded from a file",
         [&] {
             percorso = file.fileName();
             t->show();
             t->MnuLoad->trigger();
             t->hide();
         },
         kDaFile, QStringLiteral("52.5"), false},
        {"the device's curve read", [&] { Scarica(); }, QString(), kDelDispositivo, false},
        {"a point changed", [&] { Scrivi("45"); t->hide(); }, kCambiata, QStringLiteral("45.00"), false},
        {"the curve sent",
         [&] {
             t->show();
             t->CmdInvia->click();
             EXPECT_TRUE(WaitFor([&] { return t->LbDialog->text() == QStringLiteral("OK"); }, 30000))
                 << t->LbDialog->text().toStdString();
             t->hide();
         },
         QString(), QStringLiteral("45.00"), false},
        {"the device lost, a new device chosen", [&] { Perdi(); }, kAndato, QStringLiteral("45.00"), true},
        {"the new device's curve read", [&] { Scarica(); }, QString(), kDelDispositivo, false},
        {"a point changed and its send cut by the lost port, a new device chosen",
         [&] {
             Scrivi("55");
             SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
             perso.setSilent(121, true); // the send holds on its first value
             t->CmdInvia->click();
             ASSERT_TRUE(WaitFor([&] { return w->SendingTable && Inviato(perso, {"00791"}); }, 30000));
             t->hide();
             Perdi();
         },
         kInterrotto, QStringLiteral("55.00"), true},
        {"the new device's curve read", [&] { Scarica(); }, QString(), kDelDispositivo, false},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.nome);
        segnoAllaScelta.clear();
        p.fai();
        if (p.nuovoDispositivo) {
            EXPECT_EQ(segnoAllaScelta.toStdString(), p.segno.toStdString()) << "while the port was chosen";
        }
        const VistaTabella v = Apri();
        // A device met on the port may be read by the program itself: then
        // the table shows its curve, unmarked.
        if (p.nuovoDispositivo && v.segno.isEmpty() && v.y5 == kDelDispositivo)
            continue;
        EXPECT_EQ(v.segno.toStdString(), p.segno.toStdString());
        EXPECT_EQ(v.titolo.toStdString(), (p.segno.isEmpty() ? kTitolo : kTitoloSegnato).toStdString());
        EXPECT_EQ(v.y5.toStdString(), p.y5.toStdString());
    }
    EXPECT_EQ(fini, 0);
}

// The port lost and no other chosen, and a device plugged in again on the
// port but not chosen: each command the user gives in any window that needs
// the device says, in one box, that nothing was sent, why, and how to get a
// device; nothing reaches the device's line, and the window shows what it
// showed. Those that change the device's parameters or calibration (in the
// advanced window also its defaults and on mode) are locked outright: no
// device has told its service state. A download of the
// diagnostic window offers the port instead.
TEST_F(OperazionePersa, CommandsOfEveryWindowWithNoPortSayThereIsNoDeviceAndSendNothing)
{
    annulla = true;
    // The curve editor is open when the device goes.
    FrmTable* tabella = FrmTable::instance();
    tabella->show();
    sim.stop();
    ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1; }, 60000));
    ASSERT_FALSE(w->PortaAperta());
    SimActuator tornato(kPort, 1);
    ASSERT_TRUE(tornato.start());
    const QString perche = QStringLiteral("there is no device (no port is open).\nCOM%1 was lost. "
                                          "Choose Device > Download to choose a port with a device on it.")
                               .arg(kPort);
    const QString parola = QStringLiteral("Nothing was sent: ") + perche;
    // Greyed, it says why.
    EXPECT_FALSE(tabella->CmdInvia->isEnabled());
    EXPECT_EQ(tabella->LbDialog->text(), QStringLiteral("Locked: ") + perche);
    tabella->hide();
    w->show();
    FrmAdvanced* adv = FrmAdvanced::instance();
    FrmGraf* graf = FrmGraf::instance();
    const auto uscite = General::OpzDigitalOut;
    const int32_t sov = General::OpzSafetySd;
    const auto password = General::PasswordDispositivo;
    bool rimasta = false; // the dialog stayed open, as the user left it
    bool refreshCompletoPrima = false;
    bool tenuta = false;  // what the user ticked or typed is still there
    QString dialogo;
    struct Comando {
        const char* nome;
        std::function<void()> dai;
        bool sceltaPorta = false;           // the port is offered instead of a word
        std::function<void()> invariato{};  // what the window shows is as before
    };
    adv->show();
    FrmDbgFE::instance()->show();
    int prima = -1; // what the box or list showed before the user's change
    const auto spunta = [&](const char* nome, QCheckBox* c) {
        return Comando{nome,
                       [&prima, c] {
                           ASSERT_TRUE(c->isEnabled());
                           prima = c->isChecked();
                           c->click();
                       },
                       false, [&prima, c] { EXPECT_EQ(c->isChecked(), prima != 0); }};
    };
    const auto scegli = [&](const char* nome, QComboBox* c) {
        return Comando{nome,
                       [&prima, c] {
                           ASSERT_TRUE(c->isEnabled());
                           ASSERT_GT(c->count(), 1);
                           prima = c->currentIndex();
                           // The next item, or the one before at the end.
                           QTest::keyClick(c, prima + 1 < c->count() ? Qt::Key_Down : Qt::Key_Up);
                       },
                       false, [&prima, c] { EXPECT_EQ(c->currentIndex(), prima); }};
    };
    const Comando comandi[] = {
        {"main window: Ack", [&] { w->CmdAck->click(); }},
        // Whatever an earlier test left of the window's next refresh, the
        // refused one leaves it as it was.
        {"advanced window: Refresh",
         [&] {
             refreshCompletoPrima = adv->bAdvancedRefreshCompleto;
             adv->CmdRefresh2->click();
         },
         false, [&] { EXPECT_EQ(adv->bAdvancedRefreshCompleto, refreshCompletoPrima); }},
        {"advanced window: General Command's Send",
         [&] {
             valoreEditore = QStringLiteral("5");
             adv->CmdGenCmd->click();
         }},
        // Its window shows the words the device holds, read as it opens:
        // with no device it does not open (an opened one is answered by no
        // one here, and fails the case).
        {"DIG. OUT settings: opening", [&] { w->CmdDOSetting->click(); }, false,
         [&] {
             EXPECT_FALSE(FrmDigOutCfg::instance()->isVisible());
             EXPECT_EQ(General::OpzDigitalOut, uscite);
         }},
        // A box or list that writes the device the moment it is changed
        // goes back to what the device last said.
        spunta("advanced window: SOV feedback box", adv->CkFeedBackEV),
        spunta("advanced window: Force SOV box", adv->ForceEVSt[0]),
        spunta("advanced window: wave channel's enable", adv->WCkEn[0]),
        scegli("advanced window: proportional valve list", adv->CmbPropValveType),
        {"advanced window: wave type picture", [&] { QTest::mouseClick(adv->WImage[0], Qt::LeftButton); }},
        scegli("FE debug window: end mode list", FrmDbgFE::instance()->CmbFEEndErrMode),
        {"FE debug window: mode's OK",
         [&] {
             nellaFinestra = [&](QWidget* d) {
                 auto* f = qobject_cast<FrmOpzErrMode*>(d);
                 if (!f)
                     return false;
                 f->OpzErrMode[2]->setChecked(true);
                 f->CmdOk->click();
                 rimasta = f->isVisible();
                 if (rimasta)
                     f->CmdCancel->click();
                 return true;
             };
             dialogo = FrmDbgFE::instance()->TxtFEMode->text();
             QTest::mouseDClick(FrmDbgFE::instance()->TxtFEMode, Qt::LeftButton);
         },
         false,
         [&] {
             EXPECT_FALSE(rimasta) << "closed as on Abort";
             EXPECT_EQ(FrmDbgFE::instance()->TxtFEMode->text(), dialogo);
         }},
        {"SOV settings: Send",
         [&] {
             nellaFinestra = [&](QWidget* d) {
                 return InviaNelDialogo<FrmEVCfg>(d, [&](FrmEVCfg* f) { return Sposta(f->CkSd1[1]); }, rimasta,
                                                  tenuta);
             };
             w->CmdEVConfig->click();
         },
         false,
         [&] {
             EXPECT_TRUE(rimasta);
             EXPECT_TRUE(tenuta);
             EXPECT_EQ(General::OpzSafetySd, sov);
         }},
        {"pressure calibration: Auto", [&] { FrmCaliPress::instance()->CmdCalibAuto->click(); }},
        {"trend window: Start",
         [&] {
             dialogo = graf->CmdStartGraf->text();
             graf->CmdStartGraf->click();
         },
         false,
         [&] {
             EXPECT_FALSE(graf->m_bGrafRunning);
             EXPECT_EQ(graf->CmdStartGraf->text(), dialogo);
         }},
        {"cyclic test: Start Test",
         [&] {
             FrmTest::instance()->TCount->setText(QStringLiteral("7"));
             FrmTest::instance()->CmdStartTest->click();
         },
         false,
         [&] {
             EXPECT_EQ(FrmTest::instance()->TCount->text(), QStringLiteral("7"));
             EXPECT_FALSE(graf->m_bGrafRunning);
         }},
        {"Data Recording: Start",
         [&] {
             rec->show();
             rec->CmdSS->click();
         },
         false,
         [&] {
             EXPECT_NE(rec->StatoRec, 2);
             EXPECT_EQ(rec->CmdSS->text(), QStringLiteral("Start"));
             EXPECT_FALSE(QFile::exists(percorso)) << "a file written for no device";
             EXPECT_FALSE(w->RecordingData);
         }},
        {"diagnostic window: Download", [&] { FrmDiagno::instance()->CmdDownload->click(); }, true},
        {"diagnostic window: Read Events", [&] { FrmDiagno::instance()->CmdStartReadEvents->click(); }, true},
    };
    // Greyed, the main window saying why: the calibrations, the parameters,
    // and the curve editor's Send in its window.
    for (QWidget* bloccato : std::initializer_list<QWidget*>{w->CmdCalibration, w->CmdCalib4mA, w->CmdCalib20mA,
                                                               w->TKp2P})
        EXPECT_FALSE(bloccato->isEnabled()) << bloccato->objectName().toStdString();
    EXPECT_EQ(w->LbWarning->text(), QStringLiteral("Service State Unknown: Parameters Locked"));
    // The advanced window's erasing of the calibration, its defaults and
    // its on mode the same, its line saying why: the user's click or key
    // on them says, changes and sends nothing.
    const int modoPrima = adv->CmbOnMode->currentIndex();
    const std::pair<const char*, std::function<QWidget*()>> comandiBloccati[] = {
        {"Erase Calibration", [&] { QTest::mouseClick(adv->CmdEraseCalib, Qt::LeftButton); return adv->CmdEraseCalib; }},
        {"Set As Default", [&] { QTest::mouseClick(adv->CmdSetDefault, Qt::LeftButton); return adv->CmdSetDefault; }},
        {"on mode list", [&] { QTest::keyClick(adv->CmbOnMode, Qt::Key_Down); return adv->CmbOnMode; }},
    };
    for (const auto& [nome, dai] : comandiBloccati) {
        SCOPED_TRACE(nome);
        MsgBoxTest::Clear();
        EXPECT_FALSE(dai()->isEnabled());
        Pump(200);
        EXPECT_EQ(Testi(), QStringList{});
    }
    EXPECT_EQ(adv->CmbOnMode->currentIndex(), modoPrima);
    EXPECT_EQ(adv->LbBloccato->text(), QStringLiteral("Locked: ") + perche);
    EXPECT_TRUE(tornato.requests().empty()) << "reached the line: " << tornato.requests().front().constData();
    int invioCurva = -1;
    QString statoCurva;
    nellaFinestra = [&](QWidget* d) {
        auto* f = qobject_cast<FrmTable*>(d);
        if (!f)
            return false;
        invioCurva = f->CmdInvia->isEnabled() ? 1 : 0;
        statoCurva = f->LbDialog->text();
        f->hide();
        return true;
    };
    w->CmdTable->click();
    EXPECT_TRUE(WaitFor([&] { return invioCurva != -1; }, 10000));
    EXPECT_EQ(invioCurva, 0) << "the curve editor's Send is offered";
    // Opened again, it says why it is greyed.
    EXPECT_EQ(statoCurva, QStringLiteral("Locked: ") + perche);
    // The password dialog the same: its Send greyed, its line says why, and
    // a password typed goes nowhere.
    int invioPassword = -1;
    QString statoPassword;
    nellaFinestra = [&](QWidget* d) {
        auto* f = qobject_cast<FrmSendPwd*>(d);
        if (!f)
            return false;
        NuovaPassword(f);
        invioPassword = f->CmdInvia->isEnabled() ? 1 : 0;
        statoPassword = f->LbBloccato->text();
        f->CmdAnnulla->click();
        return true;
    };
    FrmSendPwd::Apri();
    EXPECT_TRUE(WaitFor([&] { return invioPassword != -1; }, 10000));
    EXPECT_EQ(invioPassword, 0) << "the password dialog's Send is offered";
    EXPECT_EQ(statoPassword, QStringLiteral("Locked: ") + perche);
    // A test's Start likewise, under its buttons.
    FrmStepResponse* passo = FrmStepResponse::instance();
    EXPECT_FALSE(passo->CmdStart->isEnabled());
    EXPECT_EQ(passo->LbBloccato->text(), QStringLiteral("Locked: ") + perche);
    QTest::mouseClick(passo->CmdStart, Qt::LeftButton);
    EXPECT_FALSE(graf->m_bGrafRunning);
    EXPECT_EQ(General::PasswordDispositivo, password);
    for (const Comando& c : comandi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        nellaFinestra = nullptr;
        rimasta = tenuta = false;
        const int scelteDa = scelte;
        c.dai();
        if (c.sceltaPorta) {
            // The lost port offered again; the engineer cancels.
            ASSERT_TRUE(WaitFor([&] { return scelte > scelteDa; }, 10000)) << "no port offered";
            Pump(200);
            EXPECT_EQ(Testi(), QStringList{});
        } else {
            // No question comes before it: nothing would be done.
            ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 10000)) << "no word";
            Pump(200);
            EXPECT_EQ(Testi(), QStringList{parola});
            EXPECT_EQ(scelte, scelteDa);
        }
        if (c.invariato)
            c.invariato();
        EXPECT_FALSE(w->PortaAperta());
        EXPECT_TRUE(tornato.requests().empty()) << "reached the line: " << tornato.requests().front().constData();
    }
    rec->hide();
    FrmDbgFE::instance()->hide();
    adv->CmdChiudi->click();
    // A second command is a second word.
    MsgBoxTest::Clear();
    w->CmdAck->click();
    ASSERT_TRUE(WaitFor([] { return MsgBoxTest::Log().size() == 1; }, 10000));
    w->CmdAck->click();
    EXPECT_TRUE(WaitFor([] { return MsgBoxTest::Log().size() == 2; }, 10000));
    w->hide();
}

} // namespace
