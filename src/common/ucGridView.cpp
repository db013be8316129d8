// The grid control: painting, scrolling, hit tests, border dragging, the
// in-place editor and the keyboard.
#include "common/ucGrid.h"
#include "common/ucGridFormat.h"
#include "platform/MouseCodes.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <cmath>

namespace {

// Pointer positions are compared as whole pixels, halves to the even one.
double Whole(double v)
{
    // With the default rounding mode 2.5 gives 2 and 3.5 gives 4.
    return std::nearbyint(v);
}

// A cell's text breaks only at its own line breaks.
QString LineeTesto(const QString& text)
{
    QString t = text;
    // The pair is replaced first; otherwise its "\r" would become a second line break.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

// A disabled bar shows a thumb over its whole length. Everything fits only
// when the first row or column is shown, so the position it takes is the
// one the grid already has: no scroll to report.
void DisableBar(QScrollBar* bar)
{
    const QSignalBlocker block(bar);
    bar->setRange(1, 1);
    bar->setEnabled(false);
}

bool IsArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

} // namespace

// Creates the child widgets, which the grid owns as their parent. The event filter installed on
// the bars, the corner and the editor is what lets eventFilter see their key releases.
void ucGrid::BuildParts()
{
    // Qt no longer clears the background before a paint, so paintEvent has to cover the whole
    // widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button held: mouseMoveEvent finds the border under the pointer,
    // and the next press relies on it.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    scrHoriz = new QScrollBar(Qt::Horizontal, this);
    scrVert = new QScrollBar(Qt::Vertical, this);
    for (QScrollBar* bar : { scrHoriz, scrVert }) {
        bar->setRange(1, 1);
        bar->setValue(1);
        bar->setSingleStep(1);
        bar->setPageStep(1);
        bar->setEnabled(false);
        bar->installEventFilter(this);
    }
    scrHoriz->setObjectName(QStringLiteral("scrHoriz"));
    scrVert->setObjectName(QStringLiteral("scrVert"));
    // Connected after the starting range and value are set, so building the bars triggers no
    // scroll and no drawing.
    connect(scrHoriz, &QScrollBar::valueChanged, this, &ucGrid::scrHoriz_Change);
    connect(scrVert, &QScrollBar::valueChanged, this, &ucGrid::scrVert_Change);

    lblCorner = new QLabel(this);
    lblCorner->setObjectName(QStringLiteral("lblCorner"));
    lblCorner->setAutoFillBackground(true);
    lblCorner->setBackgroundRole(QPalette::Button);
    lblCorner->setFocusPolicy(Qt::ClickFocus);
    lblCorner->installEventFilter(this);

    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit"));
    txtEdit->setFrame(false);
    txtEdit->setAutoFillBackground(true);
    txtEdit->hide();
    txtEdit->installEventFilter(this);

    // The drag guide: a dark line two pixels wide.
    mLine1 = new QFrame(this);
    mLine1->setObjectName(QStringLiteral("mLine1"));
    // The line lies right under the pointer during a drag, so it must let mouse events through to
    // the grid.
    mLine1->setAttribute(Qt::WA_TransparentForMouseEvents);
    mLine1->setAutoFillBackground(true);
    QPalette pal = mLine1->palette();
    pal.setColor(QPalette::Window, QColor(64, 64, 64));
    mLine1->setPalette(pal);
    mLine1->hide();
}

QColor ucGrid::ToQColor(OleColor c) const
{
    // A plain colour holds red in the lowest byte, then green, then blue: 0x0000FF is pure red and
    // 0xFF0000 pure blue.
    if (!(c & kSysColorFlag))
        return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                      static_cast<int>((c >> 16) & 0xFF));
    // System colours by their index, taken from the widget's palette.
    const QPalette& p = palette();
    switch (c & 0xFF) {
    case 1: return p.color(QPalette::Dark);                            // desktop
    case 2: case 13: return p.color(QPalette::Highlight);              // active caption, highlight
    case 3: return p.color(QPalette::Mid);                             // inactive caption
    case 4: return p.color(QPalette::Window);                          // menu
    case 5: return p.color(QPalette::Base);                            // window
    case 6: case 21: return p.color(QPalette::Shadow);                 // frame, dark shadow
    case 7: return p.color(QPalette::WindowText);                      // menu text
    case 8: return p.color(QPalette::Text);                            // window text
    case 9: case 14: return p.color(QPalette::HighlightedText);        // caption text, highlight text
    case 12: return p.color(QPalette::Mid);                            // application workspace
    case 16: return p.color(QPalette::Dark);                           // button shadow
    case 17: return p.color(QPalette::Disabled, QPalette::Text);       // grey text
    case 18: return p.color(QPalette::ButtonText);                     // button text
    case 19: return p.color(QPalette::Disabled, QPalette::WindowText); // inactive caption text
    case 20: return p.color(QPalette::Light);                          // button highlight
    case 22: return p.color(QPalette::Midlight);                       // 3-D light
    case 23: return p.color(QPalette::ToolTipText);                    // info text
    case 24: return p.color(QPalette::ToolTipBase);                    // info background
    default: return p.color(QPalette::Button);                         // button face and the rest
    }
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

void ucGrid::DisegnaTesto(QPainter& p, const QRect& rect, const GridCell& cell, const QString& text)
{
    int h;
    switch (cell.Align) {
    case 0: h = Qt::AlignLeft; break;
    case 1: h = Qt::AlignRight; break;
    case 2: h = Qt::AlignHCenter; break;
    default: return;
    }
    // Callers take 4 pixels off the cell for margins, so a cell 4 pixels wide or less ends up here
    // with nothing to draw.
    if (rect.width() <= 0 || rect.height() <= 0 || text.isEmpty())
        return;
    p.save();
    p.setClipRect(rect, Qt::IntersectClip);
    p.drawText(rect, Qt::AlignTop | h, LineeTesto(text));
    p.restore();
}

// Redraws the visible cells into m_surface, counts the rows and columns that fit, then sets the
// scroll bars from those counts. The body goes first and the fixed cells over it. While
// m_autoRedraw is off nothing changes, neither the picture nor the counts.
void ucGrid::DisegnaGriglia()
{
    if (!m_autoRedraw)
        return;
    const double visW = width();
    const double visH = height();
    const qreal dpr = devicePixelRatioF();
    // The surface is measured in device pixels: 200 wide at a ratio of 1.5 needs 300. The minimum
    // of 1 keeps the pixmap valid for the painter when the widget has no size.
    const QSize px(std::max(1, qRound(width() * dpr)), std::max(1, qRound(height() * dpr)));
    if (m_surface.size() != px) {
        m_surface = QPixmap(px);
        m_surface.setDevicePixelRatio(dpr);
    }
    m_visCols = 0;
    m_visRows = 0;

    const QColor backSel = ToQColor(m_backColorSelected);
    const QColor foreSel = ToQColor(m_foreColorSelected);
    {
        // The editor wears the colours of the selected cell, so that it blends in when it is laid
        // over it.
        QPalette pal = txtEdit->palette();
        pal.setColor(QPalette::Base, backSel);
        pal.setColor(QPalette::Window, backSel);
        pal.setColor(QPalette::Text, foreSel);
        txtEdit->setPalette(pal);
    }

    const QFont base = Font();
    auto cellFont = [this, &base](const GridCell& cell) { return FontCella(base, cell); };
    const int w0 = ColWidth(0);
    const int h0 = RowHeight(0);

    {
        // The painter must be finished before the scroll bars are set below: moving a bar calls
        // this method again, which paints on the same surface or replaces it.
        QPainter p(&m_surface);
        p.fillRect(QRectF(0, 0, visW, visH), ToQColor(m_backColorContainer));

        // Body.
        const QColor back = ToQColor(m_backColor);
        const QColor fore = ToQColor(m_foreColor);
        const QColor grid = ToQColor(m_gridColor);
        int y = h0;
        for (int32_t i = m_firstRow; i <= m_rows; ++i) {
            const int hi = RowHeight(i);
            int x = w0;
            for (int32_t j = m_firstCol; j <= m_cols; ++j) {
                const GridCell& cell = Cell(i, j);
                const int wj = ColWidth(j);
                p.setFont(cellFont(cell));
                QColor fill = back;
                QColor text = fore;
                if (i == m_selectedRow && j == m_selectedCol && m_editable) {
                    fill = backSel;
                    text = foreSel;
                    // Leaves the edges of the selected cell for PlaceEditor. The keyboard path
                    // depends on this, as it redraws and then opens the editor without a hit test.
                    m_editLeft = x;
                    m_editTop = y;
                    m_editRight = x + wj;
                    m_editBottom = y + hi;
                }
                const QRect textRect(x + 2, y + 2, wj - 4, hi - 4);
                p.setPen(grid);
                p.setBrush(fill);
                // The one-pixel outline reaches one pixel past the rectangle to the right and
                // below, so neighbouring cells share a single grid line.
                p.drawRect(QRect(x, y, wj, hi));
                x += wj;
                // The format is for display only: the stored text stays as
                // the user or the host wrote it.
                const QString shown = cell.Format.isEmpty()
                    ? cell.Text
                    : ucGridFormat::TestoFormattato(cell.Text, cell.Format);
                p.setPen(text);
                // A cell that crosses the right edge shows its text cut at
                // the grid's edge, as the header row does, so that the user
                // sees there is more to scroll to; the row ends with it.
                DisegnaTesto(p, textRect, cell, shown);
                if (x > visW)
                    break;
            }
            y += hi;
            if (y > visH)
                break;
        }

        // Header row, then the fixed column: always at the top and the left.
        const QColor backFixed = ToQColor(m_backColorFixed);
        const QColor foreFixed = ToQColor(m_foreColorFixed);
        const QColor gridFixed = ToQColor(m_gridColorFixed);
        p.setBrush(backFixed);
        int x = 0;
        // Goes from column 0 straight to the first scrolled column: with m_firstCol at 3 the order
        // is 0, 3, 4 and so on.
        for (int32_t c = 0; c <= m_cols; c = (c == 0 ? m_firstCol : c + 1)) {
            ++m_visCols;
            const GridCell& cell = Cell(0, c);
            const int wc = ColWidth(c);
            p.setFont(cellFont(cell));
            const QRect textRect(x + 2, 2, wc - 4, h0 - 4);
            p.setPen(gridFixed);
            p.drawRect(QRect(x, 0, wc, h0));
            x += wc;
            p.setPen(foreFixed);
            DisegnaTesto(p, textRect, cell, cell.Text);
            // A column that runs under the vertical bar does not count as visible. With a width of
            // 300, a bar of 16 and columns of 100, the right edges are 100, 200 and 300; the last
            // exceeds 284, so m_visCols ends at 2.
            if (x > visW - scrVert->width()) {
                --m_visCols;
                break;
            }
            // With m_firstCol at 0 the loop step would come back to column 0 again and again.
            if (c == 0 && m_firstCol < 1)
                break;
        }

        y = h0;
        for (int32_t i = m_firstRow; i <= m_rows; ++i) {
            // Counts body rows without the header, unlike m_visCols, which includes column 0. That
            // is why the column test below subtracts 1 and the row test does not.
            ++m_visRows;
            const GridCell& cell = Cell(i, 0);
            const int hi = RowHeight(i);
            p.setFont(cellFont(cell));
            const QRect textRect(2, y + 2, w0 - 4, hi - 4);
            p.setPen(gridFixed);
            p.drawRect(QRect(0, y, w0, hi));
            y += hi;
            QString shown;
            // The fixed column shows the cell's own text, the row number, or a star on the
            // selected row; other values leave it blank.
            switch (m_rowFixedData) {
            case 0: shown = cell.Text; break;
            case 1: shown = QStringLiteral(" ") + QString::number(i); break;
            case 2: shown = i == m_selectedRow ? QStringLiteral("*") : QString(); break;
            default: break;
            }
            p.setPen(foreFixed);
            DisegnaTesto(p, textRect, cell, shown);
            if (y > visH - scrHoriz->height()) {
                --m_visRows;
                break;
            }
        }
    }
    update();

    // Scroll bars. Setting a range or a position may move the bar, which is
    // handled as a scroll (and repaints once more).
    if (m_visCols - 1 >= m_cols) {
        DisableBar(scrHoriz);
    } else {
        // Above 32767 columns the error leaves the method with the picture already drawn and its
        // repaint requested, but with the bars not yet updated. The event handlers here that
        // redraw catch it and carry on.
        if (m_cols > INT16_MAX)
            throw ucGridError(6, "Overflow");
        scrHoriz->setEnabled(true);
        scrHoriz->setMinimum(1);
        // If the bar stood beyond the new maximum, Qt moves it back and scrHoriz_Change takes over
        // the new position: from 10 with 6 columns left, m_firstCol becomes 6.
        scrHoriz->setMaximum(m_cols);
        // Setting the value the bar already has sends no signal, which is what ends the chain of
        // redraws between this method and the scroll handlers.
        scrHoriz->setValue(m_firstCol);
    }
    if (m_visRows >= m_rows) {
        DisableBar(scrVert);
    } else {
        if (m_rows > INT16_MAX)
            throw ucGridError(6, "Overflow");
        scrVert->setEnabled(true);
        scrVert->setMinimum(1);
        scrVert->setMaximum(m_rows);
        scrVert->setValue(m_firstRow);
    }
}

// Copies the finished surface to the screen; cells are not drawn here, so a change shows up only
// after DisegnaGriglia.
void ucGrid::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QSizeF drawn = m_surface.deviceIndependentSize();
    // The surface can be smaller than the widget, for instance after a resize with m_autoRedraw
    // off; the rest is filled with the container colour.
    if (drawn.width() < width() || drawn.height() < height())
        p.fillRect(rect(), ToQColor(m_backColorContainer));
    if (!m_surface.isNull())
        p.drawPixmap(0, 0, m_surface);
}

