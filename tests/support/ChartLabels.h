#pragma once
// The labels of a drawn chart (the Y-axis labels, a reference line's label)
// as a reader finds them: read from the picture's pixels, not from the
// chart's own variables.
#include "common/AttendiEventi.h"
#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace ChartLabels {

// Rows crossed by a horizontal grid line (the grid's grey over more than a
// quarter of the width: a dotted reference line drawn over a grid line
// leaves every other pixel grey), top to bottom.
inline std::vector<int> RigheGriglia(const QImage& img)
{
    const QRgb grigio = qRgb(220, 220, 220);
    std::vector<int> righe;
    for (int y = 0; y < img.height(); ++y) {
        int n = 0;
        for (int x = 0; x < img.width(); ++x)
            n += (img.pixel(x, y) & 0xFFFFFF) == (grigio & 0xFFFFFF);
        if (n * 4 > img.width())
            righe.push_back(y);
    }
    return righe;
}

// Text ink: a dark grey or black pixel. The grid's light grey is not, nor
// are the curves' colours, nor the reference lines' dots (80, 80, 80).
inline bool Inchiostro(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const bool neutro = std::max({r, g, b}) - std::min({r, g, b}) < 40;
    return neutro && qGray(c) < 140 && (c & 0xFFFFFF) != 0x505050;
}

// The runs of rows that hold text ink between columns x0 and x1, each as
// [first row, last row]: one run is one line of labels. A row dark across
// more than half the width is a frame drawn round the picture, not text.
inline std::vector<std::pair<int, int>> RigheDiTesto(const QImage& img, int x0, int x1)
{
    std::vector<std::pair<int, int>> righe;
    for (int y = 0; y < img.height(); ++y) {
        int scuri = 0;
        for (int x = 0; x < img.width(); ++x)
            scuri += Inchiostro(img.pixel(x, y));
        if (scuri * 2 > img.width())
            continue;
        bool inchiostro = false;
        for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1) && !inchiostro; ++x)
            inchiostro = Inchiostro(img.pixel(x, y));
        if (!inchiostro)
            continue;
        if (!righe.empty() && righe.back().second == y - 1)
            righe.back().second = y;
        else
            righe.push_back({y, y});
    }
    return righe;
}

// Checks the labels of one Y axis, each run of ink in the columns x0..x1
// (a run wholly under the lowest grid line, the 0 % line, is a time label
// and is passed over):
// - it is one whole label inside the picture (not cut at an edge, not two
//   labels run together);
// - its ink covers exactly one horizontal grid line of the picture, its own,
//   and touches no other;
// - its ink is centred on that line within a pixel and a half, unless it
//   stands a pixel from the picture's top or bottom edge, moved in to show
//   whole;
// - it stands clear of the label above it.
// Returns the rows of the grid lines that carry a label, top to bottom.
inline std::vector<int> EtichetteSulleLoroLinee(const QImage& img, int x0, int x1, const QFontMetrics& fm)
{
    const std::vector<int> griglia = RigheGriglia(img);
    std::vector<int> linee;
    if (griglia.empty()) {
        ADD_FAILURE() << "no grid";
        return linee;
    }
    auto righe = RigheDiTesto(img, x0, x1);
    std::erase_if(righe, [&](const std::pair<int, int>& r) { return r.first > griglia.back(); });
    for (size_t k = 0; k < righe.size(); ++k) {
        const auto [primo, ultimo] = righe[k];
        SCOPED_TRACE(QStringLiteral("label ink on rows %1 to %2 of %3").arg(primo).arg(ultimo).arg(img.height())
                         .toStdString());
        EXPECT_GT(primo, 0) << "cut at the top";
        EXPECT_LT(ultimo, img.height() - 1) << "cut at the bottom";
        EXPECT_GE(ultimo - primo + 1, fm.capHeight() - 1) << "cut";
        EXPECT_LE(ultimo - primo + 1, fm.capHeight() + 2) << "more than one label";
        std::vector<int> toccate;
        for (int r : griglia)
            if (r >= primo - 1 && r <= ultimo + 1)
                toccate.push_back(r);
        if (toccate.size() != 1 || toccate.front() < primo || toccate.front() > ultimo) {
            ADD_FAILURE() << "the label touches " << toccate.size() << " grid lines, it must cover exactly its own";
            continue;
        }
        const int linea = toccate.front();
        const bool alBordo = primo == 1 || ultimo == img.height() - 2;
        if (!alBordo) {
            EXPECT_NEAR((primo + ultimo) / 2.0, linea, 1.5) << "not centred on its line, row " << linea;
        }
        if (k > 0) {
            EXPECT_GE(primo - righe[k - 1].second - 1, fm.height() / 3) << "runs into the label above";
        }
        linee.push_back(linea);
    }
    return linee;
}

