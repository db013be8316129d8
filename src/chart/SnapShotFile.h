#pragma once
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

class clsDataGraph;

// The snapshot file (".E" and two characters): 16-bit words, low byte first.
// A header word (high byte system type, low byte format version), from
// version 2 the start time in two words (high half first), from version 1 the
// parameter image with its word count, then records of 11 words to the end.
namespace SnapShotFile {

// Graph sample: 11 values, 0 time, 1 to 8 as the record's words 1 to 8,
// 9 error code, 10 input signal.
using Campione = std::array<int32_t, 11>;

struct SnapShot {
    int sistema = 0;  // 1 pneumatic, 2 hydraulic
    int versione = 0;
    int32_t inizio = 0; // start time (a device date serial), version 2 or more
    std::vector<int16_t> immagine;
    std::vector<Campione> campioni;
    // The last record held only 9 or 10 words (its missing words read 0).
    bool ultimoIncompleto = false;
};

// Larger files are refused rather than read.
constexpr qint64 kMaxByte = 64LL * 1024 * 1024;

// Reads a snapshot from its bytes. False with the reason (errore, a clause
// such as "it is cut short in its header.") for what is no snapshot: a system type other than 1 or 2, a format newer than 2, a
// negative image count or one longer than the file. A last record of fewer
// than 9 words is dropped.
bool Leggi(const QByteArray& dati, SnapShot& s, QString& errore);
// The same from a file; a missing or unreadable file gives "File <path> Not
// exists", a file that is no snapshot "File <path> cannot be read: " and the
// reason.
bool LeggiFile(const QString& path, SnapShot& s, QString& errore);

// The running time the loader gives the records, as a chart counts a time
// that goes back: each record's word is added to an offset, and when the
// sum would fall behind the largest time so far the offset moves onto that
// time. So the times only grow, across the bases a long recording moves.
struct TempoCaricato {
    int64_t acc = 0;  // the offset added to the words
    int64_t maxX = 0; // the largest time so far
    int64_t Aggiungi(int64_t parola)
    {
        int64_t x = parola + acc;
        if (x < maxX) {
            acc = maxX;
            x = parola + acc;
        }
        maxX = std::max(maxX, x);
        return x;
    }
};

// Adds the samples to a curve set (its curves set up beforehand).
void AggiungiASet(const SnapShot& s, clsDataGraph& set);

// The record words written for a curve set's points, in file order. Times
// are relative to a base; when a point lies more than 10000 past the base
// the base moves so that the loader, which joins a time that goes back onto
// the largest one so far, puts the point at its real distance from the one
// before (up to 32767 between two points). The file's times are
// milliseconds: msPerUnita is how many of them one X unit of the set holds
// (1 for an acquisition, 1000 for a history, whose X is its date in
// seconds). `esatti`, when given, tells whether every point loads back at
// its own time (false when two points lie too far apart for a word).
std::vector<std::array<int16_t, 11>> Record(clsDataGraph& set, double msPerUnita = 1.0, bool* esatti = nullptr);
// The whole file: header 0x0102 for system type 1, else 0x0202, the start
// time, the image count 0 and the records.
QByteArray Componi(int tipoAppli, int32_t inizio, clsDataGraph& set, double msPerUnita = 1.0);
// Writes Componi under a temporary name renamed over `path`; false with the
// failure's text.
bool Scrivi(const QString& path, int tipoAppli, int32_t inizio, clsDataGraph& set, QString& errore,
            double msPerUnita = 1.0);

// The snapshot loader keeps this many points: a graph of more would load
// back without its oldest ones.
constexpr int32_t kMaxPuntiCaricati = 20000;

// A chart whose X is not in milliseconds (a history: X is each record's
// date in seconds, `secondiPerUnita` seconds per X unit, `inizio` the
// chart's start date) written so that it loads back at the same dates: the
// start time is the first point's date, the times are milliseconds. The
// reason is filled when the snapshot cannot hold it so.
struct SnapShotDatato {
    int32_t inizio = 0;
    double msPerUnita = 1.0;
    QString motivo; // why it cannot be written; empty when it can
};
// Why a chart whose points lie too far apart for a time word is refused.
inline const QString kMotivoDistanza = QStringLiteral(
    "two of its points lie more than 32.767 s apart, and a snapshot holds its points at most that far apart.");
SnapShotDatato PreparaDatato(clsDataGraph& set, double inizio, double secondiPerUnita);

// The CSV text of a snapshot: the title line and one line per complete
// record, the time as the loader rebuilds it (TempoCaricato), the values
// divided as the device scales them, in the user's number format; lines end
// in CR LF.
QByteArray Csv(const SnapShot& s);

// A number v / divisore (10 or 100) with the given decimal separator, no
// grouping, no trailing zeros ("12.5", "-0.05", "3").
QByteArray Decimale(int32_t v, int divisore, const QByteArray& separatore);

} // namespace SnapShotFile
