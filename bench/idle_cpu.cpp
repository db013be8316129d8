// CPU share of the program while it sits idle on the high-speed link with
// live polling: the real program and the real simulated actuator, each in
// its own process, a private settings folder for both. After the start-up
// read-back has had time to end, the program's own processor time (user and
// system, from /proc) is measured over a window (20 s by default).
//
//   build/bench_idle_cpu [seconds]
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

// utime + stime of a process, in clock ticks.
long long TempoCpu(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray stat = f.readAll();
    // Fields after the command name, which is in parentheses.
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return -1;
    return fields[11].toLongLong() + fields[12].toLongLong();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const QString dir = QCoreApplication::applicationDirPath();
    QTemporaryDir home;
    QDir().mkpath(home.path() + QStringLiteral("/runtime"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.path() + QStringLiteral("/data"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home.path() + QStringLiteral("/runtime"));
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    constexpr int kPort = 94;
    QProcess sim;
    sim.setProcessEnvironment(env);
    sim.start(dir + QStringLiteral("/ylvane-sim"),
              {QStringLiteral("--port"), QString::number(kPort), QStringLiteral("--type"), QStringLiteral("1")});
    if (!sim.waitForReadyRead(10000)) {
        std::fprintf(stderr, "the simulated actuator did not start\n");
        return 1;
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(dir + QStringLiteral("/ylvane"),
                  {QStringLiteral("0"), QString::number(kPort), QStringLiteral("1")});
    if (!program.waitForStarted(10000)) {
        std::fprintf(stderr, "the program did not start\n");
        return 1;
    }
    // Start-up, read-back and its end notice.
    QThread::sleep(10);
    const long long t0 = TempoCpu(program.processId());
    QThread::sleep(static_cast<unsigned long>(seconds));
    const long long t1 = TempoCpu(program.processId());
    program.kill();
    program.waitForFinished(5000);
    sim.terminate();
    sim.waitForFinished(5000);
    if (t0 < 0 || t1 < 0) {
        std::fprintf(stderr, "the program ended before the measurement\n");
        return 1;
    }
    const double share = 100.0 * static_cast<double>(t1 - t0) /
                         (static_cast<double>(sysconf(_SC_CLK_TCK)) * seconds);
    std::printf("idle CPU over %d s: %.2f%% of one core (goal: under 2%%)\n", seconds, share);
    return 0;
}
