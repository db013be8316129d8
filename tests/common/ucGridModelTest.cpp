// The grid's cells, properties, row and column operations and settings.
#include "ucGridTestHost.h"

#include "common/ucGridFormat.h"

#include <QFontMetrics>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Runs f and turns a thrown ucGridError into its number, so that a table of calls can hold the
// expected error as a plain integer. 0 stands for a call that threw nothing; an exception of
// another type is not caught here.
int ErrorOf(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ucGridError& e) {
        return e.number();
    }
    return 0;
}

// Fills rows 1..n of column 1 with the texts A, B, C...
void FillLetters(ucGrid* g, int n)
{
    // Must come before the writes: with automatic rows on, writing the last row n would append
    // another, and Rows() would end at n + 1.
    g->setAutoAddNextRow(false);
    g->setRows(n);
    for (int r = 1; r <= n; ++r)
        g->setData(r, 1, QString(QChar(u'A' + r - 1)));
}

// Reads rows 1 to Rows(), so the header in row 0 and the spare rows of the storage stay out of the
// list.
QStringList Column1(ucGrid* g)
{
    QStringList out;
    for (int r = 1; r <= g->Rows(); ++r)
        out << g->data(r, 1);
    return out;
}

} // namespace

TEST(ucGridCells, NewGridHasOneDataCellAndTheDefaultLayout)
{
    GridHost h;
    ucGrid* g = h.grid;
    EXPECT_EQ(g->Rows(), 1);
    EXPECT_EQ(g->Cols(), 1);
    // The storage is built with 50 rows more than Rows(), here 1 + 50.
    EXPECT_EQ(g->Capacity(), 51);
    EXPECT_EQ(g->RowFixedData(), 2);
    for (int r = 0; r <= 1; ++r) {
        for (int c = 0; c <= 1; ++c) {
            EXPECT_EQ(g->FldWidth(r, c), 70);
            EXPECT_EQ(g->FldHeight(r, c), 20);
            EXPECT_EQ(g->FldAlign(r, c), c == 0 ? 1 : 0);
            EXPECT_EQ(g->FldFontName(r, c), g->Font().family());
        }
    }
    EXPECT_EQ(g->BackColor(), RgbColor(255, 255, 255));
    EXPECT_EQ(g->BackColorFixed(), SysColor(15));
    EXPECT_EQ(g->BackColorContainer(), SysColor(12));
    EXPECT_EQ(g->GridColor(), RgbColor(192, 192, 192));
}

TEST(ucGridCells, WritingRowsOrColsRebuildsEveryCellAndScrollsHome)
{
    GridHost h(200, 120);
    ucGrid* g = h.grid;
    g->setAutoAddNextRow(false);
    g->setRows(20);
    g->setCols(8);
    g->setData(3, 2, QStringLiteral("x"));
    g->setFldWidth(0, 2, 33);
    g->setSelectedRow(4);
    // The bar clamps its value to its range, so the grid needs more rows than fit: 20 rows of 20
    // pixels are 400 pixels against a height of 120.
    h.grid->findChild<QScrollBar*>(QStringLiteral("scrVert"))->setValue(5);
    ASSERT_EQ(g->FirstRow(), 5);

    g->setCols(8);  // the same value still rebuilds
    EXPECT_EQ(g->data(3, 2), QString());
    EXPECT_EQ(g->FldWidth(0, 2), 70);
    EXPECT_EQ(g->FirstRow(), 1);
    EXPECT_EQ(g->FirstCol(), 1);
    // The selected row outlives the rebuild, unlike texts, widths and the scroll position.
    EXPECT_EQ(g->SelectedRow(), 4);
    EXPECT_EQ(g->Capacity(), 70);

    for (int bad : { 0, -3 }) {
        EXPECT_EQ(ErrorOf([&] { g->setRows(bad); }), 380);
        EXPECT_EQ(ErrorOf([&] { g->setCols(bad); }), 380);
    }
    EXPECT_EQ(g->Rows(), 20);
    EXPECT_EQ(g->Cols(), 8);
}

