// The grid control: cell store, properties, row and column operations and
// the settings kept in the host's property bag. Painting and input are in
// ucGridView.cpp.
#include "common/ucGrid.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <algorithm>

namespace {

// Rows allocated beyond the last one, so that AddRow can often grow the grid without moving the
// store.
constexpr int kSpareRows = 50;
constexpr int kDefaultWidth = 70;
constexpr int kDefaultHeight = 20;

constexpr OleColor kWhite = 0x00FFFFFFu;
constexpr OleColor kLightGrey = 0x00C0C0C0u;
constexpr OleColor kButtonFace = kSysColorFlag | 15u;
constexpr OleColor kAppWorkspace = kSysColorFlag | 12u;

[[noreturn]] void Raise380()
{
    throw ucGridError(380, "Invalid property value");
}

[[noreturn]] void RaiseOverflow()
{
    throw ucGridError(6, "Overflow");
}

} // namespace

// The colour members start at 0 and get their real defaults from ApplyDefaults. Rows and Cols
// start at 1, so AllocateCells makes rows 0 to 51 and columns 0 to 1, 104 cells in all.
ucGrid::ucGrid(QWidget* parent)
    : QWidget(parent)
{
    BuildParts();
    ApplyDefaults();
    AllocateCells();
    DisegnaGriglia();
}

ucGrid::~ucGrid() = default;

// ---------------------------------------------------------------------------
// Cell store
// ---------------------------------------------------------------------------

GridCell& ucGrid::Cell(int32_t r, int32_t c)
{
    // Cells lie row after row, each row m_cols + 1 long because column 0 counts too. With Cols 3,
    // cell (2, 1) is at 2 * 4 + 1 = 9. Nothing is checked here, so callers must keep the indexes
    // inside the storage. The reference dies when the storage is replaced.
    return m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_cols + 1) + static_cast<size_t>(c)];
}

const GridCell& ucGrid::Cell(int32_t r, int32_t c) const
{
    return m_cells[static_cast<size_t>(r) * static_cast<size_t>(m_cols + 1) + static_cast<size_t>(c)];
}

void ucGrid::CheckRange(int32_t r, int32_t c) const
{
    // Row 0 and column 0 are valid cells, and so are m_rows and m_cols themselves. Spare rows are
    // refused even though they have storage.
    if (r < 0 || r > m_rows || c < 0 || c > m_cols)
        Raise380();
}

// A new storage of rows 0..capacity and columns 0..cols; the cells that
// exist in both keep their values, the others are empty cells.
void ucGrid::ResizeStore(int32_t capacity, int32_t cols)
{
    // Filled beside the old storage, because a new column count changes the place of every cell
    // after row 0.
    std::vector<GridCell> cells(static_cast<size_t>(capacity + 1) * static_cast<size_t>(cols + 1));
    const int32_t keepRows = std::min(capacity, m_capacity);
    const int32_t keepCols = std::min(cols, m_cols);
    if (!m_cells.empty()) {
        // Cell() finds the old cells with the old m_cols, while the target index uses the new
        // cols. That is why m_cols may change only after this loop.
        for (int32_t r = 0; r <= keepRows; ++r)
            for (int32_t c = 0; c <= keepCols; ++c)
                cells[static_cast<size_t>(r) * static_cast<size_t>(cols + 1) + static_cast<size_t>(c)]
                    = std::move(Cell(r, c));
    }
    m_cells = std::move(cells);
    m_capacity = capacity;
    m_cols = cols;
}

void ucGrid::AllocateCells()
{
    // Unlike ResizeStore, this drops every text and attribute and scrolls back to the first data
    // row and column. m_rows and m_cols must already hold the new size.
    m_firstCol = 1;
    m_firstRow = 1;
    const int32_t cols = m_cols;
    m_cells.clear();
    m_capacity = m_rows + kSpareRows;
    m_cells.assign(static_cast<size_t>(m_capacity + 1) * static_cast<size_t>(cols + 1), GridCell());
    InitCells(0);
}

