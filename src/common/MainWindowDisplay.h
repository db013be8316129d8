#pragma once
#include <QString>

// Small routines that read or write the main window and the trend window on
// behalf of the decoders and of other windows.

// Sets the main window's position bars to the value, held within the bar's
// own minimum and maximum.
void SetBarPosAttuale(double value);
void SetBarPosRichiesta(double value);

// The actual position in percent.
float PosPercUnitaria();

// The display format of pressures by unit system and system type.
QString FormatoPressione();

// Shows the trend window without an owner.
void MostraGrafico();
