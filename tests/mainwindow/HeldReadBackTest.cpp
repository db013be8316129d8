// The advanced window's refresh holds the main window's slow refresh, which
// reads a device met again (its type, its state, its set): a device back
// from a silence while the window is open stays unknown until the window is
// closed, and the window's line says so, not only that the state is unknown.
// Closed, the device is read and the lines say what it is.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/Messages.h"
#include "mainwindow/FrmWait.h"

#include <QApplication>
#include <QPushButton>

namespace {

class HeldReadBack : public ConnectedStartupFixture {};

TEST_F(HeldReadBack, ADeviceBackWhileTheAdvancedWindowIsOpenIsSaidInItsLine)
{
    // A pneumatic device Out Of Service, the engineer at level 2.
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(0, 198, 0));
    ASSERT_TRUE(Accedi(2));
    const QString puoMuovere = QStringLiteral("Changing Parameters The System Can MOVE!");
    ASSERT_TRUE(WaitFor([&] { return m->LbWarning->text() == puoMuovere; }, 30000)) << m->LbWarning->text().toStdString();

    FrmAdvanced* adv = FrmAdvanced::instance();
    m->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }, 10000));
    adv->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return m->AdvancedRefresh; }, 10000)) << "the window's refresh runs";
    EXPECT_TRUE(adv->LbBloccato->text().isEmpty()) << adv->LbBloccato->text().toStdString();

    // The device falls silent: the window's refresh stops, as its word
    // says, and the engineer brings the window to the front again; then
    // the device answers again.
    sim->setMute(true);
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto() && !m->AdvancedRefresh; }, 60000));
    m->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return QApplication::activeWindow() == m; }, 10000));
    adv->activateWindow();
    ASSERT_TRUE(WaitFor([&] { return m->AdvancedRefresh; }, 10000)) << "the window's refresh runs again";
    sim->setMute(false);
    const QString trattenuta = QStringLiteral("Service State Unknown: the device answers again, and is read once "
                                              "the advanced window is closed: Parameters Locked");
    EXPECT_TRUE(WaitFor([&] { return !m->DispositivoMuto() && adv->LbBloccato->text() == trattenuta; }, 60000))
        << adv->LbBloccato->text().toStdString();

    // Closed, the device is read as at the start and the main window's line
    // says what may be done again.
    adv->CmdChiudi->click();
    EXPECT_TRUE(WaitFor(
        [&] {
            return !m->DownloadInAttesa && !m->RefreshAllParameters && !FrmWait::instance()->isVisible()
                   && m->LbWarning->text() == puoMuovere;
        },
        90000))
        << m->LbWarning->text().toStdString();
}

} // namespace