void ucGrid::InitCells(int32_t fromRow)
{
    // Resets the rows from fromRow to m_rows and leaves the spare rows alone, so AddRow can pass
    // the new last row and touch no other. The first read of Font() may create the grid's font
    // here.
    const QFont f = Font();
    for (int32_t r = fromRow; r <= m_rows; ++r) {
        for (int32_t c = 0; c <= m_cols; ++c) {
            GridCell& cell = Cell(r, c);
            cell.Text.clear();
            // Column 0 holds the row titles: not editable and aligned right (1), while the other
            // columns are editable and aligned left (0).
            cell.Editable = c != 0;
            cell.Width = kDefaultWidth;
            cell.Height = kDefaultHeight;
            cell.Bold = f.bold();
            cell.Italic = f.italic();
            cell.Underline = f.underline();
            cell.FontName = f.family();
            cell.Align = c == 0 ? 1 : 0;
        }
    }
}

void ucGrid::Notice(const char* name)
{
    emit PropertyChanged(QString::fromLatin1(name));
}

QFont ucGrid::AmbientFont() const
{
    // The font the grid has when none is saved: the parent's, or the application's for a grid
    // without a parent. ReadProperties and WriteProperties must both use it, as it decides whether
    // the Font key is kept.
    return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// ---------------------------------------------------------------------------
// Properties
// ---------------------------------------------------------------------------

void ucGrid::setRowFixedData(int32_t v)
{
    m_rowFixedData = v;
    DisegnaGriglia();
    Notice("RowFixedData");
}

// Changing the column count empties the whole grid, even when v equals the present count. AddCol
// is the way to gain a column and keep the texts.
void ucGrid::setCols(int32_t v)
{
    if (v <= 0)
        Raise380();
    m_cols = v;
    AllocateCells();
    DisegnaGriglia();
    Notice("Cols");
}

// Empties the grid like setCols. AddRow, InsertRow and DeleteRow change the count and keep the
// other rows' texts.
void ucGrid::setRows(int32_t v)
{
    if (v <= 0)
        Raise380();
    m_rows = v;
    AllocateCells();
    DisegnaGriglia();
    Notice("Rows");
}

QString ucGrid::data(int32_t s_row, int32_t s_col) const
{
    // The limit is m_capacity, not m_rows: with Rows 1 and capacity 51, row 51 can be read and row
    // 52 raises error 9.
    if (s_row < 0 || s_row > m_capacity || s_col < 0 || s_col > m_cols)
        throw ucGridError(9, "Subscript out of range");
    return Cell(s_row, s_col).Text;
}

void ucGrid::setData(int32_t s_row, int32_t s_col, const QString& new_value)
{
    CheckRange(s_row, s_col);
    Cell(s_row, s_col).Text = new_value;
    // Writing any cell of the last row, whatever the text, appends an empty row: with Rows 3, a
    // write to row 3 makes Rows 4. AddRow also runs pending events, so other handlers may run
    // before "Data" is announced.
    if (s_row == m_rows && m_autoAddNextRow)
        AddRow();
    DisegnaGriglia();
    Notice("Data");
}

// The field is a member of this grid, passed by reference, so that all colour setters share one
// order: store, repaint, announce. A listener that saves the settings thus finds the new value in
// place.
void ucGrid::SetColorProperty(OleColor& field, OleColor v, const char* name)
{
    field = v;
    DisegnaGriglia();
    Notice(name);
}

void ucGrid::setBackColor(OleColor v) { SetColorProperty(m_backColor, v, "BackColor"); }
void ucGrid::setBackColorFixed(OleColor v) { SetColorProperty(m_backColorFixed, v, "BackColorFixed"); }
void ucGrid::setBackColorSelected(OleColor v) { SetColorProperty(m_backColorSelected, v, "BackColorSelected"); }
void ucGrid::setBackColorContainer(OleColor v) { SetColorProperty(m_backColorContainer, v, "BackColorContainer"); }
void ucGrid::setForeColor(OleColor v) { SetColorProperty(m_foreColor, v, "ForeColor"); }
void ucGrid::setForeColorFixed(OleColor v) { SetColorProperty(m_foreColorFixed, v, "ForeColorFixed"); }
void ucGrid::setForeColorSelected(OleColor v) { SetColorProperty(m_foreColorSelected, v, "ForeColorSelected"); }
void ucGrid::setGridColor(OleColor v) { SetColorProperty(m_gridColor, v, "GridColor"); }
void ucGrid::setGridColorFixed(OleColor v) { SetColorProperty(m_gridColorFixed, v, "GridColorFixed"); }

void ucGrid::setEditable(bool v)
{
    // The editor closes whichever way the switch goes, so one opened under the old setting does
    // not stay on screen.
    m_editable = v;
    HideEditor();
    Notice("Editable");
}

void ucGrid::setAutoAddNextRow(bool v)
{
    m_autoAddNextRow = v;
    Notice("AutoAddNextRow");
}

void ucGrid::setSizable(bool v)
{
    m_sizable = v;
    Notice("Sizable");
}

QFont ucGrid::Font()
{
    // Once created, the font is kept, so a later change of the inherited font does not reach the
    // cells until setFont or ReadProperties replaces it.
    if (!m_font)
        m_font = QWidget::font();
    return *m_font;
}

void ucGrid::setFont(const QFont& f)
{
    m_font = f;
    QWidget::setFont(f);
    DisegnaGriglia();
    Notice("Font");
}

void ucGrid::setSelectedRow(int32_t v)
{
    // The value is stored without a range check, and the selected column is left as it is.
    m_selectedRow = v;
    DisegnaGriglia();
    Notice("SelectedRow");
}

void ucGrid::setSelectedCol(int32_t v)
{
    m_selectedCol = v;
    DisegnaGriglia();
    Notice("SelectedCol");
}

int ucGrid::FldAlign(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).Align;
}

