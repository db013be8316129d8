#pragma once
// What the trend window's picture shows, read from its pixels: where the
// grid puts 0 % and 100 %, and where the actual-position curve is drawn.
#include "ChartLabels.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "TrendFilesFixture.h"
#include "chart/FrmGraf.h"
#include "platform/ChartPicture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

namespace ScalaGrafico {

// Rows crossed by a horizontal grid line, top to bottom.
inline std::vector<int> RigheGriglia(const QImage& img)
{
    return ChartLabels::RigheGriglia(img);
}

// The mean row of the pixels in `colore` in the rightmost column that has
// any: where the newest drawn point stands.
inline std::optional<double> RigaCurva(const QImage& img, QRgb colore)
{
    for (int x = img.width() - 1; x >= 0; --x) {
        double somma = 0;
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            if ((img.pixel(x, y) & 0xFFFFFF) == (colore & 0xFFFFFF)) {
                somma += y;
                ++n;
            }
        if (n > 0)
            return somma / n;
    }
    return std::nullopt;
}

// Empty when the picture's grid stands where the chart now draws (its 0 %
// line on the row the chart maps 0 to) and the position `valore`
// (hundredths of %), drawn in `colore` (blue: actual, red: requested, drawn
// over the actual one), stands between the grid's 0 % and 100 % lines where
// the grid puts it; else what differs.
inline QString Differenza(const FrmGraf* g, int valore, QRgb colore = qRgb(0, 0, 255))
{
    const QImage img = g->PicCrv->image();
    const std::vector<int> righe = RigheGriglia(img);
    if (righe.size() < 2)
        return QStringLiteral("no grid");
    const int riga100 = righe.front();
    const int riga0 = righe.back();
    const int mappato0 = g->PicCrv->PixelY(0);
    if (std::abs(riga0 - mappato0) > 1)
        return QStringLiteral("the grid's 0 % line on row %1, the chart draws 0 on row %2").arg(riga0).arg(mappato0);
    const std::optional<double> curva = RigaCurva(img, colore);
    if (!curva)
        return QStringLiteral("no curve drawn");
    const double atteso = riga0 + (riga100 - riga0) * valore / 10000.0;
    if (std::abs(*curva - atteso) > 1.5)
        return QStringLiteral("the point %1 drawn on row %2, its axis puts it on row %3 (0 %: %4, 100 %: %5)")
            .arg(valore)
            .arg(*curva)
            .arg(atteso)
            .arg(riga0)
            .arg(riga100);
    return QString();
}

// A history file with a day too large to load whole: loading it shows the
// day list and its Load button beside Start, which Start hides again.
inline QString FileStoricoGrande(const QTemporaryDir& dir)
{
    Parole h;
    h.w(0x0201);
    for (int i = 0; i < 3; ++i)
        Dati(h, Seriale(1, 3, 2024, 1, 0, i), 10);
    for (int i = 0; i < 5003; ++i)
        Dati(h, Seriale(2, 3, 2024) + static_cast<uint32_t>(i), 20);
    const QString p = dir.filePath(QStringLiteral("days.bin"));
    QFile f(p);
    if (f.open(QIODevice::WriteOnly))
        f.write(h.b);
    return p;
}

// Shows the window where the day list takes room, loads the large history
// file through Load History's own dialog and presses Start: empty when the
// day list came and Start hid it, growing the picture; else what went
// wrong.
inline QString CaricaStoricoGrandeEAvvia(FrmGraf* g, const QTemporaryDir& dir)
{
    const QString storico = FileStoricoGrande(dir);
    g->show();
    g->resize(1300, 820);
    {
        UtenteFile utente({storico});
        g->MnuLoadHistory->trigger();
        if (!utente.Restanti().isEmpty())
            return QStringLiteral("Load History opened no file dialog");
    }
    if (g->CmbDate->isHidden())
        return QStringLiteral("no day list after loading the large history file");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const int prima = g->PicCrv->height();
    g->CmdStartGraf->click();
    if (!WaitFor([&] { return g->PicCrv->height() > prima; }))
        return QStringLiteral("Start did not hide the day list");
    return QString();
}

} // namespace ScalaGrafico
