// Branches of the variables 2000 to 2120 (the diagnostic counters and the
// life statistics) and 5000 to 5005 (the event log), and the end of either
// download when the device stops answering its chain or never starts it.
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/ValoriVivi.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/DecoderBranches.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <utility>

using DisplayFormat::Plain;
using ValoriVivi::Vivo;

namespace {

// Bytes 1 to 4 of the data, most significant first, as an unsigned 32-bit
// number.
double U32(const HSReply& r)
{
    const uint8_t bytes[4] = {static_cast<uint8_t>(r.byteAt(6)), static_cast<uint8_t>(r.byteAt(8)),
                              static_cast<uint8_t>(r.byteAt(10)), static_cast<uint8_t>(r.byteAt(12))};
    double v = 0;
    getULongDIeeeINV(bytes, v);
    return v;
}

int UnitaMisura()
{
    return frmMain::instance()->CmbSistemaMisura->currentIndex();
}

void InterrompiEventi(frmMain* m)
{
    ArchivioEventi::ChiudiLetturaEventi();
    m->FineOperazione(8);
    m->ProssimaVar = 0;
    MsgBoxMessage(FrmDiagno::EventiNonComeAtteso(), kMsgExclamation, General::TitoloApplicazione);
}

// The device's answer to the read that starts an event-log download leads
// nowhere (no slot of its log, or no number at all): no download starts, but
// the one asked for is not left waiting in silence.
void EventiNonAvviati(frmMain* m)
{
    if (!std::exchange(m->EventiRichiesti, false) || m->DownloadEventLog)
        return;
    FrmDiagno::instance()->DownloadEventiMancato();
    MsgBoxMessage(FrmDiagno::EventiNonComeAtteso(), kMsgExclamation, General::TitoloApplicazione);
}

// The request that starts a download was never answered: nothing of the
// device was read, and the user is told so in the words of a read-back the
// device does not answer, with the button that tries again.
void DownloadFallito(const QString& download, const QString& nulla, const QString& pulsante)
{
    MsgBoxMessage(QStringLiteral("The %1 download failed: the device on COM%2 does not answer, and %3 was read "
                                 "from it.\nCheck the device and its port, then press %4 again.")
                      .arg(download)
                      .arg(General::PortCom)
                      .arg(nulla, pulsante),
                  kMsgExclamation, General::TitoloApplicazione);
}

// The last reply of one slot: list the event, count it and either end the
// download or select the slot before it.
void CompletaSlot(frmMain* m)
{
    using namespace ArchivioEventi;
    const int32_t slot = IndiceEventoCorrente;
    const EventoLog& e = EventLog[static_cast<size_t>(slot)];
    if (e.DataOra >= 0 && !SlotVuoto(slot)) {
        if (e.Codice == CodiceEventoPrec && e.DataOra == DataEventoPrec) {
            FineEventLog = true; // the older events are known from an earlier download
            EventoNoto = true;
        }
        AggiungiEvento(slot, EventoConParametri, true);
        NumEventiVuoti = 0;
    } else {
        ++NumEventiVuoti;
    }
    SlotLetto[static_cast<size_t>(slot)] = true;
    ++NumEventiLetti;
    // A download cut off by another operation ends here: asking for more
    // would steer that operation's chain. What it read stays listed.
    if (!m->DownloadEventLog) {
        ChiudiLetturaEventi();
        AbilitaFiltriEventi(true);
        return;
    }
    int32_t prossimo = SlotPrecedente(slot);
    // Below an event already held the store may still lack what an earlier
    // download stopped short of: the download goes on there.
    if (EventoNoto && !LetturaFermata && !FrmDiagno::instance()->FlagExit) {
        EventoNoto = false;
        prossimo = PrimoDaLeggere(prossimo);
        if (prossimo >= 0) {
            FineEventLog = false;
            Saltato = true;
        }
    }
    if (FrmDiagno::instance()->FlagExit || NumEventiLetti >= kNumSlot || NumEventiVuoti >= 3 ||
        FineEventLog) {
        ChiudiLetturaEventi();
        m->FineOperazione(8);
        m->ProssimaVar = 0;
        return;
    }
    IndiceEventoCorrente = prossimo;
    m->SendChar(HexWord(5001) + QStringLiteral("1") + HexWord(IndiceEventoCorrente));
}

void RamoEventi(const HSReply& r, int32_t numPar, frmMain* m)
{
    using namespace ArchivioEventi;
    // The replies after the slot selection go to a slot of the ring only.
    auto slotCorrente = [] {
        if (!SlotValido(IndiceEventoCorrente))
            throw HSDecodeError("no slot selected");
        return &EventLog[static_cast<size_t>(IndiceEventoCorrente)];
    };
    switch (numPar) {
    case 5000: {
        const int32_t v = r.fieldUnsigned(1);
        IndiceEventoDispositivo = v;
        if (!SlotValido(v)) {
            EventiNonAvviati(m);
            return;
        }
        m->EventiRichiesti = false;
        m->IniziaOperazione(8);
        PulisciListaEventi();
        IndiceEventoCorrente = v;
        m->ProssimaVar = 5000;
        m->SendChar(HexWord(5001) + QStringLiteral("1") + HexWord(v));
        return;
    }
    case 5001: {
        const int32_t v = r.fieldUnsigned(1);
        IndiceEventoCorrente = v;
        m->ProssimaVar = 5001;
        if (SlotValido(v)) {
            // Its event is being replaced: until the last reply of the slot
            // it is not the device's whole event.
            SlotLetto[static_cast<size_t>(v)] = false;
            CodiceEventoPrec = EventLog[static_cast<size_t>(v)].Codice;
            DataEventoPrec = EventLog[static_cast<size_t>(v)].DataOra;
        } else {
            CodiceEventoPrec = kCodiceVuoto;
            DataEventoPrec = kDataVuota;
            if (m->DownloadEventLog)
                InterrompiEventi(m);
        }
        return;
    }
    case 5002:
        // A frame of 16 characters carries the 8 digits of the date.
        slotCorrente()->DataOra = r.length() < 16 ? -1.0 : U32(r);
        return;
    case 5003: {
        const int32_t v = r.fieldUnsigned(1);
        slotCorrente()->Codice = v;
        EventoConParametri = ConParametri(v);
        if (!EventoConParametri)
            CompletaSlot(m);
        return;
    }
    case 5004: {
        const int32_t v = r.fieldUnsigned(1);
        slotCorrente()->Par1 = v;
        return;
    }
    case 5005: {
        const int32_t v = r.fieldUnsigned(1);
        slotCorrente()->Par2 = v;
        CompletaSlot(m);
        return;
    }
    default:
        return;
    }
}

} // namespace

