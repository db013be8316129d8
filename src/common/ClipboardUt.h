#pragma once

class QWidget;

// Puts the image of the program's active window on the clipboard (the
// clipboard is emptied first and stays empty when no window of the program
// is active); pending window events run once before the call returns.
void CopiaFinestraInClipboard();
// The same for a given window of the program.
void CopiaFinestraInClipboard(QWidget* window);
