// A HART device lost while the main window polls it: the loss is shown
// once, the link lamp shows it, the live refresh goes on at its pace, and
// the loss is shown again only after the device has answered in between.
// A Download the user starts meanwhile still says why it fails.
// The program runs from its own start-up on the simulated actuator's line;
// everything moves on the program's real timers.
#include "SimHart.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "platform/ShapeLamp.h"

#include <QApplication>
#include <QColor>
#include <QElapsedTimer>
#include <QEvent>
#include <QTest>
#include <QTimer>
#include <ostream>
#include <string>
#include <vector>

namespace {

const QColor kRosso(255, 0, 0);
const QColor kGiallo(255, 255, 0);

class LostHartDevice : public StartupFixture {
protected:
    void TearDown() override
    {
        m->TmrRefHart->stop();
        m->hide();
        SerialWrapper::ChiudiPorta();
        General::StatoPorta = -1;
        m->txtLongAddress->clear();
        StartupFixture::TearDown();
    }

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
        m->activateWindow();
        QApplication::setActiveWindow(m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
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
    std::vector<qint64> fineRefresh;
    std::vector<QColor> lampada;
    QObject osservatore; // last: its connections go before what they fill
};

TEST_F(LostHartDevice, AnEndedDeviceIsShownOnceWhileTheRefreshGoesOnAtItsPace)
{
    SimActuator sim(62, 1);
    SimHart hart(sim);
    hart.install();
    ASSERT_TRUE(sim.start());
    Avvia(62);
    ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= 1; }, 60000)) << "one whole refresh answered";
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return m->Shape1->fillColor() == kGiallo; }, 10000));

    sim.stop();
    ASSERT_TRUE(AttendiBox(1));
    const size_t allaPerdita = lampada.size();
    const size_t refreshAllaPerdita = fineRefresh.size();
    // Before the mend every refresh brought the box back: four more
    // refreshes (about half a minute at the program's pace) show none.
    ASSERT_TRUE(Refreshes(4));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("5) DLL Error 1 for Command 200")});

    // The lamp shows the loss in every lit phase since.
    const std::vector<QColor> accese = Accese(allaPerdita);
    ASSERT_GE(accese.size(), 4u);
    for (const QColor& c : accese)
        EXPECT_EQ(c, kRosso) << c.name().toStdString();
    EXPECT_EQ(General::ComunicazioneOK, 0);

    // The refresh goes on, each one 3000 ms after the end of the one before.
    EXPECT_TRUE(m->TmrRefHart->isActive());
    for (size_t i = refreshAllaPerdita; i + 1 < fineRefresh.size(); ++i) {
        const qint64 gap = fineRefresh[i + 1] - fineRefresh[i];
        EXPECT_GE(gap, 2900) << "refresh " << i;
        EXPECT_LE(gap, 30000) << "refresh " << i;
    }
}

TEST_F(LostHartDevice, ADeadPortIsShownOnceAndAgainOnlyAfterTheDeviceAnswered)
{
    // The port opens but nothing answers: the refresh's command 0 times out.
    // With the performance timing mode the time-out also asks whether to go
    // back to the default mode; the engineer answers No, and is asked with
    // the box only.
    SaveSetting(QStringLiteral("HART"), QStringLiteral("SendReceiveMode"), QStringLiteral("1"));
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
    const size_t allaRisposta = lampada.size();
    ASSERT_TRUE(WaitFor([&] { return m->Shape1->fillColor() == kGiallo; }, 10000));
    EXPECT_EQ(Messages(), primaPerdita);

    // Lost again: said again, once.
    sim.stop();
    ASSERT_TRUE(AttendiBox(3));
    ASSERT_TRUE(Refreshes(3));
    EXPECT_EQ(Messages(), primaPerdita + QStringList{QStringLiteral("5) DLL Error 1 for Command 200")});
    const std::vector<QColor> accese = Accese(allaRisposta);
    ASSERT_FALSE(accese.empty());
    EXPECT_EQ(accese.back(), kRosso);
}

// A Download the user starts on a lost device says why it fails, with the
// text of its failed request, then "Download aborted"; once per Download
// and at every Download, while the live refresh keeps to its one box per
// loss. The device either stops answering (time-out) or its line closes.
struct Perdita {
    const char* nome;
    bool lineaChiusa;
    const char* refresh;  // the live refresh's box, once
    const char* download; // each Download's box, once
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
    const int porta = p.lineaChiusa ? 66 : 65;
    SimActuator sim(porta, 1);
    SimHart hart(sim);
    hart.install();
    ASSERT_TRUE(sim.start());
    Avvia(porta);
    ASSERT_TRUE(WaitFor([&] { return hart.count(48) >= 1; }, 60000)) << "one whole refresh answered";
    ASSERT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();

    if (p.lineaChiusa)
        sim.stop();
    else
        hart.setSilent(true);
    ASSERT_TRUE(AttendiBox(1));
    ASSERT_TRUE(Refreshes(2));
    ASSERT_EQ(Messages(), QStringList{QString::fromLatin1(p.refresh)}) << "the refresh said it once";

    frmOK* ok = frmOK::instance();
    Notizia notizia(ok);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        MsgBoxTest::Clear();
        ok->hide();
        ok->LblStato->clear();
        notizia.boxPrima.clear();
        m->MnuDownload->trigger();
        ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && ok->isVisible(); }, 90000));
        EXPECT_EQ(Messages(), QStringList{QString::fromLatin1(p.download)});
        EXPECT_EQ(ok->LblStato->text(), QStringLiteral("Download aborted"));
        EXPECT_EQ(notizia.boxPrima, std::vector<size_t>{1}) << "the reason comes before the notice";
    }
    ok->hide();
    FrmWait::instance()->hide();

    // The refresh that goes on after the Downloads (the main window active
    // again) is quiet again.
    m->activateWindow();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    MsgBoxTest::Clear();
    ASSERT_TRUE(Refreshes(2));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SilenzioELineaChiusa, DownloadSuPerdita,
    ::testing::Values(Perdita{"Silenzio", false, "5) TIMEOUT for Command 200", "5) TIMEOUT for Command 12"},
                      Perdita{"LineaChiusa", true, "5) DLL Error 1 for Command 200", "5) DLL Error 1 for Command 12"}),
    [](const ::testing::TestParamInfo<Perdita>& i) { return std::string(i.param.nome); });

} // namespace