// The ink that `con` has and `senza` has not, as its bounding box: the one
// label drawn into `con` only (the same chart drawn once without it).
inline QRect InchiostroAggiunto(const QImage& senza, const QImage& con)
{
    QRect r;
    for (int y = 0; y < con.height(); ++y)
        for (int x = 0; x < con.width(); ++x)
            if (Inchiostro(con.pixel(x, y)) && !Inchiostro(senza.pixel(x, y)))
                r |= QRect(x, y, 1, 1);
    return r;
}

// Where `con` has the reference lines' dotted grey (80, 80, 80) across more
// than a quarter of its width (horizontal, the row) or height (vertical,
// the column) and `senza` has not: the line of the label drawn in `con`
// only. -1 when there is none.
inline int LineaAggiunta(const QImage& senza, const QImage& con, bool orizzontale)
{
    const int lunghezza = orizzontale ? con.width() : con.height();
    const int quante = orizzontale ? con.height() : con.width();
    int migliore = -1, massimo = lunghezza / 4;
    for (int k = 0; k < quante; ++k) {
        int n = 0;
        for (int j = 0; j < lunghezza; ++j) {
            const int x = orizzontale ? j : k, y = orizzontale ? k : j;
            n += (con.pixel(x, y) & 0xFFFFFF) == 0x505050 && (senza.pixel(x, y) & 0xFFFFFF) != 0x505050;
        }
        if (n > massimo) {
            massimo = n;
            migliore = k;
        }
    }
    return migliore;
}