void ucGrid::setFldAlign(int32_t mRow, int32_t mCol, int nV)
{
    CheckRange(mRow, mCol);
    // Align is stored in one byte, so a larger number would wrap: 256 would become 0, which is
    // left. The check comes before the store, so the cell keeps its old value on error.
    if (nV < 0 || nV > 255)
        RaiseOverflow();
    Cell(mRow, mCol).Align = static_cast<uint8_t>(nV);
    if (mRow == m_selectedRow && mCol == m_selectedCol)
        SetEditorAlignment(nV);
    DisegnaGriglia();
    Notice("FldAlign");
}

// One font attribute of a cell: the in-place editor follows the selected
// cell's font, and the grid is drawn again.
template <class T>
void ucGrid::SetFontField(int32_t mRow, int32_t mCol, T GridCell::*field, const T& v,
                          const char* notice)
{
    CheckRange(mRow, mCol);
    // The member pointer picks which attribute is written, so bold, italic, underline and face
    // share this code. The cell is written first because the editor takes its font from the cell.
    Cell(mRow, mCol).*field = v;
    if (mRow == m_selectedRow && mCol == m_selectedCol)
        SetEditorFontFrom(Cell(mRow, mCol));
    DisegnaGriglia();
    Notice(notice);
}

bool ucGrid::FldFontBold(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).Bold;
}

void ucGrid::setFldFontBold(int32_t mRow, int32_t mCol, bool v)
{
    SetFontField(mRow, mCol, &GridCell::Bold, v, "FldFontBold");
}

bool ucGrid::FldFontItalic(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).Italic;
}

void ucGrid::setFldFontItalic(int32_t mRow, int32_t mCol, bool v)
{
    SetFontField(mRow, mCol, &GridCell::Italic, v, "FldFontItalic");
}

bool ucGrid::FldFontUnderline(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).Underline;
}

void ucGrid::setFldFontUnderline(int32_t mRow, int32_t mCol, bool v)
{
    SetFontField(mRow, mCol, &GridCell::Underline, v, "FldFontUnderline");
}

QString ucGrid::FldFontName(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).FontName;
}

void ucGrid::setFldFontName(int32_t mRow, int32_t mCol, const QString& v)
{
    SetFontField(mRow, mCol, &GridCell::FontName, v, "FldFontName");
}

int32_t ucGrid::FldWidth(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).Width;
}

