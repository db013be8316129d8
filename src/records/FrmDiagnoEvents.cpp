// The event log of the diagnostic window: its buttons, its filters and the
// HART download. The high-speed download runs in the reply decoder.
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <utility>

using namespace ArchivioEventi;

void FrmDiagno::CmdStartReadEvents_Click()
{
    if (DownloadRifiutato(QStringLiteral("Event log read")))
        return;
    if (General::MCom == 1)
        LeggiEventiHart();
    else
        frmMain::instance()->SendChar(HexWord(5000) + QStringLiteral("0"));
}

void FrmDiagno::CmdStopReadEvents_Click()
{
    FineEventLog = true;
    LetturaFermata = true;
}

void FrmDiagno::CmdStartReReadEvents_Click()
{
    // The events shown stay until a download can replace them.
    if (DownloadRifiutato(QStringLiteral("Event log read")))
        return;
    AzzeraEventi();
    CmdStartReadEvents_Click();
}

void FrmDiagno::OptListEvents_Click(int index)
{
    if (index >= 0 && index <= 3 && OptListEvents[static_cast<size_t>(index)]->isEnabled())
        FiltraEventi(static_cast<int16_t>(index));
}

void FrmDiagno::LeggiEventiHart()
{
    frmMain* m = frmMain::instance();
    // The first block tells the device's newest slot (and holds slots 0,
    // 500 and 499). Without it no download starts: the request has told
    // its failure, and the list keeps what it held, marked where it lacks
    // the device's log. A port lost meanwhile has ended the wait with its
    // own word and mark.
    m->EventiRichiesti = true;
    const bool letto = m->HARTRunRequest(148, 1);
    const bool atteso = std::exchange(m->EventiRichiesti, false);
    if (!letto) {
        if (atteso)
            DownloadEventiMancato();
        return;
    }
    if (!SlotValido(IndiceEventoDispositivo)) {
        DownloadEventiMancato();
        MsgBoxMessage(EventiNonComeAtteso(), kMsgExclamation, General::TitoloApplicazione);
        return;
    }
    m->IniziaOperazione(8);
    PulisciListaEventi();
    int32_t c = IndiceEventoDispositivo;
    // Each request reads slots c, c - 1 and c - 2; the end conditions are
    // seen between requests. Another operation started meanwhile ends it.
    while (NumEventiLetti <= 500 && NumEventiVuoti < 3 && !FineEventLog && !FlagExit &&
           m->DownloadEventLog) {
        const bool ok = m->HARTRunRequest(148, static_cast<int>(c + 1));
        c -= 3;
        if (c < 0)
            c += kNumSlot;
        NumEventiLetti += 3;
        if (!ok)
            break;
        // Below an event already held the store may still lack what an
        // earlier download stopped short of: the download goes on there.
        if (EventoNoto && !LetturaFermata && !FlagExit) {
            EventoNoto = false;
            const int32_t prossimo = PrimoDaLeggere(c);
            if (prossimo >= 0) {
                FineEventLog = false;
                Saltato = true;
                c = prossimo;
            }
        }
    }
    ChiudiLetturaEventi();
    m->FineOperazione(8);
}
