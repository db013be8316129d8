/*
 * Writes one complete parameter set straight into the windows reached through instance() and into
 * the static fields of General, and reads back what the upload check's window lists. Combo boxes
 * are rebuilt with placeholder items by Lista, while text goes in with setText and modes are
 * assigned directly. Windows and General are shared by the tests of a process, so a test calls
 * Valido first and changes single values after it: a later call would overwrite them.
 * RigheVerifica only reads the list, so the check must have filled it before.
 */
#pragma once
// A parameter set that passes every check of the upload validation, shown in
// the windows the way a read-back leaves them (a pneumatic system, DSP 5.28,
// the high-speed link). Tests change single values from here.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QStringList>

namespace UploadSet {

// The lines the upload check's window lists, top to bottom.
inline QStringList RigheVerifica()
{
    // The texts are copied, so the result stays as it is when the window refills its list; a list
    // without items gives an empty result.
    QStringList l;
    QListWidget* list = FrmVfyUpload::instance()->ListPar;
    for (int i = 0; i < list->count(); ++i)
        l << list->item(i)->text();
    return l;
}

// Only the number of items and the chosen index matter; the texts are placeholders. clear, addItem
// and setCurrentIndex can each change the current index and set off the box's handlers, so the
// flag covers all three. It goes back to its earlier value, not to false, so that a caller who had
// raised it keeps it raised.
inline void Lista(QComboBox* box, int items, int index)
{
    const bool filling = General::AggiornamentoInCorso;
    General::AggiornamentoInCorso = true; // a test filler sends nothing
    box->clear();
    for (int i = 0; i < items; ++i)
        box->addItem(QStringLiteral("Item %1").arg(i));
    box->setCurrentIndex(index);
    General::AggiornamentoInCorso = filling;
}

// setText emits textChanged but neither textEdited nor editingFinished, so handlers waiting for a
// user's typing do not run. The update flag is not raised here, unlike in Lista.
inline void Testo(QLineEdit* box, const char* text)
{
    box->setText(QLatin1String(text));
}

inline void Valido()
{
    General::TipoAppli = 1;
    // The version is held in hundredths: 528 stands for DSP 5.28.
    General::VersioneDSP = 528;
    General::FattorePressione = 100;
    frmMain* m = frmMain::instance();
    FrmAdvanced* a = FrmAdvanced::instance();
    FrmEVCfg* ev = FrmEVCfg::instance();
    FrmTable* t = FrmTable::instance();

    Lista(m->Cmb0CtrlSignal, 2, 0);
    Lista(m->Cmb0Position, 2, 1);
    Testo(m->TKp2P, "2");
    Testo(m->TKp2N, "3");
    Testo(m->TSoftLimInf, "5");
    Testo(m->TSoftLimSup, "95");
    Lista(m->CmbOpzLim[0], 4, 1);
    Lista(m->CmbOpzLim[1], 4, 2);
    Testo(m->TFattVN, "10");
    Testo(m->TFattVP, "20");
    Testo(m->TSecCorsaN, "12.5");
    Testo(m->TSecCorsaP, "11");
    Testo(m->TBandaMorta, "0.5");
    // Trips are numbered from 1, so element 0 is left alone. The positions become 10, 20, 30 and
    // 40, and only trip 2 gets index 1 as its on status.
    for (size_t i = 1; i <= 4; ++i) {
        General::TripsMode[i] = 2;
        m->TPosTrip[i]->setText(QString::number(10 * i));
        Lista(m->CmbTripEndMode[i], 3, 0);
        Lista(m->CmbTripOnStatus[i], 2, i == 2 ? 1 : 0);
    }
    General::SignErrMode = 2;
    Testo(m->TSerrLimInf, "3");
    Testo(m->TSerrLimSup, "22");
    Testo(m->TSerrTime, "5");
    Lista(m->CmbSignErrEndMode, 3, 1);
    Testo(m->TSerrPos, "50");
    Lista(m->CmbOpzAnalogOut[0], 12, 2);
    Lista(m->CmbOpzAnalogOut[1], 12, 3);
    General::PosErrMode = 2;
    Testo(m->TPosErrToll, "25");
    Testo(m->TPosErrTime, "10");
    Testo(m->TPosWarnToll, "3");
    Testo(m->TPosWarnTime, "10");
    General::PressLimMode = 2;
    Lista(m->CmbPressErrEndMode, 3, 0);
    m->PressLim = 5;
    Testo(m->TPressErrTime, "250");
    General::PowerErrMode = 2;
    Lista(m->CmbPowerErrEndMode, 3, 0);
    Testo(m->TPowerLimInf, "33");
    Testo(m->TPowerLimSup, "45");
    General::ProbeErrMode = 3;
    Lista(m->CmbProbeErrEndMode, 3, 1);

    Lista(m->CmbSistemaMisura, 2, 0);
    Lista(m->CmbLanguage, 5, 1);
    Testo(m->TInpRangeL, "4");
    Testo(m->TInpRangeH, "20");
    Testo(m->TSDPreTrTime, "8");
    Testo(m->TSDLTime, "60");
    Testo(a->TTripDelay, "20");
    Testo(a->TPartNumber, "1234"); // the device identifier: 1 to 32767
    // X takes only its inner points 1 to 9 (10 to 90), Y all of 0 to 10 (0 to 100). Where both are
    // written they are equal, so the table is a straight line.
    for (size_t k = 1; k <= 9; ++k)
        t->TX[k]->setText(QString::number(10 * k));
    for (size_t k = 0; k <= 10; ++k)
        t->TY[k]->setText(QString::number(10 * k));
    Lista(m->CmbInput, 2, 0);
    General::OpzDigitalOut = {0x10001, 2, 3};
    Testo(ev->TxtEvNumber, "2");

    Testo(a->T0Geom, "3500");
    Testo(a->TMinSpola, "-3100");
    Testo(a->TMaxSpola, "3100");
    Testo(a->TStepIniziale, "30");
    Testo(a->TStepRegime, "14");
    Testo(a->TRampa, "100");
    Lista(a->CmbCamMode, 2, 0);
    Testo(a->TUsrGain, "1");
    Testo(a->TUsrOffset, "0");
    Testo(a->TDSPSParam[0], "9000");
    General::FrictionErrMode = 3;
    Testo(m->TSogliaRall, "1");
    Testo(m->TSogliaRallCF, "2");
    Testo(m->TFattIntegrale, "10");
    Lista(a->CmbOnMode, 3, 2);
    Testo(a->TSpoolRangeCali, "7000");
    Testo(m->TTargetFECTInf, "5");
    Testo(m->TTargetFECTSup, "95");
    Testo(ev->txtZBLTime, "30");
    Testo(a->TSftCutoffFactor, "50");
    Testo(a->TNCampFilter, "0");

    Testo(a->TActLImInf, "2000");
    Testo(a->TActLimSup, "5000");
    Testo(a->TConv4mA, "12488");
    Testo(a->TConv20mA, "62064");
    Lista(a->CmbProbeType, 4, 1);
    Testo(a->TProbeConst, "100"); // within 100 to 3000, the range of that probe
    Lista(a->CmbPropValveType, 3, 1);
    Lista(a->CmbCalibType, 1, 0);
    Testo(a->TStep0, "3800");
    Testo(a->TStep0N, "3700");
    Testo(a->TStep0P, "3900");
    Testo(a->TPosIndex, "1700");
    const char* const cali[6] = {"180", "2050", "4095", "0", "500", "1000"};
    // The 18 boxes are three groups of six with the same values: box 10 takes cali[4], "500", as
    // boxes 4 and 16 do.
    for (size_t k = 0; k < 18; ++k)
        a->TCaliPress[k]->setText(QLatin1String(cali[k % 6]));
    Testo(a->TConv4mAOut[0], "792");
    Testo(a->TConv4mAOut[1], "792");
    Testo(a->TConv20mAOut[0], "4011");
    Testo(a->TConv20mAOut[1], "4011");
    a->LbSensPosVal->setText(QStringLiteral("1"));
}

} // namespace UploadSet
