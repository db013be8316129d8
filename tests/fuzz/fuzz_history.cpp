// The history-file readers (".bin"): the day index, the load of one day
// into a curve set and the CSV conversion; one input is a whole file.
#include "FuzzSupport.h"

#include "chart/HistoryFile.h"
#include "chart/clsGraph.h"
#include "device/NomiImmagine.h"
#include "platform/ChartPicture.h"

#include <QWidget>
#include <algorithm>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (FuzzSupport::Avvia(), DataDef::InitNomiImmagine(), true);
    (void)avviato;
    static QWidget* host = new QWidget;
    static clsGraph* graph = [] {
        auto* g = new clsGraph;
        auto* pic = new ChartPicture(host);
        pic->setGeometry(0, 0, 300, 200);
        g->SetPicture(pic);
        g->CurveSet(0).SetNumCurve(10);
        g->CurveSet(0).SetMaxPunti(1000);
        return g;
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    HistoryFile::Csv(bytes);
    HistoryFile::Indice ix;
    QString err;
    if (!HistoryFile::Scansiona(bytes, ix, err))
        return 0;
    graph->CurveSet(0).Clear();
    if (!ix.giorni.empty()) {
        // The index has one entry per run of a date; a date can come back
        // later in the file (a clock set back), and its load takes every
        // record of that date. The runs of a date must add up to what the
        // load counts, and the load takes them all up to its bound.
        const auto& g = ix.giorni.front();
        int64_t nelleCorse = 0;
        for (const auto& altro : ix.giorni)
            if (altro.Giorno == g.Giorno && altro.Mese == g.Mese && altro.Anno == g.Anno)
                nelleCorse += altro.NumRecord;
        const int64_t contati = HistoryFile::ContaGiorno(bytes, g.Giorno, g.Mese, g.Anno);
        const int64_t caricati = HistoryFile::CaricaGiorno(bytes, g.Giorno, g.Mese, g.Anno, graph->CurveSet(0));
        if (contati != nelleCorse || caricati != std::min<int64_t>(contati, HistoryFile::kMaxPuntiCaricati))
            __builtin_trap();
    }
    return 0;
}
