// What the grid draws: text of the body, the header and the fixed column.
#include "ucGridTestHost.h"

#include <QImage>
#include <gtest/gtest.h>

namespace {

// Pixels of a rectangle of the grid's picture that are mostly the colour
// (r, g, b): text drawn in that colour, never a grid line or a fill.
int Inked(const QImage& img, const QRect& area, int r, int g, int b)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = img.pixelColor(x, y);
            if (std::abs(c.red() - r) < 90 && std::abs(c.green() - g) < 90 && std::abs(c.blue() - b) < 90)
                ++n;
        }
    return n;
}

} // namespace

// A cell that crosses the right edge shows its text cut at the edge, as its
// header does, so that the user sees there is more to scroll to.
TEST(ucGridPaint, CellCrossingTheRightEdgeShowsItsTextCutAsItsHeaderDoes)
{
    GridHost h(300, 150);
    ucGrid* g = h.grid;
    g->setAutoRedraw(false);
    g->setAutoAddNextRow(false);
    g->setRows(3);
    g->setCols(3);
    g->setForeColor(RgbColor(255, 0, 0));
    g->setForeColorFixed(RgbColor(0, 0, 255));
    g->setFldWidth(0, 2, 120);  // column 2: 140..260, column 3: 260..380
    g->setFldWidth(0, 3, 120);
    for (int c = 1; c <= 3; ++c) {
        g->setData(0, c, QStringLiteral("HHHH"));
        g->setData(1, c, QStringLiteral("HHHH"));
    }
    g->setSelectedRow(2);
    g->setAutoRedraw(true);
    g->Redraw();
    const QImage img = g->grab().toImage();
    const int visible = g->width() - 20;  // left of the vertical bar

    EXPECT_GT(Inked(img, QRect(142, 22, 60, 16), 255, 0, 0), 10);       // column 2, row 1
    EXPECT_GT(Inked(img, QRect(262, 22, visible - 262, 16), 255, 0, 0), 10); // column 3 crosses
    EXPECT_EQ(Inked(img, QRect(262, 42, visible - 262, 16), 255, 0, 0), 0);  // row 2 is empty there
    EXPECT_GT(Inked(img, QRect(262, 2, visible - 262, 16), 0, 0, 255), 10);  // its header does not hide text

    // The fixed column marks the selected row only.
    EXPECT_EQ(Inked(img, QRect(2, 22, 66, 16), 0, 0, 255), 0);
    EXPECT_GT(Inked(img, QRect(2, 42, 66, 16), 0, 0, 255), 2);

    // Row numbers instead, preceded by a blank and right-aligned.
    g->setRowFixedData(1);
    const QImage numbers = g->grab().toImage();
    EXPECT_GT(Inked(numbers, QRect(50, 22, 18, 16), 0, 0, 255), 2);
    EXPECT_EQ(Inked(numbers, QRect(2, 22, 40, 16), 0, 0, 255), 0);

    // An alignment outside 0..2 draws nothing.
    g->setFldAlign(1, 2, 7);
    EXPECT_EQ(Inked(g->grab().toImage(), QRect(142, 22, 116, 16), 255, 0, 0), 0);
}
