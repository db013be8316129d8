#include "chart/SlowTrend.h"
#include "mainwindow/frmMain.h"

namespace SlowGraph {
void Reset()
{
    MaskTrip = 0;
}
} // namespace SlowGraph

void SetMaskTripSlow()
{
    const frmMain* m = frmMain::instance();
    int32_t mask = 0;
    for (int n = 1; n <= 4; ++n)
        if (m->CkT[n] && m->CkT[n]->isChecked())
            mask |= (1 << (n - 1)) | (1 << (n + 3));
    SlowGraph::MaskTrip = mask;
}