namespace Decoder {

bool Diagno2000to2120(const HSReply& r, int32_t& numPar, bool& /*endRoutine*/)
{
    auto* m = frmMain::instance();
    FrmDiagno* diagno = FrmDiagno::instance();
    if (numPar >= 2000 && numPar <= 2041) {
        m->DataSerialeAllarme = U32(r);
        m->CounterDataAllarme = static_cast<int16_t>(numPar - 1999);
        return true;
    }
    if (numPar >= 2050 && numPar <= 2091) {
        const int k = numPar - 2049;
        // A count is never negative: FFFF is 65535.
        m->ContatoreAllarme = r.field(1) & 0xFFFF;
        const double date = m->CounterDataAllarme == k ? m->DataSerialeAllarme : -1;
        // The counters are the device's: they go with it.
        Vivo(diagno->txtAllCnt[static_cast<size_t>(k)]);
        Vivo(diagno->txtAllDt[static_cast<size_t>(k)]);
        diagno->MostraContatore(k, m->ContatoreAllarme, date);
        return true;
    }
    if (numPar >= 2107 && numPar <= 2112) {
        Vivo(diagno->BoxBanda(numPar - 2106))->setText(FormatDurata(U32(r)));
        return true;
    }
    if (numPar >= 2113 && numPar <= 2120) {
        const int n = numPar <= 2116 ? numPar - 2112 : numPar - 2116;
        QLineEdit* const up[4] = {diagno->dPMax1, diagno->dPMax2, diagno->dPMax3, diagno->dPMax4};
        QLineEdit* const down[4] = {diagno->dPMin1, diagno->dPMin2, diagno->dPMin3, diagno->dPMin4};
        QLineEdit* box = numPar <= 2116 ? up[n - 1] : down[n - 1];
        const double bar = static_cast<double>(r.field(1)) / General::FattorePressione;
        Vivo(box)->setText(diagno->FormatDiagUM(1, UnitaMisura(), bar, true));
        return true;
    }
    switch (numPar) {
    case 2100:
        m->ContatoriRichiesti = false;
        Vivo(diagno->TTotaldm)->setText(Plain(U32(r) / 10));
        m->IniziaOperazione(3);
        m->ProssimaVar = 2100;
        return true;
    case 2101: Vivo(diagno->TinService)->setText(FormatDurata(U32(r))); return true;
    case 2102: Vivo(FrmAdvanced::instance()->TKStepsM)->setText(Plain(U32(r))); return true;
    case 2103: Vivo(FrmAdvanced::instance()->TKSteps)->setText(Plain(U32(r))); return true;
    case 2104:
    case 2105:
    case 2106: {
        const int32_t v = r.field(1);
        QLineEdit* box = numPar == 2104 ? diagno->TempMin : numPar == 2105 ? diagno->TempMax : diagno->TempMed;
        if (numPar == 2106 && v == 29999)
            Vivo(box)->clear(); // no average yet
        else
            Vivo(box)->setText(diagno->FormatDiagUM(0, UnitaMisura(), v / 10.0, true));
        return true;
    }
    default:
        return false;
    }
}

bool EventLog5000to5005(const HSReply& r, int32_t& numPar, bool& /*endRoutine*/)
{
    auto* m = frmMain::instance();
    try {
        RamoEventi(r, numPar, m);
    } catch (const HSDecodeError&) {
        // A reply that cannot be read ends a running download soundly; the
        // decoder's error exit still counts it.
        if (m->DownloadEventLog)
            InterrompiEventi(m);
        else if (numPar == 5000)
            EventiNonAvviati(m);
        throw;
    }
    return true;
}

} // namespace Decoder