void ucGrid::setFldWidth(int32_t mRow, int32_t mCol, int32_t nV)
{
    CheckRange(mRow, mCol);
    if (nV <= 4)
        Raise380();
    // Any cell takes a width, but only one in row 0 changes how wide the column is.
    Cell(mRow, mCol).Width = nV;
    DisegnaGriglia();
    Notice("FldWidth");
}

QFont ucGrid::FontCella(const QFont& base, const GridCell& cell) const
{
    QFont f = base;
    // A cell with no face of its own keeps the base font's face. The three styles always come from
    // the cell, so a bold grid font does not make a plain cell bold. The size stays that of the
    // base.
    if (!cell.FontName.isEmpty())
        f.setFamily(cell.FontName);
    f.setBold(cell.Bold);
    f.setItalic(cell.Italic);
    f.setUnderline(cell.Underline);
    return f;
}

int32_t ucGrid::LarghezzaTesto(int32_t mCol)
{
    // Checks the column for the callers too, which then read Cell(0, mCol) directly.
    CheckRange(0, mCol);
    const QFont base = Font();
    int necessaria = 0;
    for (int32_t r = 0; r <= m_rows; ++r) {
        const GridCell& c = Cell(r, mCol);
        // Each text is measured in its own cell's font, as a bold cell needs more room than a
        // plain one with the same text.
        necessaria = std::max(necessaria, QFontMetrics(FontCella(base, c)).horizontalAdvance(c.Text));
    }
    return necessaria + 4; // the text rectangle lies 2 pixels inside the cell
}

void ucGrid::AllargaAlTesto(int32_t mCol)
{
    // If the widest text takes 60 pixels, LarghezzaTesto gives 64 and this asks for 68, so a
    // column of 70 stays. AdattaAlTesto would set the same column to 64.
    const int32_t necessaria = LarghezzaTesto(mCol) + 4; // and 2 pixels spare each side
    if (necessaria > Cell(0, mCol).Width)
        setFldWidth(0, mCol, necessaria);
}

void ucGrid::AdattaAlTesto(int32_t mCol)
{
    const int32_t necessaria = LarghezzaTesto(mCol);
    // An equal width is skipped, which saves a repaint and a "FldWidth" notice.
    if (necessaria != Cell(0, mCol).Width)
        setFldWidth(0, mCol, necessaria);
}

int32_t ucGrid::FldHeight(int32_t mRow, int32_t mCol) const
{
    CheckRange(mRow, mCol);
    return Cell(mRow, mCol).Height;
}

void ucGrid::setFldHeight(int32_t mRow, int32_t mCol, int32_t nV)
{
    CheckRange(mRow, mCol);
    if (nV <= 4)
        Raise380();
    Cell(mRow, mCol).Height = nV;
    DisegnaGriglia();
    Notice("FldHeight");
}

void ucGrid::setFldFormat(int32_t mRow, int32_t mCol, const QString& StrFormat)
{
    CheckRange(mRow, mCol);
    Cell(mRow, mCol).Format = StrFormat;
    DisegnaGriglia();
    Notice("FldFormat");
}

// ---------------------------------------------------------------------------
// Rows and columns
// ---------------------------------------------------------------------------

void ucGrid::AddRow()
{
    // The count goes up first, because the storage test and InitCells both work on the new last
    // row. From Rows 1 and capacity 51, going to row 52 enlarges the storage to capacity 102.
    ++m_rows;
    if (m_rows > m_capacity) {
        // The spare rows are used up: a larger storage, every cell kept.
        ResizeStore(m_rows + kSpareRows, m_cols);
    }
    InitCells(m_rows);
    DisegnaGriglia();
    // Pending events run here, so handlers may change the grid before this returns. Callers must
    // not hold cell references or old row counts across the call.
    QCoreApplication::processEvents();
}

