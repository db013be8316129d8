#pragma once
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVariantMap>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <vector>

class QLabel;
class QLineEdit;
class QScrollBar;
class QFrame;

// A colour as the grid stores it: red in the lowest byte, then green, then
// blue; with the highest bit set, a system colour whose index stands in the
// lowest byte (15 button face, 12 application workspace).
using OleColor = uint32_t;
constexpr OleColor kSysColorFlag = 0x80000000u;
constexpr OleColor SysColor(int index) { return kSysColorFlag | static_cast<OleColor>(index & 0xFF); }
constexpr OleColor RgbColor(int r, int g, int b)
{
    return static_cast<OleColor>(r & 0xFF) | (static_cast<OleColor>(g & 0xFF) << 8)
        | (static_cast<OleColor>(b & 0xFF) << 16);
}

// Run-time error the grid raises to its caller: 380 invalid property value,
// 6 overflow, 9 subscript out of range. Nothing has changed when 380 is
// raised.
class ucGridError : public std::runtime_error {
public:
    ucGridError(int number, const char* description)
        : std::runtime_error(description), m_number(number) { }
    int number() const { return m_number; }

private:
    int m_number;
};

// One cell of the grid. Only the row-0 cell of a column gives the column's
// width and only the column-0 cell of a row gives the row's height.
struct GridCell {
    QString Text;
    bool Editable = false;
    int32_t Width = 0;
    int32_t Height = 0;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    QString FontName;
    uint8_t Align = 0;  // 0 left, 1 right, 2 centre; other values draw no text
    QString Format;     // display pattern of the number the text holds
};

// The program's editable grid: a header row (row 0), a fixed column
// (column 0) and data cells in rows 1..Rows and columns 1..Cols, each with
// its own text and display attributes; an in-place editor; two scroll bars;
// columns and rows resized by dragging a border.
//
// Every property write that changes what is shown repaints (unless
// AutoRedraw is off) and then emits PropertyChanged with the property's
// name, so that the host can store the settings again with WriteProperties.
class ucGrid : public QWidget {
    Q_OBJECT
public:
    explicit ucGrid(QWidget* parent = nullptr);
    ~ucGrid() override;

    // ---- properties ----
    int32_t RowFixedData() const { return m_rowFixedData; }
    void setRowFixedData(int32_t v);
    int32_t Cols() const { return m_cols; }
    void setCols(int32_t v);
    int32_t Rows() const { return m_rows; }
    void setRows(int32_t v);
    // Text of a cell; reading needs no range check but must stay inside the
    // storage (spare rows included), else error 9.
    QString data(int32_t s_row, int32_t s_col) const;
    void setData(int32_t s_row, int32_t s_col, const QString& new_value);

    OleColor BackColor() const { return m_backColor; }
    void setBackColor(OleColor v);
    OleColor BackColorFixed() const { return m_backColorFixed; }
    void setBackColorFixed(OleColor v);
    OleColor BackColorSelected() const { return m_backColorSelected; }
    void setBackColorSelected(OleColor v);
    OleColor BackColorContainer() const { return m_backColorContainer; }
    void setBackColorContainer(OleColor v);
    OleColor ForeColor() const { return m_foreColor; }
    void setForeColor(OleColor v);
    OleColor ForeColorFixed() const { return m_foreColorFixed; }
    void setForeColorFixed(OleColor v);
    OleColor ForeColorSelected() const { return m_foreColorSelected; }
    void setForeColorSelected(OleColor v);
    OleColor GridColor() const { return m_gridColor; }
    void setGridColor(OleColor v);
    OleColor GridColorFixed() const { return m_gridColorFixed; }
    void setGridColorFixed(OleColor v);

    bool Editable() const { return m_editable; }
    void setEditable(bool v);
    bool AutoAddNextRow() const { return m_autoAddNextRow; }
    void setAutoAddNextRow(bool v);
    bool Sizable() const { return m_sizable; }
    void setSizable(bool v);
    // The grid's font (face, size and styles of new cells; size of all text).
    // Created from the widget's inherited font at the first read when none
    // was set. Writing it also sets the widget's own font.
    QFont Font();
    void setFont(const QFont& f);

    int32_t SelectedRow() const { return m_selectedRow; }
    void setSelectedRow(int32_t v);
    int32_t SelectedCol() const { return m_selectedCol; }
    void setSelectedCol(int32_t v);

