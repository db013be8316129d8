/*
 * Edits one value of the window through the shared FrmSendPar dialog. EditorePer maps a box to a
 * description (caption, variable number, limits, factors, HART commands), built by the small
 * helpers that each add one aspect to a row. ApriEditore takes that description, refreshes it from
 * the device when a HART write needs the neighbouring values, fills the dialog and shows it.
 * Afterwards the box is updated from the dialog's text when a parameter file is edited, or by
 * reading the variable back on the high-speed link. The password goes through a dialog of its own.
 */
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmSendPwd.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"

#include <algorithm>

namespace {

bool Numerico(const QLineEdit* b)
{
    return IsNumericText(b->text());
}

bool TuttiNumerici(std::initializer_list<const QLineEdit*> boxes)
{
    for (const QLineEdit* b : boxes)
        if (!Numerico(b))
            return false;
    return true;
}

// A row of the editor table: caption, variable, limits, factor.
FrmAdvanced::Editore Riga(const QString& caption, int var, double inf, double sup, double factor = 1)
{
    FrmAdvanced::Editore e;
    e.caption = caption;
    e.var = var;
    e.limInf = inf;
    e.limSup = sup;
    e.fatMolt = factor;
    return e;
}

// Adds the slider's factor and number format to a row; a row that skips this keeps the defaults of
// Editore.
FrmAdvanced::Editore Slider(FrmAdvanced::Editore e, double factor, const QString& format)
{
    e.fatSlider = factor;
    e.formato = format;
    return e;
}

// Adds the HART write command and the parameter it changes. With readFirst set, ApriEditore runs
// readCmd before the dialog opens; callers set it when a value belonging to the same block is not
// known yet.
FrmAdvanced::Editore Hart(FrmAdvanced::Editore e, int cmd, int par, bool readFirst = false, int readCmd = 0)
{
    e.setHart = true;
    e.hartCmd = cmd;
    e.hartPar = par;
    if (readFirst)
        e.letturaHart = {readCmd};
    return e;
}

// Marks a row that EditorePer withdraws at its end when the link is HART.
FrmAdvanced::Editore SoloLink0(FrmAdvanced::Editore e)
{
    e.soloAltaVelocita = true;
    return e;
}

} // namespace

