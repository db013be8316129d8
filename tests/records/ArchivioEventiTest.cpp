#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <gtest/gtest.h>

namespace {

TEST(ArchivioEventi, AzzeraEventiEmptiesEverySlotAndTheDownloadState)
{
    using namespace ArchivioEventi;
    EventLog[0] = {12, 45000.5, 1, 2};
    EventLog[500] = {0x1005, -1, 7, 8};
    IndiceEventoDispositivo = 17;
    IndiceEventoCorrente = 16;
    NumEventiLetti = 3;
    NumEventiVuoti = 2;
    EventoConParametri = true;
    FineEventLog = true;
    AzzeraEventi();
    for (const EventoLog& e : EventLog) {
        EXPECT_EQ(e.Codice, 65535);
        EXPECT_EQ(e.DataOra, 4294967295.0);
        EXPECT_EQ(e.Par1, 65535);
        EXPECT_EQ(e.Par2, 65535);
    }
    EXPECT_EQ(IndiceEventoDispositivo, -1);
    EXPECT_EQ(IndiceEventoCorrente, 0);
    EXPECT_EQ(NumEventiLetti, 0);
    EXPECT_EQ(NumEventiVuoti, 0);
    EXPECT_FALSE(EventoConParametri);
    EXPECT_FALSE(FineEventLog);
    Reset();
}

TEST(ArchivioEventi, FiltersAreLockedOnAllDuringADownload)
{
    auto& options = FrmDiagno::instance()->OptListEvents;
    options[2]->setChecked(true);
    ArchivioEventi::AbilitaFiltriEventi(false);
    for (QRadioButton* o : options)
        EXPECT_FALSE(o->isEnabled());
    EXPECT_TRUE(options[0]->isChecked());
    EXPECT_FALSE(options[2]->isChecked());

    ArchivioEventi::AbilitaFiltriEventi(true);
    for (QRadioButton* o : options)
        EXPECT_TRUE(o->isEnabled());
    EXPECT_TRUE(options[0]->isChecked()) << "enabling keeps the choice";
}

} // namespace
