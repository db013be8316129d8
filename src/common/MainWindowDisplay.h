#pragma once
#include <QColor>
#include <QString>
#include <cstdint>

// Small routines that read or write the main window and the trend window on
// behalf of the decoders and of other windows.

// Sets the main window's position bars to the value, held within the bar's
// own minimum and maximum.
void SetBarPosAttuale(double value);
void SetBarPosRichiesta(double value);

// The actual position in percent.
float PosPercUnitaria();

// The display format of pressures by unit system and system type, and its
// count of decimals for metric (bar) or imperial (psi) units.
QString FormatoPressione();
int DecimaliPressione(bool imperiale);

// One of the shared lamp colours (General::ColoreLampOn and the others,
// held as 0xRRGGBB) as a colour to paint with.
QColor ColoreLampada(uint32_t rgb);

// Shows the trend window without an owner.
void MostraGrafico();
