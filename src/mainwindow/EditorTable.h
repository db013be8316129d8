#pragma once
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class frmMain;

// The settings with which the main window's numeric boxes open the edit
// dialog FrmSendPar: one fixed row per box plus the rules that hang on the
// present state (the other end of the input range, the trip's mode, the DSP
// firmware, the system type and unit system, the MONO tuning option), and
// the HART reads that fill a parameter group before one of its members is
// edited. It reads the main window and the shared state; it changes nothing.
namespace EditorTable {

struct Impostazioni {
    QString nome;        // caption of the dialog (LbNomePar)
    double limInf = 0;   // accepted range in display units, both included
    double limSup = 0;
    double fatMolt = 1;  // display value to the raw value written
    double fatSlider = 0;
    QString formato;     // slider labels and values ("0", "0.0", "0.00")
    int32_t numPar = 0;  // high-speed variable written
    int32_t numPar2 = 0; // second variable with the same value (MONO), 0 none
    int16_t hartCmd = -1; // HART set command; -1: none (nothing goes on HART)
    int16_t hartPar = 0;
    bool soloAltaVelocita = false; // no editor on the HART link
    QString suggerimento; // shown in the dialog's error line at opening
};

// The editor of `box` for the present state; nothing for a box without one.
std::optional<Impostazioni> Per(const QLineEdit* box);

// The HART reads (command, parameter) to make, in order, before the editor
// of `box` opens: those whose group has a member without a value yet.
std::vector<std::pair<int, int>> LettureHart(const QLineEdit* box);

// Every box of `m` that has an editor, the four trip positions included
// (taken from the window given, so that its construction can wire them).
std::vector<QLineEdit*> Caselle(frmMain* m);

// Upper limit of the pressure lower limit in bar, the one the upload's
// validation applies (10 pneumatic, 400 hydraulic); in psi the editor
// offers the whole psi below it.
double LimitePressioneBar();

} // namespace EditorTable
