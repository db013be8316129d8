// What each download of the high-speed link says it got, through the
// menus against the simulated actuator: a port lost in the middle (the
// device goes, another one with other values comes on the same port and
// the engineer chooses that port again), and a device that leaves
// parameters of the read-back unanswered.
#include "../link/LinkFixture.h"
#include "ModalSupport.h"
#include "ParametriFixture.h"
#include "RecordsFixture.h"
#include "SimConfig.h"
#include "UploadQuestions.h"
#include "device/Download.h"
#include "link/ClsIniPar.h"
#include "link/FrmSelezione.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmOK.h"
#include "platform/ShapeLamp.h"
#include "link/StatoDispositivo.h"

#include <QAction>
#include <QLabel>
#include <QComboBox>
#include <QProgressBar>
#include <QLineEdit>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QLocale>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Each device that comes on the port differs from the one before where a
// read-back shows it: Kp stem out (53, read early) and the signal-fail time
// (194, read last).
struct Valori {
    int kp;       // tenths
    int serrTime; // seconds
};
Valori ValoriDel(int dispositivo)
{
    return {25 + 12 * dispositivo, 10 + 10 * dispositivo};
}

void Imposta(SimActuator& s, const Valori& v)
{
    LoadConfigVariables(s);
    s.setWord(66, 0); // out of service: an upload may be chosen
    s.setWord(53, v.kp);
    s.setWord(194, v.serrTime);
}

QString Kp(const Valori& v)
{
    return QString::number(v.kp / 10.0, 'f', 1);
}

class DownloadOutcome : public LinkTest {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        LinkTest::SetUp();
        Imposta(sim, ValoriDel(0));
        RiempiListeVuote(12); // the start-up's lists: the longest has twelve
        AcceleraUpload();
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        frmLogin::instance()->Reset();
        SetTerminaProgrammaHandler([this](int) { ++fini; });
        utente = std::make_unique<UtenteModale>([this](QWidget* d) { Risponde(d); }, 120000);
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
    }

    void TearDown() override
    {
        utente.reset();
        FrmVfyUpload::instance()->hide();
        FrmWait::instance()->hide();
        frmOK::instance()->hide();
        frmLogin::instance()->Reset();
        w->TimerSlowRef->stop();
        AzzeraRecords();
        LinkTest::TearDown();
        nuovi.clear();
    }

    // The engineer at each dialog: the port choice taken as offered (the
    // new device is on it by then), the upload chosen and confirmed, the
    // device's password typed. The wait window is left to its operation.
    void Risponde(QWidget* d)
    {
        if (auto* scelta = qobject_cast<FrmSelezione*>(d)) {
            offerte << scelta->CmbPorta->currentText();
            if (annulla) {
                scelta->CmdAnnulla->click(); // "not now"
                return;
            }
            nuovi.push_back(std::make_unique<SimActuator>(kPort, 1));
            Imposta(*nuovi.back(), ValoriDel(static_cast<int>(nuovi.size())));
            nuovi.back()->setWord(66, servizioNuovo);
            if (preparaNuovo)
                preparaNuovo(*nuovi.back());
            if (nuovi.back()->start())
                scelta->CmdConferma->click();
            else
                scelta->CmdAnnulla->click();
        } else if (auto* v = qobject_cast<FrmVfyUpload*>(d)) {
            v->CmdUpload1->click();
        } else if (auto* conferma = qobject_cast<FrmAlertCal*>(d)) {
            conferma->CmdCalibration->click(); // "Start Upload"
        } else if (auto* alert = qobject_cast<FrmAlertSav*>(d)) {
            alert->CmdSave->click();
        } else if (auto* file = qobject_cast<QFileDialog*>(d)) {
            ScriviNomeFile(*file, percorso);
        } else if (auto* login = qobject_cast<frmLogin*>(d)) {
            QTest::keyClicks(login->txtPassword, QStringLiteral("KORBANE1"));
            login->CmdOK->click();
        } else if (!qobject_cast<FrmWait*>(d)) {
            ADD_FAILURE() << "unexpected window: " << qPrintable(d->windowTitle());
            d->close();
        }
    }

    static QString Notizia() { return frmOK::instance()->LblStato->text(); }
    static bool DownloadOk() { return Notizia() == QStringLiteral("Download ok"); }

    // Device > Download to its notice.
    void Scarica()
    {
        frmOK::instance()->LblStato->clear();
        w->MnuDownload->trigger();
        ASSERT_TRUE(WaitFor([] { return !Notizia().isEmpty(); }, 120000));
    }

    // The requests of the new device that belong to a download: reads of
    // the read-back list, of the counters or the event log, and writes.
    std::vector<QByteArray> DelDownload(const SimActuator& nuovo) const
    {
        std::vector<QByteArray> trovate;
        for (const QByteArray& r : nuovo.requests()) {
            const int var = r.left(4).toInt(nullptr, 16);
            const bool scrittura = r.size() > 4 && r.at(4) == '1';
            const bool catena = (var >= 2000 && var <= 2120) || (var >= 5000 && var <= 5005);
            // A device that comes on the port is read as at the start (its
            // type, its service state, its whole set): reads say nothing of
            // what was cut, the writes and the download chains would.
            if (scrittura || catena)
                trovate.push_back(r);
        }
        return trovate;
    }

    // A whole read-back, then the engineer logs in, saves the device's set
    // and loads it again: the set shown is one to upload.
    void CaricaSetDaFile()
    {
        Scarica();
        ASSERT_EQ(Notizia(), QStringLiteral("Download ok"));
        SalvaERicarica();
    }
    void SalvaERicarica()
    {
        ASSERT_TRUE(WaitFor([&] { return General::PasswordDispositivoLetta; }, 10000));
        w->MnuLogin->trigger();
        MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave); // Save rather than Download
        w->MnuSave->trigger();
        w->MnuLoad->trigger();
        ASSERT_EQ(General::OrigineDati, 2) << BoxCheDicono().join(" | ").toStdString();
        ASSERT_TRUE(w->mnuUpload->isEnabled());
    }

    // Device > Upload Param (complete: Upload Param+CalibData), through the
    // verification window (when it has lines) and the confirmation.
    void Carica(bool completo = false)
    {
        MsgBoxTest::QueueAnswer(1);
        MsgBoxTest::QueueAnswer(1);
        (completo ? w->mnuUploadCompleto : w->mnuUpload)->trigger();
    }

    // Stops `dispositivo` as soon as `quando` holds: the device goes, and its
    // port with it.
    std::unique_ptr<QTimer> PerdiQuando(SimActuator& dispositivo, std::function<bool()> quando)
    {
        auto t = std::make_unique<QTimer>();
        t->setInterval(5);
        QObject::connect(t.get(), &QTimer::timeout, [t = t.get(), &dispositivo, quando] {
            if (quando()) {
                t->stop();
                dispositivo.stop();
            }
        });
        t->start();
        return t;
    }

    std::unique_ptr<UtenteModale> utente;
    std::vector<std::unique_ptr<SimActuator>> nuovi; // the devices that came on the port, in turn
    bool annulla = false;  // Cancel on the choice of a port
    int servizioNuovo = 0; // the service state of a device that comes on the port
    std::function<void(SimActuator&)> preparaNuovo; // and what else it does
    int fini = 0;          // the program's ends
    QStringList offerte;
    QTemporaryDir dir;
    QString percorso = dir.filePath(QStringLiteral("set.wxp"));
};

