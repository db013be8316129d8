// The grid under the pointer and the keyboard: hit tests, border dragging,
// the in-place editor, the arrow keys, scrolling and the events.
#include "ucGridTestHost.h"

#include <QFrame>
#include <QLabel>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

QStringList WithoutMoves(const QStringList& events)
{
    QStringList out;
    for (const QString& e : events)
        if (e != QStringLiteral("MouseMove"))
            out << e;
    return out;
}

// Three data columns of 70 pixels after the 70-pixel fixed column, three
// data rows of 20 pixels below the 20-pixel header.
void ThreeByThree(ucGrid* g)
{
    g->setAutoAddNextRow(false);
    g->setRows(3);
    g->setCols(3);
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 3; ++c)
            g->setData(r, c, QString(QChar(u'a' + c - 1)) + QString::number(r));
}

} // namespace

TEST(ucGridHitTest, BothEdgesOfACellBelongToTheFirstCellFound)
{
    GridHost h;
    ThreeByThree(h.grid);
    h.grid->setSizable(false);  // no border under the pointer: every press selects
    struct Case {
        int x, y, row, col;
    };
    const Case cases[] = {
        { 140, 30, 1, 1 }, { 141, 30, 1, 2 }, { 70, 30, 1, 0 }, { 71, 30, 1, 1 },
        { 100, 40, 1, 1 }, { 100, 41, 2, 1 }, { 280, 30, 1, 3 }, { 281, 30, 1, -1 },
        { 100, 81, -1, 1 },
    };
    for (const Case& c : cases) {
        h.events.clear();
        h.click({ c.x, c.y });
        EXPECT_EQ(h.grid->SelectedRow(), c.row) << c.x << "," << c.y;
        EXPECT_EQ(h.grid->SelectedCol(), c.col) << c.x << "," << c.y;
        ASSERT_FALSE(h.events.isEmpty());
        EXPECT_EQ(h.events.first(), QStringLiteral("MouseDown 1,0,%1,%2").arg(c.col).arg(c.row));
    }
}

