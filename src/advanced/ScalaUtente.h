#pragma once
#include <QPointF>
#include <QRectF>
#include <QSize>

// A user scale over a picture box of a given pixel size: left and top are
// the user coordinates of the top-left corner, width and height the extent
// (a negative height makes Y point up).
struct ScalaUtente {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;

    QPointF aPixel(double x, double y, const QSize& px) const
    {
        return {(x - left) * px.width() / width, (y - top) * px.height() / height};
    }
    QPointF daPixel(const QPointF& p, const QSize& px) const
    {
        return {left + p.x() * width / px.width(), top + p.y() * height / px.height()};
    }
    // Pixels per user unit along X and Y (always positive).
    double pixelX(const QSize& px) const { return px.width() / (width < 0 ? -width : width); }
    double pixelY(const QSize& px) const { return px.height() / (height < 0 ? -height : height); }
};
