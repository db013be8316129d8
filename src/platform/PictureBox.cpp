/*
 * Keeps a drawing in an off-screen pixmap and copies the exposed part to the widget on each paint
 * event. Drawing, clearing, painting and reading the image first go through ensureCanvas(), which
 * makes the pixmap on first use and replaces it when the needed size in device pixels changes. The
 * colours live in the widget's palette, so changing the back colour leaves the existing drawing
 * alone until the next clear().
 */
#include "platform/PictureBox.h"

#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureBox::ensureCanvas() const
{
    const qreal dpr = devicePixelRatioF();
    // A 100 x 30 widget at ratio 1.5 needs 150 x 45 device pixels. The 1 x 1 minimum keeps the
    // pixmap non-null, as QPainter cannot draw on a null one.
    const QSize wanted = (QSizeF(size()) * dpr).toSize().expandedTo(QSize(1, 1));
    if (!m_canvas.isNull() && m_canvas.size() == wanted)
        return;
    QPixmap fresh(wanted);
    fresh.setDevicePixelRatio(dpr);
    fresh.fill(backColor());
    if (!m_canvas.isNull()) {
        QPainter p(&fresh);
        // Growing leaves the back colour in the new area; shrinking cuts off what lies beyond the
        // edge.
        p.drawPixmap(0, 0, m_canvas);
    }
    m_canvas = fresh;
}

void PictureBox::clear()
{
    ensureCanvas();
    m_canvas.fill(backColor());
    update();
}

void PictureBox::draw(const std::function<void(QPainter&)>& paint)
{
    ensureCanvas();
    {
        QPainter p(&m_canvas);
        p.setFont(font());
        p.setPen(foreColor());
        paint(p);
    }
    update();
}

void PictureBox::refresh()
{
    repaint();
}

QImage PictureBox::image() const
{
    ensureCanvas();
    return m_canvas.toImage();
}

QColor PictureBox::backColor() const
{
    return palette().color(QPalette::Window);
}

void PictureBox::setBackColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, color);
    setPalette(pal);
}

QColor PictureBox::foreColor() const
{
    return palette().color(QPalette::WindowText);
}

void PictureBox::setForeColor(const QColor& color)
{
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, color);
    setPalette(pal);
}

QSize PictureBox::sizeHint() const
{
    return QSize(100, 30);
}

void PictureBox::paintEvent(QPaintEvent* event)
{
    ensureCanvas();
    QPainter p(this);
    p.drawPixmap(event->rect(), m_canvas,
                 QRectF(QPointF(event->rect().topLeft()) * m_canvas.devicePixelRatio(),
                        QSizeF(event->rect().size()) * m_canvas.devicePixelRatio()));
}

void PictureBox::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    ensureCanvas();
}