// The download in flight ends with a word and is never finished on the new
// device; a new Download then reads the new device whole.
TEST_F(DownloadOutcome, ALostPortEndsEachDownloadWithAWordAndANewDownloadReadsTheNewDeviceWhole)
{
    FrmDiagno* diagno = FrmDiagno::instance();
    struct Caso {
        const char* nome;
        std::function<void()> avvia;
        QString parola;  // how the message box starts
        std::function<bool()> inCorso;
        bool daFile = false; // what goes up is a set loaded from a file
        // The request that starts the download: when given, the device
        // answers nothing more and goes once it has been sent.
        QByteArray primaRichiesta;
        QLabel* segno = nullptr; // the diagnostic window's mark, shown
    };
    const QString contatori = QStringLiteral("The counter download stopped: the port was lost.");
    const QString eventi = QStringLiteral("The event log download stopped: the port was lost.");
    const Caso casi[] = {
        {"read-back", [&] { w->MnuDownload->trigger(); },
         QStringLiteral("Download aborted: the port was lost."), [&] { return w->RefreshAllParameters; }, false, {},
         nullptr},
        {"counters", [&] { diagno->CmdDownload->click(); }, contatori, [&] { return w->DownloadDiagno; }, false,
         {}, diagno->LbContatoriParziali},
        {"counters, before its first reply", [&] { diagno->CmdDownload->click(); }, contatori,
         [&] { return w->DownloadDiagno; }, false, "08340", diagno->LbContatoriParziali},
        {"event log", [&] { diagno->CmdStartReReadEvents->click(); }, eventi, [&] { return w->DownloadEventLog; },
         false, {}, diagno->LbEventiParziali},
        {"event log, before its first reply", [&] { diagno->CmdStartReReadEvents->click(); }, eventi,
         [&] { return w->DownloadEventLog; }, false, "13880", diagno->LbEventiParziali},
        {"upload", [&] { Carica(); },
         QStringLiteral("Upload aborted: the port was lost."), [&] { return w->UploadParameters; }, true, {},
         nullptr},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
        const Valori prima = ValoriDel(static_cast<int>(nuovi.size()));
        const Valori dopo = ValoriDel(static_cast<int>(nuovi.size()) + 1);
        // A whole read-back of the device on the port, and the engineer
        // logged in, as before any upload.
        Scarica();
        ASSERT_EQ(Notizia(), QStringLiteral("Download ok"));
        ASSERT_EQ(w->TKp2P->text(), Kp(prima));
        if (c.daFile)
            SalvaERicarica();
        MsgBoxTest::Clear();
        frmOK::instance()->LblStato->clear();
        offerte.clear();
        const size_t dispositivi = nuovi.size();

        // The device goes part-way through: it answers fifteen requests and
        // no more, however late the program gets round to the next check,
        // and is then taken off the line while the operation waits for it.
        const size_t inviate = perso.requests().size();
        const int daRispondere = c.primaRichiesta.isEmpty() ? 15 : 0;
        auto risposte = std::make_shared<int>(0);
        perso.setRequestHandler([risposte, daRispondere](SimActuator&, int, char, const QByteArray&, QByteArray&) {
            return ++*risposte > daRispondere;
        });
        QTimer perdita;
        perdita.setInterval(5);
        QObject::connect(&perdita, &QTimer::timeout, [&] {
            const bool partito = c.primaRichiesta.isEmpty()
                                     ? c.inCorso() && perso.requests().size() >= inviate + 16
                                     : perso.requestCount(c.primaRichiesta) >= 1;
            if (partito) {
                perdita.stop();
                perso.stop();
            }
        });
        perdita.start();
        // The box is read for a while, as a user reads it: by the time it
        // shows, the download has ended and its wait window is gone.
        MsgBoxTest::SetReadingTime(2000);
        int vistiConBox = 0;
        QStringList dietroAlBox;
        QTimer guarda;
        guarda.setInterval(20);
        QObject::connect(&guarda, &QTimer::timeout, [&] {
            if (BoxCheDicono().isEmpty() || !offerte.isEmpty())
                return;
            ++vistiConBox;
            if (c.inCorso())
                dietroAlBox << QStringLiteral("the download runs on");
            if (FrmWait::instance()->isVisible())
                dietroAlBox << QStringLiteral("the wait window is open");
        });
        guarda.start();
        c.avvia();
        ASSERT_TRUE(WaitFor([&] { return nuovi.size() > dispositivi && !c.inCorso() && QueueIdle(); }, 60000));
        MsgBoxTest::SetReadingTime(0);
        guarda.stop();
        EXPECT_GT(vistiConBox, 0);
        EXPECT_TRUE(dietroAlBox.isEmpty()) << dietroAlBox.join(", ").toStdString();
        perdita.stop();
        Pump(300);
        EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(kPort)});
        // One box: the lost port and what it stopped.
        const QStringList testi = BoxCheDicono();
        ASSERT_EQ(testi.size(), 1) << testi.join(" | ").toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Com Port Error"))) << testi[0].toStdString();
        EXPECT_TRUE(testi[0].contains(QStringLiteral("\n\n") + c.parola)) << testi[0].toStdString();
        if (c.segno == diagno->LbEventiParziali) {
            // The list was the device's that went: the new one's starts empty.
            EXPECT_EQ(diagno->ListEvents->count(), 0);
            EXPECT_FALSE(c.segno->isVisibleTo(diagno)) << "an empty list marked partial";
        } else if (c.segno == diagno->LbContatoriParziali) {
            // So were the counters: none is shown for the new device.
            EXPECT_EQ(diagno->TTotaldm->text(), QString());
            EXPECT_EQ(diagno->TinService->text(), QString());
            EXPECT_FALSE(c.segno->isVisibleTo(diagno)) << "empty counters marked partial";
        }
        // One box for the lost port, holding the window until it is read;
        // the one notice after it is the new device's own read-back, which
        // it gets as at the start.
        EXPECT_TRUE(MsgBoxTest::Log().front().modal);
        if (General::OrigineDati == 2) {
            // A file's set shown stays: the user keeps it, and reads the
            // new device when he chooses.
            EXPECT_EQ(Notizia(), QString());
            EXPECT_NE(w->TSerrTime->text(), QString::number(dopo.serrTime));
        } else {
            ASSERT_TRUE(
                WaitFor([&] { return !Notizia().isEmpty() && !w->RefreshAllParameters && QueueIdle(); }, 90000));
            EXPECT_EQ(Notizia(), QStringLiteral("Download ok"));
            EXPECT_EQ(w->TKp2P->text(), Kp(dopo));
            EXPECT_EQ(w->TSerrTime->text(), QString::number(dopo.serrTime));
        }
        EXPECT_EQ(BoxCheDicono().size(), 1) << BoxCheDicono().join(" | ").toStdString();
        const std::vector<QByteArray> finite = DelDownload(*nuovi.back());
        EXPECT_TRUE(finite.empty()) << "finished on the new device: " << finite.front().constData();

        // Device > Download reads the new device whole.
        Scarica();
        EXPECT_EQ(Notizia(), QStringLiteral("Download ok"));
        EXPECT_EQ(w->TKp2P->text(), Kp(dopo));
        EXPECT_EQ(w->TSerrTime->text(), QString::number(dopo.serrTime));
    }
}

