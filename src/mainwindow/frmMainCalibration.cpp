// The calibrations started from the main window: the stroke calibration and
// the two ends (4 mA, 20 mA) of the input signal. Each moves the valve on its
// own, so each asks first in FrmAlertCal; a running stroke calibration is
// stopped at once, without a question. A confirmed calibration is a command
// to the device, not a value of a parameter file: it goes to the device also
// while a file is shown.
#include "advanced/FrmWarMsg.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/General.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/frmMain.h"

namespace {

constexpr int kVarCalibrazione = 223;
constexpr int kVarCalib4mA = 231;
constexpr int kVarCalib20mA = 232;

// Prepares the confirmation and shows it; true when the user confirmed.
bool Conferma(const QString& cosa, const QString& pulsante, bool avviso, bool segnale)
{
    FrmAlertCal* d = FrmAlertCal::instance();
    d->LbCalibration->setText(cosa);
    d->CmdCalibration->setText(pulsante);
    d->LbWarning->setVisible(avviso);
    d->bUpload = 0;
    d->bSignalCalibration = segnale ? -1 : 0;
    d->Mostra();
    return d->Calibrazione == -1;
}

// Calibration of one end of the input signal.
void CalibraSegnale(frmMain* m, bool venti)
{
    // A calibration is refused before its question while the trend window
    // records: the status it sets is not polled meanwhile.
    if (m->RegistrazioneBloccaModifiche())
        return;
    if (m->SenzaDispositivo())
        return;
    const QString fine = venti ? QStringLiteral("20mA") : QStringLiteral("4mA");
    if (!Conferma(QStringLiteral("a calibration %1?").arg(fine), QStringLiteral("Start Calibration %1").arg(fine),
                  false, true))
        return;
    if (General::MCom == 1) {
        // The device's warning (e.g. the signal out of range) is read after
        // the calibration; each step only when the one before passed.
        if (!m->HARTRunRequest(venti ? 194 : 193, 0))
            return;
        if (!m->HARTRunRequest(200, 0))
            return;
        if (General::NumWarningDispositivo == 0)
            return;
        try {
            FrmWarMsg* w = FrmWarMsg::instance();
            w->NumWarning = General::NumWarningDispositivo;
            w->exec();
        } catch (...) {
            // Not being able to show the warning does not undo the calibration.
        }
        return;
    }
    // On the high-speed link the read request of the variable is the command.
    m->InviaAlDispositivo(HexWord(venti ? kVarCalib20mA : kVarCalib4mA) + QLatin1Char('0'));
}

} // namespace

void frmMain::CreaCalibrazioni()
{
    // A calibration may run without a click of this window (a device that
    // was calibrating when the program started): its ending is known from
    // the start.
    DispositivoPerso::Registra(this, [this](int) { return CalibrazionePersa(); });
}

QString frmMain::CalibrazionePersa()
{
    // A file's status word says nothing of a calibration in a device.
    if (General::OrigineDati == 2 || !CalibrazioneInCorso())
        return {};
    // Nothing reports the end of this calibration any more: "Cal. in prog."
    // ticked and "Stop Calibration" would stay so until another device
    // reports its own state, and the Stop would go to that device.
    Stato = static_cast<int16_t>(Stato & ~0x6);
    VisualizzaStato();
    CmdCalibration->setText(QStringLiteral("Start Calibration"));
    return QStringLiteral("Calibration stopped: %1.\nThe device may not have finished it: %2, check Cal. OK "
                          "and calibrate again if it is not ticked.")
        .arg(DispositivoPerso::Motivo(), DispositivoPerso::QuandoDiNuovo());
}

void frmMain::ComandoCalibrazione(int32_t tipo)
{
    if (General::MCom == 1) {
        // Over HART the one command starts and stops; the type is not sent.
        ChkStato[0]->setChecked(false);
        HARTRunRequest(128, 0);
        return;
    }
    // Stopping a running calibration goes out also while the trend window
    // records (starting one is refused before its question).
    InviaAlDispositivo(HexWord(kVarCalibrazione) + QLatin1Char('1') + HexWord(tipo), false, tipo == 0);
}

void frmMain::CmdCalibration_Click()
{
    // Start or stop, it is a command to the device.
    if (SenzaDispositivo())
        return;
    // With a parameter file shown the status word is the file's, not the
    // device's: the one command that stops a calibration would start one
    // on a device that runs none, so it is always confirmed then.
    if (General::OrigineDati != 2 && CalibrazioneInCorso()) {
        ComandoCalibrazione(0);
        return;
    }
    if (RegistrazioneBloccaModifiche())
        return;
    if (!Conferma(QStringLiteral("a calibration ?"), QStringLiteral("Start Calibration"), true, false))
        return;
    ComandoCalibrazione(FrmAlertCal::instance()->CalType);
}

void frmMain::CmdCalib4mA_Click()
{
    CalibraSegnale(this, false);
}

void frmMain::CmdCalib20mA_Click()
{
    CalibraSegnale(this, true);
}
