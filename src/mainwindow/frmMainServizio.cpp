// The service state sent to the device, and the buttons of the main window
// that open other windows.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "link/SystemType.h"
#include "records/FrmDiagno.h"
#include "common/Collocazione.h"

#include <QDialog>

namespace {

// HART commands that set the service state 0, 1 and 2.
constexpr int kComandoStato[3] = {129, 130, 145};
constexpr int kVarStatoServizio = 66;

void MostraFinestra(QWidget* w)
{
    if (auto* dialog = qobject_cast<QDialog*>(w)) {
        dialog->exec();
        return;
    }
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
}

} // namespace

void frmMain::SetStatoServizio(int16_t stato)
{
    if (stato < 0 || stato > 2)
        return;
    if (General::MCom == 1) {
        HARTRunRequest(kComandoStato[stato], 0);
        // Read back whatever the write did: the box shows the device's state.
        HARTRunRequest(201, 0);
        return;
    }
    const QString scrittura = HexWord(kVarStatoServizio) + QLatin1Char('1') + HexWord(stato);
    if (RegistrazioneBloccaModifiche(false)) {
        // While the trend window records nothing polls the live record, so
        // the state is read back at once, and the write and the read go
        // out despite the recording: the service state decides whether the
        // trend window may move the valve, and its reply locks both windows
        // as the device now stands.
        InviaAlDispositivo(scrittura, false, true);
        InviaAlDispositivo(HexWord(kVarStatoServizio) + QLatin1Char('0'), false, true);
        return;
    }
    if (General::OrigineDati != 2) {
        SendChar(scrittura);
        return;
    }
    // The service state is the device's, also while a parameter file is
    // shown; nothing polls the device then, so the state is read back at
    // once: its reply sets the list and the locking, and leaves the file's
    // values on screen.
    InviaAlDispositivo(scrittura);
    InviaAlDispositivo(HexWord(kVarStatoServizio) + QLatin1Char('0'));
}

void frmMain::CmbStatoServ_Click()
{
    if (General::AggiornamentoInCorso)
        return;
    const int stato = CmbStatoServ->currentIndex();
    if (stato < 0)
        return;
    const int prima = SceltaPrecedente(CmbStatoServ);
    // The state is the device's: with none there is nothing to set.
    if (SenzaDispositivo()) {
        MostraScelta(CmbStatoServ, prima);
        return;
    }
    // While the trend window records, the list shows the state the device
    // holds until the device reports the new one.
    if (RegistrazioneBloccaModifiche(false) && prima != stato)
        MostraScelta(CmbStatoServ, prima);
    SetStatoServizio(static_cast<int16_t>(stato));
}

void frmMain::PreparaConfigEV()
{
    FrmEVCfg* ev = FrmEVCfg::instance();
    if (General::MCom == 1) {
        bool numero = false;
        ev->TxtEvNumber->text().trimmed().toInt(&numero);
        if (!numero && HARTRunRequest(177, 0))
            HARTRunRequest(249, 0);
        if (CmbStatoServ->currentIndex() == -1)
            HARTRunRequest(201, 0);
    }
    ev->ReadWrite = FrmEVCfg::Scrivibile();
}

void frmMain::CmdDownload_Click()
{
    if (MnuDownload)
        MnuDownload->trigger();
}

void frmMain::CmdGraph_Click()
{
    MostraGrafico();
}

void frmMain::CmdAdvanced_Click()
{
    // The advanced window takes the link for its own reads as it opens,
    // which would end the trend window's hold on it: not while it records,
    // on either link.
    if (RegistrazioneBlocca(Rifiuto::Avanzate))
        return;
    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->Apri();
    MostraFinestra(adv);
}

void frmMain::CmdEVConfig_Click()
{
    // Over HART the window reads what it does not know yet as it opens:
    // with no device it says so instead of opening on nothing.
    if (General::MCom == 1) {
        bool numero = false;
        FrmEVCfg::instance()->TxtEvNumber->text().trimmed().toInt(&numero);
        if ((!numero || CmbStatoServ->currentIndex() == -1) && SenzaDispositivo())
            return;
    }
    PreparaConfigEV();
    MostraFinestra(FrmEVCfg::instance());
}

void frmMain::CmdDOSetting_Click()
{
    // The window shows the first output's word as the device holds it, also
    // while the trend window records: one read, answered between samples.
    // With a file shown the window shows the file's words. With no device
    // it would show the words of none: it says so instead of opening.
    if (General::OrigineDati != 2) {
        if (SenzaDispositivo())
            return;
        InviaAlDispositivo(HexWord(108) + QLatin1Char('0'), false, true);
    }
    MostraFinestra(FrmDigOutCfg::instance());
}

void frmMain::CmdDiagnostic_Click()
{
    MostraFinestra(FrmDiagno::instance());
}

void frmMain::CmdTable_Click()
{
    MostraFinestra(FrmTable::instance());
}

void frmMain::CmdShowDbg_Click()
{
    MostraDavanti(FrmDbgFE::instance());
}
