// The upload of the shown parameter set: the two Device menu entries, the
// interactive sequence (validation, verification, confirmation) and the
// writing, paced over the high-speed link or as the HART write-all.
#include "mainwindow/frmMain.h"

#include "common/General.h"
#include "common/Messages.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/ValoreSpunta.h"
#include "common/Conversions.h"
#include "records/ParametriWX.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

namespace {

const QString kProtezioneScrittura =
    QStringLiteral("DISABLE WRITE PROTECT FAILED! It's necessary to reset the controller!");

void Avanzamento(int valore)
{
    FrmWait* wait = FrmWait::instance();
    wait->ProgressBarWait->setValue(valore);
    if (wait->isVisible())
        wait->setFocus();
}

} // namespace

void frmMain::CreaUpload()
{
    MnuDevice->addSeparator();
    mnuUpload = MnuDevice->addAction(QStringLiteral("&Upload Param"));
    mnuUpload->setObjectName(QStringLiteral("mnuUpload"));
    mnuUploadCompleto = MnuDevice->addAction(QStringLiteral("U&pload Param+CalibData"));
    mnuUploadCompleto->setObjectName(QStringLiteral("mnuUploadCompleto"));
    connect(mnuUpload, &QAction::triggered, this, [this] { ValutaUpload(false); });
    connect(mnuUploadCompleto, &QAction::triggered, this, [this] { ValutaUpload(true); });
}

void frmMain::ValutaUpload(bool bCompleto)
{
    if (!PortaPerOperazione(QStringLiteral("Upload")) || RegistrazioneBlocca(Rifiuto::Upload))
        return;

    FrmAlertCal* conferma = FrmAlertCal::instance();
    conferma->LbCalibration->setText(bCompleto ? QStringLiteral("Upload Param with Calibration Data ?")
                                               : QStringLiteral("Upload Parameters ?"));
    conferma->CmdCalibration->setText(QStringLiteral("Start Upload"));
    conferma->LbWarning->setVisible(true);
    conferma->bUpload = -1;
    conferma->bSignalCalibration = 0;

    FrmVfyUpload* verifica = FrmVfyUpload::instance();
    int scelta = 0;
    for (;;) {
        UploadVars::VerificaParametriUpload(bCompleto, false);
        scelta = verifica->ListPar->count() > 0 ? verifica->Mostra() : 1;
        if (scelta != 2)
            break;
        // "Set invalid parameters to default values and retry": the defaults
        // go into the windows, then the set is checked again and the user
        // sees what is left, or the confirmation when nothing is.
        UploadVars::VerificaParametriUpload(bCompleto, true);
    }
    if (scelta != 1)
        return;

    conferma->Mostra();
    // The confirmation may have stayed open while the device went.
    if (conferma->bUpload == -1 && !SenzaDispositivo() && StatoServizioPerUpload())
        UploadParametri(bCompleto);
}

void frmMain::UploadParametri(bool bCompleto)
{
    FrmWait* wait = FrmWait::instance();
    wait->adjustSize();
    wait->move(x() + width() / 2 - wait->width() / 2, y() + height() / 2 - wait->height() / 2);
    wait->ProgressBarWait->setValue(0);

    if (General::MCom == 1) {
        wait->lblAttivita->setText(QStringLiteral("Uploading"));
        wait->show();
        QCoreApplication::processEvents();
        UploadParametriHART(bCompleto);
        return;
    }

    // No change handler sends while the upload runs, and a set loaded from
    // a file goes out like any other; it stays a set to upload until the
    // upload has gone through.
    General::AggiornamentoInCorso = true;
    m_uploadDaFile = General::OrigineDati == 2;
    General::OrigineDati = 1;
    AvviaUpload();
    wait->lblAttivita->setText(QStringLiteral("Uploading"));
    if (MsgBoxTest::Enabled())
        wait->show();
    else if (UploadParameters)
        wait->exec();
}

bool frmMain::LeggiDopoUploadHART()
{
    FrmWait::instance()->lblAttivita->setText(QStringLiteral("Reading back"));
    Avanzamento(0);
    // A read-back cut off here is an upload's: it says so, not a
    // Download's.
    LetturaDopoUpload = true;
    const bool letta = LeggiTuttoHART();
    LetturaDopoUpload = false;
    return letta;
}

void frmMain::LeggiDopoUpload()
{
    // The wait window stays up, now for the read-back; its end says "Upload
    // ok" (ConcludiLettura), whatever ends it: the upload went through.
    m_uploadDaFile = false;
    LetturaDopoUpload = true;
    FrmWait::instance()->lblAttivita->setText(QStringLiteral("Reading back"));
    Avanzamento(0);
    SendChar(HexWord(50) + QStringLiteral("0"));
}

