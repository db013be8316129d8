/*
 * Puts one grid into a shown and activated window and gives tests pointer and key actions on it.
 * Pointer actions map a grid point to the window and send it to the native window handle, so the
 * window has to be shown before them; keys go to the focused widget. The constructor connects the
 * grid's signals last, and from then on each connected signal appends a line to the shared list of
 * events, which tests can compare or clear.
 */
#pragma once
// A window holding one grid, driven through the window system as a person
// would drive it, and a recorder of the grid's events in their order.
#define QTEST_QPA_MOUSE_HANDLING
#include "common/ucGrid.h"

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <memory>

struct GridHost {
    std::unique_ptr<QWidget> window;
    // Belongs to the window, its Qt parent, and is deleted with it; a test must not delete it.
    ucGrid* grid = nullptr;
    QStringList events;

    explicit GridHost(int width = 400, int height = 200)
        : window(std::make_unique<QWidget>())
    {
        window->resize(width, height);
        grid = new ucGrid(window.get());
        grid->setGeometry(0, 0, width, height);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        (void)QTest::qWaitForWindowActive(window.get());
        Record();
    }

    QLineEdit* editor() const { return grid->findChild<QLineEdit*>(QStringLiteral("txtEdit")); }
    // isHidden() tells whether the editor itself was hidden, whatever the state of the window
    // around it.
    bool editorShown() const { return !editor()->isHidden(); }

    // Pointer actions at a point of the grid.
    void press(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mousePress(window->windowHandle(), b, {}, grid->mapTo(window.get(), p)); }
    void release(QPoint p, Qt::MouseButton b = Qt::LeftButton) { QTest::mouseRelease(window->windowHandle(), b, {}, grid->mapTo(window.get(), p)); }
    void move(QPoint p) { QTest::mouseMove(window->windowHandle(), grid->mapTo(window.get(), p)); }
    void click(QPoint p, Qt::MouseButton b = Qt::LeftButton) { press(p, b); release(p, b); }
    // The centre of the cell (row, col) while nothing is scrolled.
    QPoint centre(int row, int col) const
    {
        // Widths are taken from the header row and heights from the fixed column. With the default
        // 70 by 20 cells, (1, 1) gives x = 70 + 35 = 105 and y = 20 + 10 = 30.
        int x = 0;
        for (int c = 0; c < col; ++c)
            x += grid->FldWidth(0, c);
        int y = 0;
        for (int r = 0; r < row; ++r)
            y += grid->FldHeight(r, 0);
        return { x + grid->FldWidth(0, col) / 2, y + grid->FldHeight(row, 0) / 2 };
    }

    // Keys go to whatever has the keyboard focus.
    static void key(Qt::Key k) { QTest::keyClick(static_cast<QWidget*>(nullptr), k); }
    static void type(const QString& text) { QTest::keyClicks(static_cast<QWidget*>(nullptr), text); }

private:
    void Record()
    {
        // Gives the shortest usual form, so 12.0f is recorded as "12" and expected texts need no
        // trailing zeros.
        auto n = [](float v) { return QString::number(static_cast<double>(v)); };
        QObject::connect(grid, &ucGrid::Click, grid, [this](int a, int b, int c, int d) {
            events << QStringLiteral("Click %1,%2,%3,%4").arg(a).arg(b).arg(c).arg(d);
        });
        QObject::connect(grid, &ucGrid::DblClick, grid, [this] { events << QStringLiteral("DblClick"); });
        QObject::connect(grid, &ucGrid::ChangeData, grid, [this](int r, int c) {
            events << QStringLiteral("ChangeData %1,%2").arg(r).arg(c);
        });
        QObject::connect(grid, &ucGrid::MouseDown, grid, [this, n](int b, int s, float x, float y) {
            events << QStringLiteral("MouseDown %1,%2,%3,%4").arg(b).arg(s).arg(n(x), n(y));
        });
        QObject::connect(grid, &ucGrid::MouseUp, grid, [this, n](int b, int s, float x, float y) {
            events << QStringLiteral("MouseUp %1,%2,%3,%4").arg(b).arg(s).arg(n(x), n(y));
        });
        // Recorded without buttons or position, so a test can check that moves arrived but not
        // where.
        QObject::connect(grid, &ucGrid::MouseMove, grid, [this](int, int, float, float) {
            events << QStringLiteral("MouseMove");
        });
        QObject::connect(grid, &ucGrid::ScrollColumnsToEnd, grid, [this] { events << QStringLiteral("ScrollColumnsToEnd"); });
        QObject::connect(grid, &ucGrid::ScrollRowsToEnd, grid, [this] { events << QStringLiteral("ScrollRowsToEnd"); });
    }
};
