#pragma once
// Routines of other concerns that the configuration branches call and that
// are not in this tree yet. Placeholders, removed when the real ones land.
#include "mainwindow/frmMain.h"

#include <QString>
#include <cstdint>

#if YLVANE_PENDING_CONFIG
// Version text d1.d2.d3.d4 of a 16-bit code (number conversions).
QString VersioneDaCodice(int32_t code);
// Compares the system type the device reports with the one in use (system
// type identification).
void VerificaVersioneSistema();
// Trip mask of the main window's slow trend (chart).
void SetMaskTripSlow();
// The current password level of the login (frmLogin.PasswordLevel).
int16_t LivelloPasswordCorrente();
#endif
