// A HART device lost while the main window polls it. A device that stops
// answering is shown once, the link lamp shows it, the live refresh goes on
// at its pace, and the loss is shown again only after the device has
// answered in between; a Download the user starts meanwhile still says why
// it fails. A port that goes (its line closes, as a modem pulled out) is a
// lost port: said once with the port choice, at no cost in processor, and a
// device back on the port chosen is read again.
// The program runs from its own start-up on the simulated actuator's line;
// everything moves on the program's real timers.
#include "LoginSupport.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmTable.h"
#include "HartStartupFixture.h"
#include "TestSupport.h"
#include "link/SerialWrapper.h"
#include "link/TempiLink.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include <QTest>
#include "platform/ShapeLamp.h"
#include "link/FrmSelezione.h"
#include "records/FrmDiagno.h"
#include "chart/FrmGraf.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QComboBox>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <cstdio>
#include <functional>
#include <ostream>
#include <pthread.h>
#include <sys/resource.h>
#include <string>
#include <thread>
#include <time.h>
#include <vector>

namespace {

// The end of the box of a port lost after a good start: what to check, and
// the port choice.
const QString kControllaPersa = QStringLiteral(
    "Check the device's cable and its USB adapter (plugged in again, an adapter may come back on another port), "
    "then choose the device's port; or NOPORT to go on without a device.");

const QColor kRosso(255, 0, 0);
const QColor kGiallo(255, 255, 0);

class LostHartDevice : public HartStartupFixture {
protected:
    // Starts the program on HART port `port` as a pneumatic system, with
    // the main window active so that its live refresh runs.
    void Avvia(int port)
    {
        m->Form_Load(QStringLiteral("1 %1 1").arg(port));
        ASSERT_TRUE(m->TmrRefHart->isActive());
        orologio.start();
        // Connected after the program's own handler: a tick is counted when
        // its refresh has ended.
        QObject::connect(m->TmrRefHart, &QTimer::timeout, &osservatore, [this] {
            if (QApplication::activeWindow() == m)
                fineRefresh.push_back(orologio.elapsed());
        });
        QObject::connect(m, &frmMain::LedCommCambiato, &osservatore,
                         [this](const QColor& c) { lampada.push_back(c); });
        m->show();
        ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    }

    // Lets the program run until `n` more live refreshes have ended. A
    // refresh without a device takes five attempts; the deadline is wide.
    bool Refreshes(size_t n)
    {
        const size_t target = fineRefresh.size() + n;
        return WaitFor([&] { return fineRefresh.size() >= target; }, static_cast<int>(n) * 40000);
    }

    static bool AttendiBox(int count)
    {
        return WaitFor([&] { return MsgBoxTest::Log().size() >= static_cast<size_t>(count); }, 90000);
    }

    // The colours of the lamp's lit phases painted since `from`.
    std::vector<QColor> Accese(size_t from) const
    {
        std::vector<QColor> out;
        for (size_t i = from; i < lampada.size(); ++i)
            if (lampada[i] != Qt::black)
                out.push_back(lampada[i]);
        return out;
    }

    QElapsedTimer orologio;
    // Starts the device on `port` and the program on it, until one whole
    // live refresh has been answered.
    void AvviaCon(SimActuator& sim, SimHart& hart, int port)
    {
        hart.install();
        ASSERT_TRUE(sim.start());
        Avvia(port);
        ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= 1; }, 60000)) << "one whole refresh answered";
    }

    // A device on `porta`, and another that comes back on that port's number
    // (a new line, as a modem plugged in again) at the port choice.
    struct DispositivoCheTorna {
        explicit DispositivoCheTorna(int p) : porta(p), sim(p, 1), hart(sim), tornato(p, 1), hartTornato(tornato) {}
        int porta;
        SimActuator sim;
        SimHart hart;
        SimActuator tornato;
        SimHart hartTornato;
    };

    // Starts the program on the first device until one whole live refresh
    // has been answered; at the port choice the other comes back and its
    // port is chosen.
    void AvviaConRitorno(DispositivoCheTorna& d)
    {
        ASSERT_NO_FATAL_FAILURE(AvviaCon(d.sim, d.hart, d.porta));
        d.hartTornato.install();
        TornaAllaScelta(d.tornato, d.porta);
    }

    // Processor seconds this process has used so far.
    static double TempoProcessore()
    {
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
               static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    }

    // What the program's processor is measured against: a busy loop on a
    // thread of its own, for as long as the measure runs. A program that
    // spins gets about as much processor as the loop does beside it,
    // however busy or slow the machine and whatever the build; a program at
    // rest a small part of it.
    class AnelloDiRiferimento {
    public:
        AnelloDiRiferimento()
        {
            pthread_getcpuclockid(m_anello.native_handle(), &m_orologio);
            m_anelloPrima = Anello();
            m_processoPrima = TempoProcessore();
        }
        ~AnelloDiRiferimento()
        {
            m_gira = false;
            m_anello.join();
        }
        AnelloDiRiferimento(const AnelloDiRiferimento&) = delete;
        AnelloDiRiferimento& operator=(const AnelloDiRiferimento&) = delete;
        // Processor seconds since the start: the loop's, and the rest of
        // the process's (the program).
        double DelAnello() const { return Anello() - m_anelloPrima; }
        double DelProgramma() const
        {
            const double processo = TempoProcessore();
            return processo - m_processoPrima - DelAnello();
        }

    private:
        double Anello() const
        {
            timespec t{};
            clock_gettime(m_orologio, &t);
            return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
        }
        std::atomic<bool> m_gira{true};
        std::thread m_anello{[this] {
            while (m_gira.load(std::memory_order_relaxed)) {
            }
        }};
        clockid_t m_orologio{};
        double m_anelloPrima = 0;
        double m_processoPrima = 0;
    };

    // Runs the event loop as the program does, asleep while nothing is due,
    // until `fatto` or the deadline; looked at every 50 ms.
    static bool CicloEventi(const std::function<bool()>& fatto, int ms)
    {
        QEventLoop ciclo;
        QTimer guarda;
        guarda.setInterval(50);
        QObject::connect(&guarda, &QTimer::timeout, &ciclo, [&] {
            if (fatto())
                ciclo.quit();
        });
        QTimer::singleShot(ms, &ciclo, &QEventLoop::quit);
        guarda.start();
        ciclo.exec();
        return fatto();
    }

    std::vector<qint64> fineRefresh;
    std::vector<QColor> lampada;
    QObject osservatore; // last: its connections go before what they fill
};