// Returns nothing when the box has no editor on this link or in this mode. It reads widgets and
// global state and sends nothing to the device: keep it so, because the window also calls it for
// its read-only boxes just to choose their colour. Some limits depend on the text of other boxes,
// so a result is good only until those change.
std::optional<FrmAdvanced::Editore> FrmAdvanced::EditorePer(QWidget* box)
{
    const bool hart = General::MCom == 1;
    const bool dev = General::ModoDebug;
    std::optional<Editore> r;
    auto set = [&r](const Editore& e) { r = e; };

    if (box == TProbeConst) {
        const int type = CmbProbeType->currentIndex();
        // Types 2 and 3 get limits 10 to 800 with factor 10; the other types, and no selection
        // (-1), get 100 to 3000 with factor 1.
        const bool mA = type == 2 || type == 3;
        Editore e = mA ? Riga(QStringLiteral("Probe Constant"), 58, 10, 800, 10)
                       : Riga(QStringLiteral("Probe Constant"), 58, 100, 3000);
        set(Hart(e, 131, 1,
                 !Numerico(TProbeConst) || CmbProbeType->currentIndex() < 0 || CmbCalibType->currentIndex() < 0,
                 132));
    } else if (box == TDSPSParam[0]) {
        Editore e = Riga(LDSPSParam0->text(), 253, 0, 12000);
        set(Hart(e, 220, 1, !TuttiNumerici({TDSPSParam[0], TDSPSParam[1], TDSPSParam[2], TDSPSParam[3]}), 221));
    } else if (box == TActLImInf || box == TActLimSup) {
        // Without developer mode these two limits have no editor; with it they still need the
        // high-speed link.
        if (!dev)
            return std::nullopt;
        Editore e = box == TActLImInf ? Riga(QStringLiteral("ActLimInf"), 62, 0, 30000)
                                      : Riga(QStringLiteral("ActLimSup"), 63, 0, 20000);
        set(SoloLink0(e));
    } else if (box == TUsrGain) {
        Editore e = Riga(QStringLiteral("Gain"), 192, -5, 5, 100);
        set(SoloLink0(Slider(e, 100, QStringLiteral("0.00"))));
    } else if (box == TUsrOffset) {
        Editore e = Riga(QStringLiteral("Offset"), 193, -300, 300, 100);
        set(SoloLink0(Slider(e, 100, QStringLiteral("0.00"))));
    } else if (box == TStep0) {
        // Variables 59 and 67 also stand behind PWM boxes further down, with other captions and
        // limits, so the row is chosen by the box and not by the variable number.
        Editore e = Riga(QStringLiteral(" Step0"), 59, 1000, 5000);
        set(Hart(e, 186, 1, !TuttiNumerici({TStep0, TStep0N, TStep0P, TPosIndex}), 187));
    } else if (box == TPosIndex) {
        Editore e = Riga(QStringLiteral(" PosIndex0"), 67, -3500, 3500);
        set(SoloLink0(e));
    } else if (box == TSpoolRangeCali) {
        Editore e = Riga(QStringLiteral("Spool Range"), 52, 0, 10000);
        set(Hart(e, 183, 1));
    } else if (box == T0Geom) {
        Editore e = Riga(QStringLiteral("Geometric Zero Spool"), 144, 0, 6000);
        set(Hart(e, 231, 1, !Numerico(T0Geom), 232));
    } else if (box == TMinSpola || box == TMaxSpola) {
        // The two ranges meet at 0, so the minimum cannot pass the maximum. Both limits share one
        // HART command, with parameter 1 for the minimum and 2 for the maximum.
        const bool min = box == TMinSpola;
        Editore e = min ? Riga(QStringLiteral("Spool Min Limit"), 148, -4200, 0)
                        : Riga(QStringLiteral("Spool Max Limit"), 146, 0, 4200);
        set(Hart(e, 252, min ? 1 : 2, !TuttiNumerici({TMinSpola, TMaxSpola}), 213));
    } else if (box == TStepIniziale || box == TStepRegime || box == TRampa) {
        // One HART command writes all three values, so a missing number in any of them calls for a
        // read, even when another one is edited.
        const bool read = !TuttiNumerici({TStepIniziale, TStepRegime, TRampa});
        Editore e;
        if (box == TRampa) {
            e = Riga(QStringLiteral("Acceleration Time [msec]"), 163, 0, 200);
        } else if (dev) {
            e = box == TStepIniziale ? Riga(QStringLiteral("Initial Step Delay"), 161, 0, 10000)
                                     : Riga(QStringLiteral("Final Step Delay"), 162, 0, 10000);
        } else if (box == TStepIniziale) {
            // 14 <= final step delay <= initial step delay <= 100.
            const double other = LeadingNumber(TStepRegime->text());
            // A final delay of 30 gives a range of 30 to 100 here; one of 10 leaves it at 14 to
            // 100.
            e = Riga(QStringLiteral("Initial Step Delay"), 161, other > 14 ? other : 14, 100);
        } else {
            const double other = LeadingNumber(TStepIniziale->text());
            // An initial delay of 60 narrows this range to 14 to 60.
            e = Riga(QStringLiteral("Final Step Delay"), 162, 14, other < 100 ? other : 100);
        }
        const int slot = box == TStepIniziale ? 1 : box == TStepRegime ? 2 : 3;
        set(Hart(e, 203, slot, read, 204));
    } else if (box == TPVM1min || box == TPVM1max || box == TPVM2min || box == TPVM2max) {
        const bool read = !TuttiNumerici({TPVM1min, TPVM1max, TPVM2min, TPVM2max});
        Editore e;
        if (box == TPVM1min)
            e = Hart(Riga(QStringLiteral(" PWM_min"), 59, 0, 4000), 186, 1, read, 187);
        else if (box == TPVM1max)
            e = Hart(Riga(QStringLiteral(" PWM_Max"), 60, 0, 8000), 186, 2, read, 187);
        else if (box == TPVM2min)
            e = Hart(Riga(QStringLiteral(" PWM_min"), 61, 0, 4000), 186, 3, read, 187);
        else
            e = Hart(Riga(QStringLiteral(" PWM_Max"), 67, 0, 8000), 186, 4, read, 187);
        set(e);
    } else if (box == TConv4mA || box == TConv20mA) {
        Editore e = box == TConv4mA ? Riga(QStringLiteral(" Conv4mA"), 64, 0, 65535)
                                    : Riga(QStringLiteral(" Conv20mA"), 65, 0, 65535);
        set(SoloLink0(e));
    } else if (box == TNCampFilter) {
        Editore e = Riga(QStringLiteral("Input Filter Elements (0-Old Filter) "), 273, 0, 2500);
        set(SoloLink0(e));
    } else if (box == TPartNumber) {
        Editore e = Riga(QStringLiteral("Part Number"), 145, 1, 32767);
        // ApriEditore then leaves the dialog's slider factor and format untouched.
        e.setSlider = false;
        set(Hart(e, 149, 1, !Numerico(TPartNumber), 236));
    } else if (box == TTripDelay) {
        Editore e = Riga(QStringLiteral(" Trips Detection Time"), 188, 0, 1000);
        set(SoloLink0(e));
    } else if (box == TSPIFailCnt) {
        Editore e = Riga(QStringLiteral("SPI CheckSum Fail Counter"), 159, 0, 3500);
        e.setSlider = false;
        // The box shows a counter, so a number typed in the dialog is not copied into it when a
        // file is edited.
        e.copiaIndietro = false;
        set(SoloLink0(Hart(e, -1, 0)));
    } else if (box == TSftCutoffFactor) {
        Editore e = Riga(QStringLiteral("Soft CutOff Factor"), 268, 0, 100, 300);
        set(SoloLink0(Slider(e, 10, QStringLiteral("0.0"))));
    }
    // Box i has variable 164 + i and HART parameter 100 * i + 100: i = 2 gives 166 and 300.
    // Testing r ends the loop at the first match and skips it when a branch above has already
    // found the box.
    for (size_t i = 0; i < TCaliPress.size() && !r; ++i)
        if (box == TCaliPress[i]) {
            Editore e = Riga(TCaliPress[i]->toolTip(), 164 + static_cast<int>(i), 0, 8000);
            set(Hart(e, 137, 100 * static_cast<int>(i) + 100, !Numerico(TCaliPress[i]), 135));
        }
    for (size_t i = 0; i < TDbgInteg.size() && !r; ++i)
        if (box == TDbgInteg[i]) {
            if (!dev)
                return std::nullopt;
            Editore e = Riga(QStringLiteral("Integral Debug"), 620 + static_cast<int>(i), -1000, 1000);
            e.copiaIndietro = false;
            set(Hart(e, -1, 0));
        }
    // The two outputs have neighbouring variables: 182 and 183 for the 4 mA boxes, 184 and 185 for
    // the 20 mA ones.
    for (size_t i = 0; i < 2 && !r; ++i) {
        const int k = static_cast<int>(i);
        if (box == TConv4mAOut[i]) {
            Editore e = Riga(QStringLiteral(" Conv4mA"), 182 + k, 0, 4096);
            set(SoloLink0(e));
        } else if (box == TConv20mAOut[i]) {
            Editore e = Riga(QStringLiteral(" Conv20mA"), 184 + k, 0, 4096);
            set(SoloLink0(e));
        }
    }
    // A setting has a block of variables with one for each channel: the frequency of channel index
    // 2 is 310 + 2 = 312. A channel without a match goes on to the next before the row is stored.
    for (size_t i = 0; i < 4 && !r; ++i) {
        const int k = static_cast<int>(i);
        Editore e;
        if (box == TAmplitude[i])
            e = Slider(Riga(QStringLiteral("Amplitude"), 300 + k, 0, 100, 100), 1, QStringLiteral("0.00"));
        else if (box == TFrequency[i])
            e = Slider(Riga(QStringLiteral("Frequency"), 310 + k, 0.01, 10, 100), 10, QStringLiteral("0.00"));
        else if (box == TOffset[i])
            e = Slider(Riga(QStringLiteral("Offset"), 320 + k, 0, 100, 100), 1, QStringLiteral("0.00"));
        else if (box == TNrCicli[i])
            e = Riga(QStringLiteral("Cycle Nr"), 330 + k, 0, 30000);
        else if (box == TNrSteps[i])
            e = Riga(QStringLiteral("Steps Number"), 360 + k, 0, 1000);
        else if (box == TStepDuration[i])
            e = Slider(Riga(QStringLiteral("Step Duration (s)"), 370 + k, 0.01, 300, 100), 10, QStringLiteral("0.00"));
        else
            continue;
        set(SoloLink0(e));
    }
    // Tested once after all the branches, so a new row needs only the SoloLink0 mark to be refused
    // over HART.
    if (r && r->soloAltaVelocita && hart)
        return std::nullopt;
    return r;
}