void ucGrid::resizeEvent(QResizeEvent*)
{
    // The bars are placed before the redraw because it uses their sizes to count visible cells. At
    // 300 by 200 with bars of 16, each bar stops 16 short of the corner and lblCorner fills the
    // square at (284, 184).
    const int vw = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrVert);
    const int hh = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrHoriz);
    scrHoriz->setGeometry(0, height() - hh, width() - vw, hh);
    scrVert->setGeometry(width() - vw, 0, vw, height() - hh);
    lblCorner->setGeometry(scrHoriz->width(), scrVert->height(), vw, hh);
    // The layout of the window that holds the grid sets its size after the
    // host has filled it: the surface is drawn again at the new size.
    try {
        DisegnaGriglia();
    } catch (const ucGridError&) {
    }
}

// ---------------------------------------------------------------------------
// Scrolling
// ---------------------------------------------------------------------------

void ucGrid::scrHoriz_Change(int value)
{
    try {
        m_firstCol = value;
        DisegnaGriglia();
        HideEditor();
        // The corner label takes the focus after a scroll; its key releases pass through
        // eventFilter, so the arrow keys go on working.
        lblCorner->setFocus();
        if (scrHoriz->value() == scrHoriz->maximum())
            emit ScrollColumnsToEnd();
    } catch (const ucGridError&) {
    }
}

