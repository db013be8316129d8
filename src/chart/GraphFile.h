#pragma once
#include <QDateTime>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <optional>

class QTextStream;

// The graph and test text file (".txt"): header keys beginning with "#", the
// description block, the test block of a diagnostic test, the colour and
// limit lines, then one line per point. The window glue lives in
// FrmGrafFile.cpp; this module only formats and parses, so that it can be
// tested and fuzzed without a window.
namespace GraphFile {

// One point as the chart's curve sets walk it: X, actual and requested
// position, PA, PB, PI, the two motor or valve values, the status and trip
// bits, the error code and the gas value; and the point's colour index.
struct Punto {
    std::array<int32_t, 11> v{};
    uint8_t colore = 0;
};

// What the writer puts in the header and limit lines.
struct Intestazione {
    QString versione;             // the program's version text
    int16_t tipoAttuatore = 0;
    double periodo = 20;          // ms between samples
    double dataInizio = 0;        // day numbers from 30 Dec 1899; 0 = not set
    double dataFine = 0;
    QString tag, serial, desc, msg;
    QString descrizione;          // free notes, lines separated by CR LF or LF
    std::array<std::pair<uint32_t, uint32_t>, 6> colori{}; // curves 1 to 5 (index 1..5)
    double bandaMorta = 0;        // hundredths of %
    float limInf = 0, limSup = 0; // hundredths of %
    int16_t optInf = 0, optSup = 0;
};

// What a reader found; a key absent from the file stays empty.
struct Letti {
    std::optional<double> periodo;
    std::optional<double> dataInizio, dataFine;
    std::optional<QString> tag, serial, desc, msg, descrizione;
    std::array<std::optional<std::pair<uint32_t, uint32_t>>, 7> colori{}; // index 1 to 6
    std::optional<double> bandaMorta;       // hundredths of %
    std::optional<float> limInf, limSup;    // hundredths of %
    std::optional<int16_t> optInf, optSup;
    int32_t righeScartate = 0;              // point lines that were not points
    int32_t primaScartata = 0;              // the file line number of the first of them
};

// Longest line and longest description that a reader takes; the rest of a
// longer line, and description lines past the limit, are dropped.
constexpr int kMaxRiga = 4096;
constexpr int kMaxDescrizione = 256 * 1024;

// Writes the header up to the description block's end. The test block
// follows (the caller writes it), then ScriviCoda.
void ScriviTesta(QTextStream& out, const Intestazione& h);
// The colour and limit lines and the point lines, taken from `prossimo`
// until it returns false.
void ScriviCoda(QTextStream& out, const Intestazione& h, const std::function<bool(Punto&)>& prossimo);
// A point line: twelve numbers, the status and trip bits last.
QString RigaPunto(const Punto& p);

// The probe: the "#IDFORMAT=" and "#IDDEVICE=" numbers (0 when missing).
void LeggiFormato(QIODevice& file, int32_t& formato, int32_t& dispositivo);

// The current format from the device's start: keys, description and points
// (each handed to `punto` in the file's order). Lines that are not points
// are skipped and counted; no line changes another's values.
Letti LeggiCorrente(QIODevice& file, const std::function<void(const Punto&)>& punto);
// The older format: a first line skipped, then X, requested and actual
// position, PA, PB, PI and two more values after an ignored first field.
// Gives the number of lines that were not points and, in `primaScartata`
// when given, the file line number of the first of them.
int32_t LeggiVecchio(QIODevice& file, const std::function<void(const Punto&)>& punto,
                     int32_t* primaScartata = nullptr);

// Why the graph file `path` cannot be loaded, in words for the user who
// chose it: the file's name and what is wrong (it cannot be opened or,
// unless `senzaPunti`, it holds no point at all, with the lines that are
// not points). The empty text when it can. A loader asks before it clears
// anything, so a file that gives nothing leaves the chart as it was.
QString Difetto(const QString& path, bool senzaPunti = false);
// The lines a reader skipped, for a message: "line 7 is not a graph point"
// or "3 lines are not graph points, the first is line 7"; empty for none.
QString RigheScartate(int32_t scartate, int32_t prima);

// The test type named by the last "#TESTTYPE=" line (0 when none).
int32_t TipoTestNelFile(QIODevice& file);

// Date-times as day numbers counted from 30 December 1899 (the time of day
// as the fraction); a null date-time is 0, and 0 or a day number outside
// the years 100 to 9999 gives a null date-time.
double DaData(const QDateTime& t);
QDateTime AData(double giorni);

// The median of the positive steps between successive X values: the real
// sample period of a recording (0 when fewer than two points).
double PeriodoReale(const std::vector<double>& xs);

} // namespace GraphFile
