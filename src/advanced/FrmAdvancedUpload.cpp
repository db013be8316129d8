// The words of the advanced window that an upload writes as they stand in
// its boxes.
#include "advanced/FrmAdvanced.h"
#include "mainwindow/frmMain.h"

int32_t FrmAdvanced::GetValFullSpeed() const
{
    int32_t word = 0;
    if (CkFullSpeed[0]->isChecked())
        word |= 1; // stem in
    if (CkFullSpeed[1]->isChecked())
        word |= 2; // stem out
    return word;
}

int32_t FrmAdvanced::GetValCutOffMode() const
{
    int32_t word = 0;
    if (CkCutoffMode[0]->isChecked())
        word |= 1; // low cut-off using the stroke time
    if (CkCutoffMode[1]->isChecked())
        word |= 2; // high cut-off using the stroke time
    if (CkCutoffMode[2]->isChecked())
        word |= 4 | 8; // spool position optimised during cut-off
    frmMain* m = frmMain::instance();
    if (m->CkCutoffMode[4]->isChecked())
        word |= 16;
    if (m->CkCutoffMode[5]->isChecked())
        word |= 32;
    return word;
}
