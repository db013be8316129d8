// Windows open whole on the 1280 x 720 screen of the tests, the first time
// too. A window manager frames a window only once it is shown: until then
// the placement assumes a title bar, and that title bar must stand on the
// screen as well as the window under it. The offscreen platform draws a
// thin frame at once around a window that asks for one, and none around a
// window that does not: such a window is shown here as one whose frame is
// not known yet.
#include "common/Collocazione.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>
#include <ostream>

namespace {

struct Apertura {
    const char* name;
    QSize size;         // the size the window asks for
    QPoint left;        // where it was left before; (-1, -1): never placed
    bool framed;        // false: its frame is not known when it is placed
};

void PrintTo(const Apertura& a, std::ostream* os)
{
    *os << a.name;
}

// The window with the frame the window system will put around it: its
// frame where one is known, else the assumed title bar above it.
QRect ConCornice(const QWidget* w)
{
    QRect r = w->frameGeometry();
    if (r.top() == w->geometry().top())
        r.setTop(r.top() - kBarraTitolo);
    return r;
}

std::string Testo(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

class FirstOpening : public ::testing::TestWithParam<Apertura> {};

TEST_P(FirstOpening, PutsTheWholeFrameInsideTheWorkArea)
{
    const Apertura a = GetParam();
    QWidget w;
    if (!a.framed)
        w.setWindowFlag(Qt::FramelessWindowHint);
    w.setWindowTitle(QStringLiteral("Probe"));
    w.setMinimumSize(200, 150);
    w.resize(a.size);
    if (a.left != QPoint(-1, -1))
        w.move(a.left);
    // Not framed yet: the window system has not drawn anything around it.
    ASSERT_EQ(w.frameGeometry(), w.geometry());
    const QRect area = w.screen()->availableGeometry();
    ASSERT_EQ(area, QRect(0, 0, 1280, 720));

    w.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(w.frameGeometry() == w.geometry(), !a.framed);
    const QRect first = ConCornice(&w);
    EXPECT_GE(first.top(), area.top()) << "the title bar is above the screen: " << Testo(first);
    EXPECT_TRUE(area.contains(first)) << Testo(first) << " of " << Testo(area);
    // What fits is not shrunk.
    if (a.size.height() + kBarraTitolo <= area.height() && a.size.width() + 4 <= area.width()) {
        EXPECT_EQ(w.size(), a.size);
    }

    // A later opening leaves it where it stands.
    const QRect where = w.geometry();
    w.hide();
    w.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(w.geometry(), where);
}

INSTANTIATE_TEST_SUITE_P(
    Placement, FirstOpening,
    ::testing::Values(
        // As tall as the advanced window: with its title bar it just fits.
        Apertura{"AlmostAsTallAsTheArea", QSize(1000, 684), QPoint(-1, -1), false},
        Apertura{"FillsTheAreaBelowItsTitleBar", QSize(1280, 690), QPoint(-1, -1), false},
        Apertura{"TallerThanTheArea", QSize(900, 800), QPoint(-1, -1), false},
        Apertura{"SmallAndCentred", QSize(400, 300), QPoint(-1, -1), false},
        Apertura{"LeftAtTheTopEdge", QSize(400, 300), QPoint(100, 0), false},
        Apertura{"LeftAboveTheScreen", QSize(400, 300), QPoint(-200, -200), false},
        Apertura{"LeftBelowTheScreen", QSize(400, 300), QPoint(1200, 700), false},
        Apertura{"TallAndLeftLow", QSize(700, 684), QPoint(50, 400), false},
        // Framed at once, the frame drawn is the frame placed.
        Apertura{"FramedAlmostAsTallAsTheArea", QSize(1000, 684), QPoint(-1, -1), true},
        Apertura{"FramedTallerThanTheArea", QSize(900, 800), QPoint(-1, -1), true},
        Apertura{"FramedLeftAboveTheScreen", QSize(400, 300), QPoint(-200, -200), true},
        Apertura{"FramedLeftBelowTheScreen", QSize(400, 300), QPoint(1200, 700), true}),
    [](const ::testing::TestParamInfo<Apertura>& i) { return std::string(i.param.name); });

TEST(Placement, ADialogCentredOverAWindowAtTheTopKeepsItsTitleBarOnTheScreen)
{
    // The owner stands at the top of the screen; the dialog centred over it
    // would reach above the screen with its own title bar.
    QWidget owner;
    owner.setWindowTitle(QStringLiteral("Owner"));
    owner.resize(800, 100);
    owner.move(0, 0);
    owner.show();
    QCoreApplication::processEvents();
    QWidget dialog(&owner, Qt::Dialog | Qt::FramelessWindowHint);
    dialog.setWindowTitle(QStringLiteral("Dialog"));
    dialog.resize(300, 400);
    dialog.show();
    QCoreApplication::processEvents();
    const QRect area = dialog.screen()->availableGeometry();
    EXPECT_TRUE(area.contains(ConCornice(&dialog))) << Testo(ConCornice(&dialog));
}

} // namespace
