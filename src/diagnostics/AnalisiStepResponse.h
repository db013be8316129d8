#pragma once
#include <QLocale>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

// The analysis of a recorded step-response run, step by step: dead time,
// T63, T86, the time to enter the target band, overshoot, final value with
// its settling time, error and gain. It works on the recorded points alone
// (time, actual and requested position), so the window that owns it only
// reads curve set 0 of the trend into a vector and shows the results.

// One recorded point: time in ms, actual and requested position in
// hundredths of %.
struct PuntoStep {
    int32_t t = 0;
    int32_t pos = 0;
    int32_t req = 0;
};

// One row of the step table as the analysis needs it: the target typed, in
// %, and the target clamped by the limits recorded with the graph, in %.
struct TargetStep {
    double Target = 0;
    double TargetAnalisi = 0;
};

struct RisultatoStep {
    float PosRichiesta = -1;      // request in hundredths of %
    bool RichiestaScritta = false; // the step was analysed, so its request is known
    float ValoreFinale = 0;       // steady-state position, else the analysis target
    bool FinaleTrovato = false;
    float TempoMorto = -1;        // ms from the step's first point; -1 not found
    float Sovraelongazione = 0;   // overshoot in %
    float TStep = -1;             // ms; -1 not found
    float T63 = -1;
    float T86 = -1;
    float Errore = -1;            // abs(final - target) in hundredths of %
    float TempoAssestamento = 0;  // ms from the step's second point
    float Gz = 0;
    // False where the gain has no meaning: no final value on either side, or
    // two consecutive steps with the same request (a zero divisor).
    bool GzValido = false;
};

class AnalisiStepResponse {
public:
    static constexpr int kMaxRighe = 101;
    // At least this many points after a step's first one to look for a
    // steady state.
    static constexpr int kPuntiMinimi = 20;

    enum class Esito { Ok, NessunTarget };

    // Analyses the points (oldest first) against the step table (row 0 the
    // start position, rows 1.. the steps; at most 101 rows) with the dead
    // band in hundredths of %. Every result slot is reset first, so nothing
    // of an earlier analysis survives; when no step's target occurs in the
    // recording the result is NessunTarget and every slot stays reset.
    Esito EseguiAnalisi(const std::vector<PuntoStep>& punti, const std::vector<TargetStep>& steps, float bandaMorta);

    std::array<RisultatoStep, kMaxRighe> Risultati{};

    // The steady-state search of one step whose first point is at index
    // `primo`, for the analysis target t: true with the settling time (ms,
    // from the step's second point) and the final value when the last
    // second of the step is steady.
    static bool CercaValoreFinale(const std::vector<PuntoStep>& punti, size_t primo, int32_t t, float& assestamento,
                                  int32_t& finale);

    // The ten cells of the results grid for step k (column 0 "Step k",
    // columns 1-9 the values or "-- "), each value followed by one blank, in
    // the locale's decimal separator.
    static QStringList CelleRiga(int k, const RisultatoStep& r, const QLocale& locale = QLocale());
    // Titles of the results grid's columns 0 to 9.
    static QStringList Titoli();

private:
    void AzzeraRisultati();
    void CalcolaValoriFinali(const std::vector<PuntoStep>& punti, size_t corrente, const std::vector<TargetStep>& steps);
    void AnalizzaStep(int k, const std::vector<PuntoStep>& punti, size_t& corrente, const std::vector<TargetStep>& steps,
                      float bandaMorta);
};
