#pragma once

// Rebuilds PasswordDispositivoTxt from the eight bytes PasswordDispositivo:
// each byte i that is neither 0 nor 255 becomes the character at position
// i + 1 of the current text (never past its end); trailing blanks are cut.
void PasswordDaBytes();
