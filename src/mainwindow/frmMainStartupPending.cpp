// Placeholders for the routines of other concerns that the start-up calls
// (control locking, login, error modes, event store, slow trend), until
// their owners are merged.
#include "mainwindow/frmMain.h"
#include "device/EventTexts.h"

namespace {
int16_t g_passwordLevel = 0;
}

void frmMain::ShowStatus() {}
void frmMain::BloccaAttivaControlli(int16_t, int16_t) {}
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
void frmMain::InitNomiEventi()
{
    DataDef::InitNomiEventi();
}
void frmMain::AzzeraEventi() {}
void frmMain::AbilitaFiltriEventi(bool) {}
void frmMain::AvviaSlowGraph() {}
void frmMain::AggiungiPuntoSlow() {}
void frmMain::GraficoSlowRefreshView() {}
void frmMain::GraficoSlowDisegnaCurve() {}
