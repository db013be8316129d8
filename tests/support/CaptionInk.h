#pragma once
#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QString>
#include <gtest/gtest.h>
#include <algorithm>
#include <vector>

// Reads a caption painted in white on an axis strip (a gradient from black
// to the button face) back from the strip's pixels.
//
// The strip is seen along its text: a turned caption reads upwards, so
// "along" runs from the bottom row up and "across" from the left column
// right; a horizontal one runs along the columns and across the rows. Each
// run of positions across that holds ink is one line of text.
namespace CaptionInk {

struct Riga {
    int primo = 0; // across the strip
    int ultimo = 0;
    int inizio = -1; // along the strip: the line's first and last ink
    int fine = -1;
    int spessore() const { return ultimo - primo + 1; }
    int lunghezza() const { return fine - inizio + 1; }
};

struct Lettura {
    std::vector<Riga> righe;
    bool toccaBordo = false; // ink in the strip's outermost pixels
};

inline Lettura Leggi(const QImage& img, bool turned)
{
    const int lungo = turned ? img.height() : img.width();
    const int spesso = turned ? img.width() : img.height();
    // The gradient changes only along the strip: the darkest pixel across
    // is the background there, and ink is a pixel at least halfway from it
    // to white (a glyph covers at least half of it).
    std::vector<int> sfondo(static_cast<size_t>(lungo), 255);
    auto grigio = [&](int a, int c) { return qGray(turned ? img.pixel(c, img.height() - 1 - a) : img.pixel(a, c)); };
    for (int a = 0; a < lungo; ++a)
        for (int c = 0; c < spesso; ++c)
            sfondo[static_cast<size_t>(a)] = std::min(sfondo[static_cast<size_t>(a)], grigio(a, c));
    auto ink = [&](int a, int c) {
        const int s = sfondo[static_cast<size_t>(a)];
        return s < 250 && grigio(a, c) * 2 >= s + 255;
    };
    Lettura out;
    for (int a = 0; a < lungo; ++a)
        out.toccaBordo = out.toccaBordo || ink(a, 0) || ink(a, spesso - 1);
    for (int c = 0; c < spesso; ++c)
        out.toccaBordo = out.toccaBordo || ink(0, c) || ink(lungo - 1, c);
    for (int c = 0; c < spesso; ++c) {
        bool any = false;
        for (int a = 0; a < lungo && !any; ++a)
            any = ink(a, c);
        if (!any)
            continue;
        if (!out.righe.empty() && out.righe.back().ultimo == c - 1)
            out.righe.back().ultimo = c;
        else
            out.righe.push_back({c, c});
    }
    for (Riga& r : out.righe)
        for (int a = 0; a < lungo; ++a)
            for (int c = r.primo; c <= r.ultimo; ++c)
                if (ink(a, c)) {
                    if (r.inizio < 0)
                        r.inizio = a;
                    r.fine = a;
                    break;
                }
    return out;
}

// The smallest size at which a caption is still read, in points.
constexpr int kPuntiMinimi = 6;

// Checks that a caption reads whole on its strip: nothing of it runs off the
// strip (no ink in the outermost pixels), it stands on one or two lines, each
// line at least as tall as capitals at the smallest readable size of the
// strip's font, and its lines together are at least as long as all the
// caption's words side by side at that size, so none of them is missing.
inline void LeggeIntera(const QImage& strip, bool turned, const QString& caption, QFont font)
{
    font.setPointSize(kPuntiMinimi);
    const QFontMetrics fm(font);
    const Lettura l = Leggi(strip, turned);
    EXPECT_FALSE(l.toccaBordo) << "runs off the strip";
    ASSERT_GE(l.righe.size(), 1u) << "no caption";
    EXPECT_LE(l.righe.size(), 2u);
    int lunghezza = 0;
    for (const Riga& r : l.righe) {
        EXPECT_GE(r.spessore(), fm.capHeight() - 1) << "smaller than " << kPuntiMinimi << " points";
        lunghezza += r.lunghezza();
    }
    int parole = 0;
    for (const QString& parola : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts))
        parole += fm.tightBoundingRect(parola).width();
    EXPECT_GE(lunghezza, parole - 2) << "a part is missing";
}

} // namespace CaptionInk
