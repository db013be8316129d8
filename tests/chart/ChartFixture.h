#pragma once
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"

#include <QFontMetrics>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

// A chart view on a hidden window: a 600 x 400 picture at (20, 20), white,
// showing X 0 to 30000 and the standard vertical range.
struct ChartFixture {
    QWidget host;
    ChartPicture* pic = nullptr;
    clsGraph graph;

    explicit ChartFixture(int w = 600, int h = 400)
    {
        host.resize(w + 40, h + 40);
        pic = new ChartPicture(&host);
        pic->setGeometry(20, 20, w, h);
        pic->SetBackColor(Qt::white);
        pic->SetForeColor(Qt::black);
        graph.SetPicture(pic);
        pic->SetScale(0, 10500, 30000, -11000);
    }

    clsDataGraph& set(int i = 0) { return graph.CurveSet(i); }

    // Gives set i n line curves taking sample values 1 to n.
    void Curve(int n, int i = 0)
    {
        set(i).SetNumCurve(n);
        for (int k = 1; k <= n; ++k) {
            set(i).SetCurveScale(k, 1.0);
            set(i).SetCurveEnabled(k, true);
            set(i).SetCurveAdvancedColor(k, 0x0000FF, 0xFF0000);
        }
    }

    void Add(std::vector<int32_t> v, int i = 0) { set(i).AddPoint(v); }

    // The runs of rows of the image between columns x0 and x1 that hold text
    // ink: dark pixels, which the light grey grid lines are not. Each run is
    // [first row, last row]; one run is one line of labels.
    static std::vector<std::pair<int, int>> RigheDiTesto(const QImage& img, int x0, int x1)
    {
        std::vector<std::pair<int, int>> righe;
        for (int y = 0; y < img.height(); ++y) {
            bool inchiostro = false;
            for (int x = std::max(0, x0); x <= std::min(img.width() - 1, x1) && !inchiostro; ++x)
                inchiostro = qGray(img.pixel(x, y)) < 140;
            if (!inchiostro)
                continue;
            if (!righe.empty() && righe.back().second == y - 1)
                righe.back().second = y;
            else
                righe.push_back({y, y});
        }
        return righe;
    }

    // Checks that each run of label ink is one whole label, inside the image,
    // and that each stands at least a text line below the one before it with
    // white space between: a reader sees which grid line each names.
    static void EtichetteInteraEDistinte(const std::vector<std::pair<int, int>>& righe, const QImage& img,
                                         const QFontMetrics& fm)
    {
        for (size_t k = 0; k < righe.size(); ++k) {
            const auto [primo, ultimo] = righe[k];
            EXPECT_GT(primo, 0) << k;
            EXPECT_LT(ultimo, img.height() - 1) << k;
            EXPECT_GE(ultimo - primo + 1, fm.capHeight() - 1) << k << " cut";
            EXPECT_LE(ultimo - primo + 1, fm.capHeight() + 2) << k << " one label";
            if (k > 0) {
                EXPECT_GE(primo - righe[k - 1].first, fm.height()) << k;
                EXPECT_GE(primo - righe[k - 1].second - 1, fm.height() / 3) << k;
            }
        }
    }

    // Non-white pixels of a rectangle of the image.
    static int Inchiostro(const QImage& img, const QRect& r, QRgb only = 0)
    {
        int n = 0;
        for (int y = std::max(0, r.top()); y <= std::min(img.height() - 1, r.bottom()); ++y)
            for (int x = std::max(0, r.left()); x <= std::min(img.width() - 1, r.right()); ++x) {
                const QRgb c = img.pixel(x, y) | 0xFF000000u;
                if (only ? c == (only | 0xFF000000u) : c != 0xFFFFFFFFu)
                    ++n;
            }
        return n;
    }
};