// Checks a reference line's label as a reader finds it: drawn in `con`,
// the same chart as `senza` but for the line and its label `testo`.
// - the label shows whole: its ink is as wide and as tall as the text's;
// - it keeps two pixels clear of the picture's edges (and of a frame drawn
//   round them);
// - no other ink of the picture (axis labels, other texts) comes within two
//   pixels of it;
// - it stands beside its own line, not across it: a horizontal line runs
//   within a text line above or below it, a vertical one within a text
//   width left or right of it.
inline void EtichettaRiferimentoLibera(const QImage& senza, const QImage& con, const QFontMetrics& fm,
                                       const QString& testo, bool orizzontale)
{
    const QRect ink = InchiostroAggiunto(senza, con);
    if (ink.isEmpty()) {
        ADD_FAILURE() << "no label \"" << testo.toStdString() << "\" drawn";
        return;
    }
    SCOPED_TRACE(QStringLiteral("label ink at columns %1 to %2, rows %3 to %4 of %5 x %6")
                     .arg(ink.left()).arg(ink.right()).arg(ink.top()).arg(ink.bottom())
                     .arg(con.width()).arg(con.height()).toStdString());
    const QRect atteso = fm.tightBoundingRect(testo);
    // The text's own box, less the faint edge pixels of its anti-aliased
    // ink.
    EXPECT_GE(ink.width(), atteso.width() - 3) << "cut, or not the whole label";
    EXPECT_LE(ink.width(), atteso.width() + 1) << "more than one label";
    EXPECT_GE(ink.height(), atteso.height() - 2) << "cut, or not the whole label";
    EXPECT_LE(ink.height(), atteso.height() + 1) << "more than one label";
    EXPECT_GE(ink.left(), 2) << "at the left edge";
    EXPECT_GE(ink.top(), 2) << "at the top edge";
    EXPECT_LE(ink.right(), con.width() - 3) << "at the right edge";
    EXPECT_LE(ink.bottom(), con.height() - 3) << "at the bottom edge";
    const QRect intorno = ink.adjusted(-2, -2, 2, 2) & senza.rect();
    int altro = 0;
    QPoint primo;
    for (int y = intorno.top(); y <= intorno.bottom(); ++y)
        for (int x = intorno.left(); x <= intorno.right(); ++x)
            if (Inchiostro(senza.pixel(x, y)) && altro++ == 0)
                primo = QPoint(x, y);
    EXPECT_EQ(altro, 0) << "touches other text, first at column " << primo.x() << ", row " << primo.y();
    const int linea = LineaAggiunta(senza, con, orizzontale);
    ASSERT_GE(linea, 0) << "no reference line";
    if (orizzontale) {
        EXPECT_TRUE(linea < ink.top() - 1 || linea > ink.bottom() + 1) << "across or on its line, row " << linea;
        EXPECT_LE(std::min(std::abs(linea - ink.top()), std::abs(linea - ink.bottom())), fm.height())
            << "far from its line, row " << linea;
    } else {
        EXPECT_TRUE(linea < ink.left() - 1 || linea > ink.right() + 1) << "across or on its line, column " << linea;
        EXPECT_LE(std::min(std::abs(linea - ink.left()), std::abs(linea - ink.right())),
                  fm.horizontalAdvance(testo))
            << "far from its line, column " << linea;
    }
}

