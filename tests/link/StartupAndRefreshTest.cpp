#include "LinkFixture.h"
#include "chart/FrmGraf.h"
#include "link/ClsIniPar.h"
#include "link/ClsSlowRef.h"
#include "mainwindow/FrmWait.h"
#include "platform/ShapeLamp.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <set>

namespace {

const std::set<int> kKeyVars{156, 157, 111, 80, 66, 118, 160, 143, 70, 800};
const std::vector<QByteArray> kPneumaticRound{"02BC0", "02BD0", "02C10", "00690", "00D80",
                                              "00CF0", "00D00", "02610", "03520"};

class Startup : public LinkTest {
protected:
    // Marks the start-up read's variables as answered from the replies, the
    // way the decoder does (an acknowledgement naming 800 counts for 800).
    void MarkFromReplies()
    {
        w->OsservaRisposta = [this](int32_t var, const QString& frame) {
            handedVars.push_back(var);
            const int named = var == 0 ? frame.mid(5, 4).toInt(nullptr, 16) : var;
            if (kKeyVars.count(named) && w->m_IniPar)
                w->m_IniPar->SetReadOk(named);
        };
    }

    // Index in the request log of the last request of `texts`, -1 if none.
    static int LastIndexOf(const std::vector<QByteArray>& log, const std::set<QByteArray>& texts)
    {
        int last = -1;
        for (size_t i = 0; i < log.size(); ++i)
            if (texts.count(log[i]))
                last = static_cast<int>(i);
        return last;
    }
};

TEST_F(Startup, StartupReadCyclesUntilAllTenAnsweredThenSlowRefreshGoesRound)
{
    sim.setFugitiveEmission(false); // 800 answered by an acknowledgement
    sim.setSilent(160, true);       // the PLD version does not answer at first
    MarkFromReplies();
    w->AvviaLetturaIniziale();
    // 160 is given up after three transmissions; the cycles go on.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00A00") >= 3; }, 10000));
    EXPECT_FALSE(w->m_IniPar->ReadComplete());
    sim.setSilent(160, false);
    ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 10000));
    EXPECT_GE(sim.requestCount("00A00"), 4);
    EXPECT_GE(sim.requestCount("009C0"), 2) << "answered entries are asked for again";

    std::set<QByteArray> keyTexts;
    for (int v : kKeyVars)
        keyTexts.insert(SimActuator::Hex(v, 4) + "0");
    // The slow refresh goes twice round its list.
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("03520") >= 2; }, 10000));
    const auto log = sim.requests();

    // The first slow-refresh read goes out at once, the others only after
    // the start-up read.
    const int lastKey = LastIndexOf(log, keyTexts);
    const auto firstLive = std::find(log.begin(), log.end(), QByteArray("02BC0"));
    ASSERT_NE(firstLive, log.end());
    EXPECT_LT(firstLive - log.begin(), lastKey);
    const auto second = std::find(log.begin(), log.end(), QByteArray("02BD0"));
    ASSERT_NE(second, log.end());
    EXPECT_GT(second - log.begin(), lastKey);
    // After the start-up read: the nine live reads in order, round and round.
    std::vector<QByteArray> live(second, log.end());
    ASSERT_GE(live.size(), 9u);
    for (size_t i = 0; i < live.size(); ++i)
        EXPECT_EQ(live[i], kPneumaticRound[(i + 1) % 9]) << "position " << i;
    // The start-up read is over for good.
    const int before = sim.requestCount("00A00");
    Pump(700);
    EXPECT_EQ(sim.requestCount("00A00"), before);
}

TEST_F(Startup, SetReadOkWithAnotherNumberChangesNothing)
{
    sim.setSilent(70, true); // the decoder would mark it from its reply
    w->AvviaLetturaIniziale();
    for (int v : kKeyVars)
        if (v != 70)
            w->m_IniPar->SetReadOk(v);
    w->m_IniPar->SetReadOk(71);
    w->m_IniPar->SetReadOk(0);
    Pump(1200); // two whole cycles
    EXPECT_FALSE(w->m_IniPar->ReadComplete());
    w->m_IniPar->SetReadOk(70);
    EXPECT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 3000));
}

