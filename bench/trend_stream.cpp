// The trend window keeping up with the sample stream: the simulated
// actuator streams a 48-character sample every 10 ms over a
// pseudo-terminal, the window acquires and redraws every 200 ms, and the
// program's own thread is timed. Prints samples sent by the device against
// samples received into the chart, and the CPU share of the program's
// thread (the simulator runs on a thread of its own and is not counted).
//
//   build/bench_trend_stream [seconds] [--shot file.png]
//
// With --shot it also saves a picture of the window during the acquisition.
#include "SimActuator.h"
#include "SimTrendStream.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <ctime>

namespace {

double CpuThread()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}

// Runs the event loop for `ms` milliseconds without spinning, as the
// program's own loop would.
void Attendi(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/config");
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit() + "/runtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    MsgBoxTest::Enable();

    const int seconds = argc > 1 ? std::max(3, atoi(argv[1])) : 30;
    QString shot;
    for (int i = 1; i + 1 < argc; ++i)
        if (QString::fromLocal8Bit(argv[i]) == QStringLiteral("--shot"))
            shot = QString::fromLocal8Bit(argv[i + 1]);
    constexpr int kPort = 43;
    SimActuator sim(kPort, 1);
    if (!sim.start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    General::MCom = 0;
    General::PortCom = kPort;
    General::TipoAppli = 1;
    frmMain* w = frmMain::instance();
    w->CreaCodaAltaVelocita();
    w->InizializzaSeriale();
    if (!w->MSComDSP->PortOpen()) {
        std::fprintf(stderr, "cannot open the port\n");
        return 1;
    }
    FrmGraf* g = FrmGraf::instance();
    g->resize(1200, 800);
    g->show();
    Attendi(300);

    QElapsedTimer wall;
    wall.start();
    const double cpu0 = CpuThread();
    g->StartGrafico();
    if (!shot.isEmpty())
        for (int i = 3; i <= 5; ++i)
            g->CkDraw[static_cast<size_t>(i)]->setChecked(true);
    Attendi(seconds * 1000);
    if (!shot.isEmpty()) {
        g->Grafico->ZoomAll(10000);
        Attendi(300);
        g->grab().save(shot);
    }
    // The device ends its stream; what it has sent is then all on its way.
    sim.trendStream().stopStream();
    Attendi(500);
    const double cpu = CpuThread() - cpu0;
    const double secs = static_cast<double>(wall.elapsed()) / 1000.0;
    const int sent = sim.trendStream().samplesSent();
    const int received = g->Grafico->NumPunti();
    g->StopGrafico();

    std::printf("trend stream, %d s: samples sent %d, received and drawn %d (%d lost), "
                "%.1f samples/s\n",
                seconds, sent, received, sent - received, received / secs);
    std::printf("stream requests %d (continuations included)\n", sim.trendStream().starts());
    std::printf("program thread CPU %.2f s of %.2f s: %.1f %% of a core\n", cpu, secs, 100.0 * cpu / secs);
    sim.stop();
    return 0;
}
