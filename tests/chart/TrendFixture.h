#pragma once
#include "ClosingRead.h"
#include "SimActuator.h"
#include "SimTrendStream.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "chart/clsDataGraph.h"
#include "chart/clsGraph.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/FrmDbgCom.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QString>
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The trend window on the high-speed link to a simulated actuator, with the
// window's own state put back to idle around each test.
class TrendTest : public ::testing::Test {
protected:
    static constexpr int kPort = 23;

    explicit TrendTest(int systemType = 1) : sim(kPort, systemType) {}

    void SetUp() override
    {
        General::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        FrmDbgCom::instance()->Unload();
        // The main window lives for the run: no limits, reference lines or
        // device state an earlier test gave it reach this test's chart.
        m->ClearFormData();
        m->Stato = 0;
        ASSERT_TRUE(sim.start());
        General::MCom = 0;
        General::PortCom = kPort;
        General::TipoAppli = static_cast<int16_t>(sim.systemType());
        // As the start-up sets it with the type: the raw pressures' factor.
        General::FattorePressione = sim.systemType() == 2 ? 10 : 100;
        m->CreaCodaAltaVelocita();
        m->InizializzaSeriale();
        ASSERT_TRUE(m->MSComDSP->PortOpen());
        Idle();
        g->SistemaParametriTipoApplicazione();
    }

    void TearDown() override
    {
        Idle();
        g->hide();
        m->RilasciaLinkAltaVelocita();
        m->IniziaOperazione(0);
        MsgBoxTest::Clear();
        General::Reset();
    }

    void Idle()
    {
        g->TimerGraf->stop();
        g->TimerHARTGraf->stop();
        g->m_bGrafRunning = false;
        g->GraficoTerminato = false;
        g->Grafico->Clear();
        g->CkInverted->setChecked(false);
        g->SetNormalView();
        g->TimerGraf->stop();
        g->CmdStartGraf->setText(QStringLiteral("Start"));
        g->TPosGraf->clear();
        g->TPassi->clear();
    }

    // The request texts the device has received, in order.
    std::vector<QString> Richieste() const
    {
        std::vector<QString> r;
        for (const QByteArray& b : sim.requests())
            r.push_back(QString::fromLatin1(b));
        return r;
    }

    bool QueueIdle() const { return m->m_ComDSP->Attese() == 0 && m->m_ComDSP->VariabileInVolo() == 0; }

    // Waits until whatever was asked or sent before has reached its end
    // (see AfterEarlierLinkTraffic): a check that nothing more was asked or
    // drawn holds after this on any machine.
    void AfterEarlierRequests() { EXPECT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read"; }

    // A sample frame of variable 228 with the given data digits.
    static QString Frame(const QString& data)
    {
        const QByteArray body = SimActuator::Hex(228, 4) + data.toLatin1();
        return QString::fromLatin1('$' + body + SimActuator::Checksum(body) + '#');
    }
    static QString Campione(int t)
    {
        return Frame(QString::fromLatin1(SimActuator::Hex(t, 4)) + QStringLiteral("13881400") +
                     QString(20, QLatin1Char('0')) + QStringLiteral("00000000"));
    }

    std::vector<std::array<int32_t, 11>> Punti()
    {
        std::vector<std::array<int32_t, 11>> out;
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        bool first = true;
        while (g->Grafico->GetNextPoint(first, v, colore, 0)) {
            first = false;
            out.push_back(v);
        }
        return out;
    }

    // Presses Start and waits, with a deadline, until the recording's
    // points span more than `ms` of chart time; false when they did not.
    bool RegistraPer(int ms)
    {
        g->CmdStartGraf->click();
        const auto lunga = [&] {
            const auto p = Punti();
            return !p.empty() && p.back()[0] - p.front()[0] > ms;
        };
        return g->m_bGrafRunning && WaitFor(lunga, 60000);
    }

    // How far the chart's clock falls behind the wall clock over `durataMs`
    // of a recording already started: the chart time between the first
    // sample and the newest one, against the wall time between their
    // arrivals. Each time a newer sample is seen, its arrival less its chart
    // time since the first sample is noted; a busy machine can only make a
    // sample seen later than it came, so the smallest of these at the start
    // and at the end stand for the true arrivals. Positive: the chart is
    // behind. `ogniGiro` runs between the looks.
    // `basta`, when given, holds the measure on past `durataMs` until it is
    // true (within 120 s): on a busy machine the stream's renewals come late.
    double RitardoOrologio(int durataMs, const std::function<void()>& ogniGiro = {},
                           const std::function<bool()>& basta = {})
    {
        if (!WaitFor([&] { return g->Grafico->NumPunti() > 0; }, 20000)) {
            ADD_FAILURE() << "no sample came";
            return 0;
        }
        QElapsedTimer muro;
        muro.start();
        clsDataGraph& set = g->Grafico->CurveSet(0);
        std::vector<int32_t> v(static_cast<size_t>(std::max<int>(set.NumCurve(), 0)) + 1);
        set.GetPoint(0, v);
        const int64_t primo = v[0];
        int32_t visto = -1;
        constexpr int64_t kFinestraMs = 3000;
        int64_t minInizio = INT64_MAX;
        std::vector<std::pair<int64_t, int64_t>> scarti; // arrival, its offset
        auto finito = [&] {
            const int64_t t = muro.elapsed();
            return t >= durataMs && (!basta || basta() || t >= 120000);
        };
        while (!finito()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (ogniGiro)
                ogniGiro();
            const int32_t ultimo = set.IndiceScrittura() - 1;
            if (ultimo < 0 || ultimo == visto || set.NumPunti() >= set.MaxPunti()) {
                EXPECT_LT(set.NumPunti(), set.MaxPunti()) << "the ring went round";
                continue;
            }
            visto = ultimo;
            set.GetPoint(ultimo, v);
            const int64_t ora = muro.elapsed();
            const int64_t scarto = ora - (v[0] - primo);
            if (ora < kFinestraMs)
                minInizio = std::min(minInizio, scarto);
            scarti.emplace_back(ora, scarto);
        }
        const int64_t fine = muro.elapsed();
        int64_t minFine = INT64_MAX;
        for (const auto& [ora, scarto] : scarti)
            if (ora > fine - kFinestraMs)
                minFine = std::min(minFine, scarto);
        if (minInizio == INT64_MAX || minFine == INT64_MAX) {
            ADD_FAILURE() << "no sample in the first or the last seconds";
            return 0;
        }
        return static_cast<double>(minFine - minInizio);
    }

    frmMain* m = frmMain::instance();
    FrmGraf* g = FrmGraf::instance();
    SimActuator sim;
};
