#pragma once
#include "SimActuator.h"
#include "device/StringaParametro.h"
#include "SimEventLog.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/EventTexts.h"
#include "mainwindow/frmMain.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>

// What the diagnostic window should show for the device's records, worked
// out from the simulated device's own tables.
namespace Atteso {

// A device date serial (seconds since 1 January 2000) month first.
inline QString Data(uint32_t serial)
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC)
        .addSecs(serial)
        .toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
}

// The line of one event. A change's values are 16-bit words, read signed
// unless bit 13 or bit 14 of the code marks them unsigned, on both links.
inline QString Riga(const SimEventLog::Event& e)
{
    auto valore = [&e](uint16_t v) {
        return (e.code & 0x6000) == 0 ? static_cast<int32_t>(static_cast<int16_t>(v)) : static_cast<int32_t>(v);
    };
    const QString testo = (e.code & 0xF000) != 0
                              ? StringaParametro(e.code, valore(e.par1), valore(e.par2), true)
                              : frmMain::instance()->StringaErrore(e.code, false);
    return Data(e.date) + QLatin1Char(' ') + testo;
}

// 0 all, 1 errors, 2 information, 3 parameter changes.
inline bool Passa(uint16_t code, int filtro)
{
    const bool param = (code & 0xF000) != 0;
    switch (filtro) {
    case 1: return !param && code <= 99;
    case 2: return !param && code >= 100;
    case 3: return param;
    default: return true;
    }
}

// The device's log newest first, empty slots left out.
inline QStringList Log(const SimEventLog& log, int filtro = 0)
{
    QStringList righe;
    int slot = log.newest();
    for (int n = 0; n < SimEventLog::kSlots; ++n, slot = slot == 0 ? 500 : slot - 1) {
        const SimEventLog::Event e = log.event(slot);
        if (e.code == 0xFFFF && e.date == 0xFFFFFFFF)
            continue;
        if (Passa(e.code, filtro))
            righe << Riga(e);
    }
    return righe;
}

inline QString Durata(uint32_t s)
{
    return QStringLiteral("%1h %2m %3s")
        .arg(s / 3600)
        .arg((s / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace Atteso

inline QStringList Lines()
{
    QStringList l;
    QListWidget* list = FrmDiagno::instance()->ListEvents;
    for (int i = 0; i < list->count(); ++i)
        l << list->item(i)->text();
    return l;
}

inline QStringList Shown()
{
    QStringList s;
    for (const auto& b : MsgBoxTest::Log())
        s << b.text;
    return s;
}

// State every test of the records starts from and leaves behind.
inline void AzzeraRecords()
{
    QLocale::setDefault(QLocale::c());
    General::Reset();
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    DataDef::InitNomiEventi();
    ArchivioEventi::Reset();
    FrmDiagno* d = FrmDiagno::instance();
    d->ListEvents->clear();
    d->FlagExit = false;
    d->PulisciContatori();
    d->ContatoriDaLeggere = false;
    d->SegnaContatoriParziali(false);
    ArchivioEventi::AbilitaFiltriEventi(true);
    d->OptListEvents[0]->setChecked(true);
    frmMain* m = frmMain::instance();
    m->IniziaOperazione(0);
    m->ProssimaVar = 0;
    m->ContatoriRichiesti = m->EventiRichiesti = false;
    m->DataSerialeAllarme = 0;
    m->CounterDataAllarme = 0;
}
