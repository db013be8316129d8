// The error and trip mode boxes of the main window and their chooser.
#include "advanced/FrmEVCfg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "device/HSReply.h"
#include "mainwindow/ErrModes.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/frmMain.h"

#include <QLineEdit>

namespace {

bool NonNumerico(const QLineEdit* box)
{
    return !IsNumericText(box->text());
}

// Sets where the chooser writes, then runs it.
void Scegli(int32_t& modo, QLineEdit* box, int kind, int32_t var, int16_t comando, int16_t parametro)
{
    FrmOpzErrMode* opz = FrmOpzErrMode::instance();
    opz->DSPsetcmd = var;
    opz->HARTsetcmd = comando;
    opz->HARTparcmd = parametro;
    ScegliErrMode(modo, box, kind);
}

} // namespace

void ScegliErrMode(int32_t& modo, QLineEdit* box, int kind)
{
    if (frmMain::instance()->RegistrazioneBloccaModifiche())
        return;
    FrmOpzErrMode* opz = FrmOpzErrMode::instance();
    int n = IntDaTesto(FrmEVCfg::instance()->TxtEvNumber->text());
    const bool contoValido = n >= 1 && n <= 3;
    if (!contoValido)
        n = 3;
    opz->LbWarnEv->setVisible(!contoValido);

    opz->OpzErrMode[2]->setEnabled(true);
    opz->OpzErrMode[3]->setEnabled(n > 0);
    opz->OpzErrMode[4]->setEnabled(n > 1);
    opz->OpzErrMode[5]->setEnabled(n > 2);
    for (int i : {6, 7, 9, 10, 11})
        opz->OpzErrMode[static_cast<size_t>(i)]->setEnabled(false);
    opz->OpzErrMode[8]->setEnabled(true);
    switch (kind) {
    case 1:
        opz->OpzErrMode[0]->setEnabled(false);
        opz->OpzErrMode[1]->setEnabled(false);
        opz->OpzErrMode[8]->setEnabled(false);
        break;
    case 2:
        opz->OpzErrMode[0]->setEnabled(true);
        opz->OpzErrMode[1]->setEnabled(true);
        break;
    case 5:
        for (int i : {0, 1, 6, 7})
            opz->OpzErrMode[static_cast<size_t>(i)]->setEnabled(true);
        opz->OpzErrMode[9]->setEnabled(General::VersioneDSP > 427);
        opz->OpzErrMode[10]->setEnabled(General::VersioneDSP > 509);
        opz->OpzErrMode[11]->setEnabled(General::VersioneDSP > 509);
        break;
    default:
        opz->OpzErrMode[0]->setEnabled(false);
        opz->OpzErrMode[1]->setEnabled(false);
        break;
    }
    opz->DeselezionaTutto();
    if (modo >= 0 && modo <= 11)
        opz->OpzErrMode[static_cast<size_t>(modo)]->setChecked(true);

    opz->flgAbort = -1; // a chooser closed any other way changes nothing
    opz->Esegui();
    if (opz->flgAbort)
        return;

    const int32_t valore = opz->valErrMode;
    int32_t* destinazione = &modo;
    auto applica = [destinazione, box, kind, valore] {
        *destinazione = valore;
        box->setText(TestoErrMode(valore, kind, true));
    };
    // Nothing went to the device: no mode chosen, or data loaded from a
    // file (the mode goes with the next upload).
    const bool nienteDaScrivere = valore == -1 || General::OrigineDati == 2;
    if (nienteDaScrivere || General::MCom == 1) {
        applica();
        return;
    }
    if (opz->ScritturaAccodata)
        frmMain::instance()->AttendiConferma(opz->DSPsetcmd, applica);
}

void frmMain::ResetErrModes()
{
    General::PosErrMode = General::PowerErrMode = General::SignErrMode = -1;
    General::PressLimMode = General::ProbeErrMode = General::FrictionErrMode = -1;
    for (int n = 1; n <= 4; ++n)
        General::TripsMode[static_cast<size_t>(n)] = -1;
}

void frmMain::TxtPosErrMode_DblClick()
{
    if (General::MCom == 1 &&
        (NonNumerico(TPosErrToll) || NonNumerico(TPosErrTime) || NonNumerico(TPosWarnToll) ||
         NonNumerico(TPosWarnTime) || General::PosErrMode == -1))
        HARTRunRequest(139, 0);
    Scegli(General::PosErrMode, TxtPosErrMode, 1, 85, 239, 1);
}

