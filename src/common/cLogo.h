#pragma once
#include <QColor>
#include <QPointer>
#include <QString>
#include <cstdint>

class PictureBox;

// Painter of an axis caption: a colour gradient over a whole picture box,
// then the text, horizontal or reading upwards, in the picture box's font and
// fore colour. A caption too long for its strip is made to read whole there:
// smaller, down to a size still read, and broken in two lines where the strip
// is thick enough for them.
//
// Colours are 32-bit colour values: red + 256 x green + 65536 x blue, or a
// system colour (0x80000000 plus the system colour's index, 0x8000000F is the
// button face), resolved when they are written. The picture box measures in
// pixels, so the scale mode only records the twips per pixel for callers
// that convert sizes themselves.
class cLogo {
public:
    static constexpr int kDirOrizzontale = 1;
    static constexpr int kDirVerticale = 2;
    static constexpr uint32_t kButtonFace = 0x8000000Fu;

    cLogo();

    QString Caption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }

    void SetDrawingObject(PictureBox* surface) { m_surface = surface; }
    PictureBox* DrawingObject() const { return m_surface; }

    uint32_t StartColor() const { return m_startColor; }
    void SetStartColor(uint32_t color);
    uint32_t EndColor() const { return m_endColor; }
    void SetEndColor(uint32_t color);

    // 1: the holder measures in twips (scale = twips per pixel); else pixels.
    void SetFormScaleMode(int mode);
    int ScaleX() const { return m_scaleX; }
    int ScaleY() const { return m_scaleY; }

    void SetDirHor() { m_direction = kDirOrizzontale; }
    void SetDirVer() { m_direction = kDirVerticale; }
    int Direction() const { return m_direction; }

    // Paints the gradient in the chosen direction, then the caption.
    void Draw();

    // A 32-bit colour value (system colours allowed) as a colour.
    static QColor ColoreDaValore(uint32_t value);
    // A colour as a 32-bit colour value.
    static uint32_t ValoreDaColore(const QColor& color);

private:
    void DisegnaOrizzontale();
    void DisegnaVerticale();
    void DisegnaCaption(int escapement, int x, int y);

    QString m_caption;
    QPointer<PictureBox> m_surface;
    uint32_t m_startColor = 0;
    uint32_t m_endColor = kButtonFace;
    QColor m_start;
    QColor m_end;
    int m_direction = kDirVerticale;
    int m_scaleX = 1;
    int m_scaleY = 1;
};
