// The least that the start-up and the decoders need of subsystems not built
// yet (the slow trend). Each grows with its own subsystem.
#include "mainwindow/frmMain.h"

void frmMain::AvviaSlowGraph() {}
void frmMain::AggiungiPuntoSlow() {}
void frmMain::GraficoSlowRefreshView() {}
void frmMain::GraficoSlowDisegnaCurve() {}