TEST_F(Startup, SlowRefreshWaitsForOperationsAndStartsAWaitingReadBack)
{
    w->AvviaLetturaIniziale();
    w->TimerSlowRef->stop();
    ClsSlowRef* slow = w->m_SlowRef;
    ASSERT_EQ(slow->Position(), 1) << "the first read is sent at creation";

    w->TimerSlowRef_Timer();
    EXPECT_EQ(slow->Position(), 1) << "start-up read not complete";
    for (int v : kKeyVars)
        w->m_IniPar->SetReadOk(v);
    ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
    // Every decoded reply restarts the slow refresh's timer, so a reply still
    // on its way (a busy machine) would start it again. Stopped while nothing
    // is queued or in flight, it stays stopped: from here on only the ticks
    // below move the slow refresh.
    ASSERT_TRUE(WaitFor([&] {
        w->TimerSlowRef->stop();
        return QueueIdle();
    }, 20000));
    const int p0 = slow->Position();

    // The waiting read-back starts: variable 50 is asked for while the wait
    // window is up, and the slow refresh does not move. The device keeps
    // quiet, so that no read-back runs in what follows.
    sim.setSilent(50, true);
    w->DownloadInAttesa = true;
    int waitShown = 0;
    QTimer::singleShot(0, [&] {
        if (QApplication::activeModalWidget() == FrmWait::instance()) {
            ++waitShown;
            FrmWait::instance()->reject();
        }
    });
    w->TimerSlowRef_Timer();
    EXPECT_EQ(waitShown, 1);
    EXPECT_FALSE(w->DownloadInAttesa);
    EXPECT_EQ(slow->Position(), p0);
    ASSERT_TRUE(WaitFor([&] { return sim.requestCount("00320") >= 1; }, 20000));
    EXPECT_EQ(slow->Position(), p0);

    bool frmMain::*busy[] = {&frmMain::RefreshAllParameters, &frmMain::SendingTable,
                             &frmMain::DownloadDiagno,       &frmMain::DownloadCaliPress,
                             &frmMain::DownloadEventLog,     &frmMain::SendingParameters,
                             &frmMain::AdvancedRefresh};
    for (auto flag : busy) {
        w->*flag = true;
        w->TimerSlowRef_Timer();
        w->*flag = false;
    }
    EXPECT_EQ(slow->Position(), p0);
    General::TipoAppli = 0;
    w->TimerSlowRef_Timer();
    EXPECT_EQ(slow->Position(), p0);
    General::TipoAppli = 1;
    // Data recording does not stop it.
    w->RecordingData = true;
    w->TimerSlowRef_Timer();
    w->RecordingData = false;
    EXPECT_EQ(slow->Position(), (p0 + 1) % 9);
    while (slow->Position() != 8)
        w->TimerSlowRef_Timer();
    w->TimerSlowRef_Timer();
    EXPECT_EQ(slow->Position(), 0) << "8 wraps to 0";
}

TEST(SlowRefreshList, HydraulicSystemReadsTheProportionalValveCurrents)
{
    General::Reset();
    General::TipoAppli = 2;
    ClsSlowRef slow; // no port: the request is dropped
    std::vector<QString> texts(slow.Texts().begin(), slow.Texts().end());
    EXPECT_EQ(texts[5], QStringLiteral("01FB0"));
    EXPECT_EQ(texts[6], QStringLiteral("01FC0"));
    General::TipoAppli = 1;
    ClsSlowRef pneumatic;
    EXPECT_EQ(pneumatic.Texts()[5], QStringLiteral("00CF0"));
    EXPECT_EQ(pneumatic.Texts()[6], QStringLiteral("00D00"));
    General::Reset();
}

using Lamp = LinkTest;

TEST_F(Lamp, YellowWhileCharactersArriveRedWithinOneBlinkAfterASecondOfSilence)
{
    std::vector<std::pair<qint64, QColor>> painted;
    QElapsedTimer clock;
    clock.start();
    auto conn = QObject::connect(w, &frmMain::LedCommCambiato, [&](const QColor& c) {
        painted.emplace_back(clock.elapsed(), c);
        EXPECT_EQ(c, w->Shape1->fillColor());
        EXPECT_EQ(c, FrmGraf::instance()->ShLed->fillColor()) << "the trend window's lamp";
    });
    w->TmrLampeggio->start();
    // Characters, not even frames, keep the link alive.
    QElapsedTimer talk;
    talk.start();
    // The link-alive time-out counts from the last character, which arrives
    // after it was sent: the silence is measured from the sending.
    qint64 lastSent = 0;
    while (talk.elapsed() < 2000) {
        lastSent = clock.elapsed();
        sim.sendRaw("noise");
        Pump(150);
    }
    const qint64 silence = clock.elapsed();
    ASSERT_TRUE(WaitFor([&] { return w->Shape1->fillColor() == QColor(255, 0, 0); }, 10000));
    const qint64 red = clock.elapsed();

    int lit = 0;
    for (const auto& [t, c] : painted)
        if (t < silence && c != QColor(0, 0, 0)) {
            ++lit;
            EXPECT_EQ(c, QColor(255, 255, 0)) << "at " << t << " ms";
        }
    EXPECT_GE(lit, 1);
    EXPECT_GE(red - lastSent, 1000 - 5) << "red before the link-alive time-out";
    // At most one blink after the time-out, with room for a busy machine's
    // late timers.
    EXPECT_LE(red - lastSent, 1000 + 900 + 3000) << "red later than one blink after the time-out";
    EXPECT_EQ(General::ComunicazioneOK, 0);

    sim.sendRaw("x");
    EXPECT_TRUE(WaitFor([&] { return w->Shape1->fillColor() == QColor(255, 255, 0); }, 3000));
    QObject::disconnect(conn);
}

TEST_F(Lamp, BlinksFourHundredLitFiveHundredDark)
{
    w->TmrLampeggio->start();
    ASSERT_TRUE(WaitFor([&] { return w->LampVal == -1; }, 10000));
    EXPECT_EQ(w->TmrLampeggio->interval(), 400);
    EXPECT_NE(w->Shape1->fillColor(), QColor(0, 0, 0));
    ASSERT_TRUE(WaitFor([&] { return w->LampVal == 0; }, 10000));
    EXPECT_EQ(w->TmrLampeggio->interval(), 500);
    EXPECT_EQ(w->Shape1->fillColor(), QColor(0, 0, 0));
}

} // namespace