// Whichever request of a diagnostic download the device leaves unanswered
// (or answers with a slot outside its log), the window ends it with one
// word, nothing running, the slow refresh and the filters back, and the mark
// where what it shows is not the device's whole record. Once the device
// answers again the same button reads it whole, with no word and no mark.
TEST_F(DownloadOutcome, EachDiagnosticDownloadTheDeviceFailsEndsWithOneWord)
{
    FrmDiagno* diagno = FrmDiagno::instance();
    SimEventLog& log = sim.eventLog();
    // A short log, read whole in a few seconds.
    log.clear();
    log.setNewest(40);
    for (int s = 0; s <= 40; ++s)
        log.setEvent(s, {static_cast<uint16_t>(100 + s % 11), 500000000u + static_cast<uint32_t>(s) * 10, 0, 0});
    const QString porta = QStringLiteral("COM%1").arg(kPort);
    const QString contatoriFalliti =
        QStringLiteral("The counter download failed: the device on %1 does not answer, and no counter shown was "
                       "read from it.\nCheck the device and its port, then press Download again.")
            .arg(porta);
    const QString eventiFalliti =
        QStringLiteral("The event log download failed: the device on %1 does not answer, and no event was read "
                       "from it.\nCheck the device and its port, then press Start Read again.")
            .arg(porta);
    enum class Tipo { Contatori, StartRead, ReReadAll };
    struct Caso {
        const char* nome;
        Tipo tipo;
        int muta;       // the variable the device leaves unanswered
        QString parola; // the one box
        bool segnata;   // the window's mark is shown
        // In place of the silence: the device's fault, on or off.
        std::function<void(bool)> guasto = {};
    };
    // The device names a newest slot its log does not have.
    int piuRecente = 0;
    auto fuoriDalLog = [&](bool on) {
        if (on)
            piuRecente = log.newest();
        log.setNewest(on ? 777 : piuRecente);
    };
    // The device answers the read of its newest slot with no number.
    auto illeggibile = [&](bool on) {
        if (!on) {
            sim.setRequestHandler(nullptr);
            return;
        }
        sim.setRequestHandler([](SimActuator&, int var, char op, const QByteArray&, QByteArray& reply) {
            if (var != 5000 || op != '0')
                return false;
            reply = SimActuator::ReplyFrame(5000, "00G1");
            return true;
        });
    };
    const Caso casi[] = {
        {"counters, first request", Tipo::Contatori, 2100, contatoriFalliti, true},
        {"counters, later request", Tipo::Contatori, 2060,
         QStringLiteral("The counter download stopped: the device did not answer."), true},
        {"start read over a whole list, first request", Tipo::StartRead, 5000, eventiFalliti, false},
        {"re-read all, first request", Tipo::ReReadAll, 5000, eventiFalliti, true},
        {"re-read all, later request", Tipo::ReReadAll, 5003,
         QStringLiteral("The event log download stopped: the device did not answer as expected."), true},
        {"re-read all, a newest slot outside the log", Tipo::ReReadAll, 5000,
         QStringLiteral("The event log download stopped: the device did not answer as expected."), true,
         fuoriDalLog},
        {"start read, a newest slot that is no number", Tipo::StartRead, 5000,
         QStringLiteral("The event log download stopped: the device did not answer as expected."), false,
         illeggibile},
    };
    auto inCorso = [&] { return w->DownloadDiagno || w->DownloadEventLog; };
    // A whole download by `pulsante`, which says nothing.
    auto scaricaIntero = [&](QPushButton* pulsante) {
        MsgBoxTest::Clear();
        sim.clearLog();
        pulsante->click();
        ASSERT_TRUE(WaitFor(inCorso, 30000));
        ASSERT_TRUE(WaitWhileProgressing([&] { return !inCorso(); }, [&] { return sim.requests().size(); }));
        EXPECT_EQ(BoxCheDicono(), QStringList());
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        QPushButton* pulsante = c.tipo == Tipo::Contatori  ? diagno->CmdDownload
                                : c.tipo == Tipo::StartRead ? diagno->CmdStartReadEvents
                                                            : diagno->CmdStartReReadEvents;
        QLabel* segno = c.tipo == Tipo::Contatori ? diagno->LbContatoriParziali : diagno->LbEventiParziali;
        if (c.tipo == Tipo::StartRead) {
            // A whole list from an earlier download, and a new event since.
            ASSERT_NO_FATAL_FAILURE(scaricaIntero(diagno->CmdStartReReadEvents));
            ASSERT_FALSE(Lines().isEmpty());
            ASSERT_FALSE(segno->isVisibleTo(diagno));
            SimEventLog::Event e;
            e.code = 0x4000 | 77;
            e.date = log.event(log.newest()).date + 60;
            log.record(e);
        }
        // A value of an earlier download, which the new one empties first,
        // and the list as earlier downloads left it.
        diagno->TTotaldm->setText(QStringLiteral("1234.5"));
        const QStringList prima = Lines();
        MsgBoxTest::Clear();
        sim.clearLog();
        if (c.guasto)
            c.guasto(true);
        else
            sim.setSilent(c.muta, true);
        pulsante->click();
        const QByteArray richiesta = SimActuator::Hex(c.muta, 4) + '0';
        ASSERT_TRUE(WaitFor([&] { return sim.requestCount(richiesta) >= 1; }, 60000));
        ASSERT_TRUE(WaitFor([&] { return !MsgBoxTest::Log().empty() && !inCorso(); }, 60000));
        EXPECT_EQ(BoxCheDicono(), QStringList{c.parola});
        EXPECT_EQ(MsgBoxTest::Log().front().title, General::TitoloApplicazione);
        EXPECT_EQ(Notizia(), QString()) << "no notice of the main window's Download besides it";
        EXPECT_TRUE(w->TimerSlowRef->isActive()) << "the slow refresh runs";
        for (QRadioButton* o : diagno->OptListEvents)
            EXPECT_TRUE(o->isEnabled());
        EXPECT_EQ(segno->isVisibleTo(diagno), c.segnata);
        EXPECT_EQ(segno->text(), c.tipo == Tipo::Contatori
                                     ? QStringLiteral("Partial counters: the download stopped. Download reads "
                                                      "them all.")
                                     : QStringLiteral("Partial list: the download stopped before the oldest event. "
                                                      "Start Read reads the rest."));
        if (c.tipo == Tipo::Contatori) {
            EXPECT_EQ(diagno->TTotaldm->text().isEmpty(), c.muta == 2100) << diagno->TTotaldm->text().toStdString();
            EXPECT_EQ(diagno->txtAllCnt[42]->text(), QString());
        } else if (c.muta == 5000) {
            // Nothing was read: the list shows what it showed, marked where
            // the store no longer holds the device's whole log.
            EXPECT_TRUE(Lines() == prima) << Lines().size() << " lines, " << prima.size() << " before";
        }

        // The device answers again, as the slow refresh finds while the
        // engineer reads the box: the same button reads it whole.
        if (c.guasto)
            c.guasto(false);
        else
            sim.setSilent(c.muta, false);
        sim.clearLog();
        ASSERT_TRUE(WaitFor([&] { return sim.requests().size() >= 2 && QueueIdle(); }, 30000));
        ASSERT_NO_FATAL_FAILURE(scaricaIntero(pulsante));
        EXPECT_FALSE(segno->isVisibleTo(diagno));
        if (c.tipo == Tipo::Contatori)
            EXPECT_EQ(diagno->txtAllCnt[42]->text(), QString::number(log.counter(42).count));
        else
            EXPECT_TRUE(Lines() == Atteso::Log(log)) << Lines().size() << " lines, " << Atteso::Log(log).size()
                                                      << " in the device's log";
        EXPECT_TRUE(w->TimerSlowRef->isActive());
    }
}

