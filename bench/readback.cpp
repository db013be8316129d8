// Duration of a full read-back against the simulated actuator, from the
// start of the download (the device's answer to variable 50) to
// "Download ok", beside its floor: one request per 10 ms sender tick for
// every variable of the list.
//
//   build/bench_readback [firmware version, default 527]
#include "SimActuator.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/Download.h"
#include "device/EventTexts.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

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
    MsgBoxTest::Enable(); // the end notice shows without waiting for a person
    DataDef::InitNomiEventi();

    const int version = argc > 1 ? std::atoi(argv[1]) : 527;
    constexpr int kPort = 43;
    SimActuator sim(kPort, 1);
    sim.setWord(118, version);
    if (!sim.start()) {
        std::fprintf(stderr, "cannot open a pseudo-terminal\n");
        return 1;
    }
    General::MCom = 0;
    General::PortCom = kPort;
    General::TipoAppli = 1;
    General::VersioneDSP = version;
    frmMain* w = frmMain::instance();
    w->CreaCodaAltaVelocita();
    w->InizializzaSeriale();
    if (!w->MSComDSP->PortOpen()) {
        std::fprintf(stderr, "cannot open the port\n");
        return 1;
    }

    QElapsedTimer clock;
    w->OsservaRisposta = [&clock](int32_t var, const QString&) {
        if (var == 50 && !clock.isValid())
            clock.start();
    };
    frmOK::instance()->LblStato->clear(); // its design-time caption is the one awaited
    w->SendChar(QStringLiteral("00320"));
    QElapsedTimer limit;
    limit.start();
    auto ok = [] { return frmOK::instance()->LblStato->text() == QStringLiteral("Download ok"); };
    while (!ok() && limit.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (!ok() || !clock.isValid()) {
        std::fprintf(stderr, "the read-back did not end\n");
        return 1;
    }
    const double seconds = clock.nsecsElapsed() / 1e9;
    int requested = 0;
    for (int i = 0; i < Download::NumDownload; ++i)
        requested += Download::ListaDownload[i].NumPar != 0;
    requested += 1; // the version, read before the list is built
    const double floor = requested * w->TimerComDSP->interval() / 1000.0;
    std::printf("read-back of firmware %d: %d variables in %.3f s; floor %.3f s "
                "(%d x %d ms); ratio %.3f\n",
                version, requested, seconds, floor, requested, w->TimerComDSP->interval(),
                seconds / floor);
    w->RilasciaLinkAltaVelocita();
    sim.stop();
    return 0;
}