void ucGrid::scrVert_Change(int value)
{
    try {
        m_firstRow = value;
        DisegnaGriglia();
        HideEditor();
        lblCorner->setFocus();
        if (scrVert->value() == scrVert->maximum())
            emit ScrollRowsToEnd();
    } catch (const ucGridError&) {
    }
}

// ---------------------------------------------------------------------------
// Hit tests: both edges of a cell belong to it, the first match wins.
// ---------------------------------------------------------------------------

int ucGrid::CellColAt(double xf)
{
    const double x = Whole(xf);
    const int w0 = ColWidth(0);
    if (x >= 0 && x <= w0) {
        m_editLeft = 0;
        m_editRight = w0;
        return 0;
    }
    int c = w0;
    for (int32_t j = m_firstCol; j <= m_cols; ++j) {
        const int w = ColWidth(j);
        // A pixel on a shared edge goes to the column on the left. With column 0 of 40 and the
        // next of 60, x = 100 still belongs to that column and 101 to the one after.
        if (x >= c && x <= c + w) {
            m_editLeft = c;
            m_editRight = c + w;
            return j;
        }
        c += w;
    }
    return -1;
}

// The same search for rows; it stores the top and bottom edges, so both hit tests are needed
// before PlaceEditor has a full rectangle.
int ucGrid::CellRowAt(double yf)
{
    const double y = Whole(yf);
    const int h0 = RowHeight(0);
    if (y >= 0 && y <= h0) {
        m_editTop = 0;
        m_editBottom = h0;
        return 0;
    }
    int r = h0;
    for (int32_t i = m_firstRow; i <= m_rows; ++i) {
        const int h = RowHeight(i);
        if (y >= r && y <= r + h) {
            m_editTop = r;
            m_editBottom = r + h;
            return i;
        }
        r += h;
    }
    return -1;
}