// "Download ok" only for a whole list. A parameter the device never
// answers is named as the windows name it, in a notice that stays; a device
// that answers none of the first requests stops the read-back at once
// instead of being asked for every parameter in turn (three seconds each).
TEST_F(DownloadOutcome, AReadBackSaysWhatItMissed)
{
    const std::vector<int32_t> lista = Download::ListaPerVersione(General::VersioneDSP);
    struct Caso {
        const char* nome;
        std::vector<int> muti; // variables the device never answers
        QString notizia;
        QString testo;         // the message box
    };
    std::vector<int> tutta{118};
    for (int32_t v : lista)
        if (v != 0)
            tutta.push_back(v);
    std::vector<int> conInizio = tutta;
    conInizio.push_back(50);
    const Caso casi[] = {
        {"one parameter", {194, 53}, QStringLiteral("Download incomplete"),
         QStringLiteral("The read-back is incomplete.\nThe device did not answer for these parameters; their boxes "
                        "do not show what it holds:\nKp Stem Out (53)\nSignal Fail Time (194)")},
        // The clock is in no upload: named all the same, by its name, once.
        {"the clock", {105}, QStringLiteral("Download incomplete"),
         QStringLiteral("The read-back is incomplete.\nThe device did not answer for these parameters; their boxes "
                        "do not show what it holds:\nDevice Clock (105)")},
        {"every parameter", tutta, QStringLiteral("Download failed"),
         QStringLiteral("The device on COM%1 does not answer: the read-back stopped, and no value shown was read "
                        "from it.\nCheck the device and its port, then choose Device > Download again.")
             .arg(kPort)},
        {"from the start", conInizio, QStringLiteral("Download failed"),
         QStringLiteral("The device on COM%1 does not answer: the read-back stopped, and no value shown was read "
                        "from it.\nCheck the device and its port, then choose Device > Download again.")
             .arg(kPort)},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // The device's clock shown, from the slow refresh.
        ASSERT_TRUE(WaitFor([&] { return !w->txtDate->text().isEmpty() && !w->txtTime->text().isEmpty(); }, 30000));
        for (int v : c.muti)
            sim.setSilent(v, true);
        MsgBoxTest::Clear();
        sim.clearLog();
        Scarica();
        EXPECT_EQ(Notizia(), c.notizia);
        // A clock not read shows no time of before.
        const bool senzaOrologio = std::find(c.muti.begin(), c.muti.end(), 105) != c.muti.end();
        EXPECT_EQ(w->txtDate->text().isEmpty(), senzaOrologio) << w->txtDate->text().toStdString();
        EXPECT_EQ(w->txtTime->text().isEmpty(), senzaOrologio) << w->txtTime->text().toStdString();
        EXPECT_FALSE(frmOK::instance()->UscitaATempo) << "a notice over missing values stays";
        // One ending, one box: the word and what it stands over.
        EXPECT_EQ(frmOK::instance()->LblDettagli->text(), c.testo);
        EXPECT_TRUE(BoxCheDicono().isEmpty()) << BoxCheDicono().join(" | ").toStdString();
        EXPECT_FALSE(w->RefreshAllParameters);
        EXPECT_FALSE(StatoNoto().ParametriNoti());
        // Three sends of each request given up: the silent device is asked
        // a handful of questions, not the list.
        // The slow refresh polls the clock as well, after the read-back:
        // its reads are not the read-back's.
        int inviate = 0;
        for (const QByteArray& r : sim.requests())
            inviate += r.size() == 5 && r.endsWith('0') && r.left(4).toInt(nullptr, 16) != 105 &&
                       std::find(c.muti.begin(), c.muti.end(), r.left(4).toInt(nullptr, 16)) != c.muti.end();
        EXPECT_LE(inviate, 3 * static_cast<int>(std::min<size_t>(c.muti.size(), 4)));
        for (int v : c.muti)
            sim.setSilent(v, false);
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 20000));
    }
}