TEST(ucGridCells, RangeChecksOfCellAccess)
{
    GridHost h;
    ucGrid* g = h.grid;
    g->setAutoAddNextRow(false);
    g->setRows(3);
    g->setCols(2);
    struct Case {
        const char* what;
        std::function<void()> f;
        int error;
    };
    // The cases run in order on one grid of 3 rows and 2 columns. A text can be read from the
    // whole storage, up to row 3 + 50 = 53, but not written to row 4. A bad write gives 380, a
    // read beyond the storage 9. An alignment has to fit in a byte, so 255 passes and 256 gives 6.
    const Case cases[] = {
        { "data write below Rows+1", [&] { g->setData(4, 1, "x"); }, 380 },
        { "data write left of 0", [&] { g->setData(1, -1, "x"); }, 380 },
        { "data read of a spare row", [&] { (void)g->data(53, 2); }, 0 },
        { "data read above the storage", [&] { (void)g->data(54, 1); }, 9 },
        { "data read right of Cols", [&] { (void)g->data(1, 3); }, 9 },
        { "FldAlign 255", [&] { g->setFldAlign(1, 1, 255); }, 0 },
        { "FldAlign 256", [&] { g->setFldAlign(1, 1, 256); }, 6 },
        { "FldAlign outside", [&] { g->setFldAlign(4, 1, 0); }, 380 },
        { "FldWidth 5", [&] { g->setFldWidth(0, 1, 5); }, 0 },
        { "FldWidth 4", [&] { g->setFldWidth(0, 1, 4); }, 380 },
        { "FldHeight 4", [&] { g->setFldHeight(1, 0, 4); }, 380 },
        { "FldFontBold read outside", [&] { (void)g->FldFontBold(1, 3); }, 380 },
        { "FldFormat outside", [&] { g->setFldFormat(-1, 0, "0"); }, 380 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ErrorOf(c.f), c.error) << c.what;
    // The accepted width of 5 is still there after the refused 4, which is why the case with 5 has
    // to stand first. The refused height leaves the default 20.
    EXPECT_EQ(g->FldWidth(0, 1), 5);
    EXPECT_EQ(g->FldHeight(1, 0), 20);
    EXPECT_EQ(g->data(1, 1), QString());
}

TEST(ucGridCells, WidthOfAColumnComesFromItsHeaderCellOnly)
{
    GridHost h;
    ucGrid* g = h.grid;
    g->setAutoAddNextRow(false);
    g->setRows(2);
    g->setCols(3);
    h.grid->setSizable(false);
    g->setFldWidth(2, 1, 200);  // stored, but not the column's width
    // With 70 pixels per column, column 2 starts at x = 140, so x = 170 hits it although cell (2,
    // 1) holds a width of 200. Once the header cell holds 200, column 1 reaches to 269 and the
    // same x selects it.
    h.click({ 70 + 100, 30 });
    EXPECT_EQ(g->SelectedCol(), 2);
    g->setFldWidth(0, 1, 200);
    h.click({ 70 + 100, 50 });  // row 2: the editor now covers row 1
    EXPECT_EQ(g->SelectedCol(), 1);
}

TEST(ucGridCells, AColumnWidensToItsLongestTextAndNeverNarrows)
{
    GridHost h;
    ucGrid* g = h.grid;
    g->setAutoAddNextRow(false);
    g->setRows(2);
    g->setCols(2);
    const QString titolo = QStringLiteral(" Target Point [%]");
    const QString lungo = QStringLiteral(" 59.97   At   1.50 ");
    g->setData(0, 1, titolo);
    g->setData(2, 1, QStringLiteral("1.0"));
    // Set after the texts and far below what they need, so that the width checked later must come
    // from AllargaAlTesto.
    g->setFldWidth(0, 1, 20);
    // The longest text of column 2 stands in a bold cell; measured in the grid's plain font it
    // could come out narrower than it is drawn.
    g->setFldFontBold(2, 2, true);
    g->setData(2, 2, lungo);
    g->setFldWidth(0, 2, 20);
    g->AllargaAlTesto(1);
    g->AllargaAlTesto(2);
    QFont grassetto = g->Font();
    grassetto.setBold(true);
    EXPECT_GE(g->FldWidth(0, 1), QFontMetrics(g->Font()).horizontalAdvance(titolo));
    EXPECT_GE(g->FldWidth(0, 2), QFontMetrics(grassetto).horizontalAdvance(lungo)) << "in the cell's own font";

    g->setFldWidth(0, 1, 900);
    g->AllargaAlTesto(1);
    EXPECT_EQ(g->FldWidth(0, 1), 900);
}

TEST(ucGridCells, WritingTheLastRowAddsOneDefaultRow)
{
    GridHost h;
    ucGrid* g = h.grid;
    g->setCols(2);
    g->setFldAlign(1, 2, 2);
    // Rows() is 1, so row 1 is the last row and this write appends row 2. The new row gets default
    // cells, not a copy of the row above: its alignment is 0 under the 2 just set.
    g->setData(1, 2, QStringLiteral("v"));
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(g->data(1, 2), QStringLiteral("v"));
    EXPECT_EQ(g->FldAlign(1, 2), 2);
    EXPECT_EQ(g->FldAlign(2, 2), 0);
    EXPECT_TRUE(g->data(2, 2).isEmpty());
    g->setData(1, 1, QStringLiteral("w"));  // not the last row any more
    EXPECT_EQ(g->Rows(), 2);
    g->setAutoAddNextRow(false);
    g->setData(2, 1, QStringLiteral("z"));
    EXPECT_EQ(g->Rows(), 2);
}

TEST(ucGridCells, AddRowUsesSpareRowsThenGrowsKeepingEveryCell)
{
    GridHost h;
    ucGrid* g = h.grid;
    // Automatic rows are still on, yet a write to the header adds nothing, since row 0 is not the
    // last row. The count of 51 below depends on it.
    g->setData(0, 1, QStringLiteral("head"));
    g->setAutoAddNextRow(false);
    g->setData(1, 1, QStringLiteral("first"));
    g->setFldFontBold(1, 1, true);
    // 1 + 50 rows use up the 51 rows of the storage exactly, so it has not grown yet.
    for (int i = 0; i < 50; ++i)
        g->AddRow();
    EXPECT_EQ(g->Rows(), 51);
    EXPECT_EQ(g->Capacity(), 51);
    g->setData(51, 1, QStringLiteral("last"));
    // No spare row is left, so the storage grows to the new count plus 50: 52 + 50 = 102. The old
    // cells have to be carried over with their texts and fonts.
    g->AddRow();
    EXPECT_EQ(g->Rows(), 52);
    EXPECT_EQ(g->Capacity(), 102);
    EXPECT_EQ(g->data(0, 1), QStringLiteral("head"));
    EXPECT_EQ(g->data(1, 1), QStringLiteral("first"));
    EXPECT_TRUE(g->FldFontBold(1, 1));
    EXPECT_EQ(g->data(51, 1), QStringLiteral("last"));
    EXPECT_EQ(g->FldWidth(52, 1), 70);
    EXPECT_EQ(g->FirstRow(), 1);
}

TEST(ucGridCells, InsertRowCopiesTheRowAboveWithEmptyTexts)
{
    GridHost h;
    ucGrid* g = h.grid;
    FillLetters(g, 4);
    // Formats on row 2 and none on row 3 tell a copy of the row above from a copy of the row
    // pushed down.
    g->setFldFontItalic(2, 1, true);
    g->setFldFormat(2, 1, QStringLiteral("0.0"));
    g->InsertRow(3);
    EXPECT_EQ(Column1(g), QStringList({ "A", "B", "", "C", "D" }));
    EXPECT_TRUE(g->FldFontItalic(3, 1));
    EXPECT_TRUE(g->FldFontItalic(2, 1));
    EXPECT_FALSE(g->FldFontItalic(4, 1));

    g->InsertRow(-1);  // only appends a default row
    EXPECT_EQ(Column1(g), QStringList({ "A", "B", "", "C", "D", "" }));

    g->setData(0, 1, QStringLiteral("head"));
    g->InsertRow(0);  // the header moves into row 1, its texts emptied
    EXPECT_EQ(g->data(0, 1), QString());
    EXPECT_EQ(g->data(1, 1), QStringLiteral("head"));
}

TEST(ucGridCells, DeleteRowMovesTheRowsBelowUp)
{
    GridHost h;
    ucGrid* g = h.grid;
    FillLetters(g, 3);
    g->DeleteRow(2);
    EXPECT_EQ(g->Rows(), 2);
    EXPECT_EQ(Column1(g), QStringList({ "A", "C" }));
    EXPECT_EQ(g->data(3, 1), QStringLiteral("C"));  // the old last row stays in the storage

    g->AddRow();  // takes that row anew: default cells, texts emptied
    EXPECT_EQ(g->data(3, 1), QString());

    g->DeleteRow(-1);
    EXPECT_EQ(g->Rows(), 3);
    // Three rows and five calls: the last two find nothing to delete and leave the count at 0, not
    // below. Zero rows can be reached this way although setRows(0) is refused.
    for (int i = 0; i < 5; ++i)
        g->DeleteRow(1);
    EXPECT_EQ(g->Rows(), 0);
}

TEST(ucGridCells, AddColKeepsCellsAndGivesTheNewColumnItsOwnDefaults)
{
    GridHost h;
    ucGrid* g = h.grid;
    QFont bold = g->Font();
    bold.setBold(true);
    g->setFont(bold);
    g->setRows(2);  // cells built with the bold font
    g->setData(1, 1, QStringLiteral("kept"));
    ASSERT_TRUE(g->FldFontBold(1, 1));
    g->AddCol();
    EXPECT_EQ(g->Cols(), 2);
    EXPECT_EQ(g->data(1, 1), QStringLiteral("kept"));
    // AddCol keeps the cells instead of rebuilding them, and the new column takes the family of
    // the grid's font but not its bold.
    EXPECT_FALSE(g->FldFontBold(1, 2));
    EXPECT_FALSE(g->FldFontBold(0, 2));
    EXPECT_EQ(g->FldAlign(2, 2), 0);
    EXPECT_EQ(g->FldWidth(0, 2), 70);
    EXPECT_EQ(g->FldFontName(1, 2), bold.family());

    // The header of an added column is not editable, the first ones are:
    // the arrow keys open the editor on the one and not on the other.
    g->setSelectedRow(0);
    g->setSelectedCol(2);
    // The arrow keys below go to the widget with the focus, so the grid must have it first.
    g->setFocus();
    GridHost::key(Qt::Key_Left);
    EXPECT_EQ(g->SelectedCol(), 1);
    EXPECT_TRUE(h.editorShown());
    GridHost::key(Qt::Key_Right);
    EXPECT_EQ(g->SelectedCol(), 2);
    EXPECT_FALSE(h.editorShown());
}

TEST(ucGridCells, PropertyWritesNoticeTheHost)
{
    GridHost h;
    ucGrid* g = h.grid;
    QSignalSpy spy(g, &ucGrid::PropertyChanged);
    g->setAutoAddNextRow(false);
    g->setData(1, 1, QStringLiteral("x"));
    g->setGridColorFixed(RgbColor(1, 2, 3));
    g->setFldWidth(0, 1, 50);
    // Neither this write nor Redraw raises a notice, so the list ends with FldWidth.
    g->setAutoRedraw(false);
    g->Redraw();
    QStringList names;
    for (const auto& args : spy)
        names << args.at(0).toString();
    EXPECT_EQ(names, QStringList({ "AutoAddNextRow", "Data", "GridColorFixed", "FldWidth" }));
    spy.clear();
    EXPECT_EQ(ErrorOf([&] { g->setCols(0); }), 380);
    EXPECT_EQ(spy.count(), 0);
}

TEST(ucGridSettings, DefaultsAreNotStoredAndChangesSurviveWriteAndRead)
{
    GridHost h;
    QVariantMap bag;
    h.grid->WriteProperties(bag);
    EXPECT_TRUE(bag.isEmpty()) << bag.keys().join(u',').toStdString();

    ucGrid* g = h.grid;
    g->setAutoAddNextRow(false);
    g->setRows(7);
    g->setCols(4);
    g->setGridColorFixed(RgbColor(10, 20, 30));
    g->setBackColorFixed(SysColor(5));
    g->setRowFixedData(1);
    g->setSizable(false);
    g->setEditable(false);
    QFont f = g->Font();
    f.setItalic(true);
    f.setPointSize(f.pointSize() + 3);
    g->setFont(f);
    g->setData(2, 2, QStringLiteral("not stored"));
    g->setAutoRedraw(false);
    g->WriteProperties(bag);
    // Ten settings differ from their defaults, the font counting as one key; the text in cell (2,
    // 2) adds none.
    EXPECT_EQ(bag.size(), 10) << bag.keys().join(u',').toStdString();

    GridHost other;
    other.grid->ReadProperties(bag);
    ucGrid* o = other.grid;
    EXPECT_EQ(o->Rows(), 7);
    EXPECT_EQ(o->Cols(), 4);
    EXPECT_EQ(o->GridColorFixed(), RgbColor(10, 20, 30));
    EXPECT_EQ(o->BackColorFixed(), SysColor(5));
    EXPECT_EQ(o->RowFixedData(), 1);
    EXPECT_FALSE(o->Sizable());
    EXPECT_FALSE(o->Editable());
    EXPECT_TRUE(o->AutoAddNextRow() == false);
    EXPECT_FALSE(o->AutoRedraw());
    EXPECT_TRUE(o->Font().italic());
    EXPECT_EQ(o->Font().pointSize(), f.pointSize());
    EXPECT_TRUE(o->FldFontItalic(1, 1));  // cells are built from the loaded font
    EXPECT_EQ(o->data(2, 2), QString());

    // Setting a value back to its default removes its key.
    g->setGridColorFixed(0);
    // The bag still holds the key from the first write, so this write has to take it out, not just
    // skip it.
    g->WriteProperties(bag);
    EXPECT_FALSE(bag.contains(QStringLiteral("GridColorFixed")));

    // Reading an empty bag gives every default back.
    o->ReadProperties({});
    EXPECT_EQ(o->Rows(), 1);
    EXPECT_EQ(o->GridColorFixed(), 0u);
    EXPECT_TRUE(o->Editable());
    EXPECT_TRUE(o->AutoRedraw());
    EXPECT_EQ(o->RowFixedData(), 2);
}

TEST(ucGridFormat, NumberPatterns)
{
    // The expected texts are built from the separators of the default locale, so the table holds
    // with a decimal comma as well as with a point.
    const QString dp = QLocale().decimalPoint();
    const QString gs = QLocale().groupSeparator();
    struct Case {
        const char* text;
        const char* pattern;
        QString shown;
    };
    // Comma and point are both read as the decimal sign, blanks are skipped, and reading stops at
    // the first foreign character: " 1 2.5x" is 12.5. Text without a number counts as 0. Halves
    // round away from zero on the decimal digits: 2.675 gives 2.68, although the nearest double
    // lies just below it, and -1.25 gives -1.3. A value that rounds to zero loses its minus sign.
    // A percent sign multiplies by 100, so 0.125 shows as 12.5%.
    const Case cases[] = {
        { "3,5", "0.00", "3" + dp + "50" },
        { "3.5", "0.00", "3" + dp + "50" },
        { "", "0.00", "0" + dp + "00" },
        { "abc", "0.0", "0" + dp + "0" },
        { " 1 2.5x", "0.0", "12" + dp + "5" },
        { "2.675", "0.00", "2" + dp + "68" },
        { "-0.004", "0.00", "0" + dp + "00" },
        { "-1.25", "0.0", "-1" + dp + "3" },
        { "9.996", "0.00", "10" + dp + "00" },
        { "12.5", "0", "13" },
        { "7", "00", "07" },
        { "0.5", "#.##", dp + "5" },
        { "1.5", "0.0#", "1" + dp + "5" },
        { "1234567.5", "#,##0.0", "1" + gs + "234" + gs + "567" + dp + "5" },
        { "0.125", "0.0%", "12" + dp + "5%" },
        { "1e3", "0", "1000" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(ucGridFormat::TestoFormattato(QString::fromUtf8(c.text), QString::fromUtf8(c.pattern)), c.shown)
            << c.text << " with " << c.pattern;
    // Formatting what was shown gives the same text again.
    const QString once = ucGridFormat::TestoFormattato(QStringLiteral("3,456"), QStringLiteral("0.00"));
    EXPECT_EQ(ucGridFormat::TestoFormattato(once, QStringLiteral("0.00")), once);
}

TEST(ucGridFormat, PaintingAFormattedCellKeepsItsText)
{
    GridHost h;
    ucGrid* g = h.grid;
    g->setAutoAddNextRow(false);
    g->setData(1, 1, QStringLiteral("3,5"));
    g->setFldFormat(1, 1, QStringLiteral("0.00"));
    // Painted twice, so that a display text written back into the cell would show up in data().
    g->Redraw();
    g->Redraw();
    EXPECT_EQ(g->data(1, 1), QStringLiteral("3,5"));
    // The editor shows what is stored, not the display form.
    h.grid->setSizable(false);
    h.click(h.centre(1, 1));
    ASSERT_TRUE(h.editorShown());
    EXPECT_EQ(h.editor()->text(), QStringLiteral("3,5"));
}