// The time labels printed under the chart's lowest grid line (the 0 % line),
// left to right, read back from the picture's pixels: a clock time
// "hh:mm:ss" or a date "mm/dd/yyyy". Each label is matched, digit after
// digit, against the same text drawn in the picture's font at the label's
// place, so that what is returned is what a reader sees printed there. Ink
// that reaches above the 0 % line is a Y label, not a time label.
inline std::vector<QString> EtichetteTempo(const QImage& img, const QFont& font)
{
    std::vector<QString> out;
    const std::vector<int> griglia = RigheGriglia(img);
    if (griglia.empty())
        return out;
    const QFontMetrics fm(font);
    const int zero = griglia.back();
    // The rows of the labels' line: those with ink under the 0 % line in
    // the middle four fifths of the width (the Y labels stand at the sides).
    int alto = -1, basso = -1;
    for (int y = zero + 2; y < img.height(); ++y)
        for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x)
            if (Inchiostro(img.pixel(x, y))) {
                if (alto < 0)
                    alto = y;
                basso = y;
                break;
            }
    if (alto < 0)
        return out;
    auto scura = [&](int x, int da, int a) {
        for (int y = std::max(0, da); y <= a; ++y)
            if (Inchiostro(img.pixel(x, y)))
                return true;
        return false;
    };
    // Runs of ink columns, apart by more than the gaps inside a label.
    std::vector<std::pair<int, int>> gruppi;
    const int vuoto = std::max(4, fm.horizontalAdvance(QLatin1Char('0')) / 2 + 1);
    for (int x = 0; x < img.width(); ++x) {
        if (!scura(x, alto, basso))
            continue;
        if (!gruppi.empty() && x - gruppi.back().second <= vuoto)
            gruppi.back().second = x;
        else
            gruppi.push_back({x, x});
    }
    // The picture's grey levels in the rows around the labels.
    const int y0 = std::max(0, alto - 3), y1 = std::min(img.height() - 1, basso + 3);
    std::vector<std::vector<int>> grigi(static_cast<size_t>(y1 - y0 + 1), std::vector<int>(static_cast<size_t>(img.width())));
    for (int y = y0; y <= y1; ++y)
        for (int x = 0; x < img.width(); ++x)
            grigi[static_cast<size_t>(y - y0)][static_cast<size_t>(x)] = qGray(img.pixel(x, y));
    // How far the picture's columns da..a differ from `testo` drawn as the
    // picture draws it, its left at column x and its baseline at row base.
    auto scarto = [&](const QString& testo, int x, int base, int da, int a) {
        da = std::max(0, da);
        a = std::min(img.width() - 1, a);
        if (a < da)
            return 0LL;
        QImage strip(a - da + 1, y1 - y0 + 1, QImage::Format_RGB32);
        strip.fill(Qt::white);
        {
            QPainter p(&strip);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(x - da, base - y0, testo);
        }
        long long d = 0;
        for (int yy = y0; yy <= y1; ++yy) {
            const auto* riga = reinterpret_cast<const QRgb*>(strip.constScanLine(yy - y0));
            for (int xx = da; xx <= a; ++xx)
                d += std::abs(grigi[static_cast<size_t>(yy - y0)][static_cast<size_t>(xx)] - qGray(riga[xx - da]));
        }
        return d;
    };
    const QString cifre = QStringLiteral("0123456789");
    for (const auto& [a, b] : gruppi) {
        bool sopra = false;
        for (int x = a; x <= b && !sopra; ++x)
            sopra = scura(x, zero - fm.height(), zero - 1);
        if (sopra)
            continue;
        // The form whose printed width is nearest the run's.
        QString forma = QStringLiteral("00:00:00");
        const QString data = QStringLiteral("00/00/0000");
        if (std::abs(fm.tightBoundingRect(data).width() - (b - a + 1)) <
            std::abs(fm.tightBoundingRect(forma).width() - (b - a + 1)))
            forma = data;
        // The text's place: the left column and the baseline at which its
        // first digit matches best.
        const int base1 = basso - fm.tightBoundingRect(forma).bottom();
        int x0 = a, base0 = base1;
        long long migliore = -1;
        QString letto;
        for (int x = a - 3; x <= a + 1; ++x)
            for (int base = base1 - 1; base <= base1 + 1; ++base)
                for (QChar c : cifre) {
                    const long long d = scarto(QString(c), x, base, a - 1, x + fm.horizontalAdvance(c) - 1);
                    if (migliore < 0 || d < migliore) {
                        migliore = d;
                        x0 = x;
                        base0 = base;
                        letto = c;
                    }
                }
        for (qsizetype k = 1; k < forma.size(); ++k) {
            if (!forma[k].isDigit()) {
                letto += forma[k];
                continue;
            }
            const int da = x0 + fm.horizontalAdvance(letto);
            QChar scelto;
            long long minimo = -1;
            for (QChar c : cifre) {
                const long long d = scarto(letto + c, x0, base0, da, x0 + fm.horizontalAdvance(letto + c) - 1);
                if (minimo < 0 || d < minimo) {
                    minimo = d;
                    scelto = c;
                }
            }
            letto += scelto;
        }
        out.push_back(letto);
    }
    return out;
}

