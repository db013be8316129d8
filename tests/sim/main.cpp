// ylvane-sim: a simulated actuator on a pseudo-terminal.
// Registers the terminal as port N in the settings, prints "N path" and
// answers until it is ended.
#include "SimDevice.h"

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

const char* const kUsage =
    "usage: ylvane-sim [--port N] [--type 1|2] [--link hs|hart]\n"
    "  --port N     port number registered in the settings (1 to 255, default 90)\n"
    "  --type 1|2   1 pneumatic (default), 2 hydraulic\n"
    "  --link L     hs: the high-speed link (default); hart: a HART field device\n"
    "               at polling address 0 (start the program with \"1 N\")\n"
    "  --help       print this text and exit\n";
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    int port = 90;
    int type = 1;
    QString link = QStringLiteral("hs");
    bool ok = true;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::fputs(kUsage, stdout);
            return 0;
        }
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--port") && hasValue)
            port = args[++i].toInt(&ok);
        else if (a == QLatin1String("--type") && hasValue)
            type = args[++i].toInt();
        else if (a == QLatin1String("--link") && hasValue)
            link = args[++i];
        else
            ok = false;
        if (!ok)
            break;
    }
    if (!ok || port < 1 || port > 255 || (type != 1 && type != 2) ||
        (link != QLatin1String("hs") && link != QLatin1String("hart"))) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Ready for an end before the line is announced: whoever reads the line
    // may end the simulator at once, and the port number must still leave
    // the settings then.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    SimDevice device(port, type, link == QLatin1String("hart"));
    if (!device.start()) {
        std::fprintf(stderr, "ylvane-sim: cannot open a pseudo-terminal\n");
        return 1;
    }
    SimActuator& sim = device.actuator();
    std::printf("%d %s\n", port, qPrintable(sim.devicePath()));
    std::fflush(stdout);
    while (!g_stop)
        ::usleep(50 * 1000);
    device.stop(); // the port number leaves the settings with the device
    return 0;
}
