/*
 * Drives two shared dialogs through their own buttons and checks the state they leave behind.
 * exec() blocks in its own event loop, so a modal case first arms a polling timer, whose callback
 * then acts on the dialog from inside that loop. The dialogs come from instance(), so what one
 * showing leaves can reach the next.
 */
#include "common/FrmAlertAct.h"
#include "common/Messages.h"
#include "common/frmAbout.h"

#include "TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Runs `act` once FrmAlertAct is the modal window.
void WhenAlertIsModal(const std::function<void(FrmAlertAct*)>& act)
{
    // On the heap because this function returns before the dialog opens; the timer deletes itself
    // once it has fired on the dialog.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, act] {
        if (auto* w = qobject_cast<FrmAlertAct*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, so an event loop inside act cannot fire it twice. A plain
            // delete here would destroy the running lambda's captures, act among them.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

TEST(FrmAlertAct, ConfirmsWithYesAndEveryShowingStartsUnconfirmed)
{
    FrmAlertAct* w = FrmAlertAct::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Alert"));
    w->LbActivity->setText(QStringLiteral("erase calibration data ?"));

    bool focusOnNo = false;
    WhenAlertIsModal([&](FrmAlertAct* a) {
        focusOnNo = a->focusWidget() == a->CmdNo;
        a->CmdYes->click();
    });
    w->exec();
    EXPECT_TRUE(w->FlagYes);
    EXPECT_TRUE(focusOnNo);
    EXPECT_FALSE(w->isVisible());

    WhenAlertIsModal([](FrmAlertAct* a) { a->CmdNo->click(); });
    w->exec();
    EXPECT_FALSE(w->FlagYes);

    // After a Yes, leaving by the Escape key reads false.
    WhenAlertIsModal([](FrmAlertAct* a) { a->CmdYes->click(); });
    w->exec();
    // The flag must be true going into the next showing, or the clearing check would prove
    // nothing.
    ASSERT_TRUE(w->FlagYes);
    bool clearedOnShow = false;
    WhenAlertIsModal([&](FrmAlertAct* a) {
        // Read before reject(), which tells clearing on show apart from clearing on cancel.
        clearedOnShow = !a->FlagYes;
        a->reject();
    });
    w->exec();
    EXPECT_TRUE(clearedOnShow);
    EXPECT_FALSE(w->FlagYes);
}

TEST(FrmAlertAct, ConfirmGoesThroughTheTestHook)
{
    MsgBoxTest::Enable();
    MsgBoxTest::Clear();
    // One answer for two questions: the first confirm takes the Yes, the second finds the queue
    // empty and reads false. Both are logged.
    MsgBoxTest::QueueAnswer(kAnswerYes);
    EXPECT_TRUE(FrmAlertAct::confirm(QStringLiteral("reset the pressure calibration values ?")));
    EXPECT_FALSE(FrmAlertAct::confirm(QStringLiteral("erase calibration data ?")));
    ASSERT_EQ(MsgBoxTest::Log().size(), 2u);
    EXPECT_EQ(MsgBoxTest::Log()[0].text,
              QStringLiteral("Do You really want to reset the pressure calibration values ?"));
    EXPECT_EQ(MsgBoxTest::Log()[0].title, QStringLiteral("Alert"));
    // The hook is static and would carry over into later tests.
    MsgBoxTest::Clear();
    MsgBoxTest::Enable(false);
}

TEST(frmAbout, StartsWithHartRevisionAndHiddenFileVersionsAndOKHides)
{
    frmAbout* w = frmAbout::instance();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Info"));
    EXPECT_EQ(w->THARTRevision->text(), QStringLiteral("6.0"));
    EXPECT_EQ(w->LbHARTRevision->text(), QStringLiteral(" HART Revision"));
    // Children of a window not yet shown are never visible, so isVisible() would prove nothing;
    // isHidden() tells that the box itself is hidden.
    for (QLineEdit* box : {w->txtYVVersionFile, w->TSwDspFile, w->TSwHc12File})
        EXPECT_TRUE(box->isHidden());
    EXPECT_TRUE(w->txtYVVersion->isReadOnly());
    EXPECT_TRUE(w->cmdOK->isDefault());
    w->show();
    ASSERT_TRUE(w->isVisible());
    w->cmdOK->click();
    EXPECT_FALSE(w->isVisible());
}

} // namespace
