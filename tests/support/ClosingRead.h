#pragma once
// A check that something did not happen on the high-speed link (nothing
// was sent, no box came, nothing more was drawn) holds only once whatever
// the program had started before has reached its end; a fixed wait proves
// nothing on a slow machine. The proof used here: one more harmless read
// through the program's own queue, answered.
#include "SimActuator.h"
#include "TestSupport.h"
#include "link/clsComDSP.h"
#include "mainwindow/frmMain.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

// The high-speed queue has nothing waiting and nothing in flight: it is
// done with what it was given, sent or dropped (so also when there is no
// queue).
inline bool LinkQueueIdle()
{
    const frmMain* m = frmMain::instance();
    return !m->m_ComDSP || (m->m_ComDSP->Attese() == 0 && m->m_ComDSP->VariabileInVolo() == 0);
}

// The closing read: the system type (variable 153), as the device
// receives it.
constexpr int kClosingReadVar = 153;
inline const QByteArray kClosingRead = QByteArrayLiteral("00990");

// Reads the system type once more through the program's queue and waits
// until the program has handled its reply. The queue sends in order and the
// device answers in order, so whatever was queued, sent or answered before
// has reached its end by then: a check that nothing more was asked, sent or
// shown holds after this on any machine, however slow. The device answers
// at once from here on, and the read goes once it has sent every reply it
// held, so that it is answered at once and never sent twice (the reply to a
// second send would count as late). The read goes the way of the device's own requests,
// which a parameter file on show or a recording trend window does not hold
// back. A running graph that asks for its stream again empties the queue,
// so the read is queued again until it is answered (a text already waiting
// or in flight is not queued twice). Whoever watches the replies meanwhile
// still sees this one. False when no reply came.
[[nodiscard]] inline bool AfterEarlierLinkTraffic(SimActuator& sim, int timeoutMs = 30000)
{
    frmMain* m = frmMain::instance();
    sim.setReplyDelay(0);
    if (!WaitFor([&] { return sim.repliesWaiting() == 0; }, timeoutMs))
        return false;
    bool letto = false;
    const auto osservatore = m->OsservaRisposta;
    m->OsservaRisposta = [&letto, osservatore](int32_t var, const QString& frame) {
        if (osservatore)
            osservatore(var, frame);
        letto = letto || var == kClosingReadVar;
    };
    const bool risposto = WaitFor(
        [&] {
            if (!letto)
                m->InviaAlDispositivo(QString::fromLatin1(kClosingRead), false, true);
            return letto;
        },
        timeoutMs);
    m->OsservaRisposta = osservatore;
    return risposto;
}

// The requests the device received, the last closing read left out (what
// came after it stays).
inline std::vector<QByteArray> WithoutClosingRead(std::vector<QByteArray> requests)
{
    const auto it = std::find(requests.rbegin(), requests.rend(), kClosingRead);
    if (it != requests.rend())
        requests.erase(std::next(it).base());
    return requests;
}

// The requests the device received by the time every earlier one has
// reached its end (AfterEarlierLinkTraffic), the closing read left out.
inline std::vector<QByteArray> RequestsWhenSettled(SimActuator& sim)
{
    EXPECT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    return WithoutClosingRead(sim.requests());
}
