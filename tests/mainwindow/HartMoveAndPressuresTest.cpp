// The program over HART on the simulated actuator, as the engineer uses it:
// in Manual, Move To 30 and Set move the valve, which the main window's live
// values show and the trend window's readouts show too; both windows show
// the pressures in bar, alike for either system type, also in the moment
// after the trend window is left.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class HartMoveAndPressures : public ConnectedStartupFixture, public ::testing::WithParamInterface<int> {
protected:
    static constexpr int kPort = 74;

    // The engineer at the main window, so that its live refresh runs.
    void Davanti()
    {
        m->activateWindow();
        QApplication::setActiveWindow(m);
        ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    }

    // The readouts as last shown: actual and requested position, PI, PA, PB.
    QStringList Letture() const
    {
        return {g->LbActPosition->text(), g->LbReqPosition->text(), g->LbPI->text(), g->LbPA->text(),
                g->LbPB->text()};
    }

    FrmGraf* g = FrmGraf::instance();
};

TEST_P(HartMoveAndPressures, AMoveInManualShowsInBothWindowsWithTheSamePressuresInBar)
{
    const int type = GetParam();
    ASSERT_TRUE(AvviaCollegato(1, type, kPort));
    ASSERT_TRUE(MostraFinoAFineAvvio());
    ASSERT_EQ(General::TipoAppli, type) << "the device's type";
    ASSERT_TRUE(Accedi(2));
    ASSERT_NO_FATAL_FAILURE(Davanti());
    m->CmbStatoServ->setCurrentIndex(2); // "Manual"
    emit m->CmbStatoServ->activated(2);
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 2 && m->CmdPos->isEnabled(); }, 60000))
        << "no moves offered in Manual";

    m->TPos->setText(QStringLiteral("30"));
    m->CmdPos->click();
    // What a live refresh after the move shows.
    const int mossa = hart->count(48);
    ASSERT_TRUE(WaitFor(
        [&] {
            return hart->count(48) > mossa && m->TPosPerc->text() == "30.00" && m->TPosReq->text() == "30.00";
        },
        60000))
        << m->TPosPerc->text().toStdString() << " / " << m->TPosReq->text().toStdString() << " after "
        << hart->count(146) << " moves and " << hart->count(48) << " refreshes";
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();

    // The supply of the system type, in bar, with the decimals of its unit.
    const double supply = type == 1 ? 6.0 : 150.0;
    const QRegularExpression formato(type == 1 ? QStringLiteral("^\\d+\\.\\d\\d$") : QStringLiteral("^\\d+\\.\\d$"));
    EXPECT_EQ(m->LbUIPI->text(), QStringLiteral("[bar]"));
    const QString principale = m->TPI->text();
    EXPECT_TRUE(formato.match(principale).hasMatch()) << principale.toStdString();
    EXPECT_NEAR(principale.toDouble(), supply, supply * 0.015) << principale.toStdString();

    // The trend window: Graph, Start; it reads the device's points and
    // stops by itself. Its readouts are read as the points come in.
    m->CmdGraph->click();
    ASSERT_TRUE(WaitFor([&] { return g->isVisible(); }, 10000));
    QStringList letture;
    QTimer lettore;
    QObject::connect(&lettore, &QTimer::timeout, [&] {
        if (!g->LbPI->text().isEmpty())
            letture = Letture();
    });
    lettore.start(0);
    g->CmdStartGraf->click();
    ASSERT_TRUE(WaitFor([&] { return g->GraficoTerminato && !g->m_bGrafRunning; }, 120000));
    lettore.stop();
    ASSERT_EQ(letture.size(), 5) << "no readouts while the points came";
    EXPECT_EQ(letture[0], QStringLiteral("30.00"));
    EXPECT_EQ(letture[1], QStringLiteral("30.00"));
    // The supply ripples by 1 %: readings of two moments differ by that
    // much at most.
    for (int s = 2; s < 5; ++s)
        EXPECT_TRUE(formato.match(letture[s]).hasMatch()) << letture[s].toStdString();
    EXPECT_NEAR(letture[2].toDouble(), principale.toDouble(), supply * 0.025)
        << letture[2].toStdString() << " in the trend, " << principale.toStdString() << " in the main window";

    // Leaving the trend window: the main window shows the trend's last
    // pressures until its next refresh, and then its own, in the same unit.
    g->CmdEsc->click();
    ASSERT_NO_FATAL_FAILURE(Davanti());
    EXPECT_NEAR(m->TPI->text().toDouble(), letture[2].toDouble(), supply * 0.025) << m->TPI->text().toStdString();
    const int refresh = hart->count(48);
    ASSERT_TRUE(WaitFor([&] { return hart->count(48) > refresh; }, 60000)) << "no live refresh after the trend";
    EXPECT_TRUE(formato.match(m->TPI->text()).hasMatch()) << m->TPI->text().toStdString();
    EXPECT_NEAR(m->TPI->text().toDouble(), letture[2].toDouble(), supply * 0.025) << m->TPI->text().toStdString();
    EXPECT_EQ(m->TPosPerc->text(), QStringLiteral("30.00"));
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Types, HartMoveAndPressures, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return i.param == 1 ? "Pneumatic" : "Hydraulic";
                         });

} // namespace
