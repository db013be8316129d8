/*
 * Fills the program's shared windows and the General globals with one known configuration. Imposta
 * resets the globals, sets the type-dependent ones, then writes the windows one after another:
 * most boxes through Sel and Testi, while the digital output and valve windows get theirs by
 * setting General words and calling Data2Form. The windows are single instances that outlive a
 * test, so Ripristina puts back the globals, the clock and the recorded messages but leaves the
 * widget contents as they were filled. Each test therefore needs its own call to Imposta before it
 * looks at the windows.
 */
#pragma once
// A fixed configuration shown in the windows, as a read-back or a loaded
// file would leave it, for the configuration report's tests.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "common/Messages.h"
#include "common/frmAbout.h"
#include "mainwindow/frmMain.h"
#include "records/UtilRtf.h"

#include <QLocale>
#include <QStringList>

namespace ConfigFissa {

// Selects `testo` in the combo; an empty combo first gets the program's
// own list for it, so that tests run later in the same process find it.
inline void Sel(QComboBox* box, const QStringList& lista, const QString& testo)
{
    // A combo that already has entries keeps them, and lista is then ignored.
    if (box->count() == 0)
        box->addItems(lista);
    // findText by default matches the whole text, case and spaces included, and gives -1 when
    // nothing matches.
    int i = box->findText(testo);
    // A text that is not in the list is appended and its index is the last one: with three entries
    // and no match the count becomes 4 and i becomes 3. The combo thus always ends up showing
    // testo.
    if (i < 0) {
        box->addItem(testo);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
}

// The texts are read as UTF-8, which the accented letter in the HART message relies on. The box
// pointers are used unchecked, so the windows must already have built their widgets.
inline void Testi(std::initializer_list<std::pair<QLineEdit*, const char*>> caselle)
{
    for (const auto& [box, testo] : caselle)
        box->setText(QString::fromUtf8(testo));
}

// Pneumatic (type 1, firmware 5.30, high-speed link) or hydraulic (type 2,
// firmware 4.19, HART).
inline void Imposta(int tipo)
{
    // Any type other than 1 takes the hydraulic values, though TipoAppli still stores the number
    // passed in.
    const bool pneumatico = tipo == 1;
    // Default-constructed QLocale objects use the point as decimal separator from here on,
    // whatever the machine's settings.
    QLocale::setDefault(QLocale::c());
    // Comes before the assignments below, so that the reset cannot undo them.
    General::Reset();
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    General::TipoAppli = static_cast<int16_t>(tipo);
    General::MCom = pneumatico ? 0 : 1;
    // The firmware number times one hundred: 5.30 gives 530. The letter in the "4.19a" shown in
    // the about window has no place in this number.
    General::VersioneDSP = pneumatico ? 530 : 419;
    General::NomeTipoAppli = pneumatico ? QStringLiteral("PNEUMATIC") : QStringLiteral("HYDRAULIC");
    // Stays true while the widgets are being written and drops to false as the very last step.
    General::AggiornamentoInCorso = true;
    // A fixed clock makes the time in the report repeatable. Day, month, hour and minute are all
    // single digits, so missing zero padding would show.
    UtilRtf::Adesso = [] { return QDateTime(QDate(2026, 3, 7), QTime(9, 5, 42)); };

    frmAbout* info = frmAbout::instance();
    Testi({{info->txtYVVersion, "0.1.0"},
           {info->TSwHc12, pneumatico ? "2.31" : "1.18b"},
           {info->TSwDsp, pneumatico ? "5.30" : "4.19a"},
           {info->TSwPld, "1.2"},
           {info->THARTRevision, "7"},
           {info->TDeviceRevision, "3"}});

    frmMain* m = frmMain::instance();
    const QStringList notDef{QStringLiteral("Not Def.")};
    const QStringList fine{QStringLiteral("Auto"), QStringLiteral("Wait Ack"), QStringLiteral("Wait No Err")};
    // The trailing space in "Stem In " is part of the entry; selecting it without the space would
    // append a second one.
    const QStringList stelo{QStringLiteral("Stem In "), QStringLiteral("Stem Out")};
    const QStringList limiti{QStringLiteral("Off"), QStringLiteral("Limit"), QStringLiteral("Cut Off"),
                             QStringLiteral("Soft Cut Off")};
    const QStringList analogiche{QStringLiteral("Off"),       QStringLiteral("ReqPos"),         QStringLiteral("ActPos"),
                                 QStringLiteral("Input"),     QStringLiteral("Out1 (PA)"),      QStringLiteral("Out2 (PB)"),
                                 QStringLiteral("Pressure Delta"), QStringLiteral("Temp TE"), QStringLiteral("Supply (PI)"),
                                 QStringLiteral("Power VI"), QStringLiteral("User ActPos"),    QStringLiteral("Wave")};
    Sel(m->Cmb0CtrlSignal, stelo, QStringLiteral("Stem Out"));
    Sel(m->Cmb0Position, stelo, QStringLiteral("Stem In "));
    Sel(m->CmbOpzLim[0], limiti, QStringLiteral("Cut Off"));
    Sel(m->CmbOpzLim[1], limiti, pneumatico ? QStringLiteral("Limit") : QStringLiteral("Soft Cut Off"));
    Sel(m->CmbInput, {QStringLiteral("Linear"), QStringLiteral("Customer")}, QStringLiteral("Customer"));
    Sel(m->CmbOpzAnalogOut[0], analogiche, QStringLiteral("ActPos"));
    Sel(m->CmbOpzAnalogOut[1], analogiche, QStringLiteral("Pressure Delta"));
    Sel(m->CmbPowerErrEndMode, fine, QStringLiteral("Auto"));
    Sel(m->CmbSignErrEndMode, fine, QStringLiteral("Wait Ack"));
    Sel(m->CmbPressErrEndMode, fine, QStringLiteral("Wait No Err"));
    Sel(m->CmbProbeErrEndMode, fine, QStringLiteral("Auto"));
    // These arrays are used from index 1. The end modes follow n % 3: Wait Ack, Wait No Err, Auto,
    // then Wait Ack again, while odd trips get "E" and even ones "nE".
    for (size_t n = 1; n <= 4; ++n) {
        Sel(m->CmbTripEndMode[n], fine, fine[static_cast<qsizetype>(n % 3)]);
        Sel(m->CmbTripOnStatus[n], {QStringLiteral("nE"), QStringLiteral("E")},
            n % 2 ? QStringLiteral("E") : QStringLiteral("nE"));
        // Trip 1 gets Freeze, trips 2 to 4 get SSD1 to SSD3.
        m->TxtTripErrMode[n]->setText(n == 1 ? QStringLiteral("Freeze") : QStringLiteral("SSD%1").arg(n - 1));
        // Gives 24.5, 49.5, 74.5 and 99.5, a different position for each trip.
        m->TPosTrip[n]->setText(QString::number(25 * n - 0.5));
    }
    Sel(m->CmbSistemaMisura, {QStringLiteral("Metric"), QStringLiteral("Imperial")}, QStringLiteral("Metric"));
    Sel(m->CmbLanguage,
        {QStringLiteral("ITA"), QStringLiteral("ENG"), QStringLiteral("FRA"), QStringLiteral("DEU"), QStringLiteral("ESP")},
        QStringLiteral("ENG"));
    // Some values are awkward on purpose of coverage: decimal commas as well as points, spaces
    // around the long address, and braces and a backslash, which are control characters in RTF.
    // The hex escapes end only because the next letter is not a hex digit.
    Testi({{m->TSoftLimInf, "-2.5"},       {m->TSoftLimSup, "102"},        {m->TKp2P, "1.25"},
           {m->TKp2N, "0,8"},              {m->TSecCorsaP, "12.5"},        {m->TSecCorsaN, "11"},
           {m->TFattVP, "3"},              {m->TFattVN, "4"},              {m->TBandaMorta, "0.5"},
           {m->TFattIntegrale, "20"},      {m->TSogliaRall, "5"},          {m->TSogliaRallCF, "2"},
           {m->TTargetFECTInf, "1.5"},     {m->TTargetFECTSup, "98.5"},    {m->TInpRangeL, "4"},
           {m->TInpRangeH, "20,0"},        {m->TxtPosErrMode, "SSD1"},     {m->TPosErrToll, "5"},
           {m->TPosErrTime, "2.5"},        {m->TPosWarnToll, "3"},         {m->TPosWarnTime, "10"},
           {m->TxtPowerErrMode, "Off"},    {m->TPowerLimInf, "18"},        {m->TPowerLimSup, "30"},
           {m->TxtSignErrMode, "Freeze"},  {m->TSerrLimInf, "3.8"},        {m->TSerrLimSup, "20.5"},
           {m->TSerrTime, "250"},          {m->TSerrPos, "50"},            {m->TxtPressErrMode, "Warning"},
           {m->TPressLimInf, "2,5"},       {m->TPressErrTime, "1500"},     {m->TxtProbeErrMode, "SSD2"},
           {m->TxtFrictionErrMode, "Warning"}, {m->TLCDContrast, "7"},     {m->txtDeviceIdentifier, "123456"},
           {m->txtPollingAddress, "0"},    {m->txtLongAddress, " 26 0A 01 E2 40 "},
           {m->txtHARTTag, "FV-101"},      {m->txtHARTDate, "12/24/2025"}, {m->txtHARTDesc, "Feed {valve} \\ 2"},
           {m->txtHARTMessage, "Checked by J. M\xc3\xbcller"}});
    m->LbTPressLimInf->setText(QStringLiteral(" [bar]"));
    // Indexes 4 and 5 belong to the main window; 0 to 3 are set on the advanced window further
    // down.
    m->CkCutoffMode[4]->setChecked(true);
    m->CkCutoffMode[5]->setChecked(false);

    FrmTable* t = FrmTable::instance();
    // Eleven points, X from 0 to 100 in tens and Y the square of the index. The two special Y
    // values must be written after this loop, which would otherwise overwrite them with 9 and 100.
    for (size_t i = 0; i <= 10; ++i) {
        t->TX[i]->setText(QString::number(10.0 * static_cast<double>(i)));
        t->TY[i]->setText(QString::number(static_cast<double>(i * i)));
    }
    t->TY[3]->setText(QStringLiteral("12345.6")); // wider than its column: written whole
    t->TY[10]->setText(QString());                // no number: six blanks

    // Digital outputs: rows 17 to 20 set as well.
    General::OpzDigitalOut = {0x1E0005, 0x020102, 0x148000};
    // Runs after the words are assigned. The first has bits 0, 2 and 17 to 20 set, the second bits
    // 1, 8 and 17, the third bits 15, 18 and 20.
    FrmDigOutCfg::instance()->Data2Form();

    FrmEVCfg* ev = FrmEVCfg::instance();
    ev->TxtEvNumber->setText(QStringLiteral("2"));
    ev->txtZBLTime->setText(QStringLiteral("3.5"));
    // Five groups of three bits, holding 3, 4, 3, 2 and 1 from the lowest group up.
    General::OpzSafetySd = 0b001'010'011'100'011;
    General::EvCfg2 = 0b1010'0011;
    // Three groups of two bits, holding 0, 1 and 2 from the lowest up, so that each group differs.
    General::OpzSSDSpool = 0b10'01'00;
    ev->Data2Form();

    FrmAdvanced* a = FrmAdvanced::instance();
    Sel(a->CmbProbeType, {QStringLiteral("LVDT"), QStringLiteral("MicroPulse"), QStringLiteral("20-4mA")},
        QStringLiteral("MicroPulse"));
    Sel(a->CmbCamMode, {QStringLiteral("Normal"), QStringLiteral("Inverted")}, QStringLiteral("Inverted"));
    Sel(a->CmbOnMode, {QStringLiteral("Out Of Service"), QStringLiteral("In Service"), QStringLiteral("No Change")},
        QStringLiteral("In Service"));
    // The first entry is also the start of the second; the whole-text match in Sel keeps them
    // apart.
    Sel(a->CmbHARTMode, {QStringLiteral("Time Management"), QStringLiteral("Time Management (Performance)")},
        QStringLiteral("Time Management"));
    Sel(a->CmbPropValveType, {QStringLiteral("12V 2.2A"), QStringLiteral("12V 2.6A"), QStringLiteral("18V 1.3A")},
        QStringLiteral("12V 2.6A"));
    Sel(a->CmbCalibType, {QStringLiteral("Autosearch")}, QStringLiteral("Autosearch"));
    // TKSteps holds a text that is not a number, next to TKStepsM with four decimals.
    Testi({{a->TProbeConst, "1.234"},    {a->TDSPSParam[0], "50"},    {a->TDSPSParam[1], "11"},
           {a->TDSPSParam[2], "12"},     {a->TDSPSParam[3], "13"},    {a->TActLImInf, "-5"},
           {a->TActLimSup, "105"},       {a->TUsrGain, "1"},          {a->TUsrOffset, "0"},
           {a->TStep0, "1200"},          {a->TStep0N, "1100"},        {a->TStep0P, "1300"},
           {a->TPosIndex, "400"},        {a->TPosIndexOri, "410"},    {a->TSpoolRangeCali, "900"},
           {a->T0Geom, "12.5"},          {a->TMinSpola, "-300"},      {a->TMaxSpola, "300"},
           {a->TStepIniziale, "200"},    {a->TStepRegime, "1500"},    {a->TRampa, "40"},
           {a->TKStepsM, "1234.5678"},   {a->TKSteps, "n/a"},         {a->TErrStep, "3"},
           {a->TLastStepErr, "1"},       {a->TxtSpoolRange, "880"},   {a->txtMinSpolaMis, "-290"},
           {a->txtMaxSpolaMis, "295"},   {a->TConv4mA, "6553"},       {a->TConv20mA, "32767"},
           {a->TConv4mAOut[0], "800"},   {a->TConv20mAOut[0], "4000"}, {a->TConv4mAOut[1], "810"},
           {a->TConv20mAOut[1], "4010"}, {a->TNCampFilter, "8"},      {a->TPartNumber, "4711"},
           {a->TTripDelay, "200"},       {a->TSftCutoffFactor, "1.5"}, {a->TPVM1min, "100"},
           {a->TPVM1max, "900"},         {a->TPVM2min, "120"},        {a->TPVM2max, "880"}});
    a->TEncoder->setText(QStringLiteral("1024"));
    a->TStepMotor->setText(QStringLiteral("998"));
    a->TPV1_1A->setText(QStringLiteral("512"));
    a->TPV2_1A->setText(QStringLiteral("520"));
    // Runs from 100 to 729 in steps of 37, so no two cells are equal and a swapped pair would be
    // noticed.
    for (size_t i = 0; i < 18; ++i)
        a->TCaliPress[i]->setText(QString::number(100 + 37 * static_cast<int>(i)));
    a->CkFullSpeed[0]->setChecked(true);
    a->CkFullSpeed[1]->setChecked(false);
    // Only the first and last of the four are checked.
    for (size_t i = 0; i < 4; ++i)
        a->CkCutoffMode[i]->setChecked(i == 0 || i == 3);
    a->CkFeedBackEV->setChecked(true);
    General::AggiornamentoInCorso = false;
}

inline void Ripristina()
{
    // Empties the clock hook, so the fixed time does not carry over into later tests.
    UtilRtf::Adesso = nullptr;
    General::Reset();
    MsgBoxTest::Clear();
}

} // namespace ConfigFissa