// A reply that arrives damaged is an answer: the device is there. Four
// parameters in a row whose every reply comes damaged (a noisy line) do not
// stop the read-back as a silent device would: it reads the rest and names
// them; and the live values stay on screen throughout, not emptied at each
// skip.
TEST_F(DownloadOutcome, DamagedRepliesAmongGoodOnesAreNoSilence)
{
    const std::vector<int32_t> lista = Download::ListaPerVersione(General::VersioneDSP);
    std::vector<int> danneggiate;
    for (size_t i = lista.size() / 3; i < lista.size() && danneggiate.size() < 4; ++i)
        if (lista[i] != 0)
            danneggiate.push_back(lista[i]);
    ASSERT_EQ(danneggiate.size(), 4u);
    // The slow refresh has shown the live values.
    ASSERT_TRUE(WaitFor([&] { return !w->TPosPerc->text().isEmpty(); }, 20000));
    bool svuotati = false;
    QObject guarda;
    QObject::connect(w->TPosPerc, &QLineEdit::textChanged, &guarda, [&](const QString& t) {
        if (t.isEmpty())
            svuotati = true;
    });
    for (int v : danneggiate)
        sim.setDamaged(v, true);
    MsgBoxTest::Clear();
    Scarica();
    for (int v : danneggiate)
        sim.setDamaged(v, false);
    EXPECT_EQ(Notizia(), QStringLiteral("Download incomplete"));
    EXPECT_TRUE(BoxCheDicono().isEmpty()) << BoxCheDicono().join(" | ").toStdString();
    const QString testo = frmOK::instance()->LblDettagli->text();
    EXPECT_TRUE(testo.startsWith(QStringLiteral("The read-back is incomplete.\nThe device did not answer for these "
                                                "parameters; their boxes do not show what it holds:\n")))
        << testo.toStdString();
    for (int v : danneggiate)
        EXPECT_TRUE(testo.contains(QStringLiteral("(%1)").arg(v))) << v << ": " << testo.toStdString();
    EXPECT_EQ(testo.count(QLatin1Char('\n')), 2 + 3) << "only the damaged ones are named";
    // The read-back went on to its last entry.
    const int32_t ultima = *std::find_if(lista.rbegin(), lista.rend(), [](int32_t v) { return v != 0; });
    EXPECT_GE(sim.requestCount(QByteArray::number(ultima, 16).toUpper().rightJustified(4, '0') + "0"), 1);
    EXPECT_FALSE(svuotati) << "the live values were emptied during the read-back";
    ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 20000));
}

// Cancel on the choice after a lost port is "not now": the program runs on
// without a device, with what it shows, and Device > Download offers the
// port again.
TEST_F(DownloadOutcome, CancelAfterALostPortKeepsTheProgramAndItsDataAndDownloadOffersThePortAgain)
{
    struct Caso {
        const char* nome;
        bool daFile;          // a set loaded from a file is shown, and uploaded
        QString parola;       // what the box of the loss says stopped; empty: nothing
    };
    const Caso casi[] = {
        {"idle", false, QString()},
        {"during an upload", true, QStringLiteral("Upload aborted: the port was lost.")},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
        const Valori prima = ValoriDel(static_cast<int>(nuovi.size()));
        if (c.daFile)
            CaricaSetDaFile();
        else
            Scarica();
        ASSERT_EQ(w->TKp2P->text(), Kp(prima));
        const int origine = General::OrigineDati;
        MsgBoxTest::Clear();
        frmOK::instance()->LblStato->clear();
        offerte.clear();
        annulla = true;
        const size_t inviate = perso.requests().size();
        auto perdita = PerdiQuando(perso, [&] {
            return !c.daFile || (w->UploadParameters && perso.requests().size() >= inviate + 10);
        });
        if (c.daFile)
            Carica();
        ASSERT_TRUE(
            WaitFor([&] { return !offerte.isEmpty() && !w->UploadParameters && !BoxCheDicono().isEmpty(); }, 60000));
        Pump(500);
        EXPECT_EQ(fini, 0) << "Cancel ended the program";
        EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(kPort)});
        const QStringList testi = BoxCheDicono();
        ASSERT_EQ(testi.size(), 1) << testi.join(" | ").toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Com Port Error"))) << testi[0].toStdString();
        EXPECT_EQ(testi[0].contains(QStringLiteral("the port was lost.")), !c.parola.isEmpty())
            << testi[0].toStdString();
        if (!c.parola.isEmpty()) {
            EXPECT_TRUE(testi[0].contains(c.parola)) << testi[0].toStdString();
        }
        // What was shown stays: the device's values, or the file's set.
        EXPECT_EQ(w->TKp2P->text(), Kp(prima));
        EXPECT_EQ(General::OrigineDati, origine);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(Notizia(), QString()) << "no bare notice besides the box";

        // Device > Download: the port is offered again, first; the device is
        // back on it and is read whole.
        annulla = false;
        offerte.clear();
        Scarica();
        EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(kPort)});
        EXPECT_EQ(Notizia(), QStringLiteral("Download ok"));
        EXPECT_EQ(w->TKp2P->text(), Kp(ValoriDel(static_cast<int>(nuovi.size()))));
        EXPECT_EQ(fini, 0);
    }
}

