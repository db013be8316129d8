/*
 * Keeps a chart in an off-screen image of the widget's size and copies it to the screen on paint.
 * Callers draw in units of their own, set by SetScale, which are converted to pixels at the moment
 * of drawing. Two ways of writing share the image: a QPainter kept open between calls, and a
 * cached pointer to the raw pixels. Whatever replaces or refills the image must close the painter
 * and drop the pointer first, and AdattaImmagine, called ahead of nearly all work, does so when
 * the size has changed.
 */
#include "platform/ChartPicture.h"
#include "platform/MouseCodes.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>
#include <cstdlib>

ChartPicture::ChartPicture(QWidget* parent)
    : QWidget(parent)
{
    // paintEvent covers the whole exposed area from the image, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    AdattaImmagine();
}

ChartPicture::~ChartPicture()
{
    // The painter must end before the image it paints on is destroyed.
    ChiudiPittore();
}

void ChartPicture::SetScale(double left, double top, double width, double height)
{
    // Only later drawing uses the new scale: what is already in the image stays where it is. A
    // negative height makes y grow upwards.
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
}

QTransform ChartPicture::Trasformazione() const
{
    AdattaImmagine();
    // With left 10, width 50 and an image 100 pixels wide, sx is 2 and the offset -20: x = 10
    // falls on pixel 0 and x = 60 on 100, one past the last column. A zero extent gives factor 0
    // instead of a division by zero.
    const double sx = m_width != 0 ? m_image.width() / m_width : 0;
    const double sy = m_height != 0 ? m_image.height() / m_height : 0;
    return QTransform(sx, 0, 0, sy, -m_left * sx, -m_top * sy);
}

QPointF ChartPicture::InScala(const QPointF& pixel) const
{
    AdattaImmagine();
    // The inverse of the drawing scale: with left 10, width 50 and 100 pixels, pixel 50 gives 10 +
    // 50 * 50 / 100 = 35.
    return QPointF(m_left + pixel.x() * m_width / std::max(1, m_image.width()),
                   m_top + pixel.y() * m_height / std::max(1, m_image.height()));
}

ChartPicture::Mappa ChartPicture::MappaX() const
{
    AdattaImmagine();
    if (m_width == 0)
        return {};
    // Factor and offset hold for the present size and scale; a map kept across a resize or a
    // SetScale is out of date.
    const double a = m_image.width() / m_width;
    return {a, -m_left * a};
}

ChartPicture::Mappa ChartPicture::MappaY() const
{
    AdattaImmagine();
    if (m_height == 0)
        return {};
    const double a = m_image.height() / m_height;
    return {a, -m_top * a};
}

int ChartPicture::PixelX(double x) const
{
    return MappaX()(x);
}

int ChartPicture::PixelY(double y) const
{
    return MappaY()(y);
}

void ChartPicture::SetDrawMode(int mode)
{
    m_drawMode = mode == kNotXorPen ? kNotXorPen : kCopyPen;
}

QPainter& ChartPicture::Pittore()
{
    // Must come first: a changed size closes the painter, which is then opened again on the new
    // image.
    AdattaImmagine();
    if (!m_painter) {
        m_painter = std::make_unique<QPainter>(&m_image);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        // Opening a painter may detach the image and move its pixels, so the cached pointer is
        // fetched again when next needed.
        m_bits = nullptr;
    }
    m_painter->setFont(font());
    return *m_painter;
}

void ChartPicture::ChiudiPittore() const
{
    if (m_painter) {
        m_painter->end();
        m_painter.reset();
    }
}

QRgb* ChartPicture::Pixel()
{
    AdattaImmagine();
    // Writing into a shared image would detach it under an open painter.
    if (!m_image.isDetached()) {
        ChiudiPittore();
        m_bits = nullptr;
    }
    if (!m_bits)
        m_bits = reinterpret_cast<QRgb*>(m_image.bits());
    return m_bits;
}

void ChartPicture::AdattaImmagine() const
{
    // At least 1 x 1, since a painter cannot open on an empty image.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (!m_image.isNull() && m_image.size() == wanted)
        return;
    ChiudiPittore();
    QImage fresh(wanted, QImage::Format_RGB32);
    fresh.fill(m_back);
    if (!m_image.isNull()) {
        // The old picture is kept unscaled at the top left: growing adds background, shrinking
        // cuts off for good. The block ends this painter before the image is handed over.
        QPainter p(&fresh);
        p.drawImage(0, 0, m_image);
    }
    m_image = fresh;
    m_bits = nullptr;
}

