/*
 * Drives the main window's IniziaOperazione and FineOperazione with numbered kinds and checks the
 * operation flags, timers and dialogs that change with them. General::MCom picks the link, 0 for
 * high speed and 1 for HART, and it is never put back, so a test that starts an operation sets it
 * first. The main window, the wait window and the end notice are shared instances, which is why
 * the fixture resets them before and after each test. The last two tests leave operations aside
 * and show the end notice directly, with and without its countdown.
 */
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The link's timers are created by the link itself; until it is there the
// fixture stands them in so that their switching can be watched.
class Operations : public ::testing::Test {
protected:
    void SetUp() override
    {
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        m = frmMain::instance();
        m->ResetAvvio();
        // Walks the addresses of the pointers, so a missing timer is stored in the window itself
        // and one already there is kept. The window is the Qt parent and owns what is created
        // here, so the fixture doesn't delete it.
        for (QTimer** t : {&m->TimerSlowRef, &m->TimerComDSP, &m->TimerUpload})
            if (!*t)
                *t = new QTimer(m);
        frmOK::instance()->hide();
        FrmWait::instance()->hide();
    }
    void TearDown() override
    {
        frmOK::instance()->hide();
        // Some tests set this to true; left so, a later test showing the notice would get a
        // countdown it did not ask for.
        frmOK::instance()->UscitaATempo = false;
        m->ResetAvvio();
        MsgBoxTest::Enable(false);
    }
    // Counts the flags that are on, each adding 1, so a test also notices a flag it did not
    // expect. A flag missing from this list would go unchecked.
    int FlagsSet() const
    {
        int n = 0;
        for (bool f : {m->RefreshAllParameters, m->SendingTable, m->DownloadDiagno, m->DownloadCaliPress,
                       m->UploadParameters, m->GrafInCorso, m->SendingParameters, m->DownloadEventLog,
                       m->AdvancedRefresh, m->RecordingData})
            n += f;
        return n;
    }
    frmMain* m = nullptr;
};

TEST_F(Operations, EachKindSetsOnlyItsOwnFlags)
{
    struct Case {
        int kind;
        // A pointer to member lets the table name a flag, read further down as m->*c.flag.
        bool frmMain::*flag;
        int count;
    };
    // Kind 5 expects two flags: its own and one more of those counted by FlagsSet.
    const Case cases[] = {
        {1, &frmMain::RefreshAllParameters, 1}, {2, &frmMain::SendingTable, 1},
        {3, &frmMain::DownloadDiagno, 1},       {4, &frmMain::DownloadCaliPress, 1},
        {5, &frmMain::UploadParameters, 2},     {6, &frmMain::GrafInCorso, 1},
        {7, &frmMain::SendingParameters, 1},    {8, &frmMain::DownloadEventLog, 1},
        {9, &frmMain::AdvancedRefresh, 1},      {10, &frmMain::RecordingData, 1},
    };
    General::MCom = 0;
    for (const Case& c : cases) {
        // Leaves a flag on for the next start to clear. With kind 7, a DownloadDiagno left
        // standing would make the count 2 instead of 1.
        m->IniziaOperazione(3); // something else running
        m->IniziaOperazione(c.kind);
        EXPECT_TRUE(m->*c.flag) << c.kind;
        EXPECT_EQ(FlagsSet(), c.count) << c.kind;
        m->FineOperazione(c.kind);
        EXPECT_EQ(FlagsSet(), 0) << c.kind;
    }
    m->IniziaOperazione(4);
    m->IniziaOperazione(11); // outside the codes: stops everything, starts nothing
    EXPECT_EQ(FlagsSet(), 0);
    m->IniziaOperazione(4);
    m->FineOperazione(11);
    EXPECT_TRUE(m->DownloadCaliPress);
    m->FineOperazione(2); // not the running one: changes nothing
    EXPECT_TRUE(m->DownloadCaliPress);
}