TEST(ucGridHitTest, PointerOverABorderShowsTheSizingArrow)
{
    GridHost h;
    ThreeByThree(h.grid);
    struct Case {
        int x, y;
        Qt::CursorShape shape;
    };
    const Case cases[] = {
        { 137, 30, Qt::ArrowCursor }, { 138, 30, Qt::SizeHorCursor }, { 140, 30, Qt::SizeHorCursor },
        { 142, 30, Qt::SizeHorCursor }, { 143, 30, Qt::ArrowCursor }, { 68, 50, Qt::SizeHorCursor },
        { 105, 40, Qt::SizeVerCursor }, { 105, 37, Qt::ArrowCursor }, { 140, 40, Qt::SizeHorCursor },
    };
    for (const Case& c : cases) {
        h.move({ c.x, c.y });
        EXPECT_EQ(h.grid->cursor().shape(), c.shape) << c.x << "," << c.y;
    }

    h.grid->setSizable(false);
    h.events.clear();
    h.move({ 140, 30 });
    h.move({ 150, 30 });
    EXPECT_EQ(h.grid->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(h.events.contains(QStringLiteral("MouseMove")));
}

TEST(ucGridHitTest, DraggingAColumnBorderResizesTheColumn)
{
    GridHost h;
    ThreeByThree(h.grid);
    auto* guide = h.grid->findChild<QFrame*>(QStringLiteral("mLine1"));
    h.move({ 141, 10 });
    h.press({ 141, 10 });
    h.move({ 171, 10 });
    EXPECT_EQ(h.grid->FldWidth(0, 1), 101);
    EXPECT_TRUE(guide->isVisible());
    h.events.clear();
    h.release({ 171, 10 });
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(WithoutMoves(h.events), QStringList({ "MouseUp 1,0,171,10" }));  // no Click at the end of a drag
    EXPECT_EQ(h.grid->SelectedCol(), 0);

    // 10 pixels or less from the column's left edge leaves the width alone.
    h.move({ 171, 50 });
    h.press({ 171, 50 });
    h.move({ 80, 50 });
    EXPECT_EQ(h.grid->FldWidth(0, 1), 101);
    h.move({ 81, 50 });
    EXPECT_EQ(h.grid->FldWidth(0, 1), 11);
    h.release({ 81, 50 });

    // The new widths are what the hit tests use.
    h.grid->setSizable(false);
    h.click({ 70 + 11 + 5, 30 });
    EXPECT_EQ(h.grid->SelectedCol(), 2);
}

TEST(ucGridHitTest, DraggingARowBorderResizesTheRow)
{
    GridHost h;
    ThreeByThree(h.grid);
    h.move({ 35, 40 });
    EXPECT_EQ(h.grid->cursor().shape(), Qt::SizeVerCursor);
    h.press({ 35, 40 });
    h.move({ 35, 70 });
    h.release({ 35, 70 });
    EXPECT_EQ(h.grid->FldHeight(1, 0), 50);
    EXPECT_EQ(h.grid->FldHeight(2, 0), 20);

    // Not sizable: the same press selects instead of dragging.
    h.grid->setSizable(false);
    h.move({ 35, 70 });
    h.press({ 35, 70 });
    h.move({ 35, 100 });
    h.release({ 35, 100 });
    EXPECT_EQ(h.grid->FldHeight(1, 0), 50);
    EXPECT_EQ(h.grid->SelectedRow(), 3);  // rows 20..70, 70..90, 90..110
}

TEST(ucGridEvents, AClickRaisesMouseDownClickAndMouseUpInOrder)
{
    GridHost h;
    ThreeByThree(h.grid);
    h.grid->setSizable(false);
    h.click({ 100, 30 });
    EXPECT_EQ(h.events, QStringList({ "MouseDown 1,0,1,1", "Click 0,0,1,1", "MouseUp 1,0,100,30" }));
    EXPECT_TRUE(h.editorShown());

    // A right press hides the editor and reports the cell; its release
    // raises nothing.
    h.events.clear();
    h.press({ 180, 50 }, Qt::RightButton);
    EXPECT_FALSE(h.editorShown());
    h.release({ 180, 50 }, Qt::RightButton);
    EXPECT_EQ(h.events, QStringList({ "MouseDown 2,0,2,2" }));
    EXPECT_EQ(h.grid->SelectedRow(), 1);

    // The same cell clicked again raises Click again; outside every cell the
    // selection becomes -1 and no editor opens.
    h.events.clear();
    h.click({ 100, 30 });
    h.click({ 350, 150 });
    EXPECT_EQ(h.events, QStringList({ "MouseDown 1,0,1,1", "Click 1,1,1,1", "MouseUp 1,0,100,30",
                                      "MouseDown 1,0,-1,-1", "Click 1,1,-1,-1", "MouseUp 1,0,350,150" }));
    EXPECT_FALSE(h.editorShown());

    // A click on the header row selects row 0 without an editor.
    h.events.clear();
    h.click({ 100, 10 });
    EXPECT_EQ(h.events.at(1), QStringLiteral("Click -1,-1,0,1"));
    EXPECT_FALSE(h.editorShown());

    // A double click where no editor opens (the fixed column): the first
    // click selects, the second press is the double click.
    h.events.clear();
    QTest::mouseDClick(h.window->windowHandle(), Qt::LeftButton, {}, QPoint(35, 50));
    EXPECT_EQ(h.events, QStringList({ "MouseDown 1,0,0,2", "Click 0,1,2,0", "MouseUp 1,0,35,50", "DblClick",
                                      "Click 2,0,2,0", "MouseUp 1,0,35,50" }));
}

TEST(ucGridEvents, AGridThatIsNotEditableOnlyReportsThePress)
{
    GridHost h;
    ThreeByThree(h.grid);
    h.grid->setSizable(false);
    h.grid->setEditable(false);
    h.click({ 100, 30 });
    EXPECT_EQ(h.events, QStringList({ "MouseDown 1,0,1,1" }));
    EXPECT_FALSE(h.editorShown());
    EXPECT_EQ(h.grid->SelectedRow(), 0);

    // The end of a drag is still reported.
    h.grid->setSizable(true);
    h.events.clear();
    h.move({ 140, 10 });
    h.press({ 140, 10 });
    h.move({ 160, 10 });
    h.release({ 160, 10 });
    EXPECT_EQ(WithoutMoves(h.events), QStringList({ "MouseDown 1,0,1,0", "MouseUp 1,0,160,10" }));
    EXPECT_EQ(h.grid->FldWidth(0, 1), 90);
}

TEST(ucGridEditor, TypingStoresEveryKeyAndEnterAndEscapeKeepTheEditorOpen)
{
    GridHost h;
    ucGrid* g = h.grid;
    g->setCols(2);
    g->setSizable(false);
    ASSERT_TRUE(g->AutoAddNextRow());
    h.click(h.centre(1, 2));
    ASSERT_TRUE(h.editorShown());
    EXPECT_EQ(h.editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(h.editor()->geometry(), QRect(70 + 70 + 2, 20 + 2, 68, 18));
    h.events.clear();

    GridHost::type(QStringLiteral("12"));
    EXPECT_EQ(g->data(1, 2), QStringLiteral("12"));
    EXPECT_EQ(g->Rows(), 2);  // the first key in the last row added exactly one row
    EXPECT_EQ(h.events, QStringList({ "ChangeData 1,2", "ChangeData 1,2" }));

    GridHost::key(Qt::Key_Return);
    EXPECT_TRUE(h.editorShown());
    EXPECT_EQ(g->data(1, 2), QStringLiteral("12"));
    GridHost::type(QStringLiteral("5"));
    GridHost::key(Qt::Key_Escape);
    EXPECT_TRUE(h.editorShown());
    EXPECT_EQ(g->data(1, 2), QStringLiteral("125"));
    EXPECT_EQ(h.events.size(), 5);
    EXPECT_EQ(h.events.last(), QStringLiteral("ChangeData 1,2"));

    // A click elsewhere leaves the text stored; the editor follows FldAlign
    // of the selected cell.
    h.click(h.centre(2, 1));
    EXPECT_EQ(g->data(1, 2), QStringLiteral("125"));
    g->setFldAlign(2, 1, 2);
    EXPECT_EQ(h.editor()->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
}

TEST(ucGridEditor, ArrowKeysMoveTheSelectionAndReopenTheEditor)
{
    GridHost h;
    ucGrid* g = h.grid;
    ThreeByThree(g);
    g->setSizable(false);
    g->setData(2, 2, QStringLiteral("abc"));
    h.click(h.centre(2, 2));
    ASSERT_TRUE(h.editorShown());
    h.events.clear();

    // The whole text is selected: Right moves at once.
    GridHost::key(Qt::Key_Right);
    EXPECT_EQ(g->SelectedCol(), 3);
    EXPECT_TRUE(h.editorShown());
    EXPECT_EQ(h.editor()->text(), QStringLiteral("c2"));
    EXPECT_EQ(h.editor()->selectedText(), QStringLiteral("c2"));
    GridHost::key(Qt::Key_Right);  // last column
    EXPECT_EQ(g->SelectedCol(), 3);
    GridHost::key(Qt::Key_Left);
    EXPECT_EQ(g->SelectedCol(), 2);
    EXPECT_EQ(h.editor()->text(), QStringLiteral("abc"));

    // With the caret inside the text, Left first walks the caret; it moves
    // the selection once the caret stands at position 1.
    GridHost::key(Qt::Key_End);
    GridHost::key(Qt::Key_Left);
    EXPECT_EQ(g->SelectedCol(), 2);
    EXPECT_EQ(h.editor()->cursorPosition(), 2);
    GridHost::key(Qt::Key_Left);
    EXPECT_EQ(g->SelectedCol(), 1);
    GridHost::key(Qt::Key_Left);  // first data column
    EXPECT_EQ(g->SelectedCol(), 1);

    GridHost::key(Qt::Key_Down);
    EXPECT_EQ(g->SelectedRow(), 3);
    EXPECT_EQ(h.editor()->text(), QStringLiteral("a3"));
    GridHost::key(Qt::Key_Down);  // last row
    EXPECT_EQ(g->SelectedRow(), 3);
    GridHost::key(Qt::Key_Up);
    GridHost::key(Qt::Key_Up);
    GridHost::key(Qt::Key_Up);  // row 1 is the top
    EXPECT_EQ(g->SelectedRow(), 1);
    EXPECT_EQ(h.editor()->text(), QStringLiteral("a1"));
    EXPECT_EQ(h.editor()->geometry().topLeft(), QPoint(72, 22));

    // Only End raised an event: arrow moves raise none and store nothing.
    EXPECT_EQ(h.events, QStringList({ "ChangeData 2,2" }));
    EXPECT_EQ(g->data(2, 2), QStringLiteral("abc"));
    EXPECT_EQ(g->data(3, 1), QStringLiteral("a3"));
}

TEST(ucGridScroll, ScrollBarsFollowWhatFitsAndReportTheEnd)
{
    GridHost h(300, 150);
    ucGrid* g = h.grid;
    auto* horiz = g->findChild<QScrollBar*>(QStringLiteral("scrHoriz"));
    auto* vert = g->findChild<QScrollBar*>(QStringLiteral("scrVert"));
    g->setAutoAddNextRow(false);
    g->setCols(2);
    EXPECT_FALSE(horiz->isEnabled());
    EXPECT_FALSE(vert->isEnabled());

    g->setRows(30);
    g->setCols(8);
    g->setData(1, 8, QStringLiteral("far"));
    ASSERT_TRUE(horiz->isEnabled());
    ASSERT_TRUE(vert->isEnabled());
    EXPECT_EQ(horiz->maximum(), 8);
    EXPECT_EQ(vert->maximum(), 30);
    EXPECT_EQ(g->VisCols(), 4);  // column 0 and three data columns inside 300 - bar

    g->setSizable(false);
    h.click(h.centre(1, 1));
    ASSERT_TRUE(h.editorShown());
    h.events.clear();
    // A person clicks the right arrow of the bar until the last column.
    const QPoint arrow = horiz->mapTo(h.window.get(), QPoint(horiz->width() - 4, horiz->height() / 2));
    for (int i = 0; i < 10 && horiz->value() < horiz->maximum(); ++i)
        QTest::mouseClick(h.window->windowHandle(), Qt::LeftButton, {}, arrow);
    EXPECT_EQ(g->FirstCol(), 8);
    EXPECT_EQ(h.events, QStringList({ "ScrollColumnsToEnd" }));
    EXPECT_FALSE(h.editorShown());
    EXPECT_EQ(QApplication::focusWidget(), g->findChild<QLabel*>(QStringLiteral("lblCorner")));

    // The body starts with the first column shown: a click right of the
    // fixed column is column 8.
    h.click({ 100, 30 });
    EXPECT_EQ(g->SelectedCol(), 8);
    EXPECT_EQ(h.editor()->text(), QStringLiteral("far"));

    h.events.clear();
    vert->setValue(vert->maximum());
    vert->setValue(vert->maximum());
    EXPECT_EQ(h.events, QStringList({ "ScrollRowsToEnd" }));
    EXPECT_EQ(g->FirstRow(), 30);

    // Fewer rows than the scroll position: the bar comes back into range
    // as a scroll would.
    g->DeleteRow(1);
    g->DeleteRow(1);
    EXPECT_EQ(vert->maximum(), 28);
    EXPECT_EQ(g->FirstRow(), 28);
}