    // Cell attributes; every read and write checks the cell (error 380).
    int FldAlign(int32_t mRow, int32_t mCol) const;
    void setFldAlign(int32_t mRow, int32_t mCol, int nV);  // outside 0..255: error 6
    bool FldFontBold(int32_t mRow, int32_t mCol) const;
    void setFldFontBold(int32_t mRow, int32_t mCol, bool v);
    bool FldFontItalic(int32_t mRow, int32_t mCol) const;
    void setFldFontItalic(int32_t mRow, int32_t mCol, bool v);
    bool FldFontUnderline(int32_t mRow, int32_t mCol) const;
    void setFldFontUnderline(int32_t mRow, int32_t mCol, bool v);
    QString FldFontName(int32_t mRow, int32_t mCol) const;
    void setFldFontName(int32_t mRow, int32_t mCol, const QString& v);
    int32_t FldWidth(int32_t mRow, int32_t mCol) const;
    void setFldWidth(int32_t mRow, int32_t mCol, int32_t nV);  // 4 or less: error 380
    // Widens column mCol so that the text of every row, the title row
    // included, shows whole in the grid's font; a wider column stays as it is.
    void AllargaAlTesto(int32_t mCol);
    // Gives column mCol just the width its widest text needs (the title row
    // included), narrower or wider than it was, so that a table of short
    // results wastes no room and more of its columns fit the window.
    void AdattaAlTesto(int32_t mCol);
    // The least width of column mCol that shows every row's text whole.
    int32_t LarghezzaTesto(int32_t mCol);
    int32_t FldHeight(int32_t mRow, int32_t mCol) const;
    void setFldHeight(int32_t mRow, int32_t mCol, int32_t nV);
    // Display format of a cell's number ("0.00"); the stored text is kept.
    void setFldFormat(int32_t mRow, int32_t mCol, const QString& StrFormat);

    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool b) { m_autoRedraw = b; }

    // ---- methods ----
    void AddRow();
    void InsertRow(int rtoins);
    void DeleteRow(int rtodel);
    void AddCol();
    void Redraw();

    // ---- settings kept in the host's property bag ----
    // Defaults of a new instance (all but Rows, Cols and Font).
    void InitProperties();
    // Reads every key (absent keys give their defaults), rebuilds the cells
    // and repaints.
    void ReadProperties(const QVariantMap& bag);
    // Writes every key whose value differs from its default and removes the
    // others.
    void WriteProperties(QVariantMap& bag);

    // ---- view state, read only ----
    int32_t FirstRow() const { return m_firstRow; }
    int32_t FirstCol() const { return m_firstCol; }
    int32_t Capacity() const { return m_capacity; }
    int VisCols() const { return m_visCols; }
    int VisRows() const { return m_visRows; }

signals:
    void Click(int LastRow, int LastColumn, int NewRow, int NewColumn);
    void DblClick();
    void ChangeData(int ChangedRow, int ChangedColumn);
    // x is the column index and y the row index under the pointer (-1 none).
    void MouseDown(int Button, int Shift, float x, float y);
    // x and y are the pointer position in pixels.
    void MouseUp(int Button, int Shift, float x, float y);
    void MouseMove(int Button, int Shift, float x, float y);
    void ScrollColumnsToEnd();
    void ScrollRowsToEnd();
    // A property changed ("Data" for a cell text): the host may store the
    // settings again.
    void PropertyChanged(const QString& name);

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    // ---- cell store (ucGrid.cpp) ----
    GridCell& Cell(int32_t r, int32_t c);
    const GridCell& Cell(int32_t r, int32_t c) const;
    void CheckRange(int32_t r, int32_t c) const;
    void AllocateCells();
    void InitCells(int32_t fromRow);
    void ResizeStore(int32_t capacity, int32_t cols);
    void SetColorProperty(OleColor& field, OleColor v, const char* name);
    void Notice(const char* name);
    template <class T>
    void SetFontField(int32_t mRow, int32_t mCol, T GridCell::*field, const T& v, const char* notice);
    void ApplyDefaults();
    QFont AmbientFont() const;
    int ColWidth(int32_t c) const { return Cell(0, c).Width; }
    int RowHeight(int32_t r) const { return Cell(r, 0).Height; }

    // ---- painting, scrolling, editing and input (ucGridView.cpp) ----
    void BuildParts();
    void DisegnaGriglia();
    void DisegnaTesto(class QPainter& p, const QRect& rect, const GridCell& cell, const QString& text);
    void OpenEditor();
    void PlaceEditor();
    void HideEditor();
    int CellColAt(double x);
    int CellRowAt(double y);
    int BorderColAt(double x);
    int BorderRowAt(double y);
    void scrHoriz_Change(int value);
    void scrVert_Change(int value);
    void ControlKeyUp(int key);
    void EditorKeyUp(int key);
    void SetEditorAlignment(int align);
    void SetEditorFontFrom(const GridCell& cell);
    // The font a cell is drawn in: the grid's, with the cell's own face and style.
    QFont FontCella(const QFont& base, const GridCell& cell) const;
    QColor ToQColor(OleColor c) const;

    // Cells, indexed (row, column) over rows 0..m_capacity, columns 0..m_cols.
    std::vector<GridCell> m_cells;
    int32_t m_capacity = 0;
    int32_t m_rows = 1;
    int32_t m_cols = 1;

    int32_t m_rowFixedData = 2;
    OleColor m_backColor = 0;
    OleColor m_backColorFixed = 0;
    OleColor m_backColorSelected = 0;
    OleColor m_backColorContainer = 0;
    OleColor m_foreColor = 0;
    OleColor m_foreColorFixed = 0;
    OleColor m_foreColorSelected = 0;
    OleColor m_gridColor = 0;
    OleColor m_gridColorFixed = 0;
    bool m_editable = true;
    bool m_autoAddNextRow = true;
    bool m_sizable = true;
    bool m_autoRedraw = true;
    std::optional<QFont> m_font;

    int32_t m_selectedRow = 0;
    int32_t m_selectedCol = 0;

    // View state.
    int32_t m_firstRow = 1;
    int32_t m_firstCol = 1;
    int m_visCols = 0;
    int m_visRows = 0;
    int32_t m_editLeft = 0;
    int32_t m_editTop = 0;
    int32_t m_editRight = 0;
    int32_t m_editBottom = 0;
    int32_t m_dragCol = -1;
    int32_t m_dragRow = -1;
    bool m_dragging = false;
    int32_t m_dragLeft = 0;
    int32_t m_dragTop = 0;

    // The drawing surface: what was drawn stays until the next repaint.
    QPixmap m_surface;

    QScrollBar* scrHoriz = nullptr;
    QScrollBar* scrVert = nullptr;
    QLabel* lblCorner = nullptr;
    QLineEdit* txtEdit = nullptr;
    QFrame* mLine1 = nullptr;
};