TEST_F(Operations, SlowPollingOnTheHighSpeedLinkFollowsTheOperations)
{
    General::MCom = 0;
    m->TimerSlowRef->start();
    m->IniziaOperazione(7);
    EXPECT_TRUE(m->TimerSlowRef->isActive()) << "a parameter send leaves the polling on";
    m->IniziaOperazione(1);
    EXPECT_FALSE(m->TimerSlowRef->isActive());
    m->IniziaOperazione(10);
    EXPECT_TRUE(m->TimerSlowRef->isActive()) << "live values go on during data recording";

    // Stopped by hand, so that if it is active again the end of an operation must have started it.
    // Kind 10 is running here: ending kind 7 does not restart the polling, ending kind 5 does.
    m->TimerSlowRef->stop();
    m->FineOperazione(7);
    EXPECT_FALSE(m->TimerSlowRef->isActive());
    m->TimerUpload->start();
    m->FineOperazione(5);
    EXPECT_FALSE(m->TimerUpload->isActive());
    EXPECT_TRUE(m->TimerSlowRef->isActive());

    m->TimerSlowRef->stop();
    m->FineOperazione(5); // a second end only starts the polling again
    EXPECT_TRUE(m->TimerSlowRef->isActive());
    EXPECT_TRUE(m->RecordingData) << "an end of another kind leaves the recording running";
    EXPECT_EQ(FlagsSet(), 1);

    m->TimerUpload->start();
    m->IniziaOperazione(6);
    EXPECT_FALSE(m->TimerUpload->isActive()) << "every start stops the upload pacing";
}

TEST_F(Operations, KindZeroStopsPollingAndSendingInHartModeWithoutNotice)
{
    General::MCom = 1;
    m->TimerSlowRef->start();
    m->TimerComDSP->start();
    m->IniziaOperazione(0);
    EXPECT_FALSE(m->TimerSlowRef->isActive());
    EXPECT_FALSE(m->TimerComDSP->isActive());
    EXPECT_FALSE(frmOK::instance()->isVisible());

    // Other kinds leave the polling alone in HART mode.
    m->TimerSlowRef->start();
    m->IniziaOperazione(3);
    m->FineOperazione(3);
    EXPECT_TRUE(m->TimerSlowRef->isActive());
}

TEST_F(Operations, CuttingOffAHartReadBackOrUploadIsToldWhereTheWaitWindowWas)
{
    struct Case {
        int running;
        int next;
        const char* text;
    };
    // Running kind, the kind that cuts it off, and the notice expected. The last row shows that
    // kind 0 gives the notice too when a read-back is under way.
    const Case cases[] = {{1, 3, "Download aborted"}, {5, 6, "Upload aborted"}, {1, 0, "Download aborted"}};
    General::MCom = 1;
    for (const Case& c : cases) {
        FrmWait* wait = FrmWait::instance();
        frmOK* ok = frmOK::instance();
        ok->hide();
        // Set to true beforehand, so that finding it false proves the cut-off cleared it.
        ok->UscitaATempo = true;
        m->IniziaOperazione(c.running);
        // An unusual place and size, so that equal geometry can't come about by default. A hidden
        // widget keeps its geometry, so the comparison still holds once the wait window is gone.
        wait->setGeometry(120, 140, 300, 110);
        wait->show();
        m->IniziaOperazione(c.next);
        EXPECT_EQ(ok->LblStato->text(), c.text);
        EXPECT_FALSE(ok->UscitaATempo) << "no countdown";
        EXPECT_TRUE(ok->isVisible());
        EXPECT_FALSE(ok->isModal());
        EXPECT_EQ(ok->geometry(), wait->geometry());
        EXPECT_FALSE(wait->isVisible());
        EXPECT_FALSE(m->RefreshAllParameters);
        EXPECT_FALSE(m->UploadParameters);
    }
}

TEST_F(Operations, NoNoticeOnTheHighSpeedLink)
{
    // The same switch from kind 1 to kind 3 brings up the notice over HART; only the link differs
    // here.
    General::MCom = 0;
    m->IniziaOperazione(1);
    m->IniziaOperazione(3);
    EXPECT_FALSE(frmOK::instance()->isVisible());
    EXPECT_FALSE(m->RefreshAllParameters);
}

