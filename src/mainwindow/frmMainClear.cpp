// Clearing the parameter fields of the main window before a parameter file
// or a snapshot is loaded into it.
#include "advanced/FrmDbgFE.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

namespace {

const QString kNonDefinito = QStringLiteral("Not Def.");

// A list with no choice shows its design text.
void NonDefinito(QComboBox* list, const QString& text = kNonDefinito)
{
    if (!list)
        return;
    list->setCurrentIndex(-1);
    if (list->isEditable())
        list->setEditText(text);
    else
        list->setPlaceholderText(text);
}

} // namespace

void frmMain::ClearFormData()
{
    const bool eraInCorso = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true;

    // Travel control.
    for (QComboBox* c : {Cmb0CtrlSignal, Cmb0Position, CmbOpzLim[0], CmbOpzLim[1]})
        NonDefinito(c);
    TSoftLimInf->clear();
    TSoftLimSup->clear();

    // Tuning.
    for (QLineEdit* t : {TKp2N, TKp2P, TSecCorsaN, TSecCorsaP, TFattVN, TFattVP, TBandaMorta, TSogliaRall,
                         TSogliaRallCF, TFattIntegrale})
        t->clear();

    // Trips.
    for (int i = 1; i <= 4; ++i) {
        const auto n = static_cast<size_t>(i);
        General::TripsMode[n] = -1;
        TxtTripErrMode[n]->clear();
        TPosTrip[n]->clear();
        NonDefinito(CmbTripEndMode[n]);
        NonDefinito(CmbTripOnStatus[n], QStringLiteral("??"));
    }

    NonDefinito(CmbOpzAnalogOut[0]);
    NonDefinito(CmbOpzAnalogOut[1]);

    // General settings, input signal, SD card.
    NonDefinito(CmbSistemaMisura);
    NonDefinito(CmbLanguage);
    TLCDContrast->clear();
    TInpRangeL->clear();
    TInpRangeH->clear();
    NonDefinito(CmbInput);
    TSDPreTrTime->clear();
    TSDLTime->clear();

    // Position excess.
    General::PosErrMode = -1;
    for (QLineEdit* t : {TxtPosErrMode, TPosWarnToll, TPosWarnTime, TPosErrToll, TPosErrTime})
        t->clear();

    // Signal fail.
    General::SignErrMode = -1;
    TxtSignErrMode->clear();
    NonDefinito(CmbSignErrEndMode);
    for (QLineEdit* t : {TSerrLimInf, TSerrLimSup, TSerrPos, TSerrTime})
        t->clear();

    // Pressure fail.
    General::PressLimMode = -1;
    TxtPressErrMode->clear();
    NonDefinito(CmbPressErrEndMode);
    TPressLimInf->clear();
    PressLim = General::kNonRicevuto;
    TPressErrTime->clear();

    // Power fail.
    General::PowerErrMode = -1;
    for (QLineEdit* t : {TxtPowerErrMode, TPowerLimInf, TPowerLimSup})
        t->clear();
    NonDefinito(CmbPowerErrEndMode);

    // Probe fail.
    General::ProbeErrMode = -1;
    TxtProbeErrMode->clear();
    NonDefinito(CmbProbeErrEndMode);

    // Friction fail: cleared too, so that a file without it never uploads
    // the previous device's mode.
    General::FrictionErrMode = -1;
    TxtFrictionErrMode->clear();

    // Fugitive emission.
    General::FEMode = -1;
    FrmDbgFE* fe = FrmDbgFE::instance();
    fe->TxtFEMode->clear();
    NonDefinito(fe->CmbFEEndErrMode);
    for (QLineEdit* t : {TFEWarnLim, TFEWarnTime, TFEErrLim, TFEErrTime})
        t->clear();

    // Fast-exit cut-off.
    TTargetFECTInf->clear();
    TTargetFECTSup->clear();
    CkCutoffMode[4]->setChecked(false);
    CkCutoffMode[5]->setChecked(false);

    General::AggiornamentoInCorso = eraInCorso;
}