// Reads a line of text printed in `font` inside `zona` of the picture, as
// its reader does: glyph after glyph from the left, each the character
// whose rendering, laid after those read so far, best explains the ink
// there. Returns the text and how many of its pixels disagree with the
// picture (a curve drawn over a label hides some of them); an empty text
// when the zone holds no ink.
struct TestoLetto {
    QString testo;
    int diversi = 0; // pixels inked in the picture or in the reading, not both
    int inchiostro = 0; // inked pixels of the picture in the zone
    int coperti = 0; // pixels round the text hidden by a curve drawn over it
};
inline TestoLetto LeggiTesto(const QImage& img, const QRect& zona, const QFont& font)
{
    const QRect z = zona & img.rect();
    TestoLetto out;
    if (z.isEmpty())
        return out;
    // The zone's ink, taken once: every candidate reading is compared with
    // it, and a sanitized build pays dearly for each pixel read.
    // A pixel of a curve's colour drawn over the text hides what was
    // printed under it: it is neither ink nor paper to the reader, and no
    // reading is judged on it (a curve across the arm of an "r" would
    // otherwise leave the stem of an "i").
    const int w = z.width(), h = z.height();
    std::vector<unsigned char> nero(static_cast<size_t>(w) * static_cast<size_t>(h));
    QRect ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = img.pixel(z.left() + x, z.top() + y);
            unsigned char& n = nero[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)];
            if (Inchiostro(c)) {
                n = 1;
                ink |= QRect(z.left() + x, z.top() + y, 1, 1);
                ++out.inchiostro;
            } else if (std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) >= 40) {
                n = 2;
            }
        }
    if (ink.isEmpty())
        return out;
    const QRect intorno = ink.adjusted(-1, -1, 1, 1) & z;
    for (int y = intorno.top(); y <= intorno.bottom(); ++y)
        for (int x = intorno.left(); x <= intorno.right(); ++x)
            out.coperti += nero[static_cast<size_t>(y - z.top()) * static_cast<size_t>(w) +
                                static_cast<size_t>(x - z.left())] == 2;
    // A zone read before with the same ink in the same font reads the same:
    // a chart redrawn while a test waits mostly keeps its labels.
    static std::map<std::pair<QString, QByteArray>, TestoLetto> letti;
    QByteArray chiave(reinterpret_cast<const char*>(nero.data()), static_cast<qsizetype>(nero.size()));
    chiave.append(QByteArray::number(w)).append('x').append(QByteArray::number(h));
    const auto memoria = std::make_pair(font.key(), chiave);
    if (const auto it = letti.find(memoria); it != letti.end())
        return it->second;
    if (letti.size() > 4096)
        letti.clear();
    static const QString alfabeto =
        QStringLiteral("0123456789.,-+%()abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    const QFontMetrics fm(font);
    // Disagreement minus agreement over columns x0..x1 between the zone and
    // `testo` printed at column x on baseline `base`, as the picture would
    // hold it (a light background, dark text): a reading that explains more
    // of the ink with no more wrong pixels scores lower. One canvas the size
    // of the zone serves every reading tried (a painter's set-up costs more
    // than the few glyphs it draws): only the columns compared are cleared
    // and drawn.
    QImage tela(w, h, QImage::Format_RGB32);
    tela.fill(Qt::white);
    QPainter pittore(&tela);
    pittore.setFont(font);
    pittore.setPen(Qt::black);
    auto confronta = [&](const QString& testo, int x, int base, int x0, int x1, int* diversi = nullptr) {
        x0 = std::max(x0, z.left());
        x1 = std::min(x1, z.right());
        int no = 0, si = 0;
        if (x1 >= x0) {
            const QRect colonne(x0 - z.left(), 0, x1 - x0 + 1, h);
            pittore.setClipRect(colonne);
            pittore.fillRect(colonne, Qt::white);
            pittore.drawText(x - z.left(), base - z.top(), testo);
            for (int y = 0; y < h; ++y) {
                const auto* riga = reinterpret_cast<const QRgb*>(tela.constScanLine(y));
                const unsigned char* zona = nero.data() + static_cast<size_t>(y) * static_cast<size_t>(w);
                for (int xx = x0 - z.left(); xx <= x1 - z.left(); ++xx) {
                    if (zona[xx] == 2)
                        continue;
                    const bool a = zona[xx] == 1;
                    const bool b = Inchiostro(riga[xx]);
                    no += a != b;
                    si += a && b;
                }
            }
        }
        if (diversi)
            *diversi = no;
        return no - si;
    };
    auto glifo = [&](const QString& letto, int x, int base, int* punteggio) {
        QChar meglio;
        int best = INT_MAX;
        const int inizio = x + fm.horizontalAdvance(letto);
        for (QChar c : alfabeto) {
            const QString t = letto + c;
            const int fine = x + fm.horizontalAdvance(t) - 1;
            const int v = confronta(t, x, base, inizio - 1, fine);
            if (v < best)
                best = v, meglio = c;
        }
        *punteggio = best;
        return meglio;
    };
    // Where the text starts: the first glyph's best fit over the columns
    // and baselines the ink allows (no glyph used here reaches below its
    // baseline).
    int xMeglio = ink.left(), baseMeglio = ink.bottom() + 1, best = INT_MAX;
    for (int base = ink.bottom() + 1; base <= ink.bottom() + 2; ++base)
        for (int x = ink.left() - 3; x <= ink.left() + 1; ++x) {
            int v = 0;
            glifo(QString(), x, base, &v);
            if (v < best)
                best = v, xMeglio = x, baseMeglio = base;
        }
    QString letto;
    while (letto.size() < 24 && xMeglio + fm.horizontalAdvance(letto) <= ink.right()) {
        int v = 0;
        letto += glifo(letto, xMeglio, baseMeglio, &v);
    }
    out.testo = letto;
    confronta(letto, xMeglio, baseMeglio, z.left(), z.right(), &out.diversi);
    letti.emplace(memoria, out);
    return out;
}

