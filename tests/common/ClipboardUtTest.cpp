/*
 * Checks that a window's image replaces whatever the clipboard held. The fixture prepares a widget
 * of known size and colour, so the captured image can be judged by its dimensions and one pixel.
 * The second test covers the choice of window when none is passed.
 */
#include "common/ClipboardUt.h"

#include "TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMimeData>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ClipboardUtTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this the background need not be painted in the palette colour that the pixel
        // test looks for.
        window.setAutoFillBackground(true);
        QPalette pal = window.palette();
        pal.setColor(QPalette::Window, QColor(0, 128, 255));
        window.setPalette(pal);
        window.resize(120, 80);
    }
    QWidget window;
};

TEST_F(ClipboardUtTest, CapturePutsTheWindowImageOnTheClipboard)
{
    window.show();
    // Old text shows whether the capture clears other formats, not just adds an image.
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    CopiaFinestraInClipboard(&window);
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(120, 80) * window.devicePixelRatio());
    EXPECT_EQ(image.pixelColor(60, 40).rgb(), QColor(0, 128, 255).rgb());
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(ClipboardUtTest, CaptureTakesTheActiveWindowAndEmptiesTheClipboardWithoutOne)
{
    QGuiApplication::clipboard()->setText(QStringLiteral("old"));
    // The cast makes the null a QWidget pointer; with no active window, the old text must go and
    // no image may appear.
    CopiaFinestraInClipboard(static_cast<QWidget*>(nullptr));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(QGuiApplication::clipboard()->image().isNull());

    window.show();
    window.activateWindow();
    if (!WaitFor([&] { return QApplication::activeWindow() == &window; }))
        GTEST_SKIP() << "the platform activates no window";
    CopiaFinestraInClipboard();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), QSize(120, 80) * window.devicePixelRatio());
}

} // namespace
