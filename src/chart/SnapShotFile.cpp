/*
 * Turns the bytes of a snapshot file into samples, and a curve set or samples back into file bytes
 * or CSV text. Reading runs from LeggiFile through Leggi, and AggiungiASet then fills a curve set;
 * writing runs from Scrivi through Componi to Record, which walks the set. A sample's time is a
 * single 16-bit word, so Record and Csv both pass the words through TempoCaricato, which keeps the
 * running offset that lets them cover a longer recording. PreparaDatato works out the start date
 * and tries Record to learn whether the times survive.
 */
#include "chart/SnapShotFile.h"
#include "common/FileMng.h"
#include "chart/clsDataGraph.h"
#include "platform/ChartPicture.h"
#include "common/FileSicuro.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace SnapShotFile {

namespace {

// The bytes pass through uint8_t because a plain char may be signed, and a low byte of 0x80 would
// then fill the high byte with ones. The caller makes sure that pos + 1 lies within the data.
int16_t Parola(const QByteArray& d, qsizetype pos)
{
    const auto b0 = static_cast<uint8_t>(d[pos]);
    const auto b1 = static_cast<uint8_t>(d[pos + 1]);
    return static_cast<int16_t>(static_cast<uint16_t>(b0 | b1 << 8));
}

// Keeps the low 16 bits, so -2 becomes the bytes FE FF, which Parola reads back as -2.
void Aggiungi(QByteArray& out, int32_t v)
{
    const auto u = static_cast<uint16_t>(v & 0xFFFF);
    out.append(static_cast<char>(u & 0xFF));
    out.append(static_cast<char>(u >> 8));
}

void Intero(QByteArray& out, int64_t v)
{
    char buf[24];
    int n = 0;
    const bool neg = v < 0;
    uint64_t u = neg ? static_cast<uint64_t>(-v) : static_cast<uint64_t>(v);
    // The digits come out lowest first and are copied backwards below. The test at the end of the
    // loop lets 0 still give one digit.
    do {
        buf[n++] = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u);
    if (neg)
        out.append('-');
    while (n)
        out.append(buf[--n]);
}

} // namespace

// Fills a local snapshot and hands it over at the very end, so a failure leaves s as it was. The
// reason is a clause without the file's name, which LeggiFile completes.
bool Leggi(const QByteArray& dati, SnapShot& s, QString& errore)
{
    SnapShot r;
    const qsizetype parole = dati.size() / 2;
    qsizetype p = 0; // next word
    if (parole < 1) {
        errore = QStringLiteral("it is empty: it is no snapshot file.");
        return false;
    }
    const auto header = static_cast<uint16_t>(Parola(dati, 0));
    r.sistema = header >> 8;
    r.versione = header & 0xFF;
    p = 1;
    if ((r.sistema != 1 && r.sistema != 2) || r.versione > 2) {
        errore = QStringLiteral("it is no snapshot file (header %1).")
                     .arg(QString::number(header, 16).toUpper());
        return false;
    }
    // Version 2 has the start date and then the parameter image, version 1 the image alone, and
    // version 0 goes straight to the samples.
    if (r.versione >= 2) {
        if (parole < p + 2) {
            errore = QStringLiteral("it is cut short in its header.");
            return false;
        }
        const auto hi = static_cast<uint16_t>(Parola(dati, 2 * p));
        const auto lo = static_cast<uint16_t>(Parola(dati, 2 * p + 2));
        r.inizio = static_cast<int32_t>(static_cast<uint32_t>(hi) << 16 | lo);
        p += 2;
    }
    if (r.versione >= 1) {
        if (parole < p + 1) {
            errore = QStringLiteral("it is cut short in its header.");
            return false;
        }
        const int16_t n = Parola(dati, 2 * p);
        ++p;
        // Checked before the resize and the copy: the count is signed, and one larger than the
        // words left would read past the end.
        if (n < 0 || n > parole - p) {
            errore = QStringLiteral("it is damaged: its parameter image counts %1 words.")
                         .arg(n);
            return false;
        }
        r.immagine.resize(static_cast<size_t>(n));
        for (int16_t i = 0; i < n; ++i)
            r.immagine[static_cast<size_t>(i)] = Parola(dati, 2 * (p + i));
        p += n;
    }
    const qsizetype restanti = parole - p;
    r.campioni.reserve(static_cast<size_t>(restanti / 11 + 1));
    // A full record has 11 words, but 9 are enough to take it: the missing last words stay 0 and
    // ultimoIncompleto is set. A rest of 8 words or fewer is dropped.
    while (p + 9 <= parole) {
        Campione c{};
        for (int k = 0; k < 9; ++k)
            c[static_cast<size_t>(k)] = Parola(dati, 2 * (p + k));
        r.ultimoIncompleto = p + 11 > parole;
        // The last two words change places: samples keep the error code in slot 9, while the file
        // has it in word 10. Record writes it back the same way.
        if (p + 9 < parole)
            c[10] = Parola(dati, 2 * (p + 9));
        if (p + 10 < parole)
            c[9] = Parola(dati, 2 * (p + 10));
        r.campioni.push_back(c);
        p += 11;
    }
    s = std::move(r);
    return true;
}

