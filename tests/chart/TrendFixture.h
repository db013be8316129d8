#pragma once
#include "ClosingRead.h"
#include "common/AttendiEventi.h"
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
#include <optional>
#include <utility>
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

    // The chart time of the oldest and of the newest point of set 0; nothing
    // while it holds none. Read without walking the points, so that a wait
    // that asks again and again costs no more with many points than with
    // few.
    std::optional<std::pair<int32_t, int32_t>> Estremi()
    {
        clsDataGraph& set = g->Grafico->CurveSet(0);
        if (set.NumPunti() <= 0)
            return std::nullopt;
        std::vector<int32_t> v(static_cast<size_t>(std::max<int>(set.NumCurve(), 0)) + 1);
        set.GetPoint(set.NumPunti() < set.MaxPunti() ? 0 : set.IndiceScrittura(), v);
        const int32_t primo = v[0];
        set.GetPoint((set.IndiceScrittura() + set.MaxPunti() - 1) % set.MaxPunti(), v);
        return std::make_pair(primo, v[0]);
    }

    // Brings the simulated valve to rest and waits until it stands there.
    // In service it follows its sweeping input, and the samples a stop takes
    // in (seconds of them, when the receiver lags on a busy machine) would
    // carry other pressures than the boxes showed a moment before. It rests
    // where the chambers hold different pressures that lie between the
    // labelled lines of the pressure axes, so that no flat curve runs along
    // a label's row (a graph longer than the chart's least width reaches
    // under the right axis's labels).
    bool ValvolaFerma()
    {
        const int posizione = sim.systemType() == 2 ? 6500 : 7500;
        sim.setTargetPosition(posizione);
        return WaitFor([&] { return sim.word(216) == posizione; }, 20000);
    }

    // Presses Start and waits, with a deadline, until the recording's
    // points span more than `ms` of chart time; false when they did not.
    bool RegistraPer(int ms)
    {
        g->CmdStartGraf->click();
        const auto lunga = [&] {
            const auto e = Estremi();
            return e && e->second - e->first > ms;
        };
        return g->m_bGrafRunning && WaitFor(lunga, 60000);
    }

    // How far the chart's clock falls behind the time as the program could
    // know it, over `durataMs` of a recording already started. The program
    // learns of a sample when the receiver hands its frame over; on a busy
    // machine that comes late, by a different delay for each sample, and
    // nothing in the program can tell. So each sample is noted as it is
    // handed over (before the window adds it), and the chart is held to
    // this: the first sample of each stream of the device (its clock starts
    // again) stands at the time since the recording's first sample at which
    // it was handed over, and the samples of a stream stand apart by the
    // device's own time. A chart that joins each stream to the end of the
    // one before loses the silences between them. Returns the newest
    // point's chart time since the first point, less the time so known.
    // Positive: the chart is behind. `ogniGiro` runs between the looks.
    // `basta`, when given, holds the measure on past `durataMs` until it is
    // true (within 120 s): on a busy machine the stream's renewals come late.
    double RitardoOrologio(int durataMs, const std::function<void()>& ogniGiro = {},
                           const std::function<bool()>& basta = {})
    {
        QElapsedTimer muro;
        muro.start();
        clsDataGraph& set = g->Grafico->CurveSet(0);
        // The sample frame handed over last, while its point is not yet seen.
        struct Consegna {
            int64_t quando = 0;  // ms since the measure began
            int32_t tempo = 0;   // the device's time in the frame
        };
        std::optional<Consegna> inArrivo;
        int32_t contati = set.NumPunti();
        // The measure runs from a point whose place the program chose by the
        // time it was handed over alone: the chart's first point, or the
        // first of a stream.
        bool ancorato = false;
        int64_t primoConsegna = 0, primoGrafico = 0;
        int64_t inizioFlusso = 0;      // hand-over of the newest stream's first sample
        int32_t tempoInizioFlusso = 0; // and its device time
        std::optional<int32_t> tempoPrecedente;
        int64_t ritardo = 0;
        int misurati = 0, ignoti = 0;
        std::vector<int32_t> v;
        // The point added since the last look belongs to the frame handed
        // over last: the window adds one point per frame, right after it is
        // handed over.
        const auto conta = [&] {
            const int32_t n = set.NumPunti();
            if (n == contati)
                return;
            if (n == contati + 1 && inArrivo && n < set.MaxPunti()) {
                v.resize(static_cast<size_t>(std::max<int>(set.NumCurve(), 0)) + 1);
                set.GetPoint(set.IndiceScrittura() - 1, v);
                const Consegna c = *inArrivo;
                const bool nuovoFlusso = n == 1 || (tempoPrecedente && c.tempo < *tempoPrecedente);
                if (nuovoFlusso) {
                    inizioFlusso = c.quando;
                    tempoInizioFlusso = c.tempo;
                    if (!ancorato) {
                        ancorato = true;
                        primoConsegna = c.quando;
                        primoGrafico = v[0];
                    }
                }
                tempoPrecedente = c.tempo;
                if (ancorato) {
                    const int64_t noto = inizioFlusso - primoConsegna + (c.tempo - tempoInizioFlusso);
                    ritardo = noto - (v[0] - primoGrafico);
                    ++misurati;
                }
            } else {
                ++ignoti; // points whose hand-over was not seen, or the chart cleared
                tempoPrecedente.reset();
            }
            contati = n;
            inArrivo.reset();
        };
        const auto osservatore = m->OsservaRisposta;
        m->OsservaRisposta = [&, osservatore](int32_t var, const QString& frame) {
            if (osservatore)
                osservatore(var, frame);
            conta();
            bool ok = false;
            const int32_t tempo = static_cast<int16_t>(frame.mid(5, 4).toUInt(&ok, 16) & 0xFFFF);
            if (var == 228 && (frame.size() == 48 || frame.size() == 40) && ok)
                inArrivo = Consegna{muro.elapsed(), tempo};
        };
        auto finito = [&] {
            const int64_t t = muro.elapsed();
            return t >= durataMs && (!basta || basta() || t >= 120000);
        };
        while (!finito()) {
            AttendiEventi(5);
            if (ogniGiro)
                ogniGiro();
            conta();
        }
        m->OsservaRisposta = osservatore;
        EXPECT_LT(set.NumPunti(), set.MaxPunti()) << "the ring went round";
        EXPECT_EQ(ignoti, 0) << "points whose hand-over was not seen";
        if (misurati < 100) {
            ADD_FAILURE() << "only " << misurati << " samples measured";
            return 0;
        }
        return static_cast<double>(ritardo);
    }

    frmMain* m = frmMain::instance();
    FrmGraf* g = FrmGraf::instance();
    SimActuator sim;
};