void frmMain::TxtSignErrMode_DblClick()
{
    if (General::MCom == 1 &&
        (NonNumerico(TSerrLimInf) || NonNumerico(TSerrLimSup) || NonNumerico(TSerrPos) ||
         General::SignErrMode == -1 || CmbSignErrEndMode->currentIndex() == -1))
        HARTRunRequest(143, 0);
    Scegli(General::SignErrMode, TxtSignErrMode, 2, 81, 241, 1);
}

void frmMain::TxtPressErrMode_DblClick()
{
    if (General::MCom == 1 &&
        (NonNumerico(TPressLimInf) || General::PressLimMode == -1 || CmbPressErrEndMode->currentIndex() == -1))
        HARTRunRequest(134, 0);
    Scegli(General::PressLimMode, TxtPressErrMode, 3, 95, 242, 1);
}

void frmMain::TxtPowerErrMode_DblClick()
{
    if (General::MCom == 1 &&
        (NonNumerico(TPowerLimInf) || NonNumerico(TPowerLimSup) || General::PowerErrMode == -1 ||
         CmbPowerErrEndMode->currentIndex() == -1))
        HARTRunRequest(136, 0);
    Scegli(General::PowerErrMode, TxtPowerErrMode, 4, 94, 240, 1);
}

void frmMain::TxtTripErrMode_DblClick(int trip)
{
    if (trip < 1 || trip > 4)
        return;
    const auto i = static_cast<size_t>(trip);
    if (General::MCom == 1 &&
        (NonNumerico(TPosTrip[i]) || General::TripsMode[i] == -1 || CmbTripEndMode[i]->currentIndex() == -1))
        HARTRunRequest(152, trip);
    Scegli(General::TripsMode[i], TxtTripErrMode[i], 5, 71 + trip, 243, static_cast<int16_t>(10 + trip));
}

void frmMain::TxtProbeErrMode_DblClick()
{
    // The probe fail has no HART command (its frame is hidden on HART).
    if (General::MCom == 1)
        return;
    Scegli(General::ProbeErrMode, TxtProbeErrMode, 6, 189, -1, 0);
}

void frmMain::TxtFrictionErrMode_DblClick()
{
    // No HART command carries the friction mode: on HART the box opens no
    // chooser, so no other group can be written by mistake.
    if (General::MCom == 1)
        return;
    Scegli(General::FrictionErrMode, TxtFrictionErrMode, 7, 267, -1, 0);
}

bool frmMain::ScritturaInviabile() const
{
    return General::StatoPorta >= 0 && General::OrigineDati != 2 && General::MCom == 0 && m_ComDSP &&
           !GrafInCorso;
}

void frmMain::AttendiConferma(int32_t var, std::function<void()> fatto)
{
    // A newer write of the variable: what an earlier one would have shown
    // is no longer the choice.
    m_confermeAbbandonate.erase(var);
    m_conferme[var] = std::move(fatto);
}

void frmMain::ConfermaScrittura(int32_t numPar, const QString& frame)
{
    if (numPar != 0 || (m_conferme.empty() && m_confermeAbbandonate.empty()))
        return;
    const int32_t var = HSReply(frame).field(1);
    auto it = m_conferme.find(var);
    if (it == m_conferme.end()) {
        // Later than the queue remembers its sends: still the device's
        // answer to the write given up, as no other write of the variable
        // has been asked for since.
        ConfermaTardiva(numPar, frame);
        return;
    }
    std::function<void()> fatto = std::move(it->second);
    m_conferme.erase(it);
    if (fatto)
        fatto();
}

void frmMain::AnnullaConferma(int32_t var)
{
    auto it = m_conferme.find(var);
    if (it == m_conferme.end())
        return;
    // Given up is not refused: on a line that delivers late the device may
    // have taken every send and its acknowledgements still be on their way.
    QElapsedTimer quando;
    quando.start();
    m_confermeAbbandonate[var] = {std::move(it->second), quando};
    m_conferme.erase(it);
}

void frmMain::ConfermaTardiva(int32_t numPar, const QString& frame)
{
    if (numPar != 0 || m_confermeAbbandonate.empty())
        return;
    // A device held up longer is taken for lost.
    std::erase_if(m_confermeAbbandonate, [](const auto& voce) { return voce.second.second.elapsed() > 30000; });
    const int32_t var = HSReply(frame).field(1);
    auto it = m_confermeAbbandonate.find(var);
    if (it == m_confermeAbbandonate.end())
        return;
    std::function<void()> fatto = std::move(it->second.first);
    m_confermeAbbandonate.erase(it);
    if (fatto)
        fatto();
}