// After "Upload aborted" for a lost port the set to upload is still shown,
// and Device > Upload can be chosen again as the box says: the device that
// comes back In Service is shown so, and once the engineer takes it Out Of
// Service the upload goes through to it.
TEST_F(DownloadOutcome, AnUploadCutByALostPortCanBeChosenAgainAsTheBoxSays)
{
    CaricaSetDaFile();
    const Valori delFile = ValoriDel(0);
    MsgBoxTest::Clear();
    servizioNuovo = 1; // In Service
    const size_t inviate = sim.requests().size();
    auto perdita = PerdiQuando(sim, [&] { return w->UploadParameters && sim.requests().size() >= inviate + 10; });
    Carica();
    ASSERT_TRUE(WaitFor([&] { return !nuovi.empty() && !w->UploadParameters && BoxCheDicono().size() == 1; }, 60000));
    const QString box = BoxCheDicono().back();
    EXPECT_TRUE(box.contains(QStringLiteral("The set is still shown: choose Device > Upload again once a device is on "
                                            "the port, with the device Out Of Service.")))
        << box.toStdString();
    EXPECT_EQ(General::OrigineDati, 2) << "the set to upload is still the file's";
    EXPECT_EQ(w->TKp2P->text(), Kp(delFile));
    // The list shows the service state of the device now on the port.
    EXPECT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 1; }, 20000))
        << w->CmbStatoServ->currentText().toStdString();
    EXPECT_FALSE(w->mnuUpload->isEnabled()) << "upload to a device In Service";

    // The engineer takes the device Out Of Service from the list.
    w->CmbStatoServ->setCurrentIndex(0);
    emit w->CmbStatoServ->activated(0);
    ASSERT_TRUE(WaitFor([&] { return nuovi.back()->word(66) == 0 && w->mnuUpload->isEnabled(); }, 20000));
    MsgBoxTest::Clear();
    frmOK::instance()->LblStato->clear();
    Carica();
    ASSERT_TRUE(WaitFor([&] { return !w->UploadParameters && !w->RefreshAllParameters && !Notizia().isEmpty(); },
                        60000));
    EXPECT_EQ(Notizia(), QStringLiteral("Upload ok")) << BoxCheDicono().join(" | ").toStdString();
    EXPECT_EQ(nuovi.back()->word(53), delFile.kp) << "the file's set reached the device on the port";
}

