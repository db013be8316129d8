// Time of one HART exchange (request frame out, reply frame parsed and
// decoded) against the simulated field device over a pseudo-terminal, next
// to the time the same bytes need on a 1200 baud line (11 bits a character:
// start, 8 data, odd parity, stop).
//
// Run by hand: build/bench_hart_exchange [exchanges]
#include "SimHart.h"
#include "common/General.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

// Times repeated command 3 exchanges and prints their mean, median and extremes beside the
// computed line time. The simulator opens its side of the port first, then SerialWrapper opens the
// same port number and its result is handed to the packet object. One command 0 exchange must
// succeed before the timed loop starts. At the end the port is closed before the simulator is
// stopped.
int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Set before QApplication exists, so that settings looked up later fall in the temporary
    // folder.
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/config");
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    // At least one run, also for text that atoi reads as 0, so the mean, median and extremes below
    // have a sample to work on.
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    constexpr int kPort = 7;
    SimActuator sim(kPort, 1);
    SimHart hart(sim);
    hart.install();
    if (!sim.start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    General::MCom = 1;
    General::ModCom = 1;
    General::PortCom = kPort;
    frmMain::instance();
    clsPacket pk;
    General::StatoPorta = static_cast<int16_t>(SerialWrapper::ApriPortaHart(kPort));
    pk.SetPortHandle(General::StatoPorta);
    if (General::StatoPorta != 0) {
        std::fprintf(stderr, "cannot open the HART port\n");
        return 1;
    }

    auto exchange = [&](int command, bool longFrame) {
        int16_t p = 0;
        pk.Prepare(static_cast<int16_t>(command), p);
        pk.Complete(static_cast<int16_t>(command), QStringLiteral("0"), longFrame);
        pk.SendRec(static_cast<int16_t>(command), QStringLiteral("0"), longFrame, 0);
        return pk.GetError();
    };
    // Long frames carry an address taken from the device's answer to command 0, so this
    // short-frame exchange comes first.
    if (exchange(0, false) != 0) {
        std::fprintf(stderr, "the device did not answer command 0\n");
        return 1;
    }

    // Command 3 (loop current and positions) as a long frame.
    std::vector<double> ms;
    int failures = 0;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        const int e = exchange(3, true);
        // Failed exchanges are kept too, so their times weigh on the mean and the extremes.
        ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        failures += e != 0;
    }
    std::sort(ms.begin(), ms.end());
    double sum = 0;
    for (double v : ms)
        sum += v;
    const int requestBytes = static_cast<int>(pk.RequestFrame().size());
    const int replyBytes = pk.ReceivedLength();
    // Each byte takes 11 / 1200 s, about 9.17 ms; 40 bytes in the two frames together would give
    // 366.7 ms.
    const double floorMs = (requestBytes + replyBytes) * 11 * 1000.0 / 1200.0;
    std::printf("HART exchange of command 3 (long frame), %d runs, %d failed\n", runs, failures);
    std::printf("  request %d bytes, reply %d bytes\n", requestBytes, replyBytes);
    std::printf("  measured over the pseudo-terminal: mean %.3f ms, median %.3f ms, min %.3f ms, max %.3f ms\n",
                sum / runs, ms[ms.size() / 2], ms.front(), ms.back());
    std::printf("  wire-time floor at 1200 baud, 11 bits a character: %.1f ms\n", floorMs);
    SerialWrapper::ChiudiPorta();
    sim.stop();
    // Status 2 tells failed exchanges from the setup failures above, which return 1.
    return failures == 0 ? 0 : 2;
}