bool frmMain::ChiudiCatenaFallita(int32_t var)
{
    // The download never started: it has no closing step, only its end.
    if (var == 2100 && std::exchange(ContatoriRichiesti, false) && !DownloadDiagno) {
        FrmDiagno::instance()->FineDownloadContatori();
        DownloadFallito(QStringLiteral("counter"), QStringLiteral("no counter shown"), QStringLiteral("Download"));
        return true;
    }
    if (var == 5000 && std::exchange(EventiRichiesti, false) && !DownloadEventLog) {
        FrmDiagno::instance()->DownloadEventiMancato();
        DownloadFallito(QStringLiteral("event log"), QStringLiteral("no event"), QStringLiteral("Start Read"));
        return true;
    }
    if (DownloadEventLog && var >= 5000 && var <= 5005) {
        InterrompiEventi(this);
        return true;
    }
    const bool contatore = (var >= 2000 && var <= 2041) || (var >= 2050 && var <= 2091) ||
                           (var >= 2100 && var <= 2120);
    if (DownloadDiagno && contatore) {
        FineOperazione(3);
        ProssimaVar = 0;
        MsgBoxMessage(QStringLiteral("The counter download stopped: the device did not answer."),
                      kMsgExclamation, General::TitoloApplicazione);
        return true;
    }
    return false;
}