bool LeggiFile(const QString& path, SnapShot& s, QString& errore)
{
    QFile f(path);
    if (path.trimmed().isEmpty() || !f.open(QIODevice::ReadOnly)) {
        errore = QStringLiteral("File ") + path + QStringLiteral(" Not exists");
        return false;
    }
    if (f.size() > kMaxByte) {
        errore = QStringLiteral("The file %1 is too large for a snapshot file.").arg(path);
        return false;
    }
    const QByteArray dati = f.readAll();
    // readAll returns what it got even when reading fails midway, so the error state has to be
    // asked for separately.
    if (f.error() != QFileDevice::NoError) {
        errore = QStringLiteral("Error reading ") + path + QStringLiteral(": ") + f.errorString();
        return false;
    }
    if (!Leggi(dati, s, errore)) {
        errore = TestoFileIlleggibile(path, errore);
        return false;
    }
    return true;
}

// The times go in as the raw words of the file; they are not accumulated here as Csv does.
void AggiungiASet(const SnapShot& s, clsDataGraph& set)
{
    for (const Campione& c : s.campioni)
        set.AddPoint(c);
}

// Makes one record of 11 words per point, with times in ms from the first point, whose word is 0.
// The result is empty for an empty set, and esatti is then true.
std::vector<std::array<int16_t, 11>> Record(clsDataGraph& set, double msPerUnita, bool* esatti)
{
    if (esatti)
        *esatti = true;
    std::vector<std::array<int16_t, 11>> out;
    if (set.NumPunti() == 0)
        return out;
    out.reserve(static_cast<size_t>(set.NumPunti()));
    std::array<int32_t, clsDataGraph::kCurve + 1> v{};
    uint8_t colore = 0;
    // What the loader will make of the times: it adds each to an offset,
    // and moves the offset onto the largest time so far when the time would
    // go back.
    TempoCaricato tempo;
    int64_t t0 = 0, spostamento = 0;
    bool primo = true;
    set.SaveIndexPoint();
    for (bool ok = set.GetNextPoint(true, v, colore); ok; ok = set.GetNextPoint(false, v, colore)) {
        const auto t = static_cast<int64_t>(std::llround(set.XPuntoCorrente() * msPerUnita));
        int64_t w = 0;
        if (primo) {
            t0 = t;
            primo = false;
        } else {
            // The time wanted from the loader, less what earlier unreachable gaps have already
            // taken away.
            const int64_t r = t - t0 - spostamento;
            const int64_t acc = tempo.acc, maxX = tempo.maxX;
            const int64_t wA = r - acc; // the offset kept
            const int64_t wB = r - maxX; // the offset moved onto the largest time
            const bool aOk = wA >= -32768 && wA <= 32767 && wA + acc >= maxX;
            const bool bOk = wB >= -32768 && wB <= 32767 && wB + acc < maxX;
            // The kept offset is preferred up to 10000; beyond that the offset is moved if
            // possible, well before the word overflows. With acc 0 and maxX 10000, a time of 10050
            // gives wA 10050 and wB 50: 50 is written, the loader sees it fall behind 10000 and
            // reads 10000 + 50.
            if (aOk && (wA <= 10000 || !bOk)) {
                w = wA;
            } else if (bOk) {
                w = wB;
            } else {
                // No word reaches it: the nearest time a word can give, and
                // the later points keep their distances from this one.
                const int64_t loA = std::max<int64_t>(-32768, maxX - acc), hiA = 32767;
                const int64_t loB = -32768, hiB = std::min<int64_t>(32767, maxX - acc - 1);
                // INT64_MIN marks a choice whose range is empty. With acc and maxX both 0, a time
                // of 40000 gives xA 32767 and xB -1: 32767 is nearer, and the 7233 ms lost go into
                // spostamento, which makes esatti false.
                int64_t xA = INT64_MIN, xB = INT64_MIN, cA = 0, cB = 0;
                if (loA <= hiA)
                    cA = std::clamp(wA, loA, hiA), xA = cA + acc;
                if (loB <= hiB)
                    cB = std::clamp(wB, loB, hiB), xB = cB + maxX;
                const bool usaA = xB == INT64_MIN || (xA != INT64_MIN && std::llabs(r - xA) <= std::llabs(r - xB));
                w = usaA ? cA : cB;
                spostamento += r - (usaA ? xA : xB);
            }
        }
        // A word that falls behind the largest time moves the offset
        // (TempoCaricato), as the loader will.
        tempo.Aggiungi(w);
        std::array<int16_t, 11> rec{};
        rec[0] = static_cast<int16_t>(w);
        for (size_t k = 1; k <= 8; ++k)
            rec[k] = static_cast<int16_t>(static_cast<uint16_t>(v[k] & 0xFFFF));
        // Word 9 is written as 0, so the mA column of a CSV made from such a file reads 0.
        rec[9] = 0;
        rec[10] = static_cast<int16_t>(static_cast<uint16_t>(v[9] & 0xFFFF));
        out.push_back(rec);
    }
    set.ResetIndexPoint();
    if (esatti)
        *esatti = spostamento == 0;
    return out;
}

