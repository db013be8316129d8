#include "diagnostics/AnalisiStepResponse.h"
#include "common/Conversions.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Every rounding of the analysis: to the nearest integer, halves to the
// even neighbour. A target typed far beyond the travel holds at the ends of
// the range instead of overflowing.
int32_t Arrotonda(double v)
{
    const double r = std::nearbyint(v);
    if (std::isnan(r))
        return 0;
    return static_cast<int32_t>(std::clamp(r, static_cast<double>(std::numeric_limits<int32_t>::min()),
                                           static_cast<double>(std::numeric_limits<int32_t>::max())));
}

int32_t Richiesta(const TargetStep& s)
{
    return Arrotonda(s.Target * 100.0);
}

int32_t TargetAnalisi(const TargetStep& s)
{
    return Arrotonda(s.TargetAnalisi * 100.0);
}

// Whether a request lies between a and b, both included.
bool Tra(int32_t r, int32_t a, int32_t b)
{
    return r >= std::min(a, b) && r <= std::max(a, b);
}

// The point after `primo` that no longer belongs to the step whose analysis
// target is t (or the end). A step moved along a ramp records its request
// moving from where the ramp began towards t: those points belong to the
// step as well as the ones that ask for t itself. Without them a ramped
// step would end at its second point and every later step would start from
// the wrong point. Once the request has reached t, only t continues the
// step, so the next move (ramped or not) ends it.
size_t FineStep(const std::vector<PuntoStep>& punti, size_t primo, int32_t t)
{
    if (primo >= punti.size())
        return punti.size();
    size_t j = primo + 1;
    int32_t ultima = punti[primo].req;
    bool raggiunto = ultima == t;
    for (; j < punti.size(); ++j) {
        const int32_t r = punti[j].req;
        if (r == t) {
            raggiunto = true;
        } else if (raggiunto || !Tra(r, ultima, t)) {
            break;
        }
        ultima = r;
    }
    return j;
}

// The first point of the step whose request `i` is the first to ask for
// t: when the request got there along a ramp from the start row's request
// r0, the ramp's first point (where the move began), else `i` itself.
size_t InizioRampa(const std::vector<PuntoStep>& punti, size_t i, int32_t r0)
{
    while (i > 0 && punti[i - 1].req != r0 && Tra(punti[i - 1].req, r0, punti[i].req))
        --i;
    return i;
}

// A value in the grid's number pattern, with the user's decimal separator
// and one blank after it. The pattern rounds halves away from zero and
// writes no "-" on a value that rounds to zero, like every number the
// program shows.
QString Numero(const QLocale& locale, double v, const QString& formato = QStringLiteral("0.00"))
{
    QString t = FormatPunto(QString::number(v, 'g', 9), formato);
    return t.replace(QLatin1Char('.'), locale.decimalPoint()) + QLatin1Char(' ');
}

} // namespace

void AnalisiStepResponse::AzzeraRisultati()
{
    // Every slot, every field: a step that finds nothing must not show what
    // an earlier analysis found.
    Risultati.fill(RisultatoStep{});
}