TEST_F(LostHartDevice, AGonePortIsSaidOnceWithThePortChoiceAndCostsNoProcessor)
{
    SimActuator sim(62, 1);
    SimHart hart(sim);
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, 62));
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return m->Shape1->fillColor() == kGiallo; }, 10000));
    ASSERT_FALSE(m->TPosPerc->text().isEmpty());

    osserva = [&](FrmSelezione& d) { offerte << d.CmbPorta->currentText(); };
    choice.port = QStringLiteral("NOPORT");
    int ticks = 0;
    QObject::connect(m->TmrRefHart, &QTimer::timeout, &osservatore, [&] { ++ticks; });

    sim.stop(); // the modem is pulled out: its line goes with it
    ASSERT_TRUE(AttendiBox(1));
    ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty(); }, 30000));

    // Three refresh periods in the program's own event loop, which sleeps
    // while nothing is due. Before the mend the gone port was written some
    // thousands of times a second, a whole core's worth: as much as a busy
    // loop beside it gets.
    double usato = 0, anello = 0;
    {
        const AnelloDiRiferimento riferimento;
        const int tickPrima = ticks;
        ASSERT_TRUE(CicloEventi([&] { return ticks >= tickPrima + 3; }, 60000));
        usato = riferimento.DelProgramma();
        anello = riferimento.DelAnello();
    }
    ASSERT_GT(anello, 0.0);
    EXPECT_LT(usato, anello / 2) << "processor seconds over three refresh periods, beside a busy loop's " << anello;

    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_EQ(Messages().front(), QStringLiteral("Com Port Error\n\nCOM62 was lost.\nCheck the device's cable and its "
                                                 "USB adapter (plugged in again, an adapter may come back on another "
                                                 "port), then choose the device's port; or NOPORT to go on without a "
                                                 "device."));
    EXPECT_EQ(MsgBoxTest::Log().front().type, kMsgCritical);
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM62")}) << "the lost port offered first, once";
    // The last readings are not shown as live, and the lamp shows the loss.
    for (QLineEdit* box : {m->TPosPerc, m->TPosReq, m->TPI, m->TmA})
        EXPECT_TRUE(box->text().isEmpty()) << box->objectName().toStdString() << " " << box->text().toStdString();
    EXPECT_EQ(General::ComunicazioneOK, 0);
    const std::vector<QColor> accese = Accese(lampada.size() > 2 ? lampada.size() - 2 : 0);
    ASSERT_FALSE(accese.empty());
    EXPECT_EQ(accese.back(), kRosso);
}

// The device comes back on the lost port's number (a new line, as a modem
// plugged in again) and is chosen: it is identified and read back whole,
// then refreshed, without a restart.
TEST_F(LostHartDevice, ADeviceBackOnTheChosenPortIsIdentifiedAndReadBackWhole)
{
    DispositivoCheTorna d(64);
    ASSERT_NO_FATAL_FAILURE(AvviaConRitorno(d));
    d.sim.stop();

    ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty(); }, 60000));
    // The engineer comes back to the main window.
    m->activateWindow();
    QApplication::setActiveWindow(m);
    frmOK* ok = frmOK::instance();
    ASSERT_TRUE(WaitFor([&] { return ok->isVisible() && ok->LblStato->text() == QStringLiteral("Download ok"); },
                        120000))
        << ok->LblStato->text().toStdString() << " " << Messages().join('|').toStdString();
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM64")});
    // Identified, then every group of the read-back, to its last request.
    for (int command : {202, 12, 13, 236, 188, 152, 226, 197, 170, 33, 50})
        EXPECT_GE(d.hartTornato.count(command), 1) << command;
    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("Com Port Error"))) << Messages().front().toStdString();
    EXPECT_EQ(General::PortCom, 64);

    // The live refresh goes on with it.
    ok->hide();
    m->activateWindow();
    QApplication::setActiveWindow(m);
    const int refresh = d.hartTornato.count(48);
    ASSERT_TRUE(WaitFor([&] { return d.hartTornato.count(48) > refresh; }, 60000));
    ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty(); }, 10000));
    EXPECT_EQ(Messages().size(), 1);
}

