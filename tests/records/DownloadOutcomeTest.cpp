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
#include "device/Download.h"
#include "link/ClsIniPar.h"
#include "link/FrmSelezione.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmOK.h"

#include <QAction>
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
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        frmLogin::instance()->Reset();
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
            nuovi.push_back(std::make_unique<SimActuator>(kPort, 1));
            Imposta(*nuovi.back(), ValoriDel(static_cast<int>(nuovi.size())));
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

    QStringList Testi() const
    {
        // The upload's own questions aside: the boxes that tell.
        const QStringList domande{FrmVfyUpload::instance()->windowTitle(), FrmAlertCal::instance()->windowTitle()};
        QStringList t;
        for (const auto& box : MsgBoxTest::Log())
            if (!domande.contains(box.title))
                t << box.text;
        return t;
    }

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
        const std::vector<int32_t> lista = Download::ListaPerVersione(General::VersioneDSP);
        for (const QByteArray& r : nuovo.requests()) {
            const int var = r.left(4).toInt(nullptr, 16);
            const bool scrittura = r.size() > 4 && r.at(4) == '1';
            const bool catena = (var >= 2000 && var <= 2120) || (var >= 5000 && var <= 5005);
            const bool lettura = var == 50 || var == 118 ||
                                 (var != 105 && std::find(lista.begin(), lista.end(), var) != lista.end());
            if (scrittura || catena || lettura)
                trovate.push_back(r);
        }
        return trovate;
    }

    std::unique_ptr<UtenteModale> utente;
    std::vector<std::unique_ptr<SimActuator>> nuovi; // the devices that came on the port, in turn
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
        QString notizia; // the end notice in place of the wait window; empty: none
        QString parola;  // how the message box starts
        std::function<bool()> inCorso;
        bool daFile = false; // what goes up is a set loaded from a file
    };
    const Caso casi[] = {
        {"read-back", [&] { w->MnuDownload->trigger(); }, QStringLiteral("Download aborted"),
         QStringLiteral("Download aborted: the port was lost."), [&] { return w->RefreshAllParameters; }},
        {"counters", [&] { diagno->CmdDownload->click(); }, QString(),
         QStringLiteral("The counter download stopped: the port was lost."), [&] { return w->DownloadDiagno; }},
        {"event log", [&] { diagno->CmdStartReReadEvents->click(); }, QString(),
         QStringLiteral("The event log download stopped: the port was lost."),
         [&] { return w->DownloadEventLog; }},
        {"upload",
         [&] {
             // The verification window (when it has lines) and the
             // confirmation: "Upload" and "Start Upload".
             MsgBoxTest::QueueAnswer(1);
             MsgBoxTest::QueueAnswer(1);
             w->mnuUpload->trigger();
         }, QStringLiteral("Upload aborted"),
         QStringLiteral("Upload aborted: the port was lost."), [&] { return w->UploadParameters; }, true},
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
        if (c.daFile) {
            ASSERT_TRUE(WaitFor([&] { return General::PasswordDispositivoLetta; }, 10000));
            w->MnuLogin->trigger();
            MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave); // Save rather than Download
            w->MnuSave->trigger();
            w->MnuLoad->trigger();
            ASSERT_EQ(General::OrigineDati, 2) << Testi().join(" | ").toStdString();
            ASSERT_TRUE(w->mnuUpload->isEnabled());
        }
        MsgBoxTest::Clear();
        frmOK::instance()->LblStato->clear();
        offerte.clear();
        const size_t dispositivi = nuovi.size();

        // The device goes part-way through: it answers fifteen requests and
        // no more, however late the program gets round to the next check,
        // and is then taken off the line while the operation waits for it.
        const size_t inviate = perso.requests().size();
        auto risposte = std::make_shared<int>(0);
        perso.setRequestHandler([risposte](SimActuator&, int, char, const QByteArray&, QByteArray&) {
            return ++*risposte > 15;
        });
        QTimer perdita;
        perdita.setInterval(5);
        QObject::connect(&perdita, &QTimer::timeout, [&] {
            if (c.inCorso() && perso.requests().size() >= inviate + 16) {
                perdita.stop();
                perso.stop();
            }
        });
        perdita.start();
        c.avvia();
        ASSERT_TRUE(WaitFor([&] { return nuovi.size() > dispositivi && !c.inCorso() && QueueIdle(); }, 60000));
        perdita.stop();
        Pump(300);
        EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(kPort)});
        const QStringList testi = Testi();
        ASSERT_EQ(testi.size(), 2) << testi.join(" | ").toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Com Port Error"))) << testi[0].toStdString();
        EXPECT_TRUE(testi[1].startsWith(c.parola)) << testi[1].toStdString();
        EXPECT_EQ(Notizia(), c.notizia);
        const std::vector<QByteArray> finite = DelDownload(*nuovi.back());
        EXPECT_TRUE(finite.empty()) << "finished on the new device: " << finite.front().constData();
        EXPECT_NE(w->TSerrTime->text(), QString::number(dopo.serrTime));

        // Device > Download reads the new device whole.
        Scarica();
        EXPECT_EQ(Notizia(), QStringLiteral("Download ok"));
        EXPECT_EQ(w->TKp2P->text(), Kp(dopo));
        EXPECT_EQ(w->TSerrTime->text(), QString::number(dopo.serrTime));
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
        for (int v : c.muti)
            sim.setSilent(v, true);
        MsgBoxTest::Clear();
        sim.clearLog();
        Scarica();
        EXPECT_EQ(Notizia(), c.notizia);
        EXPECT_FALSE(frmOK::instance()->UscitaATempo) << "a notice over missing values stays";
        EXPECT_EQ(Testi(), QStringList{c.testo});
        EXPECT_FALSE(w->RefreshAllParameters);
        EXPECT_FALSE(General::StatoDispositivoNoto);
        // Three sends of each request given up: the silent device is asked
        // a handful of questions, not the list.
        int inviate = 0;
        for (const QByteArray& r : sim.requests())
            inviate += r.size() == 5 && r.endsWith('0') &&
                       std::find(c.muti.begin(), c.muti.end(), r.left(4).toInt(nullptr, 16)) != c.muti.end();
        EXPECT_LE(inviate, 3 * static_cast<int>(std::min<size_t>(c.muti.size(), 4)));
        for (int v : c.muti)
            sim.setSilent(v, false);
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 20000));
    }
}

} // namespace