// A border is grabbed within 2 pixels either side of a column's right edge.
int ucGrid::BorderColAt(double xf)
{
    const double x = Whole(xf);
    const int w0 = ColWidth(0);
    if (x >= 0 && x <= w0 + 2) {
        // With column 0 of 40 pixels, 38 to 42 grabs its border and 0 to 37 grabs nothing. Pixels
        // 41 and 42 lie in the next column but are tested here first.
        if (x >= w0 - 2) {
            m_dragLeft = 0;
            return 0;
        }
        return -1;
    }
    int c = w0;
    for (int32_t j = m_firstCol; j <= m_cols; ++j) {
        const int w = ColWidth(j);
        if (x >= c && x <= c + w + 2) {
            if (x >= c + w - 2) {
                // The left edge is kept because mouseMoveEvent takes the new width as the distance
                // from it to the pointer.
                m_dragLeft = c;
                return j;
            }
            return -1;
        }
        c += w;
    }
    return -1;
}

int ucGrid::BorderRowAt(double yf)
{
    const double y = Whole(yf);
    const int h0 = RowHeight(0);
    if (y >= 0 && y <= h0 + 2) {
        if (y >= h0 - 2) {
            m_dragTop = 0;
            return 0;
        }
        return -1;
    }
    int r = h0;
    for (int32_t i = m_firstRow; i <= m_rows; ++i) {
        const int h = RowHeight(i);
        if (y >= r && y <= r + h + 2) {
            if (y >= r + h - 2) {
                m_dragTop = r;
                return i;
            }
            return -1;
        }
        r += h;
    }
    return -1;
}