void ChartPicture::Cls()
{
    AdattaImmagine();
    ChiudiPittore();
    m_image.fill(m_back);
    m_bits = nullptr;
    // The next Print starts at the top left corner of the scale.
    CurrentX = m_left;
    CurrentY = m_top;
    update();
}

void ChartPicture::PreparaPenna(const QColor& c)
{
    QPainter& p = Pittore();
    QPen pen(c);
    pen.setWidth(m_drawWidth);
    pen.setStyle(m_drawStyle == kDot ? Qt::DotLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    p.setPen(pen);
    // Not-xor drawing undoes itself: a second identical line restores what was below. For one
    // byte, pen F0 over 3C gives 33, and F0 over 33 gives 3C again.
    p.setCompositionMode(m_drawMode == kNotXorPen ? QPainter::RasterOp_NotSourceXorDestination
                                                  : QPainter::CompositionMode_SourceOver);
}

void ChartPicture::Line(double x0, double y0, double x1, double y1, const QColor& c)
{
    const int px0 = PixelX(x0), py0 = PixelY(y0), px1 = PixelX(x1), py1 = PixelY(y1);
    if (m_drawMode == kCopyPen) {
        LineaPixel(px0, py0, px1, py1, c.rgb(), m_drawWidth, m_drawStyle == kDot);
    } else {
        PreparaPenna(c);
        m_painter->drawLine(QPoint(px0, py0), QPoint(px1, py1));
        // The painter stays open for later calls, so the mode is put back to plain painting.
        m_painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    CurrentX = x1;
    CurrentY = y1;
    update();
}

void ChartPicture::PSet(double x, double y, const QColor& c)
{
    // Draw mode and style play no part here: a point is always a solid square.
    PuntoPixel(PixelX(x), PixelY(y), c.rgb(), m_drawWidth);
    CurrentX = x;
    CurrentY = y;
    update();
}

void ChartPicture::Print(const QString& text)
{
    QPainter& p = Pittore();
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.setPen(m_fore);
    const QFontMetrics fm(font());
    // drawText wants the baseline, while CurrentY is the top of the text, hence the ascent.
    // CurrentX then moves past the text, so a second Print continues on the same line.
    p.drawText(PixelX(CurrentX), PixelY(CurrentY) + fm.ascent(), text);
    CurrentX += TextWidth(text);
    update();
}

double ChartPicture::TextWidth(const QString& text) const
{
    AdattaImmagine();
    const QFontMetrics fm(font());
    return fm.horizontalAdvance(text) * m_width / std::max(1, m_image.width());
}

double ChartPicture::TextHeight(const QString&) const
{
    AdattaImmagine();
    const QFontMetrics fm(font());
    return fm.height() * m_height / std::max(1, m_image.height());
}

void ChartPicture::PuntoPixel(int x, int y, QRgb c, int width)
{
    QRgb* bits = Pixel();
    const int w = m_image.width(), h = m_image.height();
    // The square grows right and down from the point, and each pixel is clipped by itself. Rows
    // can be addressed as y * w because a 32-bit format has no padding at the row ends.
    for (int dy = 0; dy < width; ++dy)
        for (int dx = 0; dx < width; ++dx) {
            const int px = x + dx, py = y + dy;
            if (px >= 0 && px < w && py >= 0 && py < h)
                bits[static_cast<size_t>(py) * w + px] = c;
        }
    update();
}

void ChartPicture::LineaPixel(int x0, int y0, int x1, int y1, QRgb c, int width, bool dotted)
{
    AdattaImmagine();
    const int w = m_image.width(), h = m_image.height();
    const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
    const bool ripido = dy >= dx;
    // Nothing of a line wholly beside the image can show.
    if ((x0 < -2 && x1 < -2) || (x0 > w + 1 && x1 > w + 1) || (y0 < -2 && y1 < -2)
        || (y0 > h + 1 && y1 > h + 1))
        return;
    QRgb* bits = Pixel();
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Any width above 1 gives two pixels, the second to the right of a steep line or below a flat
    // one.
    const int ox = ripido && width > 1 ? 1 : 0, oy = !ripido && width > 1 ? 1 : 0;
    auto metti = [&](int x, int y) {
        // Dots follow the parity of the image coordinate, not the distance from the start, so
        // joined segments with the same long axis keep one pattern.
        if (dotted && ((ripido ? y : x) & 1))
            return;
        if (x >= 0 && x < w && y >= 0 && y < h)
            bits[static_cast<size_t>(y) * w + x] = c;
        if (width > 1) {
            const int x2 = x + ox, y2 = y + oy;
            if (x2 >= 0 && x2 < w && y2 >= 0 && y2 < h)
                bits[static_cast<size_t>(y2) * w + x2] = c;
        }
    };
    if (dx == 0) {
        // A vertical run: only its part inside the image is walked.
        if (x0 < -1 || x0 >= w)
            return;
        // Column -1 was let through above because the second pixel of a thick line there still
        // falls on column 0.
        const int a = std::max(std::min(y0, y1), 0), b = std::min(std::max(y0, y1), h - 1);
        for (int y = a; y <= b; ++y)
            metti(x0, y);
        update();
        return;
    }
    if (dy == 0) {
        if (y0 < -1 || y0 >= h)
            return;
        const int a = std::max(std::min(x0, x1), -1), b = std::min(std::max(x0, x1), w - 1);
        for (int x = a; x <= b; ++x)
            metti(x, y0);
        update();
        return;
    }
    // Bresenham over the long axis; steps outside the image are skipped in
    // one jump along the long axis so that a far end costs nothing.
    int err = dx - dy;
    int x = x0, y = y0;
    const int lungo = std::max(dx, dy);
    // The early exit looks at the direction of travel, so a line that starts outside and heads
    // inwards goes on.
    for (int k = 0; k <= lungo; ++k) {
        metti(x, y);
        if (x == x1 && y == y1)
            break;
        // From (0,0) to (4,2), err starts at 2 and the points are (0,0), (1,0), (2,1), (3,1),
        // (4,2): x moves at each step, y when e2 drops below dx.
        const int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
        // Leaving the image for good ends the line.
        if ((sx > 0 && x > w + 1) || (sx < 0 && x < -2) || (sy > 0 && y > h + 1) || (sy < 0 && y < -2))
            break;
    }
    update();
}

void ChartPicture::LineaPainter(int x0, int y0, int x1, int y1, QRgb c, int width, bool dotted)
{
    // Takes pixels, not scale units, leaves CurrentX and CurrentY alone, and gives the full pen
    // width where LineaPixel stops at two.
    QPainter& p = Pittore();
    QPen pen{QColor(c)};
    pen.setWidth(width);
    pen.setStyle(dotted ? Qt::DotLine : Qt::SolidLine);
    p.setPen(pen);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawLine(QPoint(x0, y0), QPoint(x1, y1));
    update();
}

QImage ChartPicture::image() const
{
    AdattaImmagine();
    ChiudiPittore();
    // A deep copy: a shared one would force the next drawing to detach the image.
    return m_image.copy();
}

void ChartPicture::paintEvent(QPaintEvent* event)
{
    ChiudiPittore();
    QPainter p(this);
    p.drawImage(event->rect(), m_image, event->rect());
}

void ChartPicture::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Before the signal, so that a slot redrawing the chart finds the image at its new size.
    AdattaImmagine();
    emit Resized();
}

void ChartPicture::mousePressEvent(QMouseEvent* event)
{
    const QPointF s = InScala(event->position());
    emit MouseDown(CodiceBottoni(event->button()), CodiceShift(event->modifiers()), s.x(), s.y());
}

void ChartPicture::mouseMoveEvent(QMouseEvent* event)
{
    // A drag can leave the widget, and the position is not clamped: it may lie outside the scale.
    // Here the held buttons are sent, in the press and release the one that changed.
    const QPointF s = InScala(event->position());
    emit MouseMove(CodiceBottoni(event->buttons()), CodiceShift(event->modifiers()), s.x(), s.y());
}

void ChartPicture::mouseReleaseEvent(QMouseEvent* event)
{
    const QPointF s = InScala(event->position());
    emit MouseUp(CodiceBottoni(event->button()), CodiceShift(event->modifiers()), s.x(), s.y());
}

void ChartPicture::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click raises only the double click.
    Q_UNUSED(event);
    // The release that follows still raises MouseUp, with no MouseDown of its own.
    emit DblClick();
}

void ChartPicture::keyPressEvent(QKeyEvent* event)
{
    int code = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        code = 37;
        break;
    case Qt::Key_Up:
        code = 38;
        break;
    case Qt::Key_Right:
        code = 39;
        break;
    case Qt::Key_Down:
        code = 40;
        break;
    default:
        // Letters arrive as capitals whatever Shift says; the range also takes in the signs
        // between 9 and A.
        if (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_Z)
            code = event->key();
        break;
    }
    if (code == 0) {
        // Keys without a code go to the base class, which leaves them to the parent widget.
        QWidget::keyPressEvent(event);
        return;
    }
    emit KeyDown(code, CodiceShift(event->modifiers()));
}