// Writes the version 2 layout that Leggi expects: header, date with the high half first, and an
// image count of 0. These four words are the 8 bytes reserved, and each record takes 22.
QByteArray Componi(int tipoAppli, int32_t inizio, clsDataGraph& set, double msPerUnita)
{
    QByteArray out;
    const auto rec = Record(set, msPerUnita);
    out.reserve(static_cast<qsizetype>(8 + rec.size() * 22));
    Aggiungi(out, tipoAppli == 1 ? 0x0102 : 0x0202);
    const auto u = static_cast<uint32_t>(inizio);
    Aggiungi(out, static_cast<int32_t>(u >> 16));
    Aggiungi(out, static_cast<int32_t>(u & 0xFFFF));
    Aggiungi(out, 0);
    for (const auto& r : rec)
        for (int16_t w : r)
            Aggiungi(out, w);
    return out;
}

bool Scrivi(const QString& path, int tipoAppli, int32_t inizio, clsDataGraph& set, QString& errore,
            double msPerUnita)
{
    FileSicuro f(path);
    // The order matters: the bytes are composed once the file is open, and Conferma is reached
    // only after a complete write.
    if (!f.Apri() || !f.Scrivi(Componi(tipoAppli, inizio, set, msPerUnita)) || !f.Conferma()) {
        errore = f.Errore();
        return false;
    }
    return true;
}

