// The snapshot reader (".E??" files) and its CSV conversion: one input is a
// whole file.
#include "FuzzSupport.h"

#include "chart/SnapShotFile.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"

#include <QWidget>

// Input that parses is converted to CSV, added to a curve set, composed into file bytes again and
// parsed once more; input the reader refuses ends the run early.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (FuzzSupport::Avvia(), true);
    (void)avviato;
    // Widgets need the QApplication that Avvia creates, so this must stay below it.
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
    SnapShotFile::SnapShot s;
    QString err;
    if (!SnapShotFile::Leggi(bytes, s, err))
        return 0;
    SnapShotFile::Csv(s);
    // The set outlives the call, so points from the previous input would otherwise mix into this
    // one's.
    graph->CurveSet(0).Clear();
    SnapShotFile::AggiungiASet(s, graph->CurveSet(0));
    // What was loaded saves and reads back.
    const QByteArray again = SnapShotFile::Componi(s.sistema, s.inizio, graph->CurveSet(0));
    SnapShotFile::SnapShot t;
    // Only acceptance is checked; t is not compared with s.
    if (!SnapShotFile::Leggi(again, t, err))
        __builtin_trap();
    return 0;
}
