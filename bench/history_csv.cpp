// Conversion of a 100-day device history file to CSV, beside the time of
// copying the resulting CSV file with cp; and the load of one day of it
// into a curve set.
//
//   build/bench_history_csv [days, default 100]
#include "chart/HistoryFile.h"
#include "chart/clsGraph.h"
#include "common/Messages.h"
#include "device/NomiImmagine.h"
#include "platform/ChartPicture.h"
#include "platform/diruv400.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

namespace {
// Builds a synthetic history file in memory, writes it to a temporary folder, then times its
// conversion to CSV, a plain cp of the result and the load of one day. The words of the file go
// through Parola, low byte first. The order of the stages matters: the copy needs the CSV that the
// conversion made, and the load reads the binary file back from disk.
void Parola(QByteArray& b, int v)
{
    // Negative values keep their 16-bit two's complement form: -50 is 0xFFCE, written as CE FF.
    b.append(static_cast<char>(v & 0xFF));
    b.append(static_cast<char>((v >> 8) & 0xFF));
}
} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    MsgBoxTest::Enable();
    DataDef::InitNomiImmagine();
    const int days = argc > 1 ? std::atoi(argv[1]) : 100;
    QTemporaryDir dir;
    const QString bin = dir.filePath(QStringLiteral("D2401.bin"));
    const QString csv = dir.filePath(QStringLiteral("D2401.csv"));

    // One data record every 10 s, a parameter record at the start of each day.
    QByteArray f;
    Parola(f, 0x0101);
    double s0 = 0;
    DT2DTSerial(1, 1, 2024, 0, 0, 0, s0);
    const auto start = static_cast<uint32_t>(s0);
    for (int d = 0; d < days; ++d) {
        const uint32_t day = start + 86400u * static_cast<uint32_t>(d);
        // Record head: mark, kind 2 for parameters, the time as high word then low word, and the
        // number of values that follow.
        for (int w : {0xFFFF, 2, static_cast<int>(day >> 16), static_cast<int>(day & 0xFFFF), 102})
            Parola(f, w);
        // Values run from -50 to 657. For k = 7 the value is -1, the same word as the record mark,
        // so the mark alone does not prove the start of a record.
        for (int k = 0; k < 102; ++k)
            Parola(f, k * 7 - 50);
        for (uint32_t t = 0; t < 86400; t += 10) {
            const uint32_t s = day + t;
            for (int w : {0xFFFF, 1, static_cast<int>(s >> 16), static_cast<int>(s & 0xFFFF)})
                Parola(f, w);
            // A data record is 4 + 18 words, 44 bytes, and a day has 8640 of them, so 100 days
            // come to about 38.0 MB.
            for (int k = 0; k < 18; ++k)
                Parola(f, static_cast<int>((t / 10 + static_cast<uint32_t>(k) * 997) % 20000) - 500);
        }
    }
    {
        // The enclosing block closes the file, and so flushes it, before the conversion opens it
        // by name.
        QFile out(bin);
        if (!out.open(QIODevice::WriteOnly) || out.write(f) != f.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(bin));
            return 1;
        }
    }

    QElapsedTimer clock;
    clock.start();
    QString err;
    if (!HistoryFile::ConvertiFile(bin, csv, err)) {
        std::fprintf(stderr, "%s\n", qPrintable(err));
        return 1;
    }
    const qint64 convert = clock.elapsed();

    clock.restart();
    QProcess::execute(QStringLiteral("cp"), {csv, dir.filePath(QStringLiteral("copy.csv"))});
    const qint64 copy = clock.elapsed();

    // One day into a curve set of the trend window's size.
    QWidget host;
    auto* pic = new ChartPicture(&host);
    pic->setGeometry(0, 0, 800, 400);
    clsGraph graph;
    graph.SetPicture(pic);
    clsDataGraph& set = graph.CurveSet(0);
    set.SetNumCurve(10); // sample values 1 to 10
    // The load time covers reading the whole file and indexing it, not just the one day that is
    // loaded.
    clock.restart();
    QByteArray dati;
    HistoryFile::LeggiFile(bin, dati, err);
    HistoryFile::Indice ix;
    HistoryFile::Scansiona(dati, ix, err);
    const HistoryFile::GiornoStorico g = ix.giorni.at(ix.giorni.size() / 2);
    set.SetMaxPunti(g.NumRecord + 5);
    const int64_t n = HistoryFile::CaricaGiorno(dati, g.Giorno, g.Mese, g.Anno, set);
    const qint64 load = clock.elapsed();

    std::printf("history file: %d days, %.1f MB; CSV %.1f MB\n", days, f.size() / 1e6,
                QFileInfo(csv).size() / 1e6);
    // The clock counts whole milliseconds, so a very quick copy can read 0; the ratio is then
    // printed as 0.00.
    std::printf("convert to CSV: %lld ms; cp of the CSV: %lld ms; ratio %.2f\n",
                static_cast<long long>(convert), static_cast<long long>(copy),
                copy > 0 ? static_cast<double>(convert) / static_cast<double>(copy) : 0.0);
    std::printf("read, index and load one day (%lld records): %lld ms\n", static_cast<long long>(n),
                static_cast<long long>(load));
    return 0;
}
