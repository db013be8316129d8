// The readers of the graph and test text file: the format probe, the
// current reader, the older reader and the test-type scan. One input is the
// content of one file. Every point the current reader takes, written again
// as a point line, must read back as the same point.
#include "FuzzSupport.h"

#include "chart/GraphFile.h"

#include <QBuffer>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool avviato = (FuzzSupport::Avvia(), true);
    (void)avviato;
    QByteArray testo(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QBuffer b(&testo);
    if (!b.open(QIODevice::ReadOnly))
        return 0;
    int32_t formato = 0, dispositivo = 0;
    GraphFile::LeggiFormato(b, formato, dispositivo);
    b.seek(0);
    GraphFile::TipoTestNelFile(b);
    b.seek(0);
    GraphFile::Letti letti = GraphFile::LeggiCorrente(b, [](const GraphFile::Punto& p) {
        QByteArray riga = GraphFile::RigaPunto(p).toLatin1();
        QBuffer r(&riga);
        r.open(QIODevice::ReadOnly);
        int n = 0;
        GraphFile::LeggiCorrente(r, [&](const GraphFile::Punto& q) {
            ++n;
            if (q.v != p.v || q.colore != p.colore)
                std::abort();
        });
        if (n != 1)
            std::abort();
    });
    if (letti.descrizione && letti.descrizione->size() > GraphFile::kMaxDescrizione)
        std::abort();
    b.seek(0);
    GraphFile::LeggiVecchio(b, [](const GraphFile::Punto&) {});
    MsgBoxTest::Clear();
    return 0;
}
