/*
 * Keeps a moved curve point within its neighbours, lays a straight line between two points and
 * clips the curve against a low and a high limit. The functions share no state and work only on
 * their arguments. CalcolaLimiti walks the points in a low pass and then a high pass that resumes
 * after the last point added; both take their crossings from Incrocio, whose exception ends the
 * walk with fallito set.
 */
#include "advanced/CurveGeometry.h"

namespace CurveGeometry {

double LimitaX(const Curva& c, int i, double x)
{
    if (i <= 0)
        return 0;
    if (i >= kPunti - 1)
        return 100;
    // With neighbours at 40 and 40.15, an x of 40 is first raised to 40.1 and then lowered to
    // 40.05 by the check on the right.
    if (x - c.x[i - 1] < 0.1)
        x = c.x[i - 1] + 0.1;
    if (c.x[i + 1] - x < 0.1)
        x = c.x[i + 1] - 0.1;
    return x;
}

double LimitaY(const Curva& c, int i, double y)
{
    if (i <= 0 || i >= kPunti - 1)
        return y;
    if (y < c.y[i - 1])
        y = c.y[i - 1];
    if (y > c.y[i + 1])
        y = c.y[i + 1];
    return y;
}

bool GeneraRetta(Curva& c, int& first, int& last)
{
    if (first < 0)
        first = 0;
    if (last > kPunti - 1)
        last = kPunti - 1;
    if (first == last || first > last)
        return false;
    const double xf = c.x[first], yf = c.y[first];
    const double xl = c.x[last], yl = c.y[last];
    // Both points on one vertical: there is no line to lay, the curve stays.
    if (xl == xf)
        return false;
    const double m = (yl - yf) / (xl - xf);
    const double q = yf - xf * m;
    for (int i = first + 1; i < last; ++i) {
        // With point 2 at x 20 and point 6 at x 60, point 3 lands at 20 + 40 * 1 / 4 = 30.
        const double x = xf + (xl - xf) * (i - first) / (last - first);
        c.x[i] = x;
        c.y[i] = m * x + q;
    }
    return true;
}

namespace {

struct Divisione {};

// X where the segment from point a to point b crosses the level `livello`.
double Incrocio(const Curva& c, int a, int b, double livello)
{
    if (c.x[b] == c.x[a])
        throw Divisione{};
    const double m = (c.y[b] - c.y[a]) / (c.x[b] - c.x[a]);
    // A flat segment has no single crossing, and the division by m below needs a slope.
    if (m == 0)
        throw Divisione{};
    const double q = c.y[a] - c.x[a] * m;
    return (livello - q) / m;
}

} // namespace

CurvaLimitata CalcolaLimiti(const Curva& c, const Limite& basso, const Limite& alto)
{
    CurvaLimitata r;
    const bool inf = basso.disegnato();
    const bool sup = alto.disegnato();
    if (inf)
        r.limInf = basso.valore;
    if (sup)
        r.limSup = alto.valore;
    r.disegnata = inf || sup;
    if (!r.disegnata)
        return r;

    auto aggiungi = [&r](double x, double y) {
        if (r.numLimitati() < kMaxLimitati)
            r.punti.push_back({x, y});
    };
    const double clampInf = basso.modo == 1 ? r.limInf : 0;
    const double clampSup = alto.modo == 1 ? r.limSup : 100;
    try {
        int ultimoAggiunto = -1;
        if (inf) {
            bool sotto = false;
            for (int i = 0; i < kPunti; ++i) {
                double y = c.y[i];
                bool fine = false;
                if (y < r.limInf) {
                    y = clampInf;
                    sotto = true;
                } else {
                    if (i >= 1 && sotto) {
                        const double x = Incrocio(c, i - 1, i, r.limInf);
                        // The point at 0 goes in before the one on the limit, so the cut-off draws
                        // as a vertical rise at x.
                        if (basso.modo == 2)
                            aggiungi(x, 0);
                        aggiungi(x, r.limInf);
                        sotto = false;
                    }
                    // With a high limit drawn too, the first point at or above the low one ends
                    // this pass, and the high pass resumes at the next index.
                    fine = sup;
                }
                // A point above the high limit is left to the high pass.
                if (y > r.limSup)
                    break;
                aggiungi(c.x[i], y);
                ultimoAggiunto = i;
                if (fine)
                    break;
            }
        }
        if (sup) {
            const int inizio = inf ? ultimoAggiunto + 1 : 0;
            bool dentro = true;
            for (int i = inizio; i < kPunti; ++i) {
                if (c.y[i] <= r.limSup) {
                    aggiungi(c.x[i], c.y[i]);
                    dentro = true;
                } else {
                    if (dentro && i >= 2) {
                        const double x = Incrocio(c, i - 1, i, r.limSup);
                        aggiungi(x, r.limSup);
                        // Here the limit comes first and 100 second, again a vertical rise.
                        if (alto.modo == 2)
                            aggiungi(x, 100);
                        dentro = false;
                    }
                    aggiungi(c.x[i], clampSup);
                }
            }
        }
    } catch (const Divisione&) {
        r.fallito = true;
    }
    return r;
}

} // namespace CurveGeometry
