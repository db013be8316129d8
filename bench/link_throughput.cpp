// Throughput of the high-speed link: a long series of distinct reads sent
// through frmMain::SendChar to the simulated actuator over a pseudo-terminal.
// The sender ticks every 10 ms and sends at most one request per tick, so
// 100 requests a second is the ceiling this compares against.
//
//   build/bench_link_throughput [requests]
#include "SimActuator.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>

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

    const int total = argc > 1 ? std::max(10, atoi(argv[1])) : 1000;
    constexpr int kPort = 42;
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
    int answered = 0;
    w->OsservaRisposta = [&](int32_t, const QString&) { ++answered; };

    // Keep a few requests waiting so that the sender never idles for lack
    // of work; every text is distinct (variables 1000 onwards).
    int sent = 0;
    int ticks = 0;
    QObject::connect(w->TimerComDSP, &QTimer::timeout, [&] { ++ticks; });
    QElapsedTimer clock;
    clock.start();
    while (answered < total && clock.elapsed() < 600000) {
        while (sent < total && sent - answered < 8)
            w->SendChar(HexWord(1000 + sent++) + QStringLiteral("0"));
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    const double rate = answered / seconds;
    const double floor = 1000.0 / w->TimerComDSP->interval();
    std::printf("requests answered: %d of %d in %.2f s (%d sender ticks, %.2f ms apart)\n",
                answered, total, seconds, ticks, 1000.0 * seconds / std::max(ticks, 1));
    std::printf("throughput: %.1f requests/s; sender tick floor %.1f requests/s; ratio %.3f\n",
                rate, floor, rate / floor);
    w->RilasciaLinkAltaVelocita();
    sim.stop();
    return answered == total ? 0 : 1;
}
