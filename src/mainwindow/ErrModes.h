#pragma once
#include <QString>
#include <cstdint>

// Reaction modes of the device to its faults (codes 0 to 11) and the rule
// of which codes each fault kind may take. Kinds: 1 position error,
// 2 signal error, 3 pressure error, 4 power-supply error, 5 trip, 6 probe
// error, 7 friction error, 8 fugitive-emission error.

// Whether `mode` is allowed for fault `kind`, given the SOV count shown in
// the SOV window and the DSP firmware version.
bool ErrModeValido(int32_t mode, int kind);

// The text of a mode; with `check` set "Unknown" also for a mode the kind
// may not take.
QString TestoErrMode(int32_t mode, int kind, bool check);

// Writes the text of every stored mode into its box of the main window.
void AggiornaErrModes();

class QLineEdit;
// The chooser of a fault's mode. The caller sets FrmOpzErrMode's DSPsetcmd,
// HARTsetcmd and HARTparcmd first. The stored mode and the box change once
// the device has taken the write (HART success, high-speed acknowledgement);
// with data loaded from a file at once; after Abort or a failed write never.
void ScegliErrMode(int32_t& modo, QLineEdit* box, int kind);