TEST_F(Operations, ARunningOperationStopsAtItsNextStepWhenAnotherStarts)
{
    // An operation in the program's style: it advances on timer ticks and
    // tests its own flag before each step.
    General::MCom = 0;
    int steps = 0;
    bool stopped = false;
    // Declared after the variables its handler captures by reference, so it is destroyed before
    // them.
    QTimer step;
    step.setInterval(10);
    QObject::connect(&step, &QTimer::timeout, [&] {
        if (!m->DownloadDiagno) {
            step.stop();
            stopped = true;
            return;
        }
        ++steps;
    });
    m->IniziaOperazione(3);
    step.start();
    ASSERT_TRUE(WaitFor([&] { return steps >= 3; }, 5000));
    m->IniziaOperazione(8);
    // Copied after the new start: a step taken later would make the two counts differ.
    const int before = steps;
    ASSERT_TRUE(WaitFor([&] { return stopped; }, 5000));
    EXPECT_EQ(steps, before) << "no step after the cut-off";
    EXPECT_TRUE(m->DownloadEventLog);
}

TEST_F(Operations, AbortEndsTheReadBackAndTheModalWait)
{
    General::MCom = 1;
    m->IniziaOperazione(5);
    FrmWait* wait = FrmWait::instance();
    EXPECT_EQ(wait->windowTitle(), "Waiting");
    EXPECT_EQ(wait->CmdAbort->text(), "Abort");
    EXPECT_FALSE(wait->windowFlags() & Qt::WindowCloseButtonHint);
    // exec() blocks in its own event loop, so the click has to be scheduled before it.
    QTimer::singleShot(50, wait, [wait] { wait->CmdAbort->click(); });
    QTimer guard; // never wait for a person
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, wait, &QDialog::reject);
    guard.start(10000);
    wait->exec();
    // A single-shot timer turns inactive once it fires, so an active guard means the wait ended
    // before the 10 seconds were up.
    EXPECT_TRUE(guard.isActive()) << "Abort, not the guard, ended the wait";
    EXPECT_FALSE(wait->isVisible());
    EXPECT_FALSE(m->RefreshAllParameters);
    EXPECT_TRUE(m->CommandAborted);
    EXPECT_TRUE(m->UploadParameters) << "an upload ends by itself";
}

TEST_F(Operations, EndNoticeClosesItselfAfterItsCountdown)
{
    frmOK* ok = frmOK::instance();
    ok->UscitaATempo = true;
    ok->LblStato->setText("Download ok");
    QStringList captions;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // Notes a caption only when it changes, looking every 20 ms. The isEmpty() test comes
        // first because last() needs a non-empty list.
        if (captions.isEmpty() || captions.last() != ok->CmdOK->text())
            captions << ok->CmdOK->text();
    });
    watch.start();
    ok->show();
    // Checked before the event loop runs again, so show() itself must have set the first caption.
    EXPECT_EQ(ok->CmdOK->text(), "OK (3)");
    ASSERT_TRUE(WaitFor([ok] { return !ok->isVisible(); }, 15000));
    EXPECT_TRUE(captions.contains("OK (2)"));
    EXPECT_TRUE(captions.contains("OK (0)"));
    EXPECT_FALSE(ok->TimerUscitaATempo->isActive());
}

TEST_F(Operations, EndNoticeWithoutCountdownWaitsForOk)
{
    frmOK* ok = frmOK::instance();
    ok->UscitaATempo = false;
    ok->show();
    EXPECT_EQ(ok->CmdOK->text(), "OK");
    EXPECT_FALSE(ok->TimerUscitaATempo->isActive());
    // click() runs the connected slots before it returns, so the result can be checked without
    // waiting.
    ok->CmdOK->click();
    EXPECT_FALSE(ok->isVisible());
}

} // namespace