TEST_F(LostHartDevice, ADeadPortIsShownOnceAndAgainOnlyAfterTheDeviceAnswered)
{
    // The port opens but nothing answers: the refresh's command 0 times out.
    // With the performance timing mode the time-out also asks whether to go
    // back to the default mode; the engineer answers No, and is asked with
    // the box only.
    SaveSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QStringLiteral("1"));
    // What the boxes and the lamp say is checked, not the length of the
    // exchange's time-out: each refresh of the dead port takes five.
    TempiLink::TimeoutHartMs = 300;
    const QStringList primaPerdita{QStringLiteral("5) TIMEOUT for Command 0"),
                                   QStringLiteral("Current HART Mode = Time Management (Performance)\n"
                                                  "Do you want to reset to default mode ?")};
    PortaMuta(63);
    Avvia(63);
    ASSERT_TRUE(AttendiBox(2));
    ASSERT_TRUE(Refreshes(2));
    EXPECT_EQ(Messages(), primaPerdita);
    const std::vector<QColor> morta = Accese(0);
    ASSERT_FALSE(morta.empty());
    for (const QColor& c : morta)
        EXPECT_EQ(c, kRosso) << c.name().toStdString();

    // The device comes on that port number: the port is opened again after a
    // time-out, the device answers and the refresh runs through, silently.
    SimActuator sim(63, 1);
    SimHart hart(sim);
    hart.install();
    ASSERT_TRUE(sim.start());
    ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= 1; }, 90000));
    ASSERT_TRUE(WaitFor([&] { return m->Shape1->fillColor() == kGiallo; }, 10000));
    EXPECT_EQ(Messages(), primaPerdita);

    // Its line goes: a lost port, said once as such (no port is chosen).
    sim.stop();
    ASSERT_TRUE(AttendiBox(3));
    const size_t allaPerdita = lampada.size();
    ASSERT_TRUE(WaitFor([&] { return Accese(allaPerdita).size() >= 2; }, 10000));
    EXPECT_EQ(Messages().mid(0, 2), primaPerdita);
    ASSERT_EQ(Messages().size(), 3);
    EXPECT_TRUE(Messages().back().startsWith(QStringLiteral("Com Port Error"))) << Messages().back().toStdString();
    for (const QColor& c : Accese(allaPerdita))
        EXPECT_EQ(c, kRosso) << c.name().toStdString();
}

// A Download the user starts on a device that stopped answering says why
// it is not started, once per Download and at every Download, while the
// device stays silent behind the one box of its silence.
struct Perdita {
    const char* nome;
    bool lineaChiusa;
    const char* refresh;  // the start of the silence's box, once
    const char* download; // the start of each Download's box, once
};

void PrintTo(const Perdita& p, std::ostream* os)
{
    *os << p.nome;
}

class DownloadSuPerdita : public LostHartDevice, public ::testing::WithParamInterface<Perdita> {};

// Counts the boxes shown before each showing of the closing notice.
class Notizia : public QObject {
public:
    explicit Notizia(QWidget* w) { w->installEventFilter(this); }
    std::vector<size_t> boxPrima;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Show)
            boxPrima.push_back(MsgBoxTest::Log().size());
        return false;
    }
};

TEST_P(DownloadSuPerdita, EachDownloadSaysWhyOnceWhileTheRefreshStaysQuiet)
{
    const Perdita& p = GetParam();
    // Each refresh of the silent device waits out five time-outs: their
    // length is not what this checks.
    TempiLink::TimeoutHartMs = 300;
    const int porta = p.lineaChiusa ? 66 : 65;
    SimActuator sim(porta, 1);
    SimHart hart(sim);
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, porta));
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();

    if (p.lineaChiusa)
        sim.stop();
    else
        hart.setSilent(true);
    ASSERT_TRUE(AttendiBox(1));
    ASSERT_TRUE(Refreshes(2));
    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().front().startsWith(QString::fromLatin1(p.refresh))) << "the silence said once";

    frmOK* ok = frmOK::instance();
    Notizia notizia(ok);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        MsgBoxTest::Clear();
        ok->hide();
        ok->LblStato->clear();
        notizia.boxPrima.clear();
        m->MnuDownload->trigger();
        ASSERT_TRUE(AttendiBox(1));
        ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
        EXPECT_TRUE(Messages().front().startsWith(QString::fromLatin1(p.download))) << Messages().front().toStdString();
        EXPECT_FALSE(m->RefreshAllParameters) << "nothing started";
        EXPECT_TRUE(notizia.boxPrima.empty()) << "no notice of a read-back that did not start";
    }
    ok->hide();
    FrmWait::instance()->hide();

    // The refresh that goes on after the Downloads (the main window active
    // again) is quiet again.
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    MsgBoxTest::Clear();
    ASSERT_TRUE(Refreshes(2));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SilenzioELineaChiusa, DownloadSuPerdita,
    ::testing::Values(Perdita{"Silenzio", false, "The device on COM65 does not answer since ",
                              "Download not started: the device on COM65 does not answer since "}),
    [](const ::testing::TestParamInfo<Perdita>& i) { return std::string(i.param.nome); });