void ucGrid::InsertRow(int rtoins)
{
    if (rtoins < INT16_MIN || rtoins > INT16_MAX)
        RaiseOverflow();
    // Appends a row to make room at the end before anything is shifted. A negative index stops
    // after this, leaving the new row last.
    AddRow();
    if (rtoins < 0)
        return;
    if (m_rows > INT16_MAX)
        RaiseOverflow();
    // Goes from the bottom up, so that each row is copied before it is overwritten. With three
    // rows and an insert at 2, row 3 goes to 4, row 2 to 3 and row 1 to 2.
    for (int32_t r = m_rows; r >= rtoins; --r) {
        // Row 0 has no row above it to copy from; an insert at 0 would otherwise read row -1.
        if (r <= 0)
            continue;
        for (int32_t c = 0; c <= m_cols; ++c)
            Cell(r, c) = Cell(r - 1, c);
    }
    if (rtoins > m_capacity)
        throw ucGridError(9, "Subscript out of range");
    // Only the text is cleared: the inserted row keeps the height, fonts, alignment and format
    // copied from the row above it.
    for (int32_t c = 0; c <= m_cols; ++c)
        Cell(rtoins, c).Text.clear();
    DisegnaGriglia();
}

void ucGrid::DeleteRow(int rtodel)
{
    if (rtodel < INT16_MIN || rtodel > INT16_MAX)
        RaiseOverflow();
    if (rtodel < 0)
        return;
    if (m_rows > INT16_MAX)
        RaiseOverflow();
    // Goes from the top down and stops at m_rows - 1, because each step reads the row below.
    // Deleting row 2 of 4 moves 3 to 2 and 4 to 3; the old row 4 stays in the storage as a spare
    // row.
    for (int32_t i = rtodel; i <= m_rows - 1; ++i)
        for (int32_t c = 0; c <= m_cols; ++c)
            Cell(i, c) = Cell(i + 1, c);
    // The count may reach 0, leaving just the header row, but never goes below it.
    if (m_rows > 0)
        --m_rows;
    DisegnaGriglia();
}

void ucGrid::AddCol()
{
    // ResizeStore has already raised m_cols when it returns, so Cell(r, m_cols) below is the new
    // column. The cells of the other columns keep their values.
    ResizeStore(m_capacity, m_cols + 1);
    const QString name = Font().family();
    for (int32_t r = 0; r <= m_rows; ++r) {
        GridCell& cell = Cell(r, m_cols);
        cell = GridCell();
        // The new column's title in row 0 is not editable; its data cells are.
        cell.Editable = r != 0;
        cell.Width = kDefaultWidth;
        cell.Height = kDefaultHeight;
        cell.FontName = name;
        cell.Align = 0;
    }
    DisegnaGriglia();
    QCoreApplication::processEvents();
}

void ucGrid::Redraw()
{
    DisegnaGriglia();
}

// ---------------------------------------------------------------------------
// Settings
// ---------------------------------------------------------------------------

void ucGrid::ApplyDefaults()
{
    // These defaults stand again in ReadProperties and WriteProperties, and the three lists must
    // agree. A value equal to its default is not saved, so a different default on reading would
    // bring back another value. The members are set without a repaint or a notice.
    m_backColor = kWhite;
    m_backColorFixed = kButtonFace;
    m_backColorSelected = kWhite;
    m_backColorContainer = kAppWorkspace;
    m_foreColor = 0;
    m_foreColorFixed = 0;
    m_foreColorSelected = 0;
    m_gridColor = kLightGrey;
    m_gridColorFixed = 0;
    m_editable = true;
    m_sizable = true;
    m_autoAddNextRow = true;
    m_autoRedraw = true;
    m_rowFixedData = 2;
}

void ucGrid::InitProperties()
{
    ApplyDefaults();
}

namespace {

// One key of the property bag: its name, its default, and how the grid's
// value is read and written.
template <typename T>
void ReadKey(const QVariantMap& bag, const char* key, T& field, T def)
{
    const auto it = bag.constFind(QString::fromLatin1(key));
    // A stored value that cannot be converted to T gives T's empty value, such as 0 or false, not
    // def.
    field = it == bag.constEnd() ? def : it->value<T>();
}

template <typename T>
void WriteKey(QVariantMap& bag, const char* key, const T& value, const T& def)
{
    const QString k = QString::fromLatin1(key);
    // Removing the key matters when the bag is used again: if Rows was saved as 5 and is now 1, a
    // key left behind would bring back 5.
    if (value == def)
        bag.remove(k);
    else
        bag.insert(k, QVariant::fromValue(value));
}

} // namespace

