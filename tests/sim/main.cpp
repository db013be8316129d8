// ylvane-sim: a simulated actuator on a pseudo-terminal.
//   ylvane-sim --port N [--type 1|2]
// Registers the terminal as port N in the settings, prints "N path" and
// answers until it is ended.
#include "SimActuator.h"
#include "SimUpload.h"

#include <QCoreApplication>
#include <QStringList>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int)
{
    g_stop = 1;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int port = 90;
    int type = 1;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--port"))
            port = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--type"))
            type = args[i + 1].toInt();
    }
    if (port < 1 || port > 255 || (type != 1 && type != 2)) {
        std::fprintf(stderr, "usage: ylvane-sim --port 1..255 [--type 1|2]\n");
        return 2;
    }
    SimActuator sim(port, type);
    if (!sim.start()) {
        std::fprintf(stderr, "ylvane-sim: cannot open a pseudo-terminal\n");
        return 1;
    }
    SimUpload upload(sim);
    upload.install();
    std::printf("%d %s\n", port, qPrintable(sim.devicePath()));
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    while (!g_stop)
        ::usleep(50 * 1000);
    sim.stop();
    return 0;
}
