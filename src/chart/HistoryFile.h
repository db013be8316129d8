#pragma once
#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <cstdint>
#include <vector>

class clsDataGraph;

// The history file (".bin"), written by the device and by the program's own
// data recording: 16-bit words, low byte first. A header word (0x0101
// pneumatic, 0x0201 hydraulic), then records, each starting with the marker
// 0xFFFF and a kind word: 1 a data record (date serial in two words, high
// half first, then 18 words), 2 a parameter record (date serial, a count n
// and n words of the parameter image).
namespace HistoryFile {

constexpr int kParoleDati = 18;
// The longest parameter image a record may carry (the full layout); a
// record that counts more is damaged and its words are searched over.
constexpr int kMaxParoleImmagine = 102;
// Files larger than this are refused rather than read.
constexpr qint64 kMaxByte = 1024LL * 1024 * 1024;
// The day index holds at most this many days.
constexpr int kMaxGiorni = 100;
// A file of at most this many data records loads whole, without a day list.
constexpr int32_t kMaxRecordInteri = 5000;
// The most points one load puts into the chart.
constexpr int32_t kMaxPuntiCaricati = 2000000;

enum TipoRecord { kFine = 0, kDati = 1, kParametri = 2 };

struct Record {
    TipoRecord tipo = kFine;
    int32_t seriale = 0; // the date serial, signed
    std::array<int16_t, kParoleDati> dati{};
    int32_t n = 0;            // parameter record: its count as read
    bool immagineLetta = false; // n was 0 to kMaxParoleImmagine and the words were read
    const uchar* immagine = nullptr; // n words, low byte first, when read (missing ones past the end)
    qint64 paroleImmagineNelFile = 0; // image words that lie within the file
};

// Walks the records of a file's bytes, finding each by its marker: where a
// record should start and the word is no marker, counts one resynchronisation
// and moves on one byte at a time until two bytes 0xFF in a row. A kind
// other than 1 and 2 starts the search again. A record cut short by the end
// of the file reads its missing words as 0.
class Lettore {
public:
    Lettore(const uchar* dati, qint64 size);
    int Header() const { return m_header; }
    // The next record, kFine at the end.
    TipoRecord Prossimo(Record& r);
    qint64 Risincronizzazioni() const { return m_risinc; }
    qint64 ByteSaltati() const { return m_saltati; }
    // A resynchronisation happened since the flag was last cleared.
    bool RisincPendente() const { return m_risincPendente; }
    void AzzeraRisincPendente() { m_risincPendente = false; }
    // Image word i of the record last read (0 past the end of the file).
    int16_t ParolaImmagine(const Record& r, int i) const;

private:
    uint16_t Parola(bool& fine);
    const uchar* m_d;
    qint64 m_size;
    qint64 m_pos = 0;
    int m_header = 0;
    qint64 m_risinc = 0;
    qint64 m_saltati = 0;
    bool m_risincPendente = false;
};

// Day, month and year of a date serial, and the time of day.
struct DataOra {
    uint8_t giorno = 0, mese = 0;
    int16_t anno = 0;
    uint8_t ora = 0, minuto = 0, secondo = 0;
};
DataOra DaSeriale(int32_t seriale);

struct GiornoStorico {
    uint8_t Giorno = 0;
    uint8_t Mese = 0;
    int16_t Anno = 0;
    int32_t NumRecord = 0;
};

struct Indice {
    std::vector<GiornoStorico> giorni; // in file order, one per run of dates
    int64_t numDati = 0;
    int64_t numParametri = 0;
};

// Scans a file's bytes into the day index; false with the reason (a clause
// that follows the file's name) when it holds more than kMaxGiorni runs of
// dates.
bool Scansiona(const QByteArray& dati, Indice& indice, QString& errore);

// The line of the day list: "dd-mm-yyyy   nrec=N".
QString RigaGiorno(const GiornoStorico& g);

// Adds the data records of one date (every date when day, month and year are
// all 0) to a curve set: value 0 the date serial, 1 to 8 data words 1 to 8,
// 9 the current error (data word 10), 10 zero. Returns the points added.
// With `inizio` given, value 0 is the seconds since the first record taken,
// whose serial goes into `inizio`: the chart's X then stays small enough
// for the float steps of its grid to place seconds.
int64_t CaricaGiorno(const QByteArray& dati, int giorno, int mese, int anno, clsDataGraph& set,
                     int32_t* inizio = nullptr);
// The longest time, in seconds, between two records of one date (or every
// date) that the chart still joins with a line: three times their usual
// spacing (the median of the gaps), at least 3 s. A longer gap is a hole
// (the recording stopped, the device went) and the curves break there
// rather than draw it as a valve that sat still.
int32_t TempoInterruzione(const QByteArray& dati, int giorno, int mese, int anno);
inline constexpr int kPeriodiPerBuco = 3;
inline constexpr int32_t kInterruzioneMinima = 3;
// How many data records one date (or every date) holds.
int64_t ContaGiorno(const QByteArray& dati, int giorno, int mese, int anno);

// Reads a history file whole; false with a message when it is missing,
// too large or unreadable.
bool LeggiFile(const QString& path, QByteArray& dati, QString& errore);

// The CSV conversion of a file's bytes, handed to `sink` in blocks as it
// goes; `sink` returns false to stop (a write failure), and so does this.
// The counts of resynchronisations and of bytes passed over are returned.
bool ConvertiDati(const uchar* dati, qint64 size,
                  const std::function<bool(const char*, qsizetype)>& sink, qint64* risinc = nullptr,
                  qint64* saltati = nullptr);

// The title line of the CSV file for a header word (without CR LF).
QByteArray TitoloCsv(int header);
// The whole conversion of a file's bytes into `out` (tests, the fuzzer).
QByteArray Csv(const QByteArray& dati);
// Converts `path` into `csvPath` through a temporary file; false with a
// message on a failure, the destination then untouched.
bool ConvertiFile(const QString& path, const QString& csvPath, QString& errore);

// One data record as the recorder appends it (44 bytes).
QByteArray RecordDati(uint32_t seriale, const std::array<int16_t, kParoleDati>& dati);
// The header word of a new file for a system type.
QByteArray Header(int tipoAppli);

} // namespace HistoryFile
