#pragma once
#include <QString>

// Sets the system type (1 pneumatic, 2 hydraulic) and everything that hangs
// on it: the setting "SysMod", the type name, the application title and
// the trend window's set-up.
void ImpostaTipoSistema(int tipo);

// The advanced window's caption: "Korbane (" and the system type's name,
// which reads "UNKNOWN" until the type is known.
QString DidascaliaAvanzata();

// Identifies the system type from the device (HART command 202, or the
// high-speed read of variable 153 with a 4000 ms limit) and asks the user
// in "Select System Type" when the device does not tell. Afterwards
// TipoAppli is 1, 2 or 0.
void AutoIdentificaSistema();

// The type the device has told during the identification (1 or 2), 0 while
// it has told none: what the identification set, or else what the last
// reply of the device named.
int TipoRiportato();

// The wait window of the HART identification ("Waiting" with the text),
// shown without blocking until it is closed.
void MostraAttesaMessaggio(const QString& text);
void ChiudiAttesaMessaggio();

// Ends the program when the device reports another type than the one in
// use ("Invalid System Version (YV - DSP)").
void VerificaVersioneSistema();

// Shows the wait dialog of the high-speed identification modally.
void MostraAttesaIdentificazione();