// Every way a read-back after a complete upload ends: the notice says the
// upload went through (never over a device it did not reach), with what
// the read-back did not do below its word, in the same notice; the TURN
// OFF/ON word follows, and nothing of it is left for the next plain
// Download.
TEST_F(DownloadOutcome, AReadBackAfterAnUploadEndsOneWayWhateverEndsIt)
{
    const QString spegni = QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller. ");
    const QString inviati = QStringLiteral("the boxes show the values sent, which the device may hold rounded.");
    FrmWait* wait = FrmWait::instance();
    const QString persa = QStringLiteral("The upload went through, but the read-back after it did not: COM%1 was "
                                         "lost, and %2\nA device on the port chosen next is read as at the start; with no port "
                                         "chosen, choose Device > Download once a device is on the port.")
                              .arg(kPort)
                              .arg(inviati);
    auto rilettura = [&] { return wait->lblAttivita->text() == QStringLiteral("Reading back"); };
    // How each way ends is checked, not how long the queue waits for a
    // variable the device never answers.
    TempiLink::TimeoutMs = 400;
    struct Caso {
        const char* nome;
        std::function<void(SimActuator&)> prepara; // before the upload
        std::function<std::unique_ptr<QTimer>(SimActuator&)> durante;
        QString notizia;  // empty: none
        QString avviso;   // what the read-back did not do (a lost port: in its box); empty: none
        bool nuovo;       // a new device comes on the port
    };
    const Caso casi[] = {
        {"whole", {}, {}, QStringLiteral("Upload ok"), QString(), false},
        {"the device does not answer", [](SimActuator& s) { s.setSilent(50, true); }, {},
         QStringLiteral("Upload ok"),
         QStringLiteral("The read-back after the upload did not come: the device on COM%1 does not answer, and "
                        "%2\nCheck the device and its port, then choose Device > Download.")
             .arg(kPort)
             .arg(inviati),
         false},
        {"Abort",
         {},
         [&](SimActuator&) {
             auto t = std::make_unique<QTimer>();
             t->setInterval(5);
             QObject::connect(t.get(), &QTimer::timeout, [&, t = t.get()] {
                 if (rilettura() && w->RefreshAllParameters && wait->isVisible()) {
                     t->stop();
                     wait->CmdAbort->click();
                 }
             });
             t->start();
             return t;
         },
         QStringLiteral("Upload ok"),
         QStringLiteral("The read-back after the upload was aborted: %1\nChoose Device > Download to read what the "
                        "device holds.")
             .arg(inviati),
         false},
        {"the port lost while the read of 50 waits", [](SimActuator& s) { s.setSilent(50, true); },
         [&](SimActuator& s) {
             return PerdiQuando(s, [&] { return rilettura() && w->LetturaRichiesta && s.requestCount("00320") >= 1; });
         },
         QString(),
         persa, true},
        {"the port lost during the read-back", {},
         [&](SimActuator& s) {
             return PerdiQuando(s, [&] { return rilettura() && w->RefreshAllParameters; });
         },
         QString(),
         persa, true},
    };
    ASSERT_NO_FATAL_FAILURE(CaricaSetDaFile());
    ASSERT_TRUE(w->mnuUploadCompleto->isVisible() && w->mnuUploadCompleto->isEnabled()) << "login level 2";
    // The notices in the order the user sees them, with how many boxes
    // had been shown before each.
    std::vector<std::pair<QString, size_t>> viste;
    const AllaComparsa osserva(frmOK::instance(),
                               [&] { viste.emplace_back(Notizia(), static_cast<size_t>(BoxCheDicono().size())); });
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        SimActuator& dispositivo = nuovi.empty() ? sim : *nuovi.back();
        if (General::OrigineDati != 2) {
            ASSERT_NO_FATAL_FAILURE(SalvaERicarica());
        }
        if (c.prepara)
            c.prepara(dispositivo);
        const size_t dispositivi = nuovi.size();
        MsgBoxTest::Clear();
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        viste.clear();
        std::unique_ptr<QTimer> durante = c.durante ? c.durante(dispositivo) : nullptr;
        Carica(true);
        ASSERT_TRUE(WaitFor([&] {
            const bool detti = c.nuovo ? !BoxCheDicono().isEmpty() && BoxCheDicono().last().contains(c.avviso)
                                       : BoxCheDicono().contains(spegni) &&
                                             (c.avviso.isEmpty() ||
                                              frmOK::instance()->LblDettagli->text().endsWith(c.avviso));
            return !w->UploadParameters && !w->RefreshAllParameters && !w->LetturaRichiesta && detti && QueueIdle();
        }, 90000)) << BoxCheDicono().join(" | ").toStdString();
        Pump(300);
        if (c.nuovo) {
            // One box: the lost port, and what the upload and its read-back
            // did, in that order.
            ASSERT_EQ(BoxCheDicono().size(), 1) << BoxCheDicono().join(" | ").toStdString();
            const QString box = BoxCheDicono().first();
            EXPECT_TRUE(box.startsWith(QStringLiteral("Com Port Error")));
            EXPECT_TRUE(box.contains(spegni + QLatin1Char('\n') + c.avviso)) << box.toStdString();
            ASSERT_GT(nuovi.size(), dispositivi);
            const std::vector<QByteArray> finite = DelDownload(*nuovi.back());
            EXPECT_TRUE(finite.empty()) << "finished on the new device: " << finite.front().constData();
        } else {
            // One box after the notice: the TURN OFF/ON word.
            EXPECT_EQ(BoxCheDicono(), QStringList{spegni});
            if (!c.avviso.isEmpty()) {
                EXPECT_TRUE(frmOK::instance()->LblDettagli->text().endsWith(c.avviso))
                    << frmOK::instance()->LblDettagli->text().toStdString();
            }
        }
        if (c.notizia.isEmpty()) {
            // Only the read-back of a device met on the port after the
            // loss, once the loss's box was read.
            for (const auto& [notizia, boxPrima] : viste) {
                EXPECT_EQ(notizia, QStringLiteral("Download ok"));
                EXPECT_GE(boxPrima, 1u);
            }
            EXPECT_TRUE(viste.empty() || c.nuovo) << viste.front().first.toStdString();
        } else {
            // The notice first, the words after it.
            ASSERT_EQ(viste.size(), 1u);
            EXPECT_EQ(viste[0].first, c.notizia);
            EXPECT_EQ(viste[0].second, 0u);
        }
        if (c.prepara)
            dispositivo.setSilent(50, false);

        // The next plain Download says what it is.
        MsgBoxTest::Clear();
        Scarica();
        EXPECT_EQ(Notizia(), QStringLiteral("Download ok"));
        EXPECT_TRUE(BoxCheDicono().isEmpty()) << BoxCheDicono().join(" | ").toStdString();
    }
}

