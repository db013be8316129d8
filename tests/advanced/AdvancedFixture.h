#pragma once
// The advanced window on the high-speed link, talking to the simulated
// actuator with its configuration and its advanced commands.
#include "../link/LinkFixture.h"
#include "ClosingRead.h"
#include "SimAdvancedCommands.h"
#include "SimConfig.h"
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "link/StatoDispositivo.h"

#include <QLocale>
#include <QStringList>

class AdvancedLink : public LinkTest {
protected:
    explicit AdvancedLink(int systemType = 1) : LinkTest(systemType) {}

    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        LinkTest::SetUp();
        LoadConfigVariables(sim);
        LoadAdvancedBehaviour(sim);
        // The device Out Of Service, as the list below shows it: a read of
        // its state keeps what the window lets the user write.
        sim.setWord(66, 0);
        adv = FrmAdvanced::instance();
        General::AggiornamentoInCorso = true;
        auto fill = [](QComboBox* list, const QStringList& items) {
            list->clear();
            list->addItems(items);
        };
        fill(w->CmbSistemaMisura, {"Metric", "Imperial"});
        w->CmbSistemaMisura->setCurrentIndex(0);
        fill(adv->CmbOnMode, {"Out Of Service", "In Service", "No Change"});
        fill(adv->CmbPropValveType, {"12V 2.2A", "12V 2.6A", "18V 1.3A"});
        fill(adv->CmbCalibType, {"Autosearch", "Manual"});
        adv->FillProbeType(true);
        General::AggiornamentoInCorso = false;
        General::VersioneDSP = 527;
        w->Stato = 256;
        // The device Out Of Service (the tests write), its state read as the
        // start-up reads it before anything unlocks.
        sim.setWord(66, 0);
        StatoNoto().Avvio();
        Read(66);
        ASSERT_TRUE(AttendiStatoPubblicato(false));
        sim.clearLog();
        handed.clear();
        handedVars.clear();
    }

    void TearDown() override
    {
        adv->CmdChiudi_Click();
        adv->TmrAdvancedRefresh->stop();
        LinkTest::TearDown();
    }

    // Every request text the device received, in order.
    QStringList Requests() const
    {
        QStringList l;
        for (const auto& r : sim.requests())
            l << QString::fromLatin1(r);
        return l;
    }

    // The read requests among them, joined for readable failures.
    std::string ReadsSeen() const
    {
        QStringList l;
        for (const QString& r : Requests())
            if (r.size() == 5 && r.endsWith(QLatin1Char('0')))
                l << r;
        return l.join(QLatin1Char(' ')).toStdString();
    }

    // Waits until everything queued has been answered.
    bool Settled(int timeoutMs = 10000)
    {
        return WaitFor([&] { return QueueIdle(); }, timeoutMs);
    }

    static std::string Reads(const QList<int>& vars)
    {
        QStringList l;
        for (int v : vars)
            l << HexWord(v) + QStringLiteral("0");
        return l.join(QLatin1Char(' ')).toStdString();
    }

    FrmAdvanced* adv = nullptr;
};
