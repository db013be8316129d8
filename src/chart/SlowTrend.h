#pragma once
#include <cstdint>

// State of the main window's slow trend.
namespace SlowGraph {
// Which trip curves the slow trend draws: bits n - 1 and n + 3 for each
// checked trip box CkT(n) of the main window.
inline int32_t MaskTrip = 0;
void Reset();
} // namespace SlowGraph

// Rebuilds SlowGraph::MaskTrip from the main window's trip boxes.
void SetMaskTripSlow();
