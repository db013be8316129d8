#pragma once
#include <array>
#include <cstdint>

class clsGraph;

// The main window's slow trend: a chart of the live values the main window
// already holds, sampled whenever a fresh set of them has arrived (its pace is
// that of the live polling) and drawn on the main window's picture PicCrv.
// Only curve set 0 of the chart is used.
//
// Curves of set 0 (curve 0 is the time): 1 actual and 2 requested position
// (with the dead-band lines), 3 PA, 4 PB, 5 PI, 6 step motor or valve
// current 1, 7 encoder or valve current 2, 8 PA - PB, 9 the trip lanes,
// 10 the error events.
namespace SlowGraph {

// The sample handed to AddPoint: 0 time (ms since the first sample),
// 1 actual and 2 requested position (hundredths of %), 3 to 5 PA, PB, PI
// (raw device units), 6 and 7 step motor and encoder or the two valve
// currents, 8 trip word, 9 current error code, 10 unused.
using CampioneSlow = std::array<int32_t, 11>;

inline CampioneSlow ValoriSlow{};
// Tick count (ms) of the previous sample; 0 until the first one.
inline int32_t TickUltimoPuntoSlow = 0;
// Dead band x 100 taken at start-up from the main window's TBandaMorta.
inline double BandaMortaSlow = 0;
// The chart has been set up.
inline bool SlowGraphIniziato = false;
// The trip lanes drawn: bits n - 1 and n + 3 for each checked CkT(n).
inline int32_t MaskTrip = 0;

// The slow trend's chart, created on first use.
clsGraph& GraficoSlow();

// Start values of the module state (the chart keeps its points; tests bind a
// fresh one with NuovoGrafico).
void Reset();
// Replaces the chart by a new, empty one that is not set up (tests).
void NuovoGrafico();

// The tick count of the sampling, in ms, never 0. Tests may replace it.
int32_t TickCount();
using SorgenteTick = int32_t (*)();
inline SorgenteTick TickPerTest = nullptr;

} // namespace SlowGraph

// First activation of the main window: ends any gesture, sets the chart up
// once (when the system type is known) with its 50 ms sampling timer, takes
// the dead band and starts the 200 ms drawing timer.
void AvviaSlowGraph();
// Once: the chart's set-up, then TimerGraf1 on.
void IniziaSlowGraph();
// The chart's set-up: captions, bindings, curves, units, first view.
void ImpostaSlowGraph();
// One sample of the main window's live values.
void AggiungiPuntoSlow();
// The chart's roll flag from "Roll" (CkAllinea).
void SetScorrimentoSlow();
// Colours and shown flags of curves 1 to 8 from PicColor and CkDraw, the trip
// mask, then a full redraw.
void AggiornaCurveSlow();
// The trip mask from the main window's CkT(1) to CkT(4).
void SetMaskTripSlow();
// The left-axis captions by the zero-position direction (Cmb0Position).
void SetTitoliAssiSlow();
