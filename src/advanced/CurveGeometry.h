#pragma once
#include <array>
#include <vector>

// The geometry of the characterization curve editor, apart from its window:
// the limits a dragged or typed point keeps to, the straight line between
// two marked points and the curve as the travel-control limits clip it.
// Coordinates are in % of the signal range (X) and of the stroke (Y).
namespace CurveGeometry {

constexpr int kPunti = 11; // points 0..10

struct Curva {
    std::array<double, kPunti> x{};
    std::array<double, kPunti> y{};
};

// X of point i kept 0.1 away from both neighbours (the right neighbour wins
// when they are closer than 0.2); point 0 is always 0 and point 10 always 100.
double LimitaX(const Curva& c, int i, double x);
// Y of an inner point kept between the Y of its neighbours; the end points
// take any value.
double LimitaY(const Curva& c, int i, double y);

// Straight line from point `first` to point `last` (clamped to 0..10 and
// written back). The points strictly between them move onto the line,
// evenly spaced in X. Returns false and changes nothing when the two are
// equal (the caller keeps its marks), when first > last, or when both
// points share one X (no slope).
bool GeneraRetta(Curva& c, int& first, int& last);

// Travel-control mode of a limit: 0 "Off", 1 "Limit", 2 "Cut Off",
// 3 "Soft Cut Off".
struct Limite {
    int modo = 0;
    bool numero = false; // the limit's box holds a number
    double valore = 0;
    bool disegnato() const { return numero && (modo == 1 || modo == 2); }
};

struct PuntoLimitato {
    double x = 0;
    double y = 0;
};

// The curve as the limits clip it. `punti` holds element 0 (the origin,
// never written) and then at most 16 points. `fallito` is set when two
// neighbouring points share an X where a limit crosses between them: the
// clipped curve is then not drawn.
struct CurvaLimitata {
    bool disegnata = false; // at least one limit drawn
    double limInf = 0;
    double limSup = 100;
    std::vector<PuntoLimitato> punti{PuntoLimitato{}};
    bool fallito = false;
    int numLimitati() const { return static_cast<int>(punti.size()) - 1; }
};

constexpr int kMaxLimitati = 16;

CurvaLimitata CalcolaLimiti(const Curva& c, const Limite& basso, const Limite& alto);

} // namespace CurveGeometry