bool frmMain::UploadParametriHART(bool bCompleto)
{
    frmOK* ok = frmOK::instance();
    bool risultato = false;
    bool apertoOk = false;  // 140 passed: an abort cancels with 141
    bool cancellata = false; // 195 passed: the device's calibration is erased
    const int perdite = PerditeHart();
    const bool daFile = General::OrigineDati == 2;

    // Each write carries all its values: one whose values a parameter file
    // did not all give stays back, and the device keeps its own (the check
    // listed it).
    const QSet<QString> mancanti = ParametriWX::ChiaviMancanti();
    const bool calibrazione = bCompleto && UploadVars::CalibrazioneHartNelFile(mancanti);

    // One request of the sequence; false ends it.
    auto invia = [this, &mancanti](int command, int parameter = 0) {
        if (!UploadVars::ScritturaHartNelFile(command, parameter, mancanti))
            return RefreshAllParameters;
        const bool passed = HARTRunRequest(command, parameter);
        return passed && RefreshAllParameters;
    };

    auto sequenza = [&]() -> bool {
        if (General::AggiornamentoInCorso) {
            MsgBoxMessage(QStringLiteral("Upload is NOT possible during data receiving"), kMsgExclamation,
                          General::TitoloApplicazione);
            return false;
        }
        if (General::MCom != 1)
            return false;
        if (calibrazione) {
            // The calibration is erased before it is rewritten: never with
            // values that the device would not take.
            const QStringList errori = UploadVars::ErroriDatiCalibrazione();
            if (!errori.isEmpty()) {
                MsgBoxMessage(QStringLiteral("The calibration data are not valid:\n") + errori.join(QLatin1Char('\n')) +
                                  QStringLiteral("\nNothing was written: the device keeps its calibration."),
                              kMsgCritical, General::TitoloApplicazione);
                return false;
            }
        }
        IniziaOperazione(5);

        Avanzamento(0);
        // A device that goes silent under 140 may have taken it: until it
        // answers otherwise, its write-all counts as open.
        UploadVars::ScritturaHartAperta = true;
        apertoOk = HARTRunRequest(140);
        if (!apertoOk && PerditeHart() == perdite)
            UploadVars::ScritturaHartAperta = false;
        if (!apertoOk || !RefreshAllParameters)
            return false;
        if (!invia(171, CmbSistemaMisura->currentIndex()) || !invia(173, CmbLanguage->currentIndex()))
            return false;
        Avanzamento(3);
        if (!invia(176, IntDaTesto(FrmEVCfg::instance()->TxtEvNumber->text())) ||
            !invia(189, ValoreSpunta(FrmAdvanced::instance()->CkFeedBackEV)))
            return false;
        Avanzamento(6);
        if (!invia(149) || !invia(242))
            return false;
        Avanzamento(9);
        for (int n = 1; n <= 4; ++n)
            if (!invia(243, n))
                return false;
        Avanzamento(12);
        if (!invia(247) || !invia(223, CmbInput->currentIndex()))
            return false;
        // An incoherent pair of step delays stays back whole (the check
        // listed it): the device keeps its own.
        if (General::TipoAppli == 1 && UploadVars::StepDelayCoerenti() && !invia(203))
            return false;
        Avanzamento(15);
        int bits = 0;
        for (int n = 1; n <= 4; ++n)
            if (CmbTripOnStatus[static_cast<size_t>(n)]->currentIndex() == 1)
                bits |= 1 << (n - 1);
        if (!invia(227, bits))
            return false;
        Avanzamento(18);
        if (!invia(245) || !invia(166))
            return false;
        Avanzamento(21);
        if (!invia(220))
            return false;
        Avanzamento(23);
        bool passed = true;
        for (int k = 0; k <= 20 && passed && RefreshAllParameters; ++k) {
            if (UploadVars::ScritturaHartNelFile(225, k, mancanti))
                passed = HARTRunRequest(225, k);
            Avanzamento(27 + k);
        }
        if (!passed || !RefreshAllParameters)
            return false;
        Avanzamento(48);
        if (!invia(240))
            return false;
        Avanzamento(50);
        if (!invia(241))
            return false;
        Avanzamento(53);
        if (!invia(248))
            return false;
        Avanzamento(56);
        if (!invia(239))
            return false;
        Avanzamento(60);
        Avanzamento(62);
        if (!invia(181))
            return false;
        Avanzamento(64);
        if (!invia(182))
            return false;
        Avanzamento(66);
        Avanzamento(72);
        if (!invia(246))
            return false;
        Avanzamento(76);
        if (!invia(233))
            return false;
        if (General::TipoAppli == 1 && !invia(231))
            return false;
        Avanzamento(80);
        Avanzamento(81);
        if (!invia(250))
            return false;
        Avanzamento(86);
        if (!invia(251))
            return false;
        Avanzamento(89);
        if (General::TipoAppli == 1 && !invia(252))
            return false;
        if (!invia(199, FrmAdvanced::instance()->CmbCamMode->currentIndex()))
            return false;
        if (calibrazione) {
            Avanzamento(92);
            cancellata = HARTRunRequest(195);
            if (!cancellata || !RefreshAllParameters)
                return false;
            if (!invia(131))
                return false;
            if (General::TipoAppli == 2 && !invia(153, FrmAdvanced::instance()->CmbPropValveType->currentIndex()))
                return false;
            if (!invia(144))
                return false;
            Avanzamento(94);
            if (!invia(163) || !invia(186))
                return false;
            Avanzamento(96);
            for (int s = 1; s <= 3; ++s)
                if (!invia(137, s))
                    return false;
            if (Stato & 1) {
                Avanzamento(97);
                if (!invia(175))
                    return false;
            }
        }
        Avanzamento(99);
        if (!HARTRunRequest(142)) {
            // A device that went silent is told in the silence's box; the
            // cancel goes to it once it answers again.
            if (PerditeHart() == perdite)
                MsgBoxMessage(kProtezioneScrittura, kMsgCritical, General::TitoloApplicazione);
            return false;
        }
        UploadVars::ScritturaHartAperta = false;
        Avanzamento(100);
        ok->UscitaATempo = false;
        ok->LblStato->setText(QStringLiteral("Upload ok"));
        General::OrigineDati = 1;
        ShowStatus();
        return true;
    };

    risultato = sequenza();
    if (!risultato) {
        ok->UscitaATempo = false;
        ok->LblStato->setText(QStringLiteral("Upload aborted"));
        // A lost port took the device's upload mode with it; the device on
        // the port chosen since never opened one.
        if (apertoOk && PerditeHart() == perdite) {
            if (HARTRunRequest(141))
                UploadVars::ScritturaHartAperta = false;
            else if (PerditeHart() == perdite)
                MsgBoxMessage(kProtezioneScrittura, kMsgCritical, General::TitoloApplicazione);
        }
        if (cancellata)
            MsgBoxMessage(QStringLiteral("The device's calibration was erased and the new calibration data were not "
                                         "all written: the controller is NOT calibrated now. Repeat 'Upload "
                                         "Param+CalibData' or calibrate the controller again."),
                          kMsgCritical, General::TitoloApplicazione);
    }

    FineOperazione(5);
    // The device stores what it was sent in its own resolution: the windows
    // show what it holds, not the text that went up.
    // A set from a file stays a file's set when a lost port cuts the
    // read-back: what the windows show is not the next device's.
    m_uploadDaFile = risultato && daFile;
    const bool rilettura = !risultato || LeggiDopoUploadHART();
    m_uploadDaFile = false;
    // As on the high-speed link: the read-back shows whether the device
    // holds what was written ("Upload incomplete" where not), and what of
    // the file no write carried is named under the word.
    QString dettagli;
    if (risultato) {
        const QStringList diversi = rilettura ? UploadVars::ScrittiDiversi() : QStringList();
        dettagli = UploadVars::TestoFineUpload(diversi, UploadVars::RimastiIndietro(rilettura));
        if (!diversi.isEmpty())
            ok->LblStato->setText(QStringLiteral("Upload incomplete"));
        // What the read-back did not do is said under the word, in the same
        // notice (a lost port or a silence says it in its own box).
        if (!rilettura) {
            const QString nonRiletto = QStringLiteral(
                "The read-back after the upload did not come to its end: the boxes show the values sent, which "
                "the device may hold rounded.\nChoose Device > Download to read what the device holds.");
            dettagli = dettagli.isEmpty() ? nonRiletto : dettagli + QStringLiteral("\n\n") + nonRiletto;
        }
    }
    // One word at a time, each waiting for its OK so that none hides or
    // replaces another: the notice, then the TURN OFF/ON word.
    try {
        if (PerditeHart() == perdite) {
            ok->AlPostoDellAttesa(ok->LblStato->text(), false, dettagli);
            ok->Apri();
        }
    } catch (...) {
    }
    if (risultato && bCompleto) {
        IniziaOperazione(0);
        MsgBoxAPI(QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller."), kMsgExclamation,
                  General::TitoloApplicazione);
    }
    return risultato;
}