// One label of a Y axis as read from the picture: the grid line it stands
// on and its text.
struct EtichettaLetta {
    int riga = 0;
    TestoLetto letto;
};
// The labels between columns x0 and x1 that stand on a horizontal grid
// line, top to bottom, each read with LeggiTesto.
inline std::vector<EtichettaLetta> LeggiEtichette(const QImage& img, int x0, int x1, const QFont& font)
{
    std::vector<EtichettaLetta> out;
    const std::vector<int> griglia = RigheGriglia(img);
    for (const auto& [primo, ultimo] : RigheDiTesto(img, x0, x1)) {
        for (int r : griglia)
            if (r >= primo && r <= ultimo) {
                out.push_back({r, LeggiTesto(img, QRect(x0, primo - 1, x1 - x0 + 1, ultimo - primo + 3), font)});
                break;
            }
    }
    return out;
}

// Waits, letting window events run, until `vale` holds for the picture
// that `immagine` takes from the widget `quadro`; false when it did not
// within `timeoutMs`. Reading a picture's labels costs far more than
// drawing it, and so does taking the picture (a copy of the whole image),
// so it is taken and read once per drawing: when the widget has been
// painted since the last reading (every drawing asks for a paint), or,
// should a paint go unseen, when it differs from the picture read last,
// looked at twice a second; and once more at the deadline, for what else
// `vale` looks at.
inline bool AttendiDisegno(QObject* quadro, const std::function<QImage()>& immagine,
                           const std::function<bool(const QImage&)>& vale, int timeoutMs)
{
    class Dipinto : public QObject {
    public:
        bool nuovo = true;
        bool eventFilter(QObject* o, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                nuovo = true;
            return QObject::eventFilter(o, e);
        }
    } dipinto;
    quadro->installEventFilter(&dipinto);
    QElapsedTimer t, confronto;
    t.start();
    confronto.start();
    QImage letta;
    bool esito = false;
    for (;;) {
        const bool guarda = confronto.elapsed() >= 500;
        if (dipinto.nuovo || guarda) {
            QImage img = immagine();
            if (guarda)
                confronto.restart();
            if (dipinto.nuovo || img != letta) {
                dipinto.nuovo = false;
                if ((esito = vale(img)))
                    break;
                letta = std::move(img);
            }
        }
        if (t.elapsed() > timeoutMs) {
            esito = vale(immagine());
            break;
        }
        AttendiEventi(5);
    }
    quadro->removeEventFilter(&dipinto);
    return esito;
}

} // namespace ChartLabels
