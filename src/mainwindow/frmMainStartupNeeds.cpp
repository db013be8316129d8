// The least that the start-up and the decoders need of subsystems not built
// yet. Each grows with its own subsystem.
#include "mainwindow/frmMain.h"

void frmMain::InitNomiImmagine() {}