// Takes one edit from the double click to the updated box. The order counts: refusals come first,
// then the HART read, then the limits computed again from what was read, and the dialog is filled
// completely before Mostra shows it.
void FrmAdvanced::ApriEditore(QWidget* box)
{
    if (!box->isEnabled())
        return;
    auto e = EditorePer(box);
    if (!e)
        return;
    frmMain* m = frmMain::instance();
    // Refused before the dialog opens, with the one word: with no device,
    // or a silent one, the value could not be sent (a parameter file shown
    // on the high-speed link takes it without one).
    if (m->ModificaSenzaDispositivo())
        return;
    if (General::MCom == 1 && !e->letturaHart.isEmpty()) {
        // The write carries the whole block: the device's values first.
        const int cmd = e->letturaHart.constFirst();
        // Command 135 delivers its values in parts, asked for with parameters 1 to 3 as in
        // RefreshHart; the other commands need a single request.
        if (cmd == 135) {
            for (int p = 1; p <= 3; ++p)
                m->HARTRunRequest(135, p);
        } else {
            m->HARTRunRequest(cmd, 0);
        }
        // Limits that hang on other boxes follow what the device sent.
        e = EditorePer(box);
        if (!e)
            return;
    }
    FrmSendPar* d = FrmSendPar::instance();
    d->LbErr->setVisible(false);
    d->LbNomePar->setText(e->caption);
    d->LimInf = e->limInf;
    d->LimSup = e->limSup;
    d->FatMolt = e->fatMolt;
    // Rows without a slider pass neither the factor nor the format.
    if (e->setSlider) {
        d->FatSlider = e->fatSlider;
        d->FormatStr = e->formato;
    }
    d->lNumPar = e->var;
    // The box may be an entry box or a label; both give the dialog its starting text, but only an
    // entry box gets text copied back below.
    if (auto* line = qobject_cast<QLineEdit*>(box))
        d->TParGen->setText(line->text());
    else if (auto* label = qobject_cast<QLabel*>(box))
        d->TParGen->setText(label->text());
    if (e->setHart) {
        d->HARTsetcmd = static_cast<int16_t>(e->hartCmd);
        d->HARTparcmd = static_cast<int16_t>(e->hartPar);
    }
    // What an In Service device locks (the probe constant and its first
    // parameter among it) goes to an idle valve only; the rest to a device
    // that told its type and state.
    const std::vector<QWidget*> fuori = ControlliFuoriServizio();
    d->Richiede = std::find(fuori.begin(), fuori.end(), box) != fuori.end() ? Cancello::Vincolo::FuoriServizio
                                                                             : Cancello::Vincolo::Scrittura;
    d->Mostra();
    // Cancel unloads the dialog: what it left is read from the one in use.
    FrmSendPar* after = FrmSendPar::instance();
    // Any value other than -1 ends the edit here, with the box unchanged and nothing read back.
    if (after->Ok != -1)
        return;
    // With a parameter file the dialog's text is the only source for the box. On the high-speed
    // link the variable is asked for instead: 58 becomes the request 003A0, four hex digits and a
    // final 0 for a read.
    if (General::OrigineDati == 2) {
        if (e->copiaIndietro)
            if (auto* line = qobject_cast<QLineEdit*>(box))
                line->setText(after->TParGen->text());
    } else if (General::MCom == 0) {
        // The device acknowledges a write without its value, and some of
        // these variables are in no tab's list of static reads: read it
        // back, after the write, so that the box shows what the device holds.
        m->SendChar(HexWord(e->var) + QStringLiteral("0"));
    }
}

// The password has no row in EditorePer, so the refusal that ApriEditore makes for the other boxes
// is repeated here.
void FrmAdvanced::TPassword_DblClick()
{
    // As the other boxes: refused before the dialog opens when the new
    // password could not be sent.
    if (frmMain::instance()->ModificaSenzaDispositivo())
        return;
    FrmSendPwd::Apri();
    // A parameter set loaded from a file is edited without a device: the
    // box keeps what the user left in the dialog.
    if (General::OrigineDati == 2)
        TPassword->setText(FrmSendPwd::instance()->TestoLasciato());
}
