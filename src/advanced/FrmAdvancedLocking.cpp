/*
 * Greys the calibration and cut-off controls while the main window's service state is at index 1
 * and enables them otherwise; the start button also needs OrigineOK.
 */
#include "advanced/FrmAdvanced.h"
#include "mainwindow/frmMain.h"

void FrmAdvanced::AbilitazioneControlli()
{
    auto* m = frmMain::instance();
    const bool abilita = m->CmbStatoServ->currentIndex() != 1;
    for (QWidget* w : std::initializer_list<QWidget*>{
             TActLImInf, TActLimSup, TStep0, TPosIndex, TSpoolRangeCali, T0Geom, TMinSpola, TMaxSpola,
             TStepIniziale, TStepRegime, TRampa, TConv4mA, TConv20mA, TSftCutoffFactor})
        if (w)
            w->setEnabled(abilita);
    for (QLineEdit* box : TCaliPress)
        if (box)
            box->setEnabled(abilita);
    for (QCheckBox* box : CkFullSpeed)
        if (box)
            box->setEnabled(abilita);
    // Box 3 is left out: it follows box 2 in CkCutoffMode_Click.
    for (int i = 0; i <= 2; ++i)
        if (CkCutoffMode[i])
            CkCutoffMode[i]->setEnabled(abilita);
    if (CmdStartStop)
        CmdStartStop->setEnabled(abilita && m->OrigineOK());
}
