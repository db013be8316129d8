// The least that the start-up and the decoders need of subsystems not built
// yet: the login's password level, the control locking, the error-mode
// reset and the slow trend. Each grows with its own subsystem.
#include "mainwindow/frmMain.h"

namespace {
int16_t g_passwordLevel = 0;
}

void frmMain::ShowStatus() {}
void frmMain::BloccaAttivaControlli(int16_t stato, int16_t livello)
{
    StatoControlli = stato;
    LivelloControlli = livello;
}
void frmMain::InitPassword() {}
void frmMain::ResetErrModes() {}
int16_t frmMain::PasswordLevel()
{
    return g_passwordLevel;
}
void frmMain::SetPasswordLevel(int16_t level)
{
    g_passwordLevel = level;
}
void frmMain::InitNomiImmagine() {}
void frmMain::AvviaSlowGraph() {}
void frmMain::AggiungiPuntoSlow() {}
void frmMain::GraficoSlowRefreshView() {}
void frmMain::GraficoSlowDisegnaCurve() {}
