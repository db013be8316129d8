#include "common/cLogo.h"
#include "platform/PictureBox.h"

#include <QApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <QRegularExpression>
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

// The smallest size a caption is shrunk to: smaller text is no longer read.
constexpr int kPuntiMinimi = 6;
// The room kept free at each end of a strip's length.
constexpr int kMargine = 2;

// Where a caption's text goes on its strip, in the text's own frame: x along
// the text from the strip's start, y across it from the strip's leading edge.
struct Impaginazione {
    struct Pezzo {
        QString testo;
        QPoint dove; // top left corner of the text cell
    };
    QFont font;
    QList<Pezzo> pezzi;
};

// A caption on two lines, or nothing when it has no blank to break at or a
// line would not fit. A
// caption made of three parts set apart by runs of blanks (an axis name
// between what each end of the axis means, "<-Stem In   Position (%)
// Stem Out->") keeps the name whole on the first line and the two ends at
// the two ends of the second, where they point; any other breaks at the
// blank nearest its middle, both lines centred.
QList<Impaginazione::Pezzo> DueRighe(const QString& caption, const QFontMetrics& fm, int lungo, int riga)
{
    const int spazio = lungo - 2 * kMargine;
    auto centrata = [&](const QString& t, int y) {
        return Impaginazione::Pezzo{t, QPoint(kMargine + (spazio - fm.horizontalAdvance(t)) / 2, y)};
    };
    static const QRegularExpression separatori(QStringLiteral("\\s{2,}"));
    const QStringList parti = caption.trimmed().split(separatori);
    if (parti.size() == 3) {
        const QString nome = parti[1].simplified();
        const QString inizio = parti[0].simplified();
        const QString fine = parti[2].simplified();
        const int estremi = fm.horizontalAdvance(inizio) + fm.horizontalAdvance(fine);
        if (fm.horizontalAdvance(nome) > spazio || estremi + fm.horizontalAdvance(QStringLiteral("  ")) > spazio)
            return {};
        return {centrata(nome, 0), {inizio, QPoint(kMargine, riga)},
                {fine, QPoint(lungo - kMargine - fm.horizontalAdvance(fine), riga)}};
    }
    const QString testo = caption.simplified();
    auto squilibrio = [&](qsizetype i) {
        return std::abs(fm.horizontalAdvance(testo.left(i)) - fm.horizontalAdvance(testo.mid(i + 1)));
    };
    qsizetype taglio = -1;
    for (qsizetype i = 0; i < testo.size(); ++i)
        if (testo[i] == QLatin1Char(' ') && (taglio < 0 || squilibrio(i) < squilibrio(taglio)))
            taglio = i;
    if (taglio < 0)
        return {};
    const QString prima = testo.left(taglio);
    const QString seconda = testo.mid(taglio + 1);
    if (fm.horizontalAdvance(prima) > spazio || fm.horizontalAdvance(seconda) > spazio)
        return {};
    return {centrata(prima, 0), centrata(seconda, riga)};
}

// Lays a caption out on a strip lungo pixels long and spesso thick. The
// caption stands where the painter puts it (posto) when it fits there whole.
// Otherwise it loses its padding blanks and takes the largest size, from its
// own down to the smallest readable one, at which it reads whole: on one line
// centred along the strip or, where the strip is thick enough for two lines,
// broken in two. A caption that fits in no way is drawn at the smallest size
// on one line, centred.
Impaginazione Impagina(const QString& caption, QFont font, QPaintDevice* device, int lungo, int spesso,
                       QPoint posto)
{
    const int spazio = lungo - 2 * kMargine;
    if (posto.x() + QFontMetrics(font, device).horizontalAdvance(caption) <= lungo - kMargine)
        return {font, {{caption, posto}}};
    const QString riga = caption.simplified();
    // A font sized in pixels keeps its size.
    const int grande = font.pointSize();
    const int piccolo = grande > 0 ? std::min(grande, kPuntiMinimi) : grande;
    for (int punti = grande; punti >= piccolo; --punti) {
        if (punti > 0)
            font.setPointSize(punti);
        const QFontMetrics fm(font, device);
        const int lunghezza = fm.horizontalAdvance(riga);
        if (lunghezza <= spazio)
            return {font, {{riga, QPoint(kMargine + (spazio - lunghezza) / 2, posto.y())}}};
        if (fm.lineSpacing() + fm.height() <= spesso) {
            QList<Impaginazione::Pezzo> pezzi = DueRighe(caption, fm, lungo, fm.lineSpacing());
            if (!pezzi.isEmpty()) {
                // The two lines stand in the middle of the strip's thickness.
                const int sopra = (spesso - fm.lineSpacing() - fm.height()) / 2;
                for (Impaginazione::Pezzo& pezzo : pezzi)
                    pezzo.dove.ry() += sopra;
                return {font, pezzi};
            }
        }
    }
    const QFontMetrics fm(font, device);
    return {font, {{riga, QPoint(std::max(kMargine, kMargine + (spazio - fm.horizontalAdvance(riga)) / 2), posto.y())}}};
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
        // The strip seen along its text: a turned caption reads upwards from
        // the bottom edge, its lines stacked from the left edge.
        const bool turned = escapement != 0;
        const int lungo = turned ? m_surface->height() : m_surface->width();
        const int spesso = turned ? m_surface->width() : m_surface->height();
        const QPoint posto = turned ? QPoint(lungo - y, x) : QPoint(x, y);
        m_surface->draw([&](QPainter& p) {
            const Impaginazione imp = Impagina(m_caption, font, p.device(), lungo, spesso, posto);
            p.setFont(imp.font);
            p.setPen(m_surface->foreColor());
            const QFontMetrics fm(imp.font, p.device());
            if (turned) {
                p.translate(0, lungo);
                p.rotate(-escapement / 10.0);
            }
            // Each piece's point is the top left corner of its text cell.
            for (const Impaginazione::Pezzo& pezzo : imp.pezzi)
                p.drawText(pezzo.dove + QPoint(0, fm.ascent()), pezzo.testo);
        });
    }
    m_surface->refresh();
}