void ucGrid::ReadProperties(const QVariantMap& bag)
{
    // The type is named in each call because a plain number such as 1 or 0 need not have the
    // field's own type. From here until AllocateCells the sizes may not match the storage, so no
    // cell may be read in between.
    ReadKey<int32_t>(bag, "Rows", m_rows, 1);
    ReadKey<int32_t>(bag, "Cols", m_cols, 1);
    // Rows may be saved as 0 after deleting every row; a negative size
    // could only come from a bag edited by hand and would leave no storage.
    m_rows = std::max(m_rows, 0);
    m_cols = std::max(m_cols, 0);
    ReadKey<OleColor>(bag, "BackColor", m_backColor, kWhite);
    ReadKey<OleColor>(bag, "BackColorFixed", m_backColorFixed, kButtonFace);
    ReadKey<OleColor>(bag, "BackColorSelected", m_backColorSelected, kWhite);
    ReadKey<OleColor>(bag, "BackColorContainer", m_backColorContainer, kAppWorkspace);
    ReadKey<OleColor>(bag, "ForeColor", m_foreColor, 0);
    ReadKey<OleColor>(bag, "ForeColorFixed", m_foreColorFixed, 0);
    ReadKey<OleColor>(bag, "ForeColorSelected", m_foreColorSelected, 0);
    ReadKey<OleColor>(bag, "GridColor", m_gridColor, kLightGrey);
    ReadKey<OleColor>(bag, "GridColorFixed", m_gridColorFixed, 0);
    ReadKey<bool>(bag, "Editable", m_editable, true);
    ReadKey<bool>(bag, "Sizable", m_sizable, true);
    ReadKey<bool>(bag, "AutoAddNextRow", m_autoAddNextRow, true);
    ReadKey<bool>(bag, "AutoRedraw", m_autoRedraw, true);
    ReadKey<int32_t>(bag, "RowFixedData", m_rowFixedData, 2);
    QFont f = AmbientFont();
    const auto it = bag.constFind(QStringLiteral("Font"));
    if (it != bag.constEnd())
        f.fromString(it->toString());
    // The font must be in place before AllocateCells, which copies its face and styles into every
    // cell. The bag holds no cell texts, so the grid is empty afterwards.
    m_font = f;
    QWidget::setFont(f);
    AllocateCells();
    DisegnaGriglia();
}

void ucGrid::WriteProperties(QVariantMap& bag)
{
    WriteKey<int32_t>(bag, "Rows", m_rows, 1);
    WriteKey<int32_t>(bag, "Cols", m_cols, 1);
    WriteKey<OleColor>(bag, "BackColor", m_backColor, kWhite);
    WriteKey<OleColor>(bag, "BackColorFixed", m_backColorFixed, kButtonFace);
    WriteKey<OleColor>(bag, "BackColorSelected", m_backColorSelected, kWhite);
    WriteKey<OleColor>(bag, "BackColorContainer", m_backColorContainer, kAppWorkspace);
    WriteKey<OleColor>(bag, "ForeColor", m_foreColor, 0);
    WriteKey<OleColor>(bag, "ForeColorFixed", m_foreColorFixed, 0);
    WriteKey<OleColor>(bag, "ForeColorSelected", m_foreColorSelected, 0);
    WriteKey<OleColor>(bag, "GridColor", m_gridColor, kLightGrey);
    WriteKey<OleColor>(bag, "GridColorFixed", m_gridColorFixed, 0);
    WriteKey<bool>(bag, "Editable", m_editable, true);
    WriteKey<bool>(bag, "Sizable", m_sizable, true);
    WriteKey<bool>(bag, "AutoAddNextRow", m_autoAddNextRow, true);
    WriteKey<bool>(bag, "AutoRedraw", m_autoRedraw, true);
    WriteKey<int32_t>(bag, "RowFixedData", m_rowFixedData, 2);
    // Fonts are compared and saved as strings, the form fromString reads back. A grid whose font
    // equals the surrounding one saves no key, and so takes the font of its surroundings when
    // loaded again.
    WriteKey<QString>(bag, "Font", Font().toString(), AmbientFont().toString());
}
