#include "common/cLogo.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <algorithm>
#include <cmath>

namespace {
// One component of start + step x delta / size, rounded half to even.
int Componente(int start, int delta, int step, int size)
{
    return static_cast<int>(std::nearbyint(start + static_cast<double>(step) * delta / size));
}

QColor Interpola(const QColor& a, const QColor& b, int step, int size)
{
    return QColor(Componente(a.red(), b.red() - a.red(), step, size),
                  Componente(a.green(), b.green() - a.green(), step, size),
                  Componente(a.blue(), b.blue() - a.blue(), step, size));
}
} // namespace

cLogo::cLogo()
    : m_start(ColoreDaValore(0))
    , m_end(ColoreDaValore(kButtonFace))
{
}

QColor cLogo::ColoreDaValore(uint32_t value)
{
    if (value & 0x80000000u) {
        const QPalette pal = QApplication::palette();
        switch (value & 0xFFu) {
        case 1: // desktop
        case 12: // application workspace
            return pal.color(QPalette::Dark);
        case 5: // window background
            return pal.color(QPalette::Base);
        case 6: // window frame
        case 16: // button shadow
            return pal.color(QPalette::Mid);
        case 8: // window text
            return pal.color(QPalette::Text);
        case 13: // highlight
            return pal.color(QPalette::Highlight);
        case 14: // highlight text
            return pal.color(QPalette::HighlightedText);
        case 17: // grey text
            return pal.color(QPalette::Disabled, QPalette::Text);
        case 18: // button text
            return pal.color(QPalette::ButtonText);
        case 20: // button highlight
            return pal.color(QPalette::Light);
        case 21: // dark shadow
            return pal.color(QPalette::Shadow);
        case 23: // tool tip text
            return pal.color(QPalette::ToolTipText);
        case 24: // tool tip background
            return pal.color(QPalette::ToolTipBase);
        case 15: // button face
            return pal.color(QPalette::Button);
        default:
            return pal.color(QPalette::Window);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

uint32_t cLogo::ValoreDaColore(const QColor& color)
{
    return static_cast<uint32_t>(color.red()) + 256u * static_cast<uint32_t>(color.green())
           + 65536u * static_cast<uint32_t>(color.blue());
}

void cLogo::SetStartColor(uint32_t color)
{
    if (color == m_startColor)
        return;
    m_startColor = color;
    m_start = ColoreDaValore(color);
    if (m_surface)
        Draw();
}

void cLogo::SetEndColor(uint32_t color)
{
    if (color == m_endColor)
        return;
    m_endColor = color;
    m_end = ColoreDaValore(color);
    if (m_surface)
        Draw();
}

void cLogo::SetFormScaleMode(int mode)
{
    if (mode == 1) {
        const QScreen* screen = m_surface && m_surface->screen() ? m_surface->screen()
                                                                 : QGuiApplication::primaryScreen();
        const double dpiX = screen ? screen->logicalDotsPerInchX() : 96.0;
        const double dpiY = screen ? screen->logicalDotsPerInchY() : 96.0;
        m_scaleX = std::max(1, static_cast<int>(std::lround(1440.0 / dpiX)));
        m_scaleY = std::max(1, static_cast<int>(std::lround(1440.0 / dpiY)));
    } else {
        m_scaleX = m_scaleY = 1;
    }
}

void cLogo::Draw()
{
    if (m_direction == kDirVerticale)
        DisegnaVerticale();
    else if (m_direction == kDirOrizzontale)
        DisegnaOrizzontale();
}

void cLogo::DisegnaOrizzontale()
{
    if (!m_surface)
        return;
    const int w = m_surface->width();
    const int h = m_surface->height();
    if (w <= 0 || h <= 0)
        return;
    // Bands of w / 255 pixels (at least 1); band k takes the colour at k
    // bands of the way. The last band's width at the right edge keeps the
    // background.
    const int b = std::max(1, w / 255);
    m_surface->draw([&](QPainter& p) {
        for (int m = b; m <= w - b; m += b)
            p.fillRect(QRect(m - b, 0, b, h), Interpola(m_start, m_end, m - b, w));
    });
    DisegnaCaption(0, 0, h - 16);
}

void cLogo::DisegnaVerticale()
{
    if (!m_surface)
        return;
    const int w = m_surface->width();
    const int h = m_surface->height();
    if (w <= 0 || h <= 0)
        return;
    // Bands of h / 255 pixels (at least 1) from the bottom up: the two lowest
    // bands take the start colour, each further band the colour one band
    // further on; the last band reaches above the top edge.
    const int c = std::max(1, h / 255);
    m_surface->draw([&](QPainter& p) {
        int bottom = h;
        QColor current = m_start;
        for (int d = h; d >= 0; d -= c) {
            const int top = bottom - c;
            p.fillRect(QRect(0, top, w, c), current);
            bottom = top;
            current = Interpola(m_start, m_end, h - d, h);
        }
    });
    DisegnaCaption(900, 0, h - 16);
}

void cLogo::DisegnaCaption(int escapement, int x, int y)
{
    if (!m_surface)
        return;
    if (!m_caption.isEmpty()) {
        QFont font = m_surface->font();
        if (font.pointSizeF() > 0)
            font.setPointSize(static_cast<int>(std::lround(font.pointSizeF())));
        m_surface->draw([&](QPainter& p) {
            // A caption longer than its strip loses its padding blanks, then
            // shrinks (not below 6 points) and is centred, so that it reads
            // whole on a small picture.
            const bool turned = escapement != 0;
            const int room = (turned ? m_surface->height() : m_surface->width()) - 4;
            QString caption = m_caption;
            auto lunghezza = [&] { return QFontMetrics(font, p.device()).horizontalAdvance(caption); };
            if (lunghezza() > (turned ? y : room - x)) {
                caption = caption.simplified();
                while (lunghezza() > room && font.pointSize() > 6)
                    font.setPointSize(font.pointSize() - 1);
                const int free = std::max(0, room - lunghezza());
                // A turned caption reads upwards from y: centred, it starts
                // half the spare room above the bottom edge.
                if (turned)
                    y = 2 + room - free / 2;
                else
                    x = std::max(x, 2 + free / 2);
            }
            p.setFont(font);
            p.setPen(m_surface->foreColor());
            const QFontMetrics fm(font, p.device());
            // (x, y) is the top left corner of the text cell; a turned
            // caption reads upwards from it.
            p.translate(x, y);
            p.rotate(-escapement / 10.0);
            p.drawText(QPoint(0, fm.ascent()), caption);
        });
    }
    m_surface->refresh();
}