// The line goes while Device > Download reads the device back: the
// read-back ends with its word, once, and without a box per command; the
// lost port is offered, and the device back on it is read whole by the next
// Download.
TEST_F(LostHartDevice, APortLostUnderADownloadEndsItWithItsWordOnce)
{
    DispositivoCheTorna d(67);
    ASSERT_NO_FATAL_FAILURE(AvviaConRitorno(d));
    // The line goes once the read-back is under way (the check runs where
    // the read-back lets window events run, before each request).
    bool tagliata = false;
    QTimer taglia;
    taglia.setInterval(0); // at every pass of events: a request takes well under a millisecond here
    QObject::connect(&taglia, &QTimer::timeout, &osservatore, [&] {
        if (!tagliata && d.hart.count(188) >= 1) {
            tagliata = true;
            d.sim.stop();
        }
    });
    taglia.start();
    frmOK* ok = frmOK::instance();
    Notizia notizia(ok);
    // The device that comes back is In Service.
    d.tornato.setWord(66, 1);
    m->MnuDownload->trigger();
    taglia.stop();
    ASSERT_TRUE(tagliata);
    ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && Messages().size() >= 1; }, 90000));
    Pump(300);
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM67")});
    // One box: the lost port and what it stopped.
    EXPECT_EQ(Messages(),
              (QStringList{QStringLiteral("Com Port Error\n\nCOM67 was lost.\n\nDownload aborted: the port "
                                          "was lost.\nCOM67 was lost during the read-back: the values shown are not "
                                          "all from one device. Once a device is on the port, choose Device > "
                                          "Download to read it.\n\n") +
                           kControllaPersa}));
    // The lost port's box is the one word: no notice besides it.
    EXPECT_FALSE(ok->isVisible()) << ok->LblStato->text().toStdString();
    EXPECT_TRUE(notizia.boxPrima.empty());
    EXPECT_EQ(d.hartTornato.count(12), 0) << "the device on the port is not read halfway";
    // Nothing is taken from the device that went: its Out Of Service least
    // of all. Once the device on the port is identified and has told its
    // state, the list shows it, and In Service locks the parameters.
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    ASSERT_TRUE(WaitFor([&] { return d.hartTornato.count(201) >= 1 && m->CmbStatoServ->currentIndex() == 1; },
                        60000))
        << m->CmbStatoServ->currentText().toStdString();
    EXPECT_GE(d.hartTornato.count(202), 1) << "identified";
    EXPECT_FALSE(m->TKp2P->isEnabled());
    EXPECT_EQ(m->LbWarning->text(), QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE"));

    // Device > Download reads the device now on the port, whole.
    MsgBoxTest::Clear();
    ok->hide();
    m->MnuDownload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && ok->isVisible(); }, 120000));
    EXPECT_EQ(ok->LblStato->text(), QStringLiteral("Download ok")) << Messages().join('|').toStdString();
    for (int command : {12, 13, 202, 236, 188, 152, 226, 197, 170, 33, 50})
        EXPECT_GE(d.hartTornato.count(command), 1) << command;
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

// A device of the other system type on the port chosen after a loss is
// refused with a word: nothing is read from it or written to it, the
// program goes on with no port and stays the type it is.
TEST_F(LostHartDevice, ADeviceOfTheOtherTypeOnTheChosenPortIsRefusedAndTheProgramGoesOn)
{
    SimActuator sim(69, 1);
    SimHart hart(sim);
    SimActuator idraulico(69, 2);
    SimHart hartIdraulico(idraulico);
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, 69));
    hartIdraulico.install();
    TornaAllaScelta(idraulico, 69);
    sim.stop();
    ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty(); }, 60000));
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    ASSERT_TRUE(WaitFor([&] { return Messages().size() >= 2; }, 90000)) << Messages().join('|').toStdString();
    Pump(300);
    EXPECT_EQ(Messages().size(), 2) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("Com Port Error")));
    EXPECT_EQ(Messages().back(),
              QStringLiteral("The device on COM69 is a hydraulic system, and this program works with a pneumatic "
                             "system: nothing was read from it or sent to it, and the program goes on with no "
                             "port.\n\nConnect the pneumatic system and choose Device > Download (the port is offered "
                             "again), or start the program again for the hydraulic system."));
    EXPECT_EQ(ends, 0) << "the program ended";
    EXPECT_EQ(General::TipoAppli, 1);
    EXPECT_EQ(General::PortCom, -1);
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), -1);
    EXPECT_TRUE(m->TPosPerc->text().isEmpty());
    for (int command : {12, 13, 201, 188})
        EXPECT_EQ(hartIdraulico.count(command), 0) << command;
    // Device > Download offers the port again.
    offerte.clear();
    choice.port = QStringLiteral("NOPORT");
    m->MnuDownload->trigger();
    ASSERT_TRUE(WaitFor([&] { return !offerte.isEmpty(); }, 30000));
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM69")});
}