// ---------------------------------------------------------------------------
// Mouse
// ---------------------------------------------------------------------------

void ucGrid::mousePressEvent(QMouseEvent* e)
{
    if (e->button() == Qt::RightButton)
        HideEditor();
    // A drag starts from the border that the last mouse move found; the press does not look for
    // one itself.
    if ((m_dragCol >= 0 || m_dragRow >= 0) && m_sizable)
        m_dragging = true;
    const int r = CellRowAt(e->position().y());
    const int c = CellColAt(e->position().x());
    // The coordinates sent here are a column and a row, with -1 for none, whereas MouseMove and
    // MouseUp send pixels.
    emit MouseDown(CodiceBottoni(e->button()), CodiceShift(e->modifiers()), static_cast<float>(c),
                   static_cast<float>(r));
}

void ucGrid::mouseMoveEvent(QMouseEvent* e)
{
    // A grid that cannot be resized leaves here, so it sends no MouseMove signal either.
    if (!m_sizable) {
        unsetCursor();
        return;
    }
    const double x = e->position().x();
    const double y = e->position().y();
    if (!m_dragging) {
        m_dragCol = BorderColAt(x);
        m_dragRow = BorderRowAt(y);
        if (m_dragCol >= 0) {
            setCursor(Qt::SizeHorCursor);
            // Where a column border and a row border meet, the column wins; clearing the row keeps
            // one drag from having two targets.
            m_dragRow = -1;
        } else if (m_dragRow >= 0) {
            setCursor(Qt::SizeVerCursor);
        } else {
            unsetCursor();
        }
    } else if (m_dragCol >= 0) {
        mLine1->setGeometry(static_cast<int>(Whole(x)) - 1, 0, 2, RowHeight(0));
        mLine1->show();
        mLine1->raise();
        // The width follows the pointer during the drag, but the surface is redrawn on release. At
        // 10 pixels or less the last width stays: from a left edge of 100, x = 160.4 gives 60 and
        // x = 109 changes nothing.
        if (x - m_dragLeft > 10)
            Cell(0, m_dragCol).Width = static_cast<int32_t>(Whole(x - m_dragLeft));
    } else if (m_dragRow >= 0) {
        mLine1->setGeometry(0, static_cast<int>(Whole(y)) - 1, ColWidth(0), 2);
        mLine1->show();
        mLine1->raise();
        if (y - m_dragTop > 10)
            Cell(m_dragRow, 0).Height = static_cast<int32_t>(Whole(y - m_dragTop));
    }
    emit MouseMove(CodiceBottoni(e->buttons()), CodiceShift(e->modifiers()), static_cast<float>(x),
                   static_cast<float>(y));
}

