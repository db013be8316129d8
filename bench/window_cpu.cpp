// Processor time of the program's own thread while a window stands in front
// on a connected device: the main window (its slow refresh), then the
// advanced window (its own refresh, every 250 ms). The program and the
// simulated actuator run in this process, the actuator on its own thread,
// whose time is not counted. Beside each share, the area the window in front
// repainted per second: a value that changes should repaint its box, not
// the window.
//
//   build/bench_window_cpu [seconds] [type: 1 pneumatic, 2 hydraulic]
#include "SimActuator.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QPaintEvent>
#include <QEventLoop>
#include <QTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>

namespace {

double TempoThread()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Runs the event loop (sleeping while nothing happens) until `fatto` or
// `ms` have passed.
bool Attendi(const std::function<bool()>& fatto, int ms)
{
    QEventLoop ciclo;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, &ciclo, [&] {
        if (fatto())
            ciclo.quit();
    });
    QTimer fine;
    fine.setSingleShot(true);
    QObject::connect(&fine, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    guarda.start(100);
    fine.start(ms);
    if (!fatto())
        ciclo.exec();
    return fatto();
}

// Adds up the area of the paint events of one window's widgets.
class AreaDipinta : public QObject {
public:
    explicit AreaDipinta(const QWidget* finestra) : finestra_(finestra) { qApp->installEventFilter(this); }
    ~AreaDipinta() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint && o->isWidgetType() && static_cast<QWidget*>(o)->window() == finestra_) {
            const QRect r = static_cast<QPaintEvent*>(e)->rect();
            area += static_cast<qint64>(r.width()) * r.height();
        }
        return false;
    }
    qint64 area = 0;

private:
    const QWidget* finestra_;
};

struct Costo {
    double core = 0;          // share of one core, %
    double pixelSecondo = 0;  // area the window in front repainted per second
};

// Share of one core the program's thread takes over `seconds`, and what
// `finestra` repainted meanwhile.
Costo Misura(int seconds, const QWidget* finestra)
{
    AreaDipinta dipinta(finestra);
    const double t0 = TempoThread();
    Attendi([] { return false; }, seconds * 1000);
    return {100.0 * (TempoThread() - t0) / seconds, static_cast<double>(dipinta.area) / seconds};
}

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit() + "/config");
    qputenv("XDG_DATA_HOME", home.path().toLocal8Bit() + "/data");
    qputenv("XDG_RUNTIME_DIR", home.path().toLocal8Bit() + "/runtime");
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    MsgBoxTest::Enable();

    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int type = argc > 2 && std::atoi(argv[2]) == 1 ? 1 : 2;
    constexpr int kPort = 43;
    SimActuator sim(kPort, type);
    if (!sim.start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    frmMain* m = frmMain::instance();
    m->Form_Load(QStringLiteral("0 %1 %2").arg(kPort).arg(type));
    m->show();
    if (!Attendi([m] { return !m->PrimaAttivazione && !m->DownloadInAttesa && !FrmWait::instance()->isVisible() &&
                                !m->TPosPerc->text().isEmpty(); },
                 120000)) {
        std::fprintf(stderr, "the start-up did not end\n");
        return 1;
    }
    Attendi([] { return false; }, 2000);
    const Costo principale = Misura(seconds, m);

    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->show();
    adv->raise();
    adv->activateWindow();
    // Offscreen no window manager activates it: as it comes to the front.
    adv->Form_Activate();
    Attendi([] { return false; }, 2000);
    const Costo avanzata = Misura(seconds, adv);
    adv->CmdChiudi_Click();

    std::printf("%s device, %d s each: main window in front %.2f%% of one core (repainted %.0f px/s), "
                "advanced window %.2f%% (repainted %.0f px/s)\n",
                type == 1 ? "pneumatic" : "hydraulic", seconds, principale.core, principale.pixelSecondo, avanzata.core,
                avanzata.pixelSecondo);
    m->Form_Unload();
    sim.stop();
    return 0;
}
