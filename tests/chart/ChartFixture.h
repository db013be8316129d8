#pragma once
#include "ChartLabels.h"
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