// Ends a drag, or else selects the cell under the pointer and opens the editor on it. After a drag
// the selection stays as it was and the redraw shows the new size.
void ucGrid::mouseReleaseEvent(QMouseEvent* e)
{
    const int button = CodiceBottoni(e->button());
    const int shift = CodiceShift(e->modifiers());
    const double x = e->position().x();
    const double y = e->position().y();
    if (m_dragging) {
        m_dragging = false;
        mLine1->hide();
        HideEditor();
    } else {
        // Leaves before the redraw and before MouseUp, so neither happens for the right button or
        // for a grid that is not editable.
        if (e->button() == Qt::RightButton || !m_editable)
            return;
        const int oldRow = m_selectedRow;
        const int oldCol = m_selectedCol;
        // These hit tests also set the edges that PlaceEditor uses further down, before any
        // redraw. Outside the cells the selection becomes -1.
        m_selectedRow = CellRowAt(y);
        m_selectedCol = CellColAt(x);
        emit Click(oldRow, oldCol, m_selectedRow, m_selectedCol);
        HideEditor();
        // The selection is read again from the members, since a slot connected to Click may have
        // changed it. Row 0, column 0 and -1 open no editor here.
        if (m_selectedRow >= 1 && m_selectedCol >= 1 && m_selectedRow <= m_rows
            && m_selectedCol <= m_cols && Cell(m_selectedRow, m_selectedCol).Editable) {
            SetEditorAlignment(1);
            const GridCell& cell = Cell(m_selectedRow, m_selectedCol);
            PlaceEditor();
            txtEdit->setText(cell.Text);
            txtEdit->setSelection(0, static_cast<int>(cell.Text.size()));
            txtEdit->show();
            txtEdit->setFocus();
            SetEditorFontFrom(cell);
        }
    }
    try {
        DisegnaGriglia();
    } catch (const ucGridError&) {
    }
    emit MouseUp(button, shift, static_cast<float>(x), static_cast<float>(y));
}

void ucGrid::mouseDoubleClickEvent(QMouseEvent*)
{
    // Replaces Qt's default, which would treat the second press as an ordinary one; no MouseDown
    // is sent for it.
    emit DblClick();
}

// ---------------------------------------------------------------------------
// The in-place editor
// ---------------------------------------------------------------------------

void ucGrid::PlaceEditor()
{
    txtEdit->setGeometry(m_editLeft + 2, m_editTop + 2, m_editRight - m_editLeft - 2,
                         m_editBottom - m_editTop - 2);
}

// Opens the editor on the selected cell with its stored text, not the formatted one. Edges must be
// up to date, so ControlKeyUp redraws first.
void ucGrid::OpenEditor()
{
    if (!m_editable)
        return;
    // Checked before the cell is read, because a click outside the cells leaves -1 in the
    // selection.
    if (m_selectedRow < 0 || m_selectedRow > m_rows || m_selectedCol < 0 || m_selectedCol > m_cols)
        return;
    const GridCell& cell = Cell(m_selectedRow, m_selectedCol);
    if (!cell.Editable)
        return;
    PlaceEditor();
    txtEdit->setText(cell.Text);
    txtEdit->setSelection(0, static_cast<int>(cell.Text.size()));
    txtEdit->show();
    txtEdit->setFocus();
    SetEditorFontFrom(cell);
}

// Discards nothing: EditorKeyUp has been storing the text at each key release, so closing needs no
// separate commit.
void ucGrid::HideEditor()
{
    // isHidden tests the editor's own state; isVisible would also be false while the grid's window
    // is not shown.
    if (txtEdit->isHidden())
        return;
    // Keep the keyboard inside the grid, so that the arrow keys go on
    // moving the selection.
    if (txtEdit->hasFocus())
        setFocus();
    txtEdit->hide();
}

// Uses the same codes as DisegnaTesto: 0 left, 1 right, 2 centred.
void ucGrid::SetEditorAlignment(int align)
{
    switch (align) {
    case 0: txtEdit->setAlignment(Qt::AlignLeft | Qt::AlignVCenter); break;
    case 1: txtEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter); break;
    case 2: txtEdit->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter); break;
    default: break;  // a cell that shows no text keeps the editor as it is
    }
}

void ucGrid::SetEditorFontFrom(const GridCell& cell)
{
    QFont f = txtEdit->font();
    if (!cell.FontName.isEmpty())
        f.setFamily(cell.FontName);
    // The three styles are set even when false, so that those of the cell edited before do not
    // carry over.
    f.setBold(cell.Bold);
    f.setItalic(cell.Italic);
    f.setUnderline(cell.Underline);
    txtEdit->setFont(f);
}

// ---------------------------------------------------------------------------
// Keyboard: the grid sees every key release of its parts before the part
// that has the focus.
// ---------------------------------------------------------------------------

