/*
 * Formats and parses the line-based text of a saved chart, and converts between date-times and day
 * numbers. To write, ScriviTesta comes first and ScriviCoda last on the same stream. To read,
 * LeggiFormato probes the device, the caller rewinds it, and LeggiCorrente or LeggiVecchio hands
 * each point to a callback as soon as its line is parsed. Difetto takes the same reading path with
 * a callback that just counts. RigaPunto and PuntoDaRiga mirror each other's field order and must
 * change together.
 */
#include "chart/GraphFile.h"
#include "common/Conversions.h"
#include "common/FileMng.h"

#include <QFile>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cmath>
#include <limits>

namespace GraphFile {

namespace {

// Day 0 for both DaData and AData, so 31 December 1899 is 1 and 1 January 1900 is 2. Moving it
// would shift the dates in files already written.
const QDate kEpoca(1899, 12, 30);

// The value of a key line: everything after the key, less the one blank the
// writer puts after "=".
QString Valore(const QString& riga, const QString& chiave)
{
    // Just one blank goes, so a value that itself begins with a blank survives: the tag " A" is
    // written as "#TAG=  A" and comes back as " A".
    QString v = riga.mid(chiave.size());
    if (v.startsWith(QLatin1Char(' ')))
        v.remove(0, 1);
    return v;
}

// A key's number, as the readers have always taken it: "," or "." as the
// separator, a text that is not a number 0. Nothing for a value that is not
// finite.
std::optional<double> Numero(const QString& testo)
{
    const QString t = testo.trimmed();
    const double v = IsNumericText(t) ? ValDouble(t) : 0.0;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// Text that is not a number still yields 0, because Numero has already turned it into 0. Nothing
// comes back for a value that is not finite or lies outside 16 bits, such as 40000.
std::optional<int16_t> Intero16(const QString& testo)
{
    const std::optional<double> v = Numero(testo);
    if (!v || *v < -32768.5 || *v > 32767.5)
        return std::nullopt;
    return static_cast<int16_t>(RoundHalfEven(*v));
}

// Stricter than Numero: text that is not a number gives nothing instead of 0, so a damaged colour
// cannot turn into black. Colours travel as signed 32-bit numbers, as ScriviCoda casts them:
// 0xFFFFFFFF is written as -1, and -1 is read back as 0xFFFFFFFF, while 4294967295 is refused.
std::optional<uint32_t> Colore(const QString& testo)
{
    bool ok = false;
    const double v = testo.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double r = RoundHalfEven(v);
    if (r < std::numeric_limits<int32_t>::min() || r > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<uint32_t>(static_cast<int32_t>(r));
}

// Runs of blanks count as one separator and empty parts are dropped, which the writer relies on:
// Elemento puts a blank on both sides of a positive number.
QStringList Campi(const QString& riga)
{
    static const QRegularExpression kSpazi(QStringLiteral("[ \t]+"));
    return riga.split(kSpazi, Qt::SkipEmptyParts);
}

// A point line of eleven or twelve integer fields, the colour index 0 to
// 255; anything else is not a point.
bool PuntoDaRiga(const QString& riga, Punto& p)
{
    const QStringList c = Campi(riga);
    if (c.size() != 11 && c.size() != 12)
        return false;
    std::array<int32_t, 12> n{};
    for (qsizetype k = 0; k < c.size(); ++k) {
        bool ok = false;
        // toInt refuses fractions and values beyond 32 bits, so "1.5" in one field rejects the
        // whole line. Up to the last check only the local array is filled, which leaves p
        // untouched on a refusal.
        n[static_cast<size_t>(k)] = c[k].toInt(&ok);
        if (!ok)
            return false;
    }
    if (n[10] < 0 || n[10] > 255)
        return false;
    // The file's order is not the order in v: fields 0 to 7 match, then come v[9], v[10], the
    // colour index and, as an optional twelfth field, v[8].
    for (size_t k = 0; k < 8; ++k)
        p.v[k] = n[k];
    // A line of eleven fields carries no value for v[8], which is then 0.
    p.v[8] = c.size() == 12 ? n[11] : 0;
    p.v[9] = n[8];
    p.v[10] = n[9];
    p.colore = static_cast<uint8_t>(n[10]);
    return true;
}

// The number is first printed with two digits more than the pattern holds, so that FormatPunto
// does the final shortening. With decimali 2 the pattern is "0.00".
QString Decimale(double v, int decimali)
{
    return FormatPunto(QString::number(v, 'f', decimali + 2), QStringLiteral("0.") + QString(decimali, QLatin1Char('0')));
}

// The sign takes the place of the leading blank: 5 becomes " 5 " and -5 becomes "-5 ".
void Elemento(QString& riga, int32_t v)
{
    riga += v < 0 ? QStringLiteral("-") : QStringLiteral(" ");
    // Widened before abs, since -2147483648 has no positive counterpart in 32 bits.
    riga += QString::number(std::abs(static_cast<int64_t>(v)));
    riga += QLatin1Char(' ');
}

} // namespace

// v[8] goes last, out of its index order, because PuntoDaRiga also takes lines that end before it.
QString RigaPunto(const Punto& p)
{
    QString r;
    for (size_t k = 0; k < 8; ++k)
        Elemento(r, p.v[k]);
    Elemento(r, p.v[9]);
    Elemento(r, p.v[10]);
    Elemento(r, p.colore);
    Elemento(r, p.v[8]);
    return r;
}

void ScriviTesta(QTextStream& out, const Intestazione& h)
{
    // The line end is spelled out, so the stream's device should not translate "\n" once more.
    const auto riga = [&out](const QString& s) { out << s << "\r\n"; };
    riga(QStringLiteral("#YVVER ") + h.versione);
    // This 2 and the 1 of "#IDFORMAT=" below are the pair that Difetto looks for when it picks
    // LeggiCorrente; with other values it would use LeggiVecchio.
    riga(QStringLiteral("#IDDEVICE= 2"));
    riga(QStringLiteral("#ACTTYPE= ") + QString::number(h.tipoAttuatore));
    riga(QStringLiteral("#IDFORMAT= 1"));
    // Three decimals guarantee a point in the text, and that point stops the loop that strips
    // zeros: 100 goes "100.000", "100.", "100", and 12.5 ends as "12.5". A period that is not
    // finite is written as 0.
    QString periodo = QString::number(std::isfinite(h.periodo) ? h.periodo : 0.0, 'f', 3);
    while (periodo.endsWith(QLatin1Char('0')))
        periodo.chop(1);
    if (periodo.endsWith(QLatin1Char('.')))
        periodo.chop(1);
    riga(QStringLiteral("#TSAMP= ") + periodo);
    // An unset date leaves its key out altogether, and the reader's optional then stays empty.
    if (h.dataInizio != 0)
        riga(QStringLiteral("#SDATE= ") + Decimale(h.dataInizio, 10));
    if (h.dataFine != 0)
        riga(QStringLiteral("#EDATE= ") + Decimale(h.dataFine, 10));
    // A value of several lines would cut the header: its line ends become
    // blanks.
    const auto unaRiga = [](QString s) { return s.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')); };
    riga(QStringLiteral("#TAG= ") + unaRiga(h.tag));
    riga(QStringLiteral("#SERIAL= ") + unaRiga(h.serial));
    riga(QStringLiteral("#DESC= ") + unaRiga(h.desc));
    riga(QStringLiteral("#MSG= ") + unaRiga(h.msg));
    riga(QStringLiteral("#START_DESC"));
    // The pair stands first in the pattern, so CR LF is one break and not two with an empty line
    // between them.
    static const QRegularExpression kFineRiga(QStringLiteral("\r\n|\n|\r"));
    for (QString l : h.descrizione.split(kFineRiga)) {
        // A note line that would read as the block's end, or that begins
        // with the escape itself, gets a leading backslash.
        if (l.startsWith(QLatin1Char('\\')) || l.startsWith(QLatin1String("#END_DESC")))
            l.prepend(QLatin1Char('\\'));
        riga(l);
    }
    riga(QStringLiteral("#END_DESC"));
}

void ScriviCoda(QTextStream& out, const Intestazione& h, const std::function<bool(Punto&)>& prossimo)
{
    // Index 0 of colori is unused, so that the index equals the curve number in the file.
    for (int n = 1; n <= 5; ++n) {
        const auto& c = h.colori.at(static_cast<size_t>(n));
        out << "#CURVECOLOR= " << n << ' ' << static_cast<int32_t>(c.first) << ' '
            << static_cast<int32_t>(c.second) << "\r\n";
    }
    // The limits are held in hundredths of a percent and stored in percent: 150 goes out as 1.5,
    // and LeggiCorrente multiplies by 100 again.
    out << "#DEADBAND= " << Decimale(h.bandaMorta / 100.0, 2) << "\r\n";
    out << "#LIMINF= " << Decimale(h.limInf / 100.0, 2) << "\r\n";
    out << "#LIMSUP= " << Decimale(h.limSup / 100.0, 2) << "\r\n";
    out << "#OPTINF= " << h.optInf << "\r\n";
    out << "#OPTSUP= " << h.optSup << "\r\n";
    // One Punto serves all calls, so prossimo has to set every field; whatever it leaves alone
    // keeps the previous point's value.
    Punto p;
    while (prossimo(p))
        out << RigaPunto(p) << "\r\n";
}

void LeggiFormato(QIODevice& file, int32_t& formato, int32_t& dispositivo)
{
    formato = 0;
    dispositivo = 0;
    bool formatoTrovato = false, dispositivoTrovato = false;
    int righe = 0;
    QString riga;
    while (LeggiRiga(file, riga, kMaxRiga)) {
        ++righe;
        int16_t v = 0;
        const auto chiave = [&](const QString& k, int32_t& dest, bool& trovato) {
            if (!riga.startsWith(k))
                return;
            // Tested before Intero16, which would turn plain text into 0 and so mark the key as
            // found.
            const QString resto = riga.mid(k.size()).trimmed();
            if (!IsNumericText(resto))
                return;
            const std::optional<int16_t> n = Intero16(resto);
            if (n) {
                v = *n;
                dest = v;
                trovato = true;
            }
        };
        chiave(QStringLiteral("#IDFORMAT="), formato, formatoTrovato);
        chiave(QStringLiteral("#IDDEVICE="), dispositivo, dispositivoTrovato);
        if (formatoTrovato && (righe >= 10 || dispositivoTrovato))
            break;
    }
}

Letti LeggiCorrente(QIODevice& file, const std::function<void(const Punto&)>& punto)
{
    Letti r;
    QString riga;
    int32_t numero = 0; // of the line just read
    // Every line passes through here, those of the description included, so that primaScartata is
    // a true line number of the file.
    const auto leggi = [&] {
        if (!LeggiRiga(file, riga, kMaxRiga))
            return false;
        ++numero;
        return true;
    };
    while (leggi()) {
        if (!riga.startsWith(QLatin1Char('#'))) {
            Punto p;
            if (PuntoDaRiga(riga, p)) {
                punto(p);
            } else if (!riga.trimmed().isEmpty()) {
                if (r.righeScartate++ == 0)
                    r.primaScartata = numero;
            }
            continue;
        }
        const auto e = [&riga](const char* k) { return riga.startsWith(QLatin1String(k)); };
        if (e("#CURVECOLOR=")) {
            const QStringList c = Campi(riga);
            // The key, the curve number and two colours. The key counts as a field of its own only
            // because a blank follows its "=".
            if (c.size() != 4)
                continue;
            const std::optional<double> n = Numero(c[1]);
            const std::optional<uint32_t> c1 = Colore(c[2]), c2 = Colore(c[3]);
            if (!n || !c1 || !c2)
                continue;
            const double k = RoundHalfEven(*n);
            if (k >= 1 && k <= 6)
                r.colori.at(static_cast<size_t>(k)) = std::make_pair(*c1, *c2);
        } else if (e("#TSAMP=")) {
            r.periodo = Numero(Valore(riga, QStringLiteral("#TSAMP=")));
        } else if (e("#SDATE=")) {
            r.dataInizio = Numero(Valore(riga, QStringLiteral("#SDATE=")));
        } else if (e("#EDATE=")) {
            r.dataFine = Numero(Valore(riga, QStringLiteral("#EDATE=")));
        } else if (e("#TAG=")) {
            r.tag = Valore(riga, QStringLiteral("#TAG="));
        } else if (e("#SERIAL=")) {
            r.serial = Valore(riga, QStringLiteral("#SERIAL="));
        } else if (e("#DESC=")) {
            r.desc = Valore(riga, QStringLiteral("#DESC="));
        } else if (e("#MSG=")) {
            r.msg = Valore(riga, QStringLiteral("#MSG="));
        } else if (e("#DEADBAND=")) {
            if (const auto v = Numero(Valore(riga, QStringLiteral("#DEADBAND="))))
                r.bandaMorta = *v * 100.0;
        } else if (e("#LIMSUP=")) {
            // The bound keeps the product with 100 well inside the range of a float.
            if (const auto v = Numero(Valore(riga, QStringLiteral("#LIMSUP="))); v && std::fabs(*v) < 1e30)
                r.limSup = static_cast<float>(*v * 100.0);
        } else if (e("#LIMINF=")) {
            if (const auto v = Numero(Valore(riga, QStringLiteral("#LIMINF="))); v && std::fabs(*v) < 1e30)
                r.limInf = static_cast<float>(*v * 100.0);
        } else if (e("#OPTINF=")) {
            if (const auto v = Intero16(Valore(riga, QStringLiteral("#OPTINF="))))
                r.optInf = v;
        } else if (e("#OPTSUP=")) {
            if (const auto v = Intero16(Valore(riga, QStringLiteral("#OPTSUP="))))
                r.optSup = v;
        } else if (e("#START_DESC")) {
            QStringList righe;
            qsizetype lunghezza = 0;
            // The inner loop consumes the notes itself, so a note such as "#TAG= x" is not taken
            // for a key. The end mark is tested before the backslash is removed, which lets an
            // escaped "\#END_DESC" pass as text.
            while (leggi() && !riga.startsWith(QLatin1String("#END_DESC"))) {
                if (riga.startsWith(QLatin1Char('\\')))
                    riga.remove(0, 1);
                // Each line joins the notes after a line break, and none is
                // put before the first: empty lines at the top are dropped.
                if (righe.isEmpty() && riga.isEmpty())
                    continue;
                // The 2 stands for the line break. The sum grows for dropped lines too, so after
                // the first one over the limit no shorter line slips in, and reading goes on to
                // the end mark.
                lunghezza += riga.size() + 2;
                if (lunghezza <= kMaxDescrizione)
                    righe << riga;
            }
            r.descrizione = righe.join(QStringLiteral("\r\n"));
        }
        // Other "#" lines (version, device, format, test block) are not ours.
    }
    return r;
}

int32_t LeggiVecchio(QIODevice& file, const std::function<void(const Punto&)>& punto, int32_t* primaScartata)
{
    int32_t scartate = 0;
    // Starts at 1 for the first line, which is skipped without being judged.
    int32_t numero = 1;
    const auto scarta = [&] {
        if (scartate++ == 0 && primaScartata)
            *primaScartata = numero;
    };
    QString riga;
    if (!LeggiRiga(file, riga, kMaxRiga))
        return 0;
    while (LeggiRiga(file, riga, kMaxRiga)) {
        ++numero;
        // Field 0 is the text before the first blank (empty when the line
        // begins with one); X and the values follow.
        const qsizetype blank = riga.indexOf(QLatin1Char(' '));
        const QStringList c = blank < 0 ? QStringList() : Campi(riga.mid(blank + 1));
        // Nine fields must follow the ignored one, although just the first eight are converted.
        if (c.size() < 9) {
            if (!riga.trimmed().isEmpty())
                scarta();
            continue;
        }
        std::array<int32_t, 8> n{};
        bool buona = true;
        for (size_t k = 0; k < 8 && buona; ++k)
            n[k] = c[static_cast<qsizetype>(k)].toInt(&buona);
        if (!buona) {
            scarta();
            continue;
        }
        Punto p;
        // The file has the requested position before the actual one, while v holds actual at 1 and
        // requested at 2, so the two are crossed here. v[8] to v[10] and the colour stay 0.
        p.v[0] = n[0];
        p.v[2] = n[1];
        p.v[1] = n[2];
        for (size_t k = 3; k < 8; ++k)
            p.v[k] = n[k];
        punto(p);
    }
    return scartate;
}

QString RigheScartate(int32_t scartate, int32_t prima)
{
    if (scartate <= 0)
        return QString();
    if (scartate == 1)
        return QStringLiteral("line %1 is not a graph point").arg(prima);
    return QStringLiteral("%1 lines are not graph points, the first is line %2").arg(scartate).arg(prima);
}

QString Difetto(const QString& path, bool senzaPunti)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return TestoFileIlleggibile(path, f.errorString());
    int32_t formato = 0, dispositivo = 0;
    LeggiFormato(f, formato, dispositivo);
    // The probe has consumed lines, and both readers expect to begin at the first one.
    if (!f.seek(0))
        return TestoFileIlleggibile(path, f.errorString());
    int64_t punti = 0;
    int32_t scartate = 0, prima = 0;
    const auto conta = [&punti](const Punto&) { ++punti; };
    // Files without these keys, or with other numbers, are read as the older format.
    if (formato == 1 && dispositivo == 2) {
        const Letti r = LeggiCorrente(f, conta);
        scartate = r.righeScartate;
        prima = r.primaScartata;
    } else {
        scartate = LeggiVecchio(f, conta, &prima);
    }
    if (punti > 0 || senzaPunti)
        return QString();
    QString motivo = QStringLiteral("it holds no graph point");
    if (scartate > 0)
        motivo += QStringLiteral(" (") + RigheScartate(scartate, prima) + QLatin1Char(')');
    return TestoFileIlleggibile(path, motivo + QLatin1Char('.'));
}

// Reads from the device's present position to its end and does not rewind. A later line overrides
// an earlier one, unless its number does not fit 16 bits.
int32_t TipoTestNelFile(QIODevice& file)
{
    int32_t tipo = 0;
    QString riga;
    while (LeggiRiga(file, riga, kMaxRiga)) {
        if (riga.startsWith(QLatin1String("#TESTTYPE="))) {
            if (const auto v = Intero16(Valore(riga, QStringLiteral("#TESTTYPE="))))
                tipo = *v;
        }
    }
    return tipo;
}

// Noon on 1 January 1900 gives 2.5. Before the epoch the day count is negative but the time of day
// is still added: 18:00 on 29 December 1899 gives -1 + 0.75 = -0.25.
double DaData(const QDateTime& t)
{
    if (!t.isValid())
        return 0;
    const double giorni = static_cast<double>(kEpoca.daysTo(t.date()));
    return giorni + t.time().msecsSinceStartOfDay() / 86400000.0;
}

QDateTime AData(double giorni)
{
    if (!std::isfinite(giorni) || giorni == 0 || giorni < -657434 || giorni > 2958465)
        return {};
    // floor, not truncation, undoes that sum for negative numbers: -0.25 splits into day -1 and
    // 0.75 of a day, which is 18:00 on 29 December 1899.
    const double intero = std::floor(giorni);
    int ms = static_cast<int>(std::llround((giorni - intero) * 86400000.0));
    QDate d = kEpoca.addDays(static_cast<qint64>(intero));
    // Rounding to milliseconds can reach a full day: 1.999999999999 gives 86400000 ms, which is no
    // valid time and becomes midnight of the next day.
    if (ms >= 86400000) {
        ms -= 86400000;
        d = d.addDays(1);
    }
    return QDateTime(d, QTime::fromMSecsSinceStartOfDay(ms));
}

double PeriodoReale(const std::vector<double>& xs)
{
    std::vector<double> passi;
    for (size_t k = 1; k < xs.size(); ++k) {
        const double d = xs[k] - xs[k - 1];
        if (d > 0)
            passi.push_back(d);
    }
    if (passi.empty())
        return 0;
    // With an even count this is the upper of the two middle steps: 10 and 20 give 20. A single
    // long pause does not move the result: 20, 20, 20 and 500 still give 20.
    auto mezzo = passi.begin() + static_cast<std::ptrdiff_t>(passi.size() / 2);
    std::nth_element(passi.begin(), mezzo, passi.end());
    return *mezzo;
}

} // namespace GraphFile
