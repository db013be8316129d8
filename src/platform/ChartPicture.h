#pragma once
#include <QColor>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <QWidget>
#include <memory>

// The drawing surface of a chart: a picture box with a user scale.
//
// What is drawn stays in an image (one image pixel per widget pixel) until
// it is cleared. Drawing is done in scale units: ScaleLeft and ScaleTop are
// the values at the top left corner, ScaleWidth and ScaleHeight the extent
// of the visible window (a negative ScaleHeight makes Y grow upward). Text
// widths and heights are measured in scale units too; a height is negative
// on an upward axis, so adding it moves one text line down the screen.
//
// Curves are drawn through the pixel rasteriser of this class (LineaPixel):
// solid or dotted, one or two pixels wide, in whole pixels. A dotted line
// draws every other pixel of its long axis counted from the image's edge,
// so a line drawn in pieces shows the same dots as the line drawn at once.
//
// Mouse events are raised with the button (1 left, 2 right, 4 middle), the
// shift state of the event itself (1 Shift, 2 Ctrl, 4 Alt) and the position
// in scale units; key presses with the key's code (arrow keys 37 to 40, as
// the chart's keyboard handling numbers them) and the shift state.
class ChartPicture : public QWidget {
    Q_OBJECT
public:
    enum DrawModes { kCopyPen = 13, kNotXorPen = 10 };
    enum DrawStyles { kSolid = 0, kDot = 2 };

    explicit ChartPicture(QWidget* parent = nullptr);
    ~ChartPicture() override;

    // ---- Scale ----
    double ScaleLeft() const { return m_left; }
    double ScaleTop() const { return m_top; }
    double ScaleWidth() const { return m_width; }
    double ScaleHeight() const { return m_height; }
    void SetScaleLeft(double v) { m_left = v; }
    void SetScaleTop(double v) { m_top = v; }
    void SetScaleWidth(double v) { m_width = v; }
    void SetScaleHeight(double v) { m_height = v; }
    void SetScale(double left, double top, double width, double height);
    // Scale units to pixels (and its inverse).
    QTransform Trasformazione() const;
    QPointF InScala(const QPointF& pixel) const;
    // Whole pixel of a scale value, held far outside the image when the
    // value is (so that no later sum overflows).
    int PixelX(double x) const;
    int PixelY(double y) const;
    // The same mapping as a pair of factors, for drawing loops: pixel =
    // floor(v x a + b + 0.5), held within a million pixels of the image.
    struct Mappa {
        double a = 0;
        double b = 0;
        int operator()(double v) const
        {
            const double p = v * a + b + 0.5;
            if (!(p > -1.0e6))
                return -1000000;
            if (p > 1.0e6)
                return 1000000;
            const int i = static_cast<int>(p);
            return i > p ? i - 1 : i;
        }
    };
    Mappa MappaX() const;
    Mappa MappaY() const;

    // ---- Pen state ----
    int DrawMode() const { return m_drawMode; }
    void SetDrawMode(int mode);
    int DrawStyle() const { return m_drawStyle; }
    void SetDrawStyle(int style) { m_drawStyle = style; }
    int DrawWidth() const { return m_drawWidth; }
    void SetDrawWidth(int width) { m_drawWidth = width < 1 ? 1 : width; }
    QColor ForeColor() const { return m_fore; }
    void SetForeColor(const QColor& c) { m_fore = c; }
    QColor BackColor() const { return m_back; }
    void SetBackColor(const QColor& c) { m_back = c; }
    QColor FillColor() const { return m_fillColor; }
    void SetFillColor(const QColor& c) { m_fillColor = c; }

    // Text position of Print, in scale units.
    double CurrentX = 0;
    double CurrentY = 0;

    // ---- Drawing in scale units ----
    // Clears the image to the back colour; the text position goes to the
    // top left corner.
    void Cls();
    // A line in the given colour (or the fore colour) with the current
    // width, style and draw mode; the text position moves to its end.
    void Line(double x0, double y0, double x1, double y1, const QColor& c);
    void Line(double x0, double y0, double x1, double y1) { Line(x0, y0, x1, y1, m_fore); }
    // One point in the current width.
    void PSet(double x, double y, const QColor& c);
    // Prints a text with its top left corner at the text position; the
    // position moves to the text's end on the same row.
    void Print(const QString& text);
    double TextWidth(const QString& text) const;
    double TextHeight(const QString& text) const;

    // ---- Curve rasteriser, in pixels ----
    // A line from (x0, y0) to (x1, y1), both ends included, solid or dotted,
    // width 1 or 2 (a second pixel beside the first, right of a steep line,
    // below a flat one), copy mode. Pixels outside the image are skipped.
    void LineaPixel(int x0, int y0, int x1, int y1, QRgb c, int width, bool dotted);
    // A width x width dot with its top left pixel at (x, y).
    void PuntoPixel(int x, int y, QRgb c, int width);
    // The same line through the general painter (a pen of the width and
    // style): the plain way of drawing one segment, kept for comparison.
    void LineaPainter(int x0, int y0, int x1, int y1, QRgb c, int width, bool dotted);

    // The drawing as an image.
    QImage image() const;
    // Image size (the widget's size, at least 1 x 1).
    QSize DimensioneImmagine() const { return m_image.size(); }

signals:
    void MouseDown(int button, int shift, double x, double y);
    void MouseMove(int button, int shift, double x, double y);
    void MouseUp(int button, int shift, double x, double y);
    void DblClick();
    void KeyDown(int keyCode, int shift);
    void Resized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPainter& Pittore();
    void ChiudiPittore() const;
    void PreparaPenna(const QColor& c);
    QRgb* Pixel();
    // Brings the image to the widget's size (a hidden widget gets no resize
    // event); what was drawn stays.
    void AdattaImmagine() const;

    mutable QImage m_image;
    mutable std::unique_ptr<QPainter> m_painter;
    mutable QRgb* m_bits = nullptr;
    double m_left = 0;
    double m_top = 0;
    double m_width = 1;
    double m_height = 1;
    int m_drawMode = kCopyPen;
    int m_drawStyle = kSolid;
    int m_drawWidth = 1;
    QColor m_fore = Qt::black;
    QColor m_back = Qt::white;
    QColor m_fillColor = Qt::black;
};
