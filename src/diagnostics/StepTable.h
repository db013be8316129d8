#pragma once
#include "diagnostics/AnalisiStepResponse.h"

#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <QVector>
#include <array>
#include <cstdint>
#include <vector>

// The step table of the step response test, apart from its window: the
// validation of the typed rows, the start clamp, the move requests, the
// generator, the test block of the graph file, the report tables and the
// zoom window of one step. The window keeps the controls and the run.

// One row of the step table (index 0 the start position).
struct DatiStep {
    float Target = 0;        // % as typed
    float TargetAnalisi = 0; // % clamped by the limits recorded with the graph
    float Rampa = 0;         // s
    float Attesa = 0;        // s
    float Durata = 0;        // Rampa + Attesa
};

// The texts of one table row: target, ramp, wait.
using RigaTesti = std::array<QString, 3>;

namespace StepTable {

// The start row and at most 100 steps.
constexpr int kMaxRighe = 101;
// The upper limit of the generator's time fields.
constexpr float kTempoMax = 100;
// The ramp value is sent in 16 bits: a longer ramp is sent as the longest.
constexpr int32_t kRampaMax = 65535;
// The position request carries hundredths of % in 16 signed bits: a target
// beyond them is sent as the nearest end, never wrapped round to the other
// side of the travel.
constexpr int32_t kPosizioneMin = -32768;
constexpr int32_t kPosizioneMax = 32767;

// Validates the rows and fills steps, numero and durata (s). Every cell must
// be a number; a typed table has no range of its own. False with the
// message text (shown as a critical box by the window) at the first bad
// cell; rows read before it keep their values. The duration holds at the
// largest 32-bit number of seconds.
bool LeggiTabellaStep(const std::vector<RigaTesti>& righe, std::array<DatiStep, kMaxRighe>& steps, int16_t& numero,
                      int32_t& durata, QString& errore);

// The travel limits in % and their modes (0 off, 1 limit, 2 and 3 cut-off).
struct Limiti {
    float Inf = 0;
    float Sup = 100;
    int OpzInf = 0;
    int OpzSup = 0;
};
// The start target clamped to 0..100 and then by the limits.
float LimitaPosizioneInizio(float target, const Limiti& lim);
// The analysis targets: Target clamped by the limits recorded with the graph.
void CalcolaTargetAnalisi(std::array<DatiStep, kMaxRighe>& steps, int numero, const Limiti& lim);

// The plain write of the start position on variable 225.
QString RichiestaInizio(float target);
// The ramped move from `ultimo` to the target with the ramp of the row. An
// empty text when the distance is zero: there is nothing to move and no
// ramp to work out.
QString RichiestaStep(float ultimo, float target, float rampa);
// The ramp value: tenths of a second for 100 % of travel, 0 to 65535.
int32_t ValoreRampa(float distanza, float rampa);
// A target in hundredths of % as the position request carries it.
int32_t PosizioneRichiesta(float target);
// A time in seconds as milliseconds, truncated, held at the ends of the
// 64-bit range: a wait of any length is compared with the clock as it is.
int64_t Millisecondi(double secondi);

// The generator's boxes as texts.
struct Generatore {
    QString NSteps = QStringLiteral("10");
    QString Rampa = QStringLiteral("0.00");
    QString Attesa = QStringLiteral("5.00");
    QString Inizio = QStringLiteral("0.00");
    QString Fine = QStringLiteral("100.00");
    bool AndataRitorno = false;
};
// The rows of evenly spaced steps; false with the message when a box is out
// of its field's limits or the table would exceed 100 steps.
bool GeneraStep(const Generatore& g, std::vector<RigaTesti>& righe, QString& errore,
                const QLocale& locale = QLocale());

// The step block of the graph file.
void ScriviBlocco(QTextStream& file, const Generatore& g, const std::vector<RigaTesti>& righe);
// Reads the file to its end; the boxes and rows are filled only from the
// lines of a step-response block.
void LeggiBlocco(QTextStream& file, Generatore& g, std::vector<RigaTesti>& righe, int32_t& tipoTrovato,
                 const QLocale& locale = QLocale());

// The report's tables: header cells, data rows and cell widths in twips.
struct Tabella {
    QStringList Intestazione;
    std::vector<QStringList> Righe;
    QVector<int> Larghezze;
};
Tabella TabellaSteps(const std::array<DatiStep, kMaxRighe>& steps, int numero, const QLocale& locale = QLocale());
// celle: the results grid's rows, row k the cells of columns 0..9 of step k.
Tabella TabellaSingoloRisultato(const QStringList& celleRiga);
Tabella TabellaRisultati(const std::vector<QStringList>& celle);

// The chart window of one step (ms and hundredths of %); top above bottom.
struct Finestra {
    double Xmin = 0, Top = 0, Xmax = 0, Bottom = 0;
};
Finestra FinestraStep(const std::vector<PuntoStep>& punti, const std::array<DatiStep, kMaxRighe>& steps, int n,
                      bool invertito);

// A float rounded to the nearest integer, halves to the even neighbour,
// held at the ends of the 32-bit range.
int32_t ArrotondaPari(double v);

} // namespace StepTable
