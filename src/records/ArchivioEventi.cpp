#include "records/ArchivioEventi.h"
#include "device/StringaParametro.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"
#include "records/FrmDiagno.h"

namespace ArchivioEventi {

namespace {

QString Due(int v)
{
    return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0'));
}

} // namespace

ClasseEvento Classe(int32_t codice)
{
    if (ConParametri(codice))
        return ClasseEvento::CambioParametro;
    return codice >= 0 && codice <= 99 ? ClasseEvento::Errore : ClasseEvento::Informazione;
}

bool SlotVuoto(int slot)
{
    const EventoLog& e = EventLog[static_cast<size_t>(slot)];
    return e.Codice == kCodiceVuoto && e.DataOra == kDataVuota;
}

namespace {

// A slot that counts towards the log's end: empty, or its date never came.
bool FineDelLog(int32_t slot)
{
    return EventLog[static_cast<size_t>(slot)].DataOra < 0 || SlotVuoto(slot);
}

} // namespace

QString TestoDataOra(double serial)
{
    uint8_t day = 0, month = 0, hour = 0, minute = 0, second = 0;
    int16_t year = 0;
    DTSerial2DT(day, month, year, hour, minute, second, serial);
    return Due(month) + QLatin1Char('/') + Due(day) + QLatin1Char('/') +
           QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0')) + QLatin1Char(' ') + Due(hour) +
           QLatin1Char(':') + Due(minute) + QLatin1Char(':') + Due(second);
}

// The two values of a parameter change are 16-bit words on both links; the
// device keeps them unsigned when bit 13 or bit 14 of the code is set and
// signed otherwise. One rule for both links, whatever width the store holds
// (the high-speed link delivers the words unsigned), so that one event reads
// the same whichever link fetched it.
namespace {
int32_t ValoreEvento(int32_t codice, int32_t valore)
{
    const auto parola = static_cast<uint16_t>(valore & 0xFFFF);
    return (codice & 0x6000) != 0 ? static_cast<int32_t>(parola) : static_cast<int16_t>(parola);
}
} // namespace

QString TestoParametro(int32_t codice, int32_t par1, int32_t par2)
{
    return StringaParametro(codice, ValoreEvento(codice, par1), ValoreEvento(codice, par2), true);
}

void AzzeraEventi()
{
    EventLog.fill(EventoLog{});
    IndiceEventoDispositivo = -1;
    IndiceEventoCorrente = 0;
    NumEventiLetti = 0;
    NumEventiVuoti = 0;
    EventoConParametri = false;
    FineEventLog = false;
    SlotLetto.fill(false);
    EventoNoto = false;
    LetturaFermata = false;
    Saltato = false;
    FrmDiagno::instance()->SegnaEventiParziali(false);
}

void PulisciListaEventi()
{
    FrmDiagno::instance()->ListEvents->clear();
}

void AggiungiEvento(int32_t slot, bool conParametri, bool seleziona)
{
    if (!SlotValido(slot))
        return;
    const EventoLog& e = EventLog[static_cast<size_t>(slot)];
    const QString testo = conParametri ? TestoParametro(e.Codice, e.Par1, e.Par2)
                                       : frmMain::instance()->StringaErrore(e.Codice, false);
    if (testo.isEmpty())
        return;
    QListWidget* list = FrmDiagno::instance()->ListEvents;
    auto* item = new QListWidgetItem(TestoDataOra(e.DataOra) + QLatin1Char(' ') + testo);
    item->setData(Qt::UserRole, slot);
    list->addItem(item);
    if (seleziona) {
        list->setCurrentItem(item);
        list->scrollToItem(item);
    }
}

void FiltraEventi(int16_t filtro)
{
    if (!SlotValido(IndiceEventoDispositivo))
        return;
    PulisciListaEventi();
    int32_t slot = IndiceEventoDispositivo;
    for (int n = 0; n < kNumSlot; ++n, slot = SlotPrecedente(slot)) {
        if (SlotVuoto(slot))
            continue;
        const ClasseEvento classe = Classe(EventLog[static_cast<size_t>(slot)].Codice);
        bool ammesso = true;
        switch (filtro) {
        case FiltroErrori: ammesso = classe == ClasseEvento::Errore; break;
        case FiltroInfo: ammesso = classe == ClasseEvento::Informazione; break;
        case FiltroParametri: ammesso = classe == ClasseEvento::CambioParametro; break;
        default: break;
        }
        if (ammesso)
            AggiungiEvento(slot, classe == ClasseEvento::CambioParametro, false);
    }
    QListWidget* list = FrmDiagno::instance()->ListEvents;
    if (list->count() > 0)
        list->setCurrentRow(0);
}

void AbilitaFiltriEventi(bool enabled)
{
    FrmDiagno* diagno = FrmDiagno::instance();
    for (QRadioButton* option : diagno->OptListEvents)
        option->setEnabled(enabled);
    if (!enabled && !diagno->OptListEvents[0]->isChecked())
        diagno->OptListEvents[0]->setChecked(true);
}

void ChiudiLetturaEventi()
{
    // A download that went on below the events it held read only part of
    // what the store now lists.
    if (FineEventLog || Saltato) {
        FiltraEventi(FiltroTutti);
        FineEventLog = false;
        Saltato = false;
    }
    QListWidget* list = FrmDiagno::instance()->ListEvents;
    if (list->count() > 0)
        list->setCurrentRow(0);
    FrmDiagno::instance()->SegnaEventiParziali(!ListaCompleta());
}

int32_t PrimoDaLeggere(int32_t da)
{
    // Counted apart, so that a download that ends here keeps the counts of
    // what it read.
    int32_t letti = NumEventiLetti;
    int vuoti = NumEventiVuoti;
    int32_t slot = da;
    while (SlotValido(slot) && SlotLetto[static_cast<size_t>(slot)]) {
        vuoti = FineDelLog(slot) ? vuoti + 1 : 0;
        ++letti;
        if (letti >= kNumSlot || vuoti >= 3)
            return -1;
        slot = SlotPrecedente(slot);
    }
    if (!SlotValido(slot))
        return -1;
    NumEventiLetti = letti;
    NumEventiVuoti = static_cast<int16_t>(vuoti);
    return slot;
}

bool ListaCompleta()
{
    if (!SlotValido(IndiceEventoDispositivo))
        return true;
    int vuoti = 0;
    int32_t slot = IndiceEventoDispositivo;
    for (int n = 0; n < kNumSlot; ++n, slot = SlotPrecedente(slot)) {
        if (!SlotLetto[static_cast<size_t>(slot)])
            return false;
        vuoti = FineDelLog(slot) ? vuoti + 1 : 0;
        if (vuoti >= 3)
            return true;
    }
    return true;
}

void Reset()
{
    AzzeraEventi();
    CodiceEventoPrec = 0;
    DataEventoPrec = 0;
}

} // namespace ArchivioEventi
