#pragma once
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <functional>

class QPainter;

// A picture box: a surface that keeps what is drawn on it in a pixmap, so the
// drawing persists (and is repainted from memory) until it is cleared. Sizes
// are in pixels. Its font and fore colour are those that text drawn on it
// uses; the back colour is what clearing leaves.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget* parent = nullptr);

    // Clears the drawing to the back colour.
    void clear();
    // Runs `paint` on the drawing (logical pixels, the widget's font), then
    // schedules a repaint.
    void draw(const std::function<void(QPainter&)>& paint);
    // Repaints the widget from the drawing at once.
    void refresh();
    // The drawing as an image (device pixels).
    QImage image() const;

    QColor backColor() const;
    void setBackColor(const QColor& color);
    QColor foreColor() const;
    void setForeColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Brings the pixmap to the widget's size; what was drawn stays.
    void ensureCanvas() const;

    mutable QPixmap m_canvas;
};