bool AnalisiStepResponse::CercaValoreFinale(const std::vector<PuntoStep>& punti, size_t primo, int32_t t,
                                            float& assestamento, int32_t& finale)
{
    if (primo >= punti.size())
        return false;
    const size_t fine = FineStep(punti, primo, t);
    const size_t n = fine - primo - 1;
    if (n < static_cast<size_t>(kPuntiMinimi))
        return false;
    // Index 0 is the step's second point.
    const auto T = [&](size_t i) { return static_cast<int64_t>(punti[primo + 1 + i].t); };
    const auto P = [&](size_t i) { return static_cast<int64_t>(punti[primo + 1 + i].pos); };

    // The last second of the step, split into its recent and older halves.
    const int64_t tLast = T(n - 1);
    double somma = 0, sommaRecente = 0, sommaVecchia = 0;
    size_t nRecente = 0, nVecchia = 0;
    size_t s = n - 1;
    for (;; --s) {
        if (tLast - T(s) >= 1000 || s == 0)
            break;
        somma += static_cast<double>(P(s));
        if (tLast - T(s) < 500) {
            sommaRecente += static_cast<double>(P(s));
            ++nRecente;
        } else {
            sommaVecchia += static_cast<double>(P(s));
            ++nVecchia;
        }
    }
    if (s == 0)
        return false;
    // Without a point in the older half there is nothing to compare the
    // recent half with: no steady state can be claimed.
    if (nVecchia == 0 || nRecente == 0)
        return false;
    const size_t c = n - 1 - s;
    const int64_t R = Arrotonda(sommaRecente / static_cast<double>(nRecente));
    const int64_t O = Arrotonda(sommaVecchia / static_cast<double>(nVecchia));
    const int64_t G = Arrotonda(somma / static_cast<double>(c));
    if (std::llabs(R - O) > 10)
        return false;

    // Moving means of c contiguous positions starting at j, and the largest
    // deviation from them over positions j .. j + c.
    std::vector<int64_t> M(s + 1), D(s + 1);
    M[s] = G;
    double corrente = 0;
    for (size_t x = s - 1; x < s - 1 + c; ++x)
        corrente += static_cast<double>(P(x));
    for (size_t j = s; j-- > 0;) {
        if (j < s - 1)
            corrente += static_cast<double>(P(j)) - static_cast<double>(P(j + c));
        M[j] = Arrotonda(corrente / static_cast<double>(c));
        int64_t dev = 0;
        for (size_t x = j; x <= j + c; ++x)
            dev = std::max<int64_t>(dev, std::llabs(M[j] - P(x)));
        D[j] = dev;
    }
    const int64_t tolM = std::min<int64_t>(10, std::llabs(M[s - 1] - G) + 1);
    const int64_t tolD = std::min<int64_t>(10, D[s - 1] + 1);
    for (size_t j = s; j-- > 0;) {
        if (std::llabs(M[j] - G) > tolM || D[j] > tolD) {
            finale = static_cast<int32_t>(M[j + 1]);
            assestamento = static_cast<float>(T(j) - T(0));
            return true;
        }
    }
    finale = static_cast<int32_t>(M[0]);
    assestamento = 0;
    return true;
}

void AnalisiStepResponse::CalcolaValoriFinali(const std::vector<PuntoStep>& punti, size_t corrente,
                                              const std::vector<TargetStep>& steps)
{
    for (size_t i = 1; i < steps.size(); ++i) {
        const int32_t t = TargetAnalisi(steps[i]);
        RisultatoStep& r = Risultati[i];
        r.ValoreFinale = static_cast<float>(t);
        r.Errore = 0;
        r.FinaleTrovato = false;
        int32_t finale = 0;
        float assestamento = 0;
        if (CercaValoreFinale(punti, corrente, t, assestamento, finale)) {
            r.ValoreFinale = static_cast<float>(finale);
            r.Errore = static_cast<float>(std::abs(finale - t));
            r.FinaleTrovato = true;
            r.TempoAssestamento = assestamento;
        }
        if (corrente < punti.size())
            corrente = FineStep(punti, corrente, t);
    }
}

void AnalisiStepResponse::AnalizzaStep(int k, const std::vector<PuntoStep>& punti, size_t& corrente,
                                       const std::vector<TargetStep>& steps, float bandaMorta)
{
    if (k <= 0)
        return;
    RisultatoStep& r = Risultati[static_cast<size_t>(k)];
    const int32_t a = Richiesta(steps[static_cast<size_t>(k)]);
    const int32_t b = TargetAnalisi(steps[static_cast<size_t>(k)]);
    r.PosRichiesta = static_cast<float>(a);
    r.RichiestaScritta = true;
    r.Sovraelongazione = 0;
    if (corrente >= punti.size())
        return;
    const double db = bandaMorta;
    const int64_t t0 = punti[corrente].t;
    const int64_t p0 = punti[corrente].pos;
    const int32_t f = Arrotonda(static_cast<double>(a) - steps[static_cast<size_t>(k) - 1].Target * 100.0);
    const bool salita = f >= 0;
    const int32_t g = Arrotonda(r.ValoreFinale);
    double escursione = 0;
    bool traccia = true;
    int stato = salita ? 0 : 1;

    size_t j = corrente + 1;
    const size_t fine = FineStep(punti, corrente, b);
    for (; j < fine; ++j) {
        const double p = punti[j].pos;
        const float dt = static_cast<float>(punti[j].t - t0);
        switch (stato) {
        case 0:
            if (p - static_cast<double>(p0) > db) {
                r.TempoMorto = dt;
                stato = 2;
            }
            break;
        case 1:
            if (p - static_cast<double>(p0) < -db) {
                r.TempoMorto = dt;
                stato = 2;
            }
            break;
        case 2:
            if (std::abs(g - p) <= 0.37 * std::abs(f)) {
                r.T63 = dt;
                stato = 3;
            }
            break;
        case 3:
            if (std::abs(g - p) <= 0.14 * std::abs(f)) {
                r.T86 = dt;
                stato = salita ? 4 : 5;
            }
            break;
        case 4:
            if (p > a - db) {
                r.TStep = dt;
                stato = 10;
            }
            break;
        case 5:
            if (p < a + db) {
                r.TStep = dt;
                stato = 10;
            }
            break;
        default:
            break;
        }
        // The first overshoot peak only: tracking stops once the position
        // has come back inside the band after leaving it by more than DB.
        if (traccia) {
            const double oltre = salita ? p - a : a - p;
            const bool fuori = salita ? p >= a + db : p <= a - db;
            if (fuori || escursione <= db)
                escursione = std::max(escursione, oltre);
            else
                traccia = false;
        }
    }
    corrente = j;
    r.Sovraelongazione = escursione - db > 0 ? static_cast<float>((escursione - db) / 100.0) : 0.0f;
}

