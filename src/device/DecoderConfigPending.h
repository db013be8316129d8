#pragma once
// Routines of other concerns that the configuration replies call and that
// are not in this tree yet. Placeholders, removed when the real ones land.
#include "mainwindow/frmMain.h"

#include <cstdint>

#if __has_include("link/FrmSelezione.h")
#include "link/SystemType.h"
#else
// Compares the system type the device reports with the one in use (system
// type identification).
void VerificaVersioneSistema();
#endif

#if YLVANE_PENDING_CONFIG
// Trip mask of the main window's slow trend (chart).
void SetMaskTripSlow();
// The current password level of the login (frmLogin.PasswordLevel).
int16_t LivelloPasswordCorrente();
#endif