bool ucGrid::eventFilter(QObject* watched, QEvent* e)
{
    // Key presses go on to the part as usual, so by the time of the release the line edit has
    // already changed its text or moved its cursor.
    if (e->type() == QEvent::KeyRelease
        && (watched == txtEdit || watched == lblCorner || watched == scrHoriz || watched == scrVert)) {
        auto* ke = static_cast<QKeyEvent*>(e);
        if (!ke->isAutoRepeat()) {
            // The grid's handler comes first and may change the selection on an arrow key.
            // EditorKeyUp ignores arrows, so the old text is not written into the newly selected
            // cell.
            ControlKeyUp(ke->key());
            if (watched == txtEdit)
                EditorKeyUp(ke->key());
        }
        // The release stops here; passed on, it could travel up from the part to keyReleaseEvent
        // and be handled twice.
        return true;
    }
    return QWidget::eventFilter(watched, e);
}

void ucGrid::keyPressEvent(QKeyEvent* e)
{
    // The arrow keys belong to the grid; they do not move the focus of the
    // window that holds it.
    if (IsArrow(e->key())) {
        // The move itself takes place on release, in ControlKeyUp.
        e->accept();
        return;
    }
    QWidget::keyPressEvent(e);
}

void ucGrid::keyReleaseEvent(QKeyEvent* e)
{
    if (!e->isAutoRepeat())
        ControlKeyUp(e->key());
}

// Moves the selection by one cell for an arrow key, then redraws and opens the editor there.
// Holding a key down moves one cell, since both callers drop auto-repeat releases.
void ucGrid::ControlKeyUp(int key)
{
    const bool editorShown = !txtEdit->isHidden();
    switch (key) {
    case Qt::Key_Left:
        if (m_selectedCol <= 1)
            return;
        if (editorShown) {
            // Inside the text the arrow moves just the cursor. With nothing selected, position 2
            // or more stays in the cell, while 0 or 1 moves on to the column on the left.
            if (!txtEdit->hasSelectedText() && txtEdit->cursorPosition() > 1)
                return;
            HideEditor();
        }
        --m_selectedCol;
        break;
    case Qt::Key_Right:
        if (m_selectedCol >= m_cols)
            return;
        if (editorShown) {
            // Stays in the cell until the cursor reaches the end: in "123", position 2 stays and
            // position 3 moves on.
            if (!txtEdit->hasSelectedText() && txtEdit->cursorPosition() < txtEdit->text().size())
                return;
            HideEditor();
        }
        ++m_selectedCol;
        break;
    case Qt::Key_Up:
        if (m_selectedRow < 2)
            return;
        // Up and Down leave the cell wherever the cursor stands, as a single-line editor has no
        // use for them.
        HideEditor();
        --m_selectedRow;
        break;
    case Qt::Key_Down:
        if (m_selectedRow >= m_rows)
            return;
        HideEditor();
        ++m_selectedRow;
        break;
    // Other keys change no selection and cause no redraw here, which leaves the open editor
    // undisturbed while the user types.
    default:
        return;
    }
    // Replaces the previous cell's text in the editor even when OpenEditor then returns early, as
    // it does for a cell that is not editable.
    if (m_selectedRow >= 0 && m_selectedRow <= m_capacity && m_selectedCol >= 0 && m_selectedCol <= m_cols)
        txtEdit->setText(Cell(m_selectedRow, m_selectedCol).Text);
    try {
        DisegnaGriglia();
    } catch (const ucGridError&) {
    }
    // Must follow the redraw, which has just stored the edges of the newly selected cell.
    OpenEditor();
}

// Writes the editor's text into the selected cell after each key that is not an arrow. Keys that
// change no text, such as Shift, also store it and send ChangeData.
void ucGrid::EditorKeyUp(int key)
{
    if (IsArrow(key))
        return;
    if (m_selectedRow < 0 || m_selectedRow > m_rows || m_selectedCol < 0 || m_selectedCol > m_cols)
        return;
    Cell(m_selectedRow, m_selectedCol).Text = txtEdit->text();
    // Typing in the last row asks for another one. The text is stored beforehand, and an error
    // from AddRow does not keep ChangeData from being sent.
    if (m_selectedRow == m_rows && m_autoAddNextRow) {
        try {
            AddRow();
        } catch (const ucGridError&) {
        }
    }
    emit ChangeData(m_selectedRow, m_selectedCol);
}
