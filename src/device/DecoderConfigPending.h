#pragma once
// Routines of other concerns that the configuration replies call and that
// are not in this tree yet. Placeholders, removed when the real ones land.
#include "mainwindow/frmMain.h"

#include <cstdint>

#if YLVANE_PENDING_CONFIG
// Compares the system type the device reports with the one in use (system
// type identification).
void VerificaVersioneSistema();
// Trip mask of the main window's slow trend (chart).
void SetMaskTripSlow();
// The current password level of the login (frmLogin.PasswordLevel).
int16_t LivelloPasswordCorrente();
#endif
