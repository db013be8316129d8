/*
 * Walks a binary history file of 16-bit words and turns its records into a day index, chart points
 * or CSV text; it also builds such records. Lettore is the one parser: it takes the header word
 * when constructed, then Prossimo delivers record after record and finds its way back after
 * damaged bytes. Scansiona, PerGiorno and ConvertiDati each run their own Lettore from the start,
 * and the per-day functions sit on PerGiorno. Records are assigned to days by their serial divided
 * by 86400. A parameter record points into the input bytes, so these must outlive it.
 */
#include "chart/HistoryFile.h"
#include "chart/clsDataGraph.h"
#include "platform/ChartPicture.h"
#include "common/FileSicuro.h"
#include "device/NomiImmagine.h"
#include "platform/diruv400.h"

#include <QFile>
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

namespace HistoryFile {

// ---- Walking the records ------------------------------------------------------

Lettore::Lettore(const uchar* dati, qint64 size) : m_d(dati), m_size(size)
{
    // Taking the header word here leaves the position at the first record. A file too short for it
    // reads the missing bytes as 0, and the flag is not needed.
    bool fine = false;
    m_header = Parola(fine);
}

// Low byte first: the bytes 01 02 give 0x0201. At the end of the data a missing byte counts as 0
// and sets fine, so a lone last byte still gives its low half.
uint16_t Lettore::Parola(bool& fine)
{
    uint16_t w = 0;
    if (m_pos < m_size)
        w = m_d[m_pos++];
    else
        fine = true;
    if (m_pos < m_size)
        w |= static_cast<uint16_t>(m_d[m_pos++] << 8);
    else
        fine = true;
    return w;
}

TipoRecord Lettore::Prossimo(Record& r)
{
    for (;;) {
        if (m_pos >= m_size)
            return kFine;
        bool fine = false;
        const qint64 inizio = m_pos;
        const uint16_t marker = Parola(fine);
        if (marker != 0xFFFF) {
            ++m_risinc;
            // Stays set until the caller clears it, so the caller can mark the next record it
            // writes.
            m_risincPendente = true;
            // The last byte of the word read counts towards the pair.
            int prec = m_pos - inizio == 2 ? m_d[m_pos - 1] : -1;
            // Searches byte by byte, since the damage may have shifted the words by one. For the
            // bytes 12 FF FF the misread word is 0xFF12, its FF becomes prec, and the next byte
            // completes the marker. m_saltati counts the bytes read in this loop, the closing FF
            // included, but not the two of the misread word.
            bool trovato = false;
            while (m_pos < m_size) {
                const int b = m_d[m_pos++];
                ++m_saltati;
                if (prec == 0xFF && b == 0xFF) {
                    trovato = true;
                    break;
                }
                prec = b;
            }
            if (!trovato)
                return kFine;
        }
        const uint16_t tipo = Parola(fine);
        // An unknown type is dropped without a count of its own; the next pass expects a marker
        // right after it and searches if there is none.
        if (tipo != kDati && tipo != kParametri)
            continue;
        const uint16_t alta = Parola(fine);
        const uint16_t bassa = Parola(fine);
        // The high word comes first, although the bytes within a word are low first: the words
        // 0x0001 and 0x0002 make 65538.
        r.seriale = static_cast<int32_t>(static_cast<uint32_t>(alta) << 16 | bassa);
        r.tipo = static_cast<TipoRecord>(tipo);
        if (tipo == kDati) {
            // The whole payload lies in the data, so it is read without a check per byte.
            if (m_pos + 2 * kParoleDati <= m_size) {
                for (int k = 0; k < kParoleDati; ++k)
                    r.dati[static_cast<size_t>(k)] =
                        static_cast<int16_t>(m_d[m_pos + 2 * k] | m_d[m_pos + 2 * k + 1] << 8);
                m_pos += 2 * kParoleDati;
            } else {
                // A record cut off by the file's end is still delivered, its missing words as 0;
                // the call after it returns kFine.
                for (int k = 0; k < kParoleDati; ++k)
                    r.dati[static_cast<size_t>(k)] = static_cast<int16_t>(Parola(fine));
            }
            return kDati;
        }
        r.n = static_cast<int16_t>(Parola(fine));
        // The count is signed, so 0xFFFF is -1 and refused. After a refused count the position
        // stays just behind it, and the next call looks for a marker from there.
        r.immagineLetta = r.n >= 0 && r.n <= kMaxParoleImmagine;
        r.immagine = m_d + m_pos;
        r.paroleImmagineNelFile = 0;
        if (r.immagineLetta) {
            // r.n keeps the count the file claims, while this holds the whole words really
            // present. The gap between them is what ParolaImmagine fills with 0.
            r.paroleImmagineNelFile = std::min<qint64>(r.n, (m_size - m_pos) / 2);
            m_pos = std::min<qint64>(m_size, m_pos + 2LL * r.n);
        }
        return kParametri;
    }
}

int16_t Lettore::ParolaImmagine(const Record& r, int i) const
{
    if (!r.immagineLetta || i < 0 || i >= r.paroleImmagineNelFile)
        return 0;
    return static_cast<int16_t>(r.immagine[2 * i] | r.immagine[2 * i + 1] << 8);
}

// ---- Dates --------------------------------------------------------------------------

namespace {
// The serial counts seconds from a midnight (platform/diruv400.h), so a
// day's date is worked out once and the time of day by arithmetic.
struct CacheGiorno {
    // Day numbers are not negative, so -1 matches none and the first lookup always fills the
    // cache.
    int64_t chiave = -1;
    DataOra data;
};

DataOra DaSerialeCache(int32_t seriale, CacheGiorno& cache)
{
    // Read as unsigned, so a serial stored as a negative int32_t still gives a positive day
    // number.
    const uint32_t u = static_cast<uint32_t>(seriale);
    const int64_t chiave = u / 86400;
    if (chiave != cache.chiave) {
        DataOra d;
        DTSerial2DT(d.giorno, d.mese, d.anno, d.ora, d.minuto, d.secondo,
                    static_cast<double>(chiave * 86400));
        cache.chiave = chiave;
        cache.data = d;
    }
    // Only the time of day differs within a day. Serial 90061 is day 1 with 3661 seconds left,
    // hence 01:01:01.
    DataOra d = cache.data;
    const uint32_t s = u % 86400;
    d.ora = static_cast<uint8_t>(s / 3600);
    d.minuto = static_cast<uint8_t>(s / 60 % 60);
    d.secondo = static_cast<uint8_t>(s % 60);
    return d;
}

// The same unsigned division as in DaSerialeCache; the two must agree, or records would be grouped
// under a day other than the one shown.
int64_t ChiaveGiorno(int32_t seriale)
{
    return static_cast<uint32_t>(seriale) / 86400;
}
} // namespace

DataOra DaSeriale(int32_t seriale)
{
    CacheGiorno c;
    return DaSerialeCache(seriale, c);
}

// ---- Day index and loading ----------------------------------------------------------

bool Scansiona(const QByteArray& dati, Indice& indice, QString& errore)
{
    // Filled on the side and moved at the end, so a refused file leaves the caller's index as it
    // was.
    Indice out;
    Lettore l(reinterpret_cast<const uchar*>(dati.constData()), dati.size());
    Record r;
    int64_t chiavePrec = -1;
    CacheGiorno cache;
    for (TipoRecord t; (t = l.Prossimo(r)) != kFine;) {
        if (t != kDati) {
            ++out.numParametri;
            continue;
        }
        ++out.numDati;
        const int64_t chiave = ChiaveGiorno(r.seriale);
        // Only neighbouring records are joined: a day that comes back after another one gets a
        // second entry with its own count.
        if (chiave == chiavePrec) {
            ++out.giorni.back().NumRecord;
            continue;
        }
        // Tested only when a new day begins, so a file with exactly kMaxGiorni entries passes.
        if (static_cast<int>(out.giorni.size()) >= kMaxGiorni) {
            errore = QStringLiteral("it holds more than %1 days and cannot be indexed.")
                         .arg(kMaxGiorni);
            return false;
        }
        const DataOra d = DaSerialeCache(r.seriale, cache);
        out.giorni.push_back({d.giorno, d.mese, d.anno, 1});
        chiavePrec = chiave;
    }
    indice = std::move(out);
    return true;
}

// Day 5, month 3, 2021 with 12 records gives "05-03-2021   nrec=12".
QString RigaGiorno(const GiornoStorico& g)
{
    return QStringLiteral("%1-%2-%3   nrec=%4")
        .arg(g.Giorno, 2, 10, QLatin1Char('0'))
        .arg(g.Mese, 2, 10, QLatin1Char('0'))
        .arg(g.Anno, 4, 10, QLatin1Char('0'))
        .arg(g.NumRecord);
}

namespace {
// Calls f for each data record of one day, in file order, and returns how many there were; 0, 0, 0
// as the date takes all days. The same Record is refilled each time, so f must copy what it wants
// to keep.
template <typename F>
int64_t PerGiorno(const QByteArray& dati, int giorno, int mese, int anno, F&& f)
{
    const bool tutti = giorno + mese + anno == 0;
    // The day's number, compared with each record's (dates that do not
    // exist match no record).
    int64_t chiave = -1;
    if (!tutti) {
        double s = 0;
        DT2DTSerial(giorno, mese, anno, 0, 0, 0, s);
        // The date is converted there and back, and only one that returns unchanged is accepted.
        // Otherwise a day that does not exist could select the records of a neighbouring one.
        const DataOra verifica = DaSeriale(static_cast<int32_t>(static_cast<uint32_t>(s)));
        if (verifica.giorno == giorno && verifica.mese == mese && verifica.anno == anno)
            chiave = static_cast<int64_t>(s) / 86400;
        else
            return 0;
    }
    Lettore l(reinterpret_cast<const uchar*>(dati.constData()), dati.size());
    Record r;
    int64_t n = 0;
    for (TipoRecord t; (t = l.Prossimo(r)) != kFine;) {
        if (t != kDati)
            continue;
        if (!tutti && ChiaveGiorno(r.seriale) != chiave)
            continue;
        ++n;
        f(r);
    }
    return n;
}
} // namespace

int64_t ContaGiorno(const QByteArray& dati, int giorno, int mese, int anno)
{
    return PerGiorno(dati, giorno, mese, anno, [](const Record&) {});
}

int64_t CaricaGiorno(const QByteArray& dati, int giorno, int mese, int anno, clsDataGraph& set, int32_t* inizio)
{
    int64_t aggiunti = 0;
    PerGiorno(dati, giorno, mese, anno, [&](const Record& r) {
        // PerGiorno cannot be stopped early, so past the limit the remaining records are walked
        // but ignored. The result is the number of points added, which may be less than
        // ContaGiorno gives.
        if (aggiunti >= kMaxPuntiCaricati)
            return;
        if (inizio && aggiunti == 0)
            *inizio = r.seriale;
        std::array<int32_t, 11> c{};
        // With inizio given, X counts seconds from the first loaded record: serials 1000 and 1010
        // become 0 and 10. Without it X is the serial itself. The order matters, as *inizio has to
        // be set before this.
        c[0] = inizio ? static_cast<int32_t>(static_cast<int64_t>(r.seriale) - *inizio) : r.seriale;
        // c is shifted by one against dati because X takes index 0. dati[8] is not charted, and
        // c[10] stays 0.
        for (size_t k = 1; k <= 8; ++k)
            c[k] = r.dati[k - 1];
        c[9] = r.dati[9];
        set.AddPoint(c);
        ++aggiunti;
    });
    return aggiunti;
}

int32_t TempoInterruzione(const QByteArray& dati, int giorno, int mese, int anno)
{
    std::vector<int64_t> passi;
    int64_t prima = 0;
    bool primo = true;
    PerGiorno(dati, giorno, mese, anno, [&](const Record& r) {
        const int64_t t = static_cast<int64_t>(r.seriale);
        // The first record has no predecessor, and equal or backward times say nothing about the
        // period.
        if (!primo && t > prima)
            passi.push_back(t - prima);
        primo = false;
        prima = t;
    });
    if (passi.empty())
        return kInterruzioneMinima;
    // The median: a file with holes or a few quick records still shows the
    // period it was written at.
    const auto meta = passi.begin() + static_cast<std::ptrdiff_t>(passi.size() / 2);
    std::nth_element(passi.begin(), meta, passi.end());
    // The result is the median step times kPeriodiPerBuco, but at least kInterruzioneMinima. It is
    // worked out in 64 bits and then capped, so that a huge step cannot overflow the return type.
    const int64_t tempo = std::max<int64_t>(kInterruzioneMinima, *meta * kPeriodiPerBuco);
    return static_cast<int32_t>(std::min<int64_t>(tempo, std::numeric_limits<int32_t>::max()));
}

bool LeggiFile(const QString& path, QByteArray& dati, QString& errore)
{
    QFile f(path);
    if (path.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("File ") + path + QStringLiteral(" Not exists");
        return false;
    }
    // Checked before reading, so that a file over the limit is not pulled into memory.
    if (f.size() > kMaxByte) {
        errore = QStringLiteral("The file %1 is too large for a history file.").arg(path);
        return false;
    }
    // readAll also returns what it got before a failure, so only the error state tells a complete
    // read from a partial one.
    dati = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        errore = QStringLiteral("Error reading ") + path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    return true;
}

// ---- CSV ----------------------------------------------------------------------------

QByteArray TitoloCsv(int header)
{
    // The same two values that Header writes. Any other header leaves out the columns particular
    // to either kind.
    const bool pneu = header == 0x0101, idra = header == 0x0201;
    QByteArray t("Date;Time;ActPos;ReqPos;PA;PB;PI;");
    if (pneu)
        t += "StepPosition;EncPosition;";
    else if (idra)
        t += "Current Ev1;Current Ev2;";
    t += "TripStatus;mA;NumErr;LastErr;Mode;Status;Temp;Power;SPIFailCnt;";
    if (pneu)
        t += "AlignedSteps;";
    else if (idra)
        t += "EV Perc;";
    t += "DeltaPerc;;;Date;Time;";
    for (int i = 0; i <= 101; ++i)
        t += DataDef::NomiImmagine[static_cast<size_t>(i)].toUtf8() + ';';
    return t;
}

namespace {
// Appends digits without any locale: the CSV holds plain signed integers.
inline char* Intero(char* p, int32_t v)
{
    // Negated as unsigned, which also works for -2147483648. The digits come out lowest first and
    // are copied in reverse; the do loop makes 0 give one digit. No terminating zero is written.
    uint32_t u = static_cast<uint32_t>(v);
    if (v < 0) {
        *p++ = '-';
        u = 0u - u;
    }
    char buf[12];
    int n = 0;
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    while (n)
        *p++ = buf[--n];
    return p;
}

// Keeps the last two digits: 7 gives "07" and 123 gives "23".
inline char* Due(char* p, unsigned v)
{
    *p++ = static_cast<char>('0' + v / 10 % 10);
    *p++ = static_cast<char>('0' + v % 10);
    return p;
}

// Writes 19 characters, "dd/mm/yyyy;hh:mm:ss", with no separator after them. The year goes out as
// two pairs, 2021 as 20 and 21.
inline char* DataEOra(char* p, const DataOra& d)
{
    p = Due(p, d.giorno);
    *p++ = '/';
    p = Due(p, d.mese);
    *p++ = '/';
    const unsigned a = static_cast<uint16_t>(d.anno);
    p = Due(p, a / 100);
    p = Due(p, a % 100);
    *p++ = ';';
    p = Due(p, d.ora);
    *p++ = ':';
    p = Due(p, d.minuto);
    *p++ = ':';
    return Due(p, d.secondo);
}
} // namespace

bool ConvertiDati(const uchar* dati, qint64 size,
                  const std::function<bool(const char*, qsizetype)>& sink, qint64* risinc, qint64* saltati)
{
    constexpr qsizetype kBlocco = 1 << 20;
    // Room for one longest line beyond the block, because the buffer is only checked after a line
    // is complete. An image word takes at most 7 characters, "-32768;", and 8 are reserved; the 22
    // separators, the date, its ";" and the line end make 44 of the 64.
    constexpr qsizetype kRigaMax = 64 + (kMaxParoleImmagine + 2) * 8;
    std::vector<char> buf(static_cast<size_t>(kBlocco + kRigaMax));
    char* const base = buf.data();
    char* p = base;
    // An empty buffer is not passed on. The write position returns to the start even when the sink
    // fails, as the conversion then stops.
    auto svuota = [&]() {
        const bool ok = p == base || sink(base, p - base);
        p = base;
        return ok;
    };

    Lettore l(dati, size);
    const QByteArray titolo = TitoloCsv(l.Header());
    std::memcpy(p, titolo.constData(), static_cast<size_t>(titolo.size()));
    p += titolo.size();
    *p++ = '\r';
    *p++ = '\n';

    Record r;
    CacheGiorno cache;
    for (TipoRecord t; (t = l.Prossimo(r)) != kFine;) {
        if (t == kDati) {
            p = DataEOra(p, DaSerialeCache(r.seriale, cache));
            for (int16_t w : r.dati) {
                *p++ = ';';
                p = Intero(p, w);
            }
            // Marks the first data record after a resynchronisation. A parameter record in between
            // does not clear the flag, so the mark is not lost.
            if (l.RisincPendente()) {
                std::memcpy(p, ";PR_Err", 7);
                p += 7;
                l.AzzeraRisincPendente();
            }
        } else {
            // For the two headers that Header writes, 22 empty fields bring the date under the
            // second "Date" title, the 23rd column, past those of the data records.
            std::memset(p, ';', 22);
            p += 22;
            p = DataEOra(p, DaSerialeCache(r.seriale, cache));
            *p++ = ';';
            if (r.immagineLetta) {
                // Runs to the claimed count, so a cut image still fills its columns, with 0 for
                // the missing words.
                for (int i = 0; i < r.n; ++i) {
                    p = Intero(p, l.ParolaImmagine(r, i));
                    *p++ = ';';
                }
            }
        }
        *p++ = '\r';
        *p++ = '\n';
        // Flushed only here and at the end, so each block handed to the sink ends with a complete
        // line.
        if (p - base >= kBlocco && !svuota())
            return false;
    }
    // The counters are final only once Prossimo has returned kFine, which is why they stand at the
    // foot of the text.
    const QByteArray coda = "\r\nRecord Err. Number;" + QByteArray::number(l.Risincronizzazioni())
                            + "\r\nBytes not readed;" + QByteArray::number(l.ByteSaltati()) + "\r\n";
    std::memcpy(p, coda.constData(), static_cast<size_t>(coda.size()));
    p += coda.size();
    if (risinc)
        *risinc = l.Risincronizzazioni();
    if (saltati)
        *saltati = l.ByteSaltati();
    return svuota();
}

QByteArray Csv(const QByteArray& dati)
{
    QByteArray out;
    ConvertiDati(reinterpret_cast<const uchar*>(dati.constData()), dati.size(),
                 [&out](const char* d, qsizetype n) {
                     out.append(d, n);
                     return true;
                 });
    return out;
}

bool ConvertiFile(const QString& path, const QString& csvPath, QString& errore)
{
    QFile in(path);
    if (path.trimmed().isEmpty() || !in.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("File ") + path + QStringLiteral(" Not exists");
        return false;
    }
    if (in.size() > kMaxByte) {
        errore = QStringLiteral("The file %1 is too large for a history file.").arg(path);
        return false;
    }
    QByteArray letti;
    // Mapping avoids a copy of the file, and readAll steps in when it fails. The mapped bytes
    // belong to `in`, which stays open until the conversion is over. For an empty file d stays
    // null, and the size of 0 keeps Lettore from reading it.
    const uchar* d = in.size() > 0 ? in.map(0, in.size()) : nullptr;
    if (!d && in.size() > 0) {
        letti = in.readAll();
        if (in.error() != QFileDevice::NoError) {
            errore = QStringLiteral("Error reading ") + path + QStringLiteral(": ") + in.errorString();
            return false;
        }
        d = reinterpret_cast<const uchar*>(letti.constData());
    }
    // Opened only now, so an input that is missing, too large or unreadable by readAll returns
    // before the output is touched.
    FileSicuro out(csvPath);
    if (!out.Apri()) {
        errore = QStringLiteral("Error writing ") + csvPath + QStringLiteral(": ") + out.Errore();
        return false;
    }
    const bool ok = ConvertiDati(d, in.size(), [&out](const char* b, qsizetype n) {
        return out.Scrivi(b, n);
    });
    // Conferma is reached only when each block was written; a failed write skips it.
    if (!ok || !out.Conferma()) {
        errore = QStringLiteral("Error writing ") + csvPath + QStringLiteral(": ") + out.Errore();
        return false;
    }
    return true;
}

// ---- Writing ------------------------------------------------------------------------

namespace {
// Low byte first, the counterpart of Parola: 0x0201 is stored as 01 02.
void Aggiungi(QByteArray& out, uint16_t w)
{
    out.append(static_cast<char>(w & 0xFF));
    out.append(static_cast<char>(w >> 8));
}
} // namespace

// Marker, type, high and low word of the serial, then the payload: exactly the order in which
// Prossimo takes them apart.
QByteArray RecordDati(uint32_t seriale, const std::array<int16_t, kParoleDati>& dati)
{
    QByteArray out;
    out.reserve(44);
    Aggiungi(out, 0xFFFF);
    Aggiungi(out, kDati);
    Aggiungi(out, static_cast<uint16_t>(seriale >> 16));
    Aggiungi(out, static_cast<uint16_t>(seriale & 0xFFFF));
    for (int16_t w : dati)
        Aggiungi(out, static_cast<uint16_t>(w));
    return out;
}

// Belongs once at the start of a file, where the Lettore constructor takes it. 1 gives 0x0101 and
// any other type 0x0201, the values that TitoloCsv compares with.
QByteArray Header(int tipoAppli)
{
    QByteArray out;
    Aggiungi(out, tipoAppli == 1 ? 0x0101 : 0x0201);
    return out;
}

} // namespace HistoryFile