// The line goes under a download of the diagnostic window: it stops with
// its word, once, after the lost port's; no box per command, and with no
// port chosen the device is asked nothing more.

struct DiagnoCaso {
    const char* nome;
    int porta;
    QPushButton* FrmDiagno::*pulsante;
    int comando; // the line goes once this command has been asked `volte` times
    int volte;   // 0: before the download's first request goes out
    const char* parola;
};

void PrintTo(const DiagnoCaso& c, std::ostream* os)
{
    *os << c.nome;
}

class DiagnoSuPerdita : public LostHartDevice, public ::testing::WithParamInterface<DiagnoCaso> {};

TEST_P(DiagnoSuPerdita, StopsWithItsWordOnce)
{
    const DiagnoCaso& c = GetParam();
    FrmDiagno* diagno = FrmDiagno::instance();
    SimActuator sim(c.porta, 1);
    SimHart hart(sim);
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, c.porta));

    int scelte = 0;
    osserva = [&](FrmSelezione&) { ++scelte; };
    choice.port = QStringLiteral("NOPORT");
    bool tagliata = false;
    QTimer taglia;
    taglia.setInterval(0); // at every pass of events: a request takes well under a millisecond here
    QObject::connect(&taglia, &QTimer::timeout, &osservatore, [&] {
        if (!tagliata && hart.count(c.comando) >= c.volte) {
            tagliata = true;
            sim.stop();
        }
    });
    taglia.start();
    diagno->FlagExit = false;
    (diagno->*c.pulsante)->click();
    taglia.stop();
    ASSERT_TRUE(tagliata) << hart.count(c.comando) << " " << Messages().join('|').toStdString();
    // A live refresh after the loss (the engineer back in the main window)
    // adds nothing: no second choice, no box.
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    ASSERT_TRUE(Refreshes(1));
    EXPECT_FALSE(m->DownloadDiagno);
    EXPECT_FALSE(m->DownloadEventLog);
    EXPECT_EQ(scelte, 1);
    // One box: the lost port and what it stopped.
    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_EQ(Messages().front(), QStringLiteral("Com Port Error\n\nCOM%1 was lost.\n\n%2\n\n")
                                          .arg(c.porta)
                                          .arg(QString::fromLatin1(c.parola)) +
                                      kControllaPersa);

    // Pressed again with no port: the lost port is offered again, once;
    // with none chosen nothing is asked, and no box per command.
    MsgBoxTest::Clear();
    (diagno->*c.pulsante)->click();
    ASSERT_NO_FATAL_FAILURE(TornaAllaFinestra());
    ASSERT_TRUE(Refreshes(1));
    EXPECT_EQ(scelte, 2);
    for (const QString& t : Messages())
        EXPECT_FALSE(t.contains(QStringLiteral("for Command"))) << t.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Scarichi, DiagnoSuPerdita,
    ::testing::Values(
        DiagnoCaso{"Contatori", 68, &FrmDiagno::CmdDownload, 214, 2,
                   "The counter download stopped: the port was lost.\nDownload the counters again once a device is "
                   "on the port."},
        DiagnoCaso{"ContatoriAllaPrimaRichiesta", 72, &FrmDiagno::CmdDownload, 214, 0,
                   "The counter download stopped: the port was lost.\nDownload the counters again once a device is "
                   "on the port."},
        DiagnoCaso{"Eventi", 69, &FrmDiagno::CmdStartReReadEvents, 148, 2,
                   "The event log download stopped: the port was lost.\nRead the event log again once a device is "
                   "on the port."},
        DiagnoCaso{"EventiAllaPrimaRichiesta", 73, &FrmDiagno::CmdStartReReadEvents, 148, 0,
                   "The event log download stopped: the port was lost.\nRead the event log again once a device is "
                   "on the port."}),
    [](const ::testing::TestParamInfo<DiagnoCaso>& i) { return std::string(i.param.nome); });

// The line hangs up while the trend window is in front, where the main
// window's live refresh does not run, after the window's read. The loss is found at once all the
// same: said once with the port choice, the window's read ended, and the
// program sleeps while nothing is due instead of reading the dead line over
// and over.
struct Davanti {
    const char* nome;
    int porta;
    QWidget* (*apri)(frmMain* m);      // the user's click that brings the window in front
    void (*avvia)();                   // the user's click that starts its read
    bool (*lettura)();                 // its read runs
    int comando;                       // the line goes once this command has been asked
    int volte;                         // that many times (0: once the read has ended)
    bool (*comeDopoStop)(QString* perche); // its buttons as after a stop
};

void PrintTo(const Davanti& d, std::ostream* os)
{
    *os << d.nome;
}