AnalisiStepResponse::Esito AnalisiStepResponse::EseguiAnalisi(const std::vector<PuntoStep>& punti,
                                                              const std::vector<TargetStep>& steps, float bandaMorta)
{
    AzzeraRisultati();
    const size_t righe = std::min(steps.size(), static_cast<size_t>(kMaxRighe));
    const std::vector<TargetStep> tabella(steps.begin(), steps.begin() + static_cast<std::ptrdiff_t>(righe));
    if (tabella.size() < 2)
        return Esito::NessunTarget;

    // The first step whose analysis target occurs in the recording gives
    // the first point of the analysis.
    size_t corrente = punti.size();
    for (size_t k = 1; k < tabella.size() && corrente == punti.size(); ++k) {
        const int32_t b = TargetAnalisi(tabella[k]);
        const auto it = std::find_if(punti.begin(), punti.end(), [b](const PuntoStep& p) { return p.req == b; });
        if (it != punti.end())
            corrente = InizioRampa(punti, static_cast<size_t>(it - punti.begin()), punti.front().req);
    }
    if (corrente == punti.size())
        return Esito::NessunTarget;
    const int32_t posizioneIniziale = punti[corrente].pos;

    CalcolaValoriFinali(punti, corrente, tabella);
    for (size_t k = 1; k < tabella.size(); ++k)
        AnalizzaStep(static_cast<int>(k), punti, corrente, tabella, bandaMorta);

    // Gain: change of final value over change of request. Step 1 takes the
    // start row's request and the position where the analysis began.
    for (size_t k = 1; k < tabella.size(); ++k) {
        RisultatoStep& r = Risultati[k];
        const double richiestaPrima = k == 1 ? Richiesta(tabella[0]) : Risultati[k - 1].PosRichiesta;
        const double finalePrima = k == 1 ? posizioneIniziale : Risultati[k - 1].ValoreFinale;
        const float divisore = static_cast<float>(r.PosRichiesta - richiestaPrima);
        r.GzValido = divisore != 0.0f;
        r.Gz = r.GzValido ? static_cast<float>(r.ValoreFinale - finalePrima) / divisore : 0.0f;
    }
    return Esito::Ok;
}

QStringList AnalisiStepResponse::Titoli()
{
    return {QString(),          QStringLiteral(" Req Pos.[%]"), QStringLiteral(" Dead T[sec]"),
            QStringLiteral(" T63 [sec]"), QStringLiteral(" T86 [sec]"), QStringLiteral(" TStep [sec]"),
            QStringLiteral(" OverSh. [%]"), QStringLiteral(" Error [%]"), QStringLiteral(" R.Step [%] At [sec]"),
            QStringLiteral(" Gz")};
}

QStringList AnalisiStepResponse::CelleRiga(int k, const RisultatoStep& r, const QLocale& locale)
{
    QStringList c(10, QStringLiteral("-- "));
    c[0] = QStringLiteral("Step %1").arg(k);
    // The request of every analysed step, a negative one too.
    if (r.RichiestaScritta)
        c[1] = Numero(locale, r.PosRichiesta / 100.0, QStringLiteral("0.0"));
    if (r.TempoMorto >= 0)
        c[2] = Numero(locale, r.TempoMorto / 1000.0);
    if (r.T63 >= 0)
        c[3] = Numero(locale, r.T63 / 1000.0);
    if (r.T86 >= 0)
        c[4] = Numero(locale, r.T86 / 1000.0);
    if (r.FinaleTrovato) {
        if (r.TStep >= 0)
            c[5] = Numero(locale, r.TStep / 1000.0);
        c[6] = Numero(locale, r.Sovraelongazione);
        c[7] = Numero(locale, r.Errore / 100.0);
        c[8] = Numero(locale, r.ValoreFinale / 100.0).chopped(1) + QStringLiteral("   At   ") +
               Numero(locale, r.TempoAssestamento / 1000.0);
        if (r.GzValido)
            c[9] = Numero(locale, r.Gz);
    }
    return c;
}