// A filled motivo tells why the set cannot be stored faithfully; the fields set before that point
// keep their values.
SnapShotDatato PreparaDatato(clsDataGraph& set, double inizio, double secondiPerUnita)
{
    SnapShotDatato d;
    d.msPerUnita = secondiPerUnita * 1000.0;
    if (set.NumPunti() > kMaxPuntiCaricati) {
        d.motivo = QStringLiteral("it holds %1 points, and a snapshot loads back at most %2.")
                       .arg(set.NumPunti())
                       .arg(kMaxPuntiCaricati);
        return d;
    }
    std::array<int32_t, clsDataGraph::kCurve + 1> v{};
    uint8_t colore = 0;
    set.SaveIndexPoint();
    const bool punti = set.GetNextPoint(true, v, colore);
    // Read before ResetIndexPoint, while the walk still stands on the first point.
    const double x0 = set.XPuntoCorrente();
    set.ResetIndexPoint();
    if (punti) {
        // Record gives the first point time 0, so the date must be that point's own: inizio 1000
        // and x0 250 at 1 s per unit give 1250. The range is tested on the double, since
        // converting one out of range is undefined.
        const double primo = std::round(inizio + x0 * secondiPerUnita);
        if (primo < INT32_MIN || primo > INT32_MAX) {
            d.motivo = QStringLiteral("its dates lie outside those a snapshot can hold.");
            return d;
        }
        d.inizio = static_cast<int32_t>(primo);
    } else {
        d.inizio = static_cast<int32_t>(std::clamp<double>(std::round(inizio), INT32_MIN, INT32_MAX));
    }
    bool esatti = true;
    // A trial run: the records are thrown away and only esatti is wanted.
    Record(set, d.msPerUnita, &esatti);
    if (!esatti)
        d.motivo = kMotivoDistanza;
    return d;
}

// Writes v / divisore without trailing zeros: with 100, 1250 gives 12.5, 1205 gives 12.05 and 1200
// gives 12. The sign is written apart, because -5 / 100 has a whole part of 0 that would lose it.
QByteArray Decimale(int32_t v, int divisore, const QByteArray& separatore)
{
    QByteArray out;
    const int64_t a = std::llabs(static_cast<int64_t>(v));
    if (v < 0)
        out.append('-');
    Intero(out, a / divisore);
    int64_t frazione = a % divisore;
    if (frazione == 0)
        return out;
    int cifre = divisore == 100 ? 2 : 1;
    // Ends only because a fraction of 0 has already returned above.
    while (frazione % 10 == 0) {
        frazione /= 10;
        --cifre;
    }
    out.append(separatore);
    if (cifre == 2 && frazione < 10)
        out.append('0');
    Intero(out, frazione);
    return out;
}

QByteArray Csv(const SnapShot& s)
{
    // The decimal sign follows the user's locale; columns are parted by semicolons, so a decimal
    // comma does not split a number.
    const QByteArray sep = QLocale().decimalPoint().toUtf8();
    const int divPress = s.sistema == 1 ? 100 : 10;
    QByteArray out("Time;ActPos;ReqPos;PA;PB;PI;Step;Enc;Status;mA;numErr\r\n");
    size_t n = s.campioni.size();
    if (n && s.ultimoIncompleto)
        --n; // a record cut short ends the conversion
    out.reserve(static_cast<qsizetype>(n * 60 + out.size()));
    TempoCaricato tempo;
    for (size_t i = 0; i < n; ++i) {
        const Campione& c = s.campioni[i];
        // Must run for each row in file order, as the offset depends on the times before it.
        const int64_t t = tempo.Aggiungi(c[0]);
        Intero(out, t);
        out.append(';').append(Decimale(c[1], 100, sep));
        out.append(';').append(Decimale(c[2], 100, sep));
        for (size_t k = 3; k <= 5; ++k)
            out.append(';').append(Decimale(c[k], divPress, sep));
        for (size_t k = 6; k <= 8; ++k) {
            out.append(';');
            Intero(out, c[k]);
        }
        out.append(';').append(Decimale(c[10], 100, sep));
        out.append(';');
        Intero(out, c[9]);
        out.append("\r\n");
    }
    return out;
}

} // namespace SnapShotFile
