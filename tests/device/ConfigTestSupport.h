#pragma once
// Shared fixture of the configuration-branch tests: the branches are called
// the way the decoder calls them, with AggiornamentoInCorso set.
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/DecoderBranches.h"
#include "mainwindow/frmMain.h"

#include <QComboBox>
#include <QLocale>
#include <gtest/gtest.h>

namespace configtest {

// A reply frame of variable `var` with `data` (checksum digits are not
// looked at by the readings, any two do).
inline QString Frame(int var, const QString& data)
{
    return QStringLiteral("$%1%2A5#").arg(var, 4, 16, QLatin1Char('0')).toUpper().arg(data);
}

// Runs the branch group of `var` on a reply with `data`; returns whether a
// branch took it.
inline bool Decode(int var, const QString& data)
{
    const HSReply r(Frame(var, data));
    int32_t numPar = r.numPar();
    bool end = false;
    General::AggiornamentoInCorso = true;
    bool handled = Decoder::Config51to153(r, numPar, end) || Decoder::Config156to273(r, numPar, end) ||
                   Decoder::Device298to634(r, numPar, end);
    General::AggiornamentoInCorso = false;
    return handled;
}

inline QString W(int v)
{
    return QStringLiteral("%1").arg(static_cast<uint16_t>(v), 4, 16, QLatin1Char('0')).toUpper();
}

// Lists get `count` entries so that the position rule can be seen.
inline void FillList(QComboBox* list, int count)
{
    list->clear();
    for (int i = 0; i < count; ++i)
        list->addItem(QStringLiteral("item %1").arg(i));
    list->setCurrentIndex(0);
}

class ConfigFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        SetTerminaProgrammaHandler([](int) {});
        General::Reset();
        auto* m = frmMain::instance();
        m->NumEVPrecedente = 0;
        m->IniziaOperazione(0);
        m->CatenaInCorso = frmMain::CatenaNessuna;
        // The lists the start-up fills.
        auto fill = [](QComboBox* list, const QStringList& items) {
            list->clear();
            list->addItems(items);
            list->setCurrentIndex(-1);
        };
        fill(m->CmbStatoServ, {"Out Of Service", "In Service", "Manual"});
        fill(m->CmbSistemaMisura, {"Metric", "Imperial"});
        for (int n = 1; n <= 4; ++n)
            fill(m->CmbTripOnStatus[n], {"nE", "E"});
        General::VersioneDSP = 527;
        General::TipoAppli = 1;
        // The shared lamp colours, as the start-up sets them.
        General::ColoreTripOn = 0x00FF00;
        General::ColoreLampOn = 0xFFFF00;
        General::ColoreLampOff = 0x000000;
    }
    void TearDown() override
    {
        frmMain::instance()->IniziaOperazione(0);
        frmMain::instance()->CatenaInCorso = frmMain::CatenaNessuna;
        General::Reset();
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        MsgBoxTest::Enable(false);
        QLocale::setDefault(QLocale::c());
    }
};

} // namespace configtest
