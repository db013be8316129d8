// Entry point of every test executable: a QApplication on the offscreen
// platform and a private settings, data and runtime folder for this process,
// so that tests never touch the user's settings and can run side by side.
#include "common/Collocazione.h"
#include "common/Messages.h"
#include "link/TempiLink.h"

#include <QApplication>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A box's reading time holds for the test that set it only, whether or not
// it got as far as putting it back; so do the link's times a test shortened:
// every test starts with the real ones.
class ReadingTimeReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { TempiLink::Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        MsgBoxTest::SetReadingTime(0);
        TempiLink::Reset();
    }
};

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    home.setAutoRemove(true);
    const QByteArray base = home.path().toLocal8Bit();
    qputenv("XDG_CONFIG_HOME", base + "/config");
    qputenv("XDG_DATA_HOME", base + "/data");
    qputenv("XDG_CACHE_HOME", base + "/cache");
    qputenv("XDG_RUNTIME_DIR", base + "/runtime");
    qputenv("YLVANE_TEST_HOME", base);
    // The installation's configuration (passwords) of the tests' own.
    qputenv("YLVANE_INSTALL_CONFIG", base + "/install/Installation.conf");
    // Offscreen, the screen is a laptop's 1280 x 720, so that every window
    // is shown and placed as on the smallest screen the program serves.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        QFile screens(home.filePath(QStringLiteral("screens.json")));
        if (screens.open(QIODevice::WriteOnly))
            screens.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 720}]})");
        screens.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    // Qt's own file dialog, whatever the desktop: the tests answer it as a
    // user would, through its widgets.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    CollocaOgniFinestra(app);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new ReadingTimeReset);
    return RUN_ALL_TESTS();
}