// After a lost port nothing the window shows is the device's that went: the
// live indicators and the service state are unknown, and nothing can be
// edited or uploaded until the device now on the port has told its service
// state (with Cancel, none does). The Upload itself asks the device for its
// state before its first write and refuses one that is not Out Of Service.
TEST_F(DownloadOutcome, AfterALostPortNothingOfTheGoneDeviceIsShownOrTakenForTheNextOne)
{
    const QColor ignoto(0xA0, 0xA0, 0xA0);
    auto ignoti = [&]() {
        QStringList noti;
        if (w->CmbStatoServ->currentIndex() != -1)
            noti << QStringLiteral("service state ") + w->CmbStatoServ->currentText();
        for (QLineEdit* box : {w->TActErr, w->TLastErr, w->TPosPerc, w->TPosReq, w->TmA, w->TPA})
            if (!box->text().isEmpty())
                noti << box->objectName() + QLatin1Char(' ') + box->text();
        for (QProgressBar* b : {w->ProgBarActPos, w->ProgBarReqPos})
            if (b->value() >= b->minimum())
                noti << QStringLiteral("bar at %1").arg(b->value());
        for (QCheckBox* c : w->ChkStato)
            if (c && c->isChecked())
                noti << c->text() + QStringLiteral(" ticked");
        for (auto* l : {w->ShDigOut[0], w->ShEvState[0]})
            if (l->fillColor() != ignoto)
                noti << QStringLiteral("lamp ") + l->fillColor().name();
        return noti;
    };
    struct Caso {
        const char* nome;
        bool annulla;
        int servizio; // of the device chosen next
    };
    const Caso casi[] = {{"Cancel", true, 0}, {"a device In Service chosen", false, 1}};
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        // A set saved to upload later; then the device's own values shown,
        // Out Of Service, with a whole status. (After Cancel the port is
        // offered again, and the device is back on it.)
        ASSERT_NO_FATAL_FAILURE(CaricaSetDaFile());
        Scarica();
        SimActuator& perso = nuovi.empty() ? sim : *nuovi.back();
        ASSERT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 0 && w->TKp2P->isEnabled() &&
                                         w->ProgBarActPos->value() >= w->ProgBarActPos->minimum(); },
                            20000));
        MsgBoxTest::Clear();
        offerte.clear();
        annulla = c.annulla;
        servizioNuovo = c.servizio;
        // The next device keeps its service state to itself at first.
        auto tace = std::make_shared<bool>(true);
        preparaNuovo = [tace](SimActuator& s) {
            s.setRequestHandler([tace](SimActuator&, int var, char, const QByteArray&, QByteArray&) {
                return *tace && (var == 66 || var == 700);
            });
        };
        perso.stop();
        ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty() && !BoxCheDicono().isEmpty(); }, 60000));
        ASSERT_TRUE(WaitFor([&] { return ignoti().isEmpty(); }, 5000)) << ignoti().join(", ").toStdString();
        EXPECT_EQ(w->LbWarning->text(), QStringLiteral("Service State Unknown: Parameters Locked"));
        EXPECT_FALSE(w->TKp2P->isEnabled()) << "parameter edit with the service state unknown";
        w->MnuLoad->trigger(); // the set saved before
        ASSERT_EQ(General::OrigineDati, 2);
        // A file's set with no device stays editable: nothing of it reaches
        // a device until an upload, which offers the port and reads the
        // state itself. With a device on the port that has not told its
        // state, nothing is uploaded.
        if (c.annulla)
            EXPECT_TRUE(w->mnuUpload->isEnabled() && w->TKp2P->isEnabled()) << "a file's set with no device";
        else
            EXPECT_FALSE(w->mnuUpload->isEnabled()) << "upload with the service state unknown";
        if (c.annulla) {
            annulla = false;
            preparaNuovo = {}; // the device comes back as it was
            continue;
        }
        // Once it tells, the list shows it and the locking follows it.
        *tace = false;
        ASSERT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 1; }, 20000));
        EXPECT_EQ(w->LbWarning->text(), QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE"));
        EXPECT_FALSE(w->mnuUpload->isEnabled());

        // Out Of Service again, from the list: the set may go up. The device
        // is put In Service at its own panel just as the upload starts; the
        // upload asks it and refuses it.
        SimActuator& nuovo = *nuovi.back();
        w->CmbStatoServ->setCurrentIndex(0);
        emit w->CmbStatoServ->activated(0);
        ASSERT_TRUE(WaitFor([&] { return nuovo.word(66) == 0 && w->mnuUpload->isEnabled(); }, 20000));
        const size_t prima = nuovo.requests().size();
        nuovo.setRequestHandler([](SimActuator& s, int var, char op, const QByteArray&, QByteArray&) {
            if (var == 66 && op == '0')
                s.rawData(66) = QByteArray("0001");
            return false;
        });
        MsgBoxTest::Clear();
        Carica();
        ASSERT_TRUE(WaitFor([&] { return !BoxCheDicono().isEmpty(); }, 30000));
        EXPECT_EQ(BoxCheDicono(), QStringList{QStringLiteral("Upload aborted: the device on COM%1 is In Service, and nothing "
                                                      "was sent to it.\nPut the device Out Of Service, then choose "
                                                      "Device > Upload again.")
                                           .arg(kPort)});
        int scritture = 0;
        const std::vector<QByteArray> richieste = nuovo.requests();
        for (size_t i = prima; i < richieste.size(); ++i)
            scritture += richieste[i].size() > 4 && richieste[i].at(4) == '1';
        EXPECT_EQ(scritture, 0) << "written to a device In Service";
        EXPECT_FALSE(w->UploadParameters);
    }
}

// The device is put In Service at its own panel as the upload starts: the
// upload refuses it, and while the user reads why, the device goes. Its
// advice ("then choose Device > Upload again") was for a device that is no
// longer there: the loss's box takes the refusal's place, one box for one
// event, the latest true.
TEST_F(DownloadOutcome, ALossWhileTheUploadsRefusalIsReadTakesItsPlace)
{
    ASSERT_NO_FATAL_FAILURE(CaricaSetDaFile());
    sim.setRequestHandler([](SimActuator& s, int var, char op, const QByteArray&, QByteArray&) {
        if (var == 66 && op == '0')
            s.rawData(66) = QByteArray("0001");
        return false;
    });
    annulla = true; // no port is chosen after the loss
    struct Lettura {
        Lettura() { MsgBoxTest::SetReadingTime(4000); }
        ~Lettura() { MsgBoxTest::SetReadingTime(0); }
    } lettura;
    MsgBoxTest::Clear();
    // The line goes while the user reads the refusal.
    bool perso = false;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (!perso && BoxCheDicono().size() == 1) {
            perso = true;
            sim.stop();
        }
    });
    guarda.start(10);
    Carica();
    ASSERT_TRUE(WaitFor([&] { return BoxCheDicono().size() >= 2 && General::PortCom == -1; }, 60000))
        << BoxCheDicono().join(" | ").toStdString();
    std::vector<MsgBoxTest::Shown> boxes;
    const QStringList domande{FrmVfyUpload::instance()->windowTitle(), FrmAlertCal::instance()->windowTitle()};
    for (const auto& box : MsgBoxTest::Log())
        if (!domande.contains(box.title))
            boxes.push_back(box);
    ASSERT_EQ(boxes.size(), 2u) << BoxCheDicono().join(" | ").toStdString();
    EXPECT_EQ(boxes[0].text, QStringLiteral("Upload aborted: the device on COM%1 is In Service, and nothing was sent "
                                            "to it.\nPut the device Out Of Service, then choose Device > Upload "
                                            "again.")
                                 .arg(kPort));
    EXPECT_TRUE(boxes[0].closedByProgram) << "the refusal stayed open behind the loss's box";
    EXPECT_TRUE(boxes[1].text.startsWith(QStringLiteral("Com Port Error\n\n"))) << boxes[1].text.toStdString();
    EXPECT_FALSE(boxes[1].closedByProgram);
    EXPECT_FALSE(w->UploadParameters);
}

} // namespace