QWidget* ApriGrafico(frmMain* m)
{
    m->CmdGraph->click();
    return FrmGraf::instance()->window();
}

bool GraficoComeDopoStop(QString* perche)
{
    FrmGraf* g = FrmGraf::instance();
    *perche = QStringLiteral("running %1 button \"%2\" reading %3")
                  .arg(g->m_bGrafRunning)
                  .arg(g->CmdStartGraf->text())
                  .arg(g->TimerHARTGraf->isActive());
    return !g->m_bGrafRunning && !g->TimerHARTGraf->isActive() && !frmMain::instance()->GrafInCorso &&
           g->CmdStartGraf->text() == QStringLiteral("Start") && g->CmdStartGraf->isEnabled();
}

class HangUpDavanti : public LostHartDevice, public ::testing::WithParamInterface<Davanti> {
protected:
    void TearDown() override
    {
        FrmGraf* g = FrmGraf::instance();
        g->TimerGraf->stop();
        g->TimerHARTGraf->stop();
        g->m_bGrafRunning = false;
        g->hide();
        FrmDiagno::instance()->hide();
        LostHartDevice::TearDown();
    }
};

TEST_P(HangUpDavanti, IsALostPortAtOnceAndCostsNoProcessor)
{
    const Davanti& c = GetParam();
    SimActuator sim(c.porta, 1);
    SimHart hart(sim);
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, c.porta));
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();

    osserva = [&](FrmSelezione& d) { offerte << d.CmbPorta->currentText(); };
    choice.port = QStringLiteral("NOPORT");
    int ticks = 0;
    QObject::connect(m->TmrRefHart, &QTimer::timeout, &osservatore, [&] { ++ticks; });

    // The engineer opens the window and works in it.
    QWidget* finestra = c.apri(m);
    finestra->activateWindow();
    QApplication::setActiveWindow(finestra);
    ASSERT_TRUE(CicloEventi([&] { return QApplication::activeWindow() == finestra; }, 10000))
        << "active: " << (QApplication::activeWindow() ? qPrintable(QApplication::activeWindow()->windowTitle()) : "none");

    bool tagliata = false;
    double cpuAlTaglio = 0;
    QElapsedTimer dalTaglio;
    auto taglia = [&] {
        tagliata = true;
        cpuAlTaglio = TempoProcessore();
        dalTaglio.start();
        sim.stop(); // the other end of the line hangs up
    };
    QTimer guardia;
    guardia.setInterval(0); // at every pass of events: a request takes well under a millisecond here
    if (c.volte > 0) {
        QObject::connect(&guardia, &QTimer::timeout, &osservatore, [&] {
            if (!tagliata && hart.count(c.comando) >= c.volte)
                taglia();
        });
        guardia.start();
    }
    const int primaDellaLettura = hart.count(c.comando);
    c.avvia();
    if (c.volte == 0) {
        // The read runs through to its end: then the line goes.
        ASSERT_TRUE(CicloEventi([&] { return hart.count(c.comando) > primaDellaLettura && !c.lettura(); }, 120000))
            << hart.count(c.comando);
        ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        ASSERT_EQ(QApplication::activeWindow(), finestra);
        taglia();
    }
    ASSERT_TRUE(CicloEventi([&] { return tagliata; }, 120000));
    guardia.stop();

    // Found at once, from the window in front.
    ASSERT_TRUE(CicloEventi([&] { return !offerte.isEmpty() && !Messages().isEmpty(); }, 30000))
        << "no word of the loss " << hart.count(c.comando);
    const double finoAllaScelta = TempoProcessore() - cpuAlTaglio;
    const qint64 msAllaScelta = dalTaglio.elapsed();

    // Then two refresh periods in the program's own event loop, which
    // sleeps while nothing is due.
    // A program that spins gets as much processor as a busy loop beside
    // it; one at rest a small part, however busy the machine.
    QElapsedTimer riposo;
    riposo.start();
    double quota = 0, anello = 0;
    {
        const AnelloDiRiferimento riferimento;
        const int tickPrima = ticks;
        ASSERT_TRUE(CicloEventi([&] { return ticks >= tickPrima + 2; }, 60000));
        anello = riferimento.DelAnello();
        quota = anello > 0 ? riferimento.DelProgramma() / anello : 1.0;
    }
    std::printf("[ measure  ] %s: loss told after %lld ms, %.3f processor s; then %.1f%% of a busy loop's %.3f s "
                "over %lld ms\n",
                c.nome, static_cast<long long>(msAllaScelta), finoAllaScelta, quota * 100.0, anello,
                static_cast<long long>(riposo.elapsed()));
    EXPECT_LT(finoAllaScelta, 1.5) << "processor seconds from the hang-up to the port choice";
    EXPECT_LT(quota, 0.5) << "share of a busy loop's processor while nothing is due";

    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_TRUE(Messages().front().startsWith(QStringLiteral("Com Port Error\n\nCOM%1 was lost.").arg(c.porta)))
        << Messages().front().toStdString();
    EXPECT_EQ(MsgBoxTest::Log().front().type, kMsgCritical);
    EXPECT_EQ(offerte, QStringList{QStringLiteral("COM%1").arg(c.porta)}) << "the lost port offered once";
    QString perche;
    EXPECT_TRUE(c.comeDopoStop(&perche)) << perche.toStdString();
    EXPECT_EQ(General::ComunicazioneOK, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Finestre, HangUpDavanti,
    ::testing::Values(
        Davanti{"GraficoDopoLaLettura", 76, &ApriGrafico, [] { FrmGraf::instance()->CmdStartGraf->click(); },
                [] { return FrmGraf::instance()->m_bGrafRunning; }, 160, 0, &GraficoComeDopoStop}),
    [](const ::testing::TestParamInfo<Davanti>& i) { return std::string(i.param.nome); });

