#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

namespace ArchivioEventi {

void AzzeraEventi()
{
    EventLog.fill(EventoLog{});
    IndiceEventoDispositivo = -1;
    IndiceEventoCorrente = 0;
    NumEventiLetti = 0;
    NumEventiVuoti = 0;
    EventoConParametri = false;
    FineEventLog = false;
}

void AbilitaFiltriEventi(bool enabled)
{
    FrmDiagno* diagno = FrmDiagno::instance();
    for (QRadioButton* option : diagno->OptListEvents)
        option->setEnabled(enabled);
    if (!enabled && !diagno->OptListEvents[0]->isChecked())
        diagno->OptListEvents[0]->setChecked(true);
}

void Reset()
{
    AzzeraEventi();
    CodiceEventoPrec = 0;
    DataEventoPrec = 0;
}

} // namespace ArchivioEventi
