// The least that the start-up and the decoders need of subsystems not built
// yet (the login's password level, the control locking, the slow trend), and
// the reset of the stored error modes. Each grows with its own subsystem.
#include "mainwindow/frmMain.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"

namespace {
int16_t g_passwordLevel = 0;
}

void frmMain::ShowStatus() {}
void frmMain::BloccaAttivaControlli(int16_t stato, int16_t livello)
{
    StatoControlli = stato;
    LivelloControlli = livello;
    // The pass ends with the advanced window's own enabling.
    FrmAdvanced::instance()->AbilitazioneControlli();
}
void frmMain::InitPassword() {}
// Every stored error and trip mode becomes "not received" (the fugitive-
// emission mode keeps its value).
void frmMain::ResetErrModes()
{
    General::PosErrMode = General::PowerErrMode = General::SignErrMode = -1;
    General::PressLimMode = General::ProbeErrMode = General::FrictionErrMode = -1;
    for (int n = 1; n <= 4; ++n)
        General::TripsMode[n] = -1;
}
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