// The port lost and NOPORT chosen, the modem plugged in again but not
// chosen: each HART command the user gives says, in one box, that nothing
// was sent and how to get a device; Poll Device, which looks for a device,
// offers the lost port instead, as Device > Download does. Nothing reaches
// the modem's line while no port is chosen (Set As Default, which needs a
// device that told its state, is greyed), and the addresses shown stay as
// the loss left them (the long address went with the device; Poll Device
// does not say that no device was found, nor change what is shown).
TEST_F(LostHartDevice, CommandsWithNoPortSayThereIsNoDeviceAndSendNothing)
{
    SimActuator sim(63, 1);
    SimHart hart(sim);
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, 63));
    ASSERT_TRUE(WaitFor([&] { return !m->txtLongAddress->text().trimmed().isEmpty(); }, 30000));
    choice.port = QStringLiteral("NOPORT");
    sim.stop();
    ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1 && !m->PortaAperta(); }, 90000));
    const QString indirizzo = m->txtLongAddress->text();
    EXPECT_TRUE(indirizzo.isEmpty()) << "the long address of the device that went: " << indirizzo.toStdString();
    SimActuator tornato(63, 1);
    SimHart hartTornato(tornato);
    hartTornato.install();
    ASSERT_TRUE(tornato.start());
    const QString parola = QStringLiteral("Nothing was sent: there is no device (no port is open).\nCOM63 was lost. "
                                          "Choose Device > Download to choose a port with a device on it.");
    FrmAdvanced* adv = FrmAdvanced::instance();
    struct Comando {
        const char* nome;
        QPushButton* pulsante;
        bool sceltaPorta; // the lost port is offered instead of a word
    };
    const Comando comandi[] = {
        {"Poll Device", m->CmdPoll, true},
        {"Refresh", m->CmdRefresh2, false},
        {"advanced Refresh", adv->CmdRefresh2, false},
    };
    // Set As Default needs a device that told its state: greyed, the
    // advanced window's line saying why; a click says and sends nothing.
    MsgBoxTest::Clear();
    EXPECT_FALSE(adv->CmdSetDefault->isEnabled());
    QTest::mouseClick(adv->CmdSetDefault, Qt::LeftButton);
    Pump(200);
    EXPECT_EQ(Messages(), QStringList{});
    EXPECT_EQ(adv->LbBloccato->text(), QString(parola).replace(QStringLiteral("Nothing was sent: "), QStringLiteral("Locked: ")));
    EXPECT_TRUE(hartTornato.requests().empty()) << "sent to the modem not chosen";
    offerte.clear();
    osserva = [&](FrmSelezione& d) { offerte << d.CmbPorta->currentText(); };
    for (const Comando& c : comandi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        const qsizetype offertePrima = offerte.size();
        c.pulsante->click();
        if (c.sceltaPorta) {
            // NOPORT chosen again: nothing is said, nothing is polled.
            ASSERT_TRUE(WaitFor([&] { return offerte.size() > offertePrima; }, 10000)) << "no port offered";
            Pump(200);
            EXPECT_EQ(offerte.mid(offertePrima), QStringList{QStringLiteral("COM63")});
            EXPECT_EQ(Messages(), QStringList{});
        } else {
            ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 10000)) << "no word";
            Pump(200);
            EXPECT_EQ(Messages(), QStringList{parola});
            EXPECT_EQ(offerte.size(), offertePrima);
        }
        EXPECT_EQ(m->txtLongAddress->text(), indirizzo);
        EXPECT_TRUE(hartTornato.requests().empty()) << "sent to the modem not chosen";
    }
    osserva = nullptr;
    EXPECT_FALSE(m->PortaAperta());
}

} // namespace

