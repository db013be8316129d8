/*
 * Holds the computing side of the step test, without widgets: text rows, step records, device
 * requests, report tables and chart windows. GeneraStep or LeggiBlocco fills the rows, and
 * LeggiTabellaStep turns them into DatiStep records. CalcolaTargetAnalisi must then set the
 * limited targets, because FinestraStep uses them to find a step among the recorded points. Row 0
 * is the start point and has no ramp. The functions that check user input return false with a text
 * in errore.
 */
#include "diagnostics/StepTable.h"
#include "common/Conversions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace StepTable {

namespace {

QString Formato2(double v, const QLocale& locale)
{
    // Formats with a point first and swaps in the locale's separator last, so 12.5 reads 12,50
    // where the comma is used.
    QString t = FormatPunto(QString::number(v, 'g', 9), QStringLiteral("0.00"));
    return t.replace(QLatin1Char('.'), locale.decimalPoint());
}

bool Entro(float v, float inf, float sup) { return std::isfinite(v) && v >= inf && v <= sup; }

const QString kStepTroppi = QStringLiteral("Too Many Steps: a test holds at most 100 steps");

} // namespace

int32_t ArrotondaPari(double v)
{
    // Under the default rounding mode ties go to the even number: 2.5 gives 2 and 3.5 gives 4. NaN
    // becomes 0 and the rest is clamped before the cast, which would be undefined outside the
    // int32_t range.
    const double r = std::nearbyint(v);
    if (std::isnan(r))
        return 0;
    return static_cast<int32_t>(std::clamp(r, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int64_t Millisecondi(double secondi)
{
    const double ms = secondi * 1000.0;
    if (std::isnan(ms))
        return 0;
    // 2^63 is the first double beyond the range.
    constexpr double kLimite = 9223372036854775808.0;
    if (ms >= kLimite)
        return std::numeric_limits<int64_t>::max();
    if (ms <= -kLimite)
        return std::numeric_limits<int64_t>::min();
    // The cast cuts the fraction instead of rounding: 1.2345 s is 1234.5 ms and gives 1234.
    return static_cast<int64_t>(ms);
}

int32_t PosizioneRichiesta(float target)
{
    // Positions travel in hundredths of a percent, so 12.34 becomes 1234, held within the allowed
    // range.
    return std::clamp(ArrotondaPari(static_cast<double>(target * 100.0f)), kPosizioneMin, kPosizioneMax);
}

bool LeggiTabellaStep(const std::vector<RigaTesti>& righe, std::array<DatiStep, kMaxRighe>& steps, int16_t& numero,
                      int32_t& durata, QString& errore)
{
    if (righe.empty()) {
        errore = QStringLiteral("Test parameters not defined");
        return false;
    }
    // Rows beyond the 101 the step records hold are never read.
    if (righe.size() > static_cast<size_t>(kMaxRighe)) {
        errore = kStepTroppi;
        return false;
    }
    // From here on a failure leaves numero set and the rows before the bad one already stored,
    // with durata untouched; callers must go by the return value.
    numero = static_cast<int16_t>(righe.size());
    for (int i = 0; i < numero; ++i) {
        const RigaTesti& r = righe[static_cast<size_t>(i)];
        DatiStep& s = steps[static_cast<size_t>(i)];
        const float target = ValSingle(r[0]);
        if (!IsNumericText(r[0])) {
            errore = i == 0 ? QStringLiteral("Start Point Not Correct")
                            : QStringLiteral("Value of Step ") + QString::number(i) + QStringLiteral(" Not Correct");
            return false;
        }
        s.Target = target;
        // The start row's ramp cell is not parsed, because it normally holds the "--" marker
        // rather than a number.
        if (i > 0) {
            const float rampa = ValSingle(r[1]);
            if (!IsNumericText(r[1])) {
                errore = QStringLiteral("Value of Ramp Time ") + QString::number(i) + QStringLiteral(" Not correct");
                return false;
            }
            s.Rampa = rampa;
        } else {
            s.Rampa = 0;
        }
        const float attesa = ValSingle(r[2]);
        if (!IsNumericText(r[2])) {
            errore = QStringLiteral("Value of Wait Time ") + QString::number(i) + QStringLiteral(" Not correct");
            return false;
        }
        s.Attesa = attesa;
        s.Durata = s.Rampa + s.Attesa;
    }
    // The total starts at 5 and is rounded after each row, not once at the end: two rows of 0.4
    // leave it at 5, where adding 0.8 in one go would give 6.
    durata = 5;
    for (int i = 0; i < numero; ++i)
        durata = ArrotondaPari(static_cast<double>(durata) + steps[static_cast<size_t>(i)].Durata);
    return true;
}

float LimitaPosizioneInizio(float target, const Limiti& lim)
{
    // The same rule as in the valve signature test: clamp to 0..100, then option 1 stops at the
    // limit and options 2 and 3 go to the full end. With Sup at 90, a target of 95 becomes 90 or
    // 100.
    float p = std::clamp(target, 0.0f, 100.0f);
    if (lim.OpzSup == 1 && p > lim.Sup)
        p = lim.Sup;
    else if ((lim.OpzSup == 2 || lim.OpzSup == 3) && p > lim.Sup)
        p = 100;
    if (lim.OpzInf == 1 && p < lim.Inf)
        p = lim.Inf;
    else if ((lim.OpzInf == 2 || lim.OpzInf == 3) && p < lim.Inf)
        p = 0;
    return p;
}

void CalcolaTargetAnalisi(std::array<DatiStep, kMaxRighe>& steps, int numero, const Limiti& lim)
{
    for (int i = 0; i < std::min(numero, kMaxRighe); ++i) {
        DatiStep& s = steps[static_cast<size_t>(i)];
        float t = s.Target;
        // There is no clamp to 0..100 here, so with no option active a target of 105 stays 105.
        // The result goes to TargetAnalisi; Target is kept, since FinestraStep still compares it.
        if (t > lim.Sup) {
            if (lim.OpzSup == 1)
                t = lim.Sup;
            else if (lim.OpzSup == 2 || lim.OpzSup == 3)
                t = 100;
        }
        if (t < lim.Inf) {
            if (lim.OpzInf == 1)
                t = lim.Inf;
            else if (lim.OpzInf == 2 || lim.OpzInf == 3)
                t = 0;
        }
        s.TargetAnalisi = t;
    }
}

QString RichiestaInizio(float target)
{
    return HexWord(225) + QStringLiteral("1") + HexWord(PosizioneRichiesta(target));
}

int32_t ValoreRampa(float distanza, float rampa)
{
    // Written as a negation so that NaN is caught too, along with zero and negative distances.
    if (!(distanza > 0))
        return 0;
    // The request wants the time for a full 100 % travel, in tenths of a second. A 25 % step in 5
    // s is 100 / 25 * 5 = 20 s, sent as 200.
    const float perCento = 100.0f / distanza * rampa;
    const float decimi = perCento * 10.0f;
    // A negative ramp time asks for no ramp.
    if (!(decimi > 0))
        return 0;
    // A tiny distance can push the result to infinity or past the maximum, so it is capped before
    // rounding.
    if (!std::isfinite(decimi) || decimi >= static_cast<float>(kRampaMax))
        return kRampaMax;
    return ArrotondaPari(decimi);
}

QString RichiestaStep(float ultimo, float target, float rampa)
{
    const float d = std::fabs(target - ultimo);
    // An empty string means there is no move to request; callers must not treat it as a message.
    if (d == 0)
        return {};
    return HexWord(225) + QStringLiteral("2") + HexWord(PosizioneRichiesta(target)) + HexWord(ValoreRampa(d, rampa));
}

bool GeneraStep(const Generatore& g, std::vector<RigaTesti>& righe, QString& errore, const QLocale& locale)
{
    struct Campo {
        const QString* testo;
        const char* nome;
        float inf, sup;
    };
    // The fields' own limits: a loaded file can put any text in the boxes.
    const Campo campi[] = {{&g.Inizio, "Start Point", 0, 100},
                           {&g.NSteps, "Number Of Steps", 1, 100},
                           {&g.Fine, "End Point", 0, 100},
                           {&g.Rampa, "Step Ramp Time [sec]", 0, kTempoMax},
                           {&g.Attesa, "Wait Time [sec]", 0, kTempoMax}};
    // All fields are checked before righe is cleared, so a rejected input leaves the existing
    // table as it was.
    for (const Campo& c : campi) {
        if (!IsNumericText(*c.testo) || !Entro(ValSingle(*c.testo), c.inf, c.sup)) {
            errore = QStringLiteral("Value of ") + QLatin1String(c.nome) + QStringLiteral(" Not Correct");
            return false;
        }
    }
    const int n = ArrotondaPari(ValSingle(g.NSteps));
    // There and back needs 2 * n + 1 rows: 50 steps fill exactly 101, while 51 would need 103.
    if (g.AndataRitorno && 2 * n + 1 > kMaxRighe) {
        errore = kStepTroppi;
        return false;
    }
    const float rampa = ValSingle(g.Rampa);
    const float attesa = ValSingle(g.Attesa);
    const float inizio = ValSingle(g.Inizio);
    const float fine = ValSingle(g.Fine);
    righe.clear();
    // From 0 to 100 in 4 steps passo is 25, giving 0, 25, 50, 75, 100; the return adds 75, 50, 25,
    // 0, nine rows in all. n is at least 1 after the checks.
    const float passo = (fine - inizio) / static_cast<float>(n);
    float v = inizio;
    for (int i = 0; i <= n; ++i) {
        // The last row takes the end point itself, so rounding errors summed over the additions do
        // not show.
        if (i == n)
            v = fine;
        righe.push_back({Formato2(v, locale), Formato2(rampa, locale), Formato2(attesa, locale)});
        v += passo;
    }
    if (g.AndataRitorno) {
        v = fine;
        for (int j = n + 1; j <= 2 * n; ++j) {
            // Steps back before adding a row, so the end point is not repeated at the turn.
            v -= passo;
            if (j == 2 * n)
                v = inizio;
            // Return rows show times with up to 7 significant digits instead of two decimals: 2.5
            // here, 2.50 on the way out.
            righe.push_back({Formato2(v, locale), locale.toString(rampa, 'g', 7), locale.toString(attesa, 'g', 7)});
        }
    }
    righe.front()[1] = QStringLiteral("--");
    return true;
}

void ScriviBlocco(QTextStream& file, const Generatore& g, const std::vector<RigaTesti>& righe)
{
    file << "#TESTTYPE= " << 1 << "\r\n";
    file << "#NSTEPS= " << g.NSteps << "\r\n";
    file << "#VLIM= " << g.Rampa << "\r\n";
    file << "#CTIME= " << g.Attesa << "\r\n";
    file << "#GOBACK= " << (g.AndataRitorno ? 1 : 0) << "\r\n";
    // LeggiBlocco splits these lines at spaces and wants five fields, so each cell must be a
    // single word. The generator's start and end points are not stored as such, only through the
    // rows.
    for (size_t i = 0; i < righe.size(); ++i)
        file << "#STEP= " << i << ' ' << righe[i][0] << ' ' << righe[i][1] << ' ' << righe[i][2] << "\r\n";
}

void LeggiBlocco(QTextStream& file, Generatore& g, std::vector<RigaTesti>& righe, int32_t& tipoTrovato,
                 const QLocale& locale)
{
    tipoTrovato = 0;
    // The table restarts with one blank row even if nothing is found, while generator fields
    // absent from the file keep their values.
    righe.assign(1, RigaTesti{});
    while (!file.atEnd()) {
        const QString riga = file.readLine();
        if (!riga.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = riga.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const QString campo1 = f.size() > 1 ? f[1] : QString();
        if (riga.left(10) == QLatin1String("#TESTTYPE=")) {
            // A type outside 0..3 is ignored and the previous one stays in force.
            const int t = ArrotondaPari(ValDouble(campo1));
            if (t >= 0 && t <= 3)
                tipoTrovato = t;
            continue;
        }
        // Data lines count only after a type line of 1; those of other tests are passed over.
        if (tipoTrovato != 1)
            continue;
        if (riga.startsWith(QLatin1String("#NSTEPS=")))
            g.NSteps = campo1;
        else if (riga.startsWith(QLatin1String("#VLIM=")))
            g.Rampa = campo1;
        else if (riga.startsWith(QLatin1String("#CTIME=")))
            g.Attesa = campo1;
        else if (riga.startsWith(QLatin1String("#GOBACK=")))
            g.AndataRitorno = ValDouble(campo1) != 0;
        else if (riga.startsWith(QLatin1String("#STEP=")) && f.size() >= 5) {
            const double k = std::nearbyint(ValDouble(campo1));
            // Indexes outside the table, or beyond the row after its last,
            // are skipped: a row is never left with gaps before it.
            if (k < 0 || k > kMaxRighe - 1 || k > static_cast<double>(righe.size()))
                continue;
            const size_t r = static_cast<size_t>(k);
            // The index is at most one past the last row, so adding a single row is enough. A
            // repeated index overwrites its row.
            if (righe.size() < r + 1)
                righe.emplace_back();
            // Fields 0 and 1 are the tag and the index: "#STEP= 2 50.00 1.00 5.00" puts 50.00,
            // 1.00 and 5.00 in row 2.
            for (int c = 0; c < 3; ++c)
                righe[r][static_cast<size_t>(c)] = Formato2(ValSingle(f[c + 2]), locale);
        }
    }
    // The start row's ramp was formatted as a number like the others, so its marker is put back.
    if (righe.size() >= 2)
        righe.front()[1] = QStringLiteral("--");
}

namespace {
// Turns right-hand column edges into widths: 600, 1900, 3600, 5200 become 600, 1300, 1700, 1600.
QVector<int> Larghezze(std::initializer_list<int> bordi)
{
    QVector<int> l;
    int prima = 0;
    for (int b : bordi) {
        l.push_back(b - prima);
        prima = b;
    }
    return l;
}
const QStringList kCodaRisultati{QStringLiteral("T63[sec]"),     QStringLiteral("T86[sec]"),
                                 QStringLiteral("TStep[sec]"),   QStringLiteral("OverSh.[%]"),
                                 QStringLiteral("Error[%]"),     QStringLiteral("R.Step[%] At[sec]"),
                                 QStringLiteral("Gz")};
} // namespace

Tabella TabellaSteps(const std::array<DatiStep, kMaxRighe>& steps, int numero, const QLocale& locale)
{
    Tabella t;
    t.Larghezze = Larghezze({600, 1900, 3600, 5200});
    t.Intestazione = {QStringLiteral("Step"), QStringLiteral("End Point [%]"), QStringLiteral("Ramp Time [sec]"),
                      QStringLiteral("Wait Time [sec]")};
    for (int i = 0; i < std::min(numero, kMaxRighe); ++i) {
        const DatiStep& s = steps[static_cast<size_t>(i)];
        t.Righe.push_back({i == 0 ? QStringLiteral("(Start)") : QString::number(i), Formato2(s.Target, locale),
                           i == 0 ? QStringLiteral("--") : Formato2(s.Rampa, locale), Formato2(s.Attesa, locale)});
    }
    return t;
}

Tabella TabellaSingoloRisultato(const QStringList& celleRiga)
{
    Tabella t;
    t.Larghezze = Larghezze({1100, 2250, 3150, 4050, 5150, 6250, 7150, 8750, 9450});
    t.Intestazione = QStringList{QStringLiteral("Req Pos.[%]"), QStringLiteral("Dead T[sec]")} + kCodaRisultati;
    // Drops cell 0 and takes nine cells, matching the two headings plus the seven of
    // kCodaRisultati.
    t.Righe.push_back(celleRiga.mid(1, 9));
    return t;
}

Tabella TabellaRisultati(const std::vector<QStringList>& celle)
{
    Tabella t;
    t.Larghezze = Larghezze({550, 1650, 2800, 3700, 4600, 5700, 6800, 7700, 9300, 10000});
    t.Intestazione =
        QStringList{QStringLiteral("Step"), QStringLiteral("Req Pos.[%]"), QStringLiteral("Dead T[sec]")} +
        kCodaRisultati;
    // Starts at 1 because row 0 is the start point; the added step number makes ten columns.
    for (size_t i = 1; i < celle.size(); ++i)
        t.Righe.push_back(QStringList{QString::number(i)} + celle[i].mid(1, 9));
    return t;
}

Finestra FinestraStep(const std::vector<PuntoStep>& punti, const std::array<DatiStep, kMaxRighe>& steps, int n,
                      bool invertito)
{
    Finestra w;
    if (n < 0 || n >= kMaxRighe)
        return w;
    const DatiStep& s = steps[static_cast<size_t>(n)];
    // Steps may share a target, so the wanted one is found by its order. With targets 0, 50, 100,
    // 50, step 3 is the second occurrence and needs the second run of points requesting 5000.
    int occ = 1;
    for (int i = 0; i < n; ++i)
        if (steps[static_cast<size_t>(i)].Target == s.Target)
            ++occ;
    const int32_t b = ArrotondaPari(static_cast<double>(s.TargetAnalisi) * 100);
    int corse = 0;
    bool inCorsa = false;
    // The walk starts at the point after the oldest one.
    for (size_t i = 1; i < punti.size(); ++i) {
        // A run is an unbroken series of points with the wanted request; any other value ends it.
        // If too few runs exist, Xmin and Xmax keep their defaults.
        if (punti[i].req != b) {
            inCorsa = false;
            continue;
        }
        if (inCorsa)
            continue;
        inCorsa = true;
        if (++corse == occ) {
            const double t0 = punti[i].t;
            // Times are in ms, with at least 2 s assumed for ramp and wait. Ramp 0 and wait 10
            // give a window from t0 - 1800 to t0 + 11000.
            w.Xmin = t0 - std::max<double>(s.Rampa, 2) * 1000 * 0.9;
            w.Xmax = t0 + std::max<double>(s.Attesa, 2) * 1000 * 1.1;
            break;
        }
    }
    // The margin is wider beyond the new target than behind the old one, leaving room for
    // overshoot: 20 to 50 gives Bottom 1900 and Top 5500, while 50 to 20 gives 1500 and 5100.
    const double prima = n > 0 ? steps[static_cast<size_t>(n - 1)].Target * 100.0 : 0;
    const double nuovo = s.Target * 100.0;
    if (prima > nuovo) {
        w.Top = prima + 100;
        w.Bottom = nuovo - 500;
    } else {
        w.Top = nuovo + 500;
        w.Bottom = prima - 100;
    }
    if (invertito) {
        // Mirroring swaps the roles of the edges, hence the temporary: 1900 and 5500 become 4500
        // and 8100.
        const double top = 10000 - w.Bottom;
        w.Bottom = 10000 - w.Top;
        w.Top = top;
    }
    // Applied after mirroring, so the window stays within -2 % to 102 % in both orientations.
    w.Top = std::min(w.Top, 10200.0);
    w.Bottom = std::max(w.Bottom, -200.0);
    return w;
}

} // namespace StepTable
