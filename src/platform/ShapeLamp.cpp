/*
 * Draws a centred circle as large as the widget's shorter side allows, and asks for a repaint only
 * when the colour really changes.
 */
#include "platform/ShapeLamp.h"

#include <QPainter>

ShapeLamp::ShapeLamp(QWidget* parent) : QWidget(parent)
{
    setMinimumSize(12, 12);
}

void ShapeLamp::setFillColor(const QColor& c)
{
    if (c == m_color)
        return;
    m_color = c;
    update();
}

void ShapeLamp::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 16 x 16 widget gives a diameter of 14 at offset 1, leaving room for the outline.
    const int d = std::min(width(), height()) - 2;
    p.setPen(QPen(Qt::darkGray, 1));
    p.setBrush(m_color);
    p.drawEllipse(QRect((width() - d) / 2, (height() - d) / 2, d, d));
}