namespace {

// How the line goes under a curve send: the modem pulled out with its port
// number (the device file gone from the list), only its line closed (the
// number still names a device file, which no longer opens), or a modem
// whose device file goes while its line, still open, brings nothing more (a
// USB adapter pulled out that reports no hang-up: the request times out,
// and the port no longer opens again).
enum class Taglio { LineaChiusa, Tolto, FileSparito };

struct CurvaPersa {
    const char* nome;
    int porta;
    Taglio taglio;
    const char* primaRiga;  // the port's line in the box, %1 the device file
};

void PrintTo(const CurvaPersa& c, std::ostream* os)
{
    *os << c.nome;
}

class CurvaSuPerdita : public LostHartDevice, public ::testing::WithParamInterface<CurvaPersa> {};

// The line goes while the curve editor sends its curve over HART: one box
// says that the port was lost and that the curve send stopped, the editor
// says so, and the reasons shown afterwards say that the port was lost, not
// that it could not be opened.
TEST_P(CurvaSuPerdita, TheLossIsSaidOnceWithTheCurveSendAndTheReasonSaysLost)
{
    const CurvaPersa& c = GetParam();
    SimActuator sim(c.porta, 1);
    SimHart hart(sim);
    sim.setWord(66, 0); // Out Of Service: the curve may be sent
    ASSERT_NO_FATAL_FAILURE(AvviaCon(sim, hart, c.porta));
    ASSERT_TRUE(Accedi(1));
    const QString porta = QStringLiteral("COM%1").arg(c.porta);
    QString primaRiga = QString::fromLatin1(c.primaRiga);
    if (primaRiga.contains(QStringLiteral("%1")))
        primaRiga = primaRiga.arg(sim.devicePath());

    // The line goes once the device has taken the first values.
    bool tagliata = false;
    QTimer taglia;
    taglia.setInterval(0);
    QObject::connect(&taglia, &QTimer::timeout, &osservatore, [&] {
        if (!tagliata && hart.count(225) >= 3) {
            tagliata = true;
            switch (c.taglio) {
            case Taglio::LineaChiusa:
                sim.closeLine();
                break;
            case Taglio::Tolto:
                sim.stop();
                break;
            case Taglio::FileSparito:
                hart.setSilent(true);
                PortRegistry::Unregister(c.porta);
                break;
            }
        }
    });
    choice.port = QStringLiteral("NOPORT");
    offerte.clear();
    osserva = [&](FrmSelezione& d) { offerte << d.CmbPorta->currentText(); };
    // What the engineer reads in the curve editor (modal): its line after
    // the send, and, opened again, whether Send is offered and why not.
    QString esito, motivo;
    bool inviaDopo = true;
    int aperture = 0;
    {
        UtenteModale curva(Risponde<FrmTable>([&](FrmTable& d) {
            if (++aperture == 1) {
                if (!WaitFor([&] { return d.CmdInvia->isEnabled(); }, 30000)) {
                    ADD_FAILURE() << "Send not offered: " << m->LbWarning->text().toStdString();
                    d.CmdEsc->click();
                    return;
                }
                MsgBoxTest::Clear();
                // The box is read for a while: what runs behind it runs.
                MsgBoxTest::SetReadingTime(2000);
                taglia.start();
                d.CmdInvia->click();
                if (!WaitFor([&] { return !m->SendingTable && General::PortCom == -1 && !MsgBoxTest::Log().empty(); },
                             90000))
                    ADD_FAILURE() << "the send did not end: " << Messages().join('|').toStdString();
                taglia.stop();
                esito = d.LbDialog->text();
            } else {
                inviaDopo = d.CmdInvia->isEnabled();
                motivo = d.LbDialog->text();
            }
            d.CmdEsc->click();
        }), 120000);
        m->CmdTable->click();
        ASSERT_EQ(aperture, 1);
        ASSERT_TRUE(tagliata);
        osserva = nullptr;
        EXPECT_EQ(Messages(),
                  QStringList{QStringLiteral("Com Port Error\n\n") + primaRiga +
                              QStringLiteral(".\n\nThe curve send stopped: the port was lost.\nThe device may hold "
                                             "part of the curve: send it again (Customer Table > Send) once a device "
                                             "is on the port.\n\n") +
                              kControllaPersa});
        EXPECT_EQ(offerte, QStringList{porta}) << "the lost port offered, once";
        EXPECT_EQ(esito, QStringLiteral("KO - the port was lost")) << esito.toStdString();

        // The engineer comes back to the curve editor: locked, and why.
        m->CmdTable->click();
        ASSERT_EQ(aperture, 2);
    }
    const QString perche = QStringLiteral("there is no device (no port is open).\n") + porta +
                           QStringLiteral(" was lost. Choose Device > Download to choose a port with a device on it.");
    EXPECT_FALSE(inviaDopo);
    EXPECT_EQ(motivo, QStringLiteral("Locked: ") + perche) << motivo.toStdString();
    // A command given now says the same.
    MsgBoxTest::SetReadingTime(0);
    MsgBoxTest::Clear();
    m->CmdRefresh2->click();
    ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 10000));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("Nothing was sent: ") + perche});
    frmLogin::instance()->Reset();
}

INSTANTIATE_TEST_SUITE_P(
    LineaChiusaEPortaTolta, CurvaSuPerdita,
    ::testing::Values(CurvaPersa{"LineClosed", 241, Taglio::LineaChiusa, "COM241 (%1) was lost"},
                      CurvaPersa{"ModemPulledOut", 242, Taglio::Tolto, "COM242 was lost"},
                      CurvaPersa{"DeviceFileGone", 247, Taglio::FileSparito, "COM247 was lost"}),
    [](const ::testing::TestParamInfo<CurvaPersa>& i) { return std::string(i.param.nome); });

} // namespace
