#pragma once
#include "ClosingRead.h"
#include "SimActuator.h"
#include "TestSupport.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/UploadVars.h"
#include "link/FrmDbgCom.h"
#include "link/TempiLink.h"
#include "link/clsComDSP.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"

#include <QElapsedTimer>
#include <QString>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

// The main window's high-speed link talking to a simulated actuator over a
// pseudo-terminal, set up the way the start-up does it.
class LinkTest : public ::testing::Test {
protected:
    static constexpr int kPort = 11;

    explicit LinkTest(int systemType = 1) : sim(kPort, systemType) {}

    void SetUp() override
    {
        Prepare();
        ASSERT_TRUE(sim.start());
        OpenLink(kPort, sim.systemType());
    }

    // A clean program state with the message-box hook on: whatever an
    // earlier test left, the shared state, the record of the device, the
    // gate's decision and the main window's lists (nothing chosen) are as
    // before the start.
    static void Prepare()
    {
        General::Reset();
        frmMain::instance()->RiempiListe();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        FrmDbgCom::instance()->Unload();
    }

    // Opens the high-speed link on a port number, as the start-up does,
    // and keeps every checked frame the decoder is handed.
    void OpenLink(int port, int systemType)
    {
        General::MCom = 0;
        General::PortCom = static_cast<int16_t>(port);
        General::TipoAppli = static_cast<int16_t>(systemType);
        w->CreaCodaAltaVelocita();
        w->InizializzaSeriale();
        ASSERT_EQ(General::StatoPorta, 0);
        ASSERT_TRUE(w->MSComDSP->PortOpen());
        w->OsservaRisposta = [this](int32_t var, const QString& frame) {
            handed.push_back(frame);
            handedVars.push_back(var);
        };
    }

    void TearDown() override
    {
        QObject::disconnect(m_passoUpload);
        w->TimerUpload->setInterval(kPassoProgramma);
        w->RilasciaLinkAltaVelocita();
        w->OsservaRisposta = nullptr;
        w->DownloadInAttesa = false;
        UploadVars::Reset();
        w->IniziaOperazione(0);
        w->ProssimaVar = 0;
        SetTerminaProgrammaHandler(nullptr);
        MsgBoxTest::Clear();
        // The service state a reply showed (the live record carries it) is
        // not the next test's device's: the list shows none, as in a
        // program that has met no device.
        General::AggiornamentoInCorso = true;
        w->CmbStatoServ->setCurrentIndex(-1);
        General::Reset();
    }

    // The upload's pacing waits for each answer all the same; a shorter
    // tick keeps a list of a hundred writes within seconds. Once the last
    // entry has gone, though, the upload ends after a count of ticks
    // whatever came back: those run at the program's own pace, so that the
    // answer to the closing marker, or the queue's giving up on it, always
    // comes first, however slow the machine. This runs right after each
    // tick, which may just have armed the next one.
    void AcceleraUpload()
    {
        w->TimerUpload->setInterval(kPassoTest);
        m_passoUpload = QObject::connect(w->TimerUpload, &QTimer::timeout, w, [this] {
            const bool closing = w->UploadParameters && UploadVars::IndiceUpload >= UploadVars::NumUpload;
            const int pace = closing ? kPassoProgramma : kPassoTest;
            if (w->TimerUpload->interval() != pace)
                w->TimerUpload->setInterval(pace);
        });
    }
    static constexpr int kPassoTest = 20;
    static constexpr int kPassoProgramma = 300;
    QMetaObject::Connection m_passoUpload;

    // Nothing waiting and nothing in flight.
    bool QueueIdle() const
    {
        return w->m_ComDSP && w->m_ComDSP->Attese() == 0 && w->m_ComDSP->VariabileInVolo() == 0;
    }

    static QString Latin(const QByteArray& b) { return QString::fromLatin1(b); }

    // Reads a variable through the program's queue: the frame of its reply
    // (other frames, a sample stream's, may arrive in between).
    QString Read(int var)
    {
        const size_t before = handed.size();
        w->SendChar(Hex4(var) + QLatin1Char('0'));
        QString frame;
        EXPECT_TRUE(WaitFor([&] {
            for (size_t i = before; i < handed.size(); ++i)
                if (handedVars[i] == var)
                    frame = handed[i];
            return !frame.isEmpty() && QueueIdle();
        })) << "no reply to a read of " << var;
        return frame;
    }

    // Reads a variable again and again until its reply satisfies `done`, or
    // the deadline passes.
    bool ReadUntil(int var, const std::function<bool(const QString&)>& done, int timeoutMs = 30000)
    {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs && !::testing::Test::HasFailure())
            if (done(Read(var)))
                return true;
        return false;
    }

    // Waits until every reply the device sent before has reached the
    // program (see AfterEarlierLinkTraffic): a check that nothing more came
    // holds after this on any machine, however slow. The device answers at
    // once from here on; the closing read's own reply is not kept among the
    // frames handed.
    void AfterEarlierReplies()
    {
        const size_t before = handed.size();
        EXPECT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
        for (size_t i = handed.size(); i-- > before;)
            if (handedVars[i] == kClosingReadVar) {
                handed.erase(handed.begin() + static_cast<std::ptrdiff_t>(i));
                handedVars.erase(handedVars.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
    }

    // Writes a word through the program's queue.
    void Write(int var, int value)
    {
        w->SendChar(Hex4(var) + QLatin1Char('1') + Hex4(value));
    }

    // A 16-bit word as four upper-case hexadecimal digits.
    static QString Hex4(int value)
    {
        return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
    }

    // Field k (from 1) of a reply's data, a signed 16-bit word.
    static int Field(const QString& frame, int k)
    {
        return static_cast<int16_t>(frame.mid(5 + 4 * (k - 1), 4).toUInt(nullptr, 16));
    }

    int CrcErrors() const { return FrmDbgCom::Value(FrmDbgCom::instance()->TErrCrc); }

    frmMain* w = frmMain::instance();
    SimActuator sim;
    std::vector<QString> handed;     // checked frames handed to the decoder
    std::vector<int32_t> handedVars; // their variable numbers
};
