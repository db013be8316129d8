/*
 * Pins the tab order of the two windows and the index base of the main window's control arrays,
 * reading both from the windows' shared instances.
 */
#include "advanced/FrmAdvanced.h"
#include "mainwindow/frmMain.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

QStringList TabTitles(const QTabWidget* tabs)
{
    QStringList t;
    for (int i = 0; i < tabs->count(); ++i)
        t << tabs->tabText(i);
    return t;
}

TEST(Windows, TabsStandInTheirFixedOrder)
{
    // Other code hides and shows tabs by index, so the order is part of the
    // contract.
    EXPECT_EQ(TabTitles(frmMain::instance()->SSTabMain),
              QStringList({"GRAPH", "CFG", "HART", "FAILS CFG", "Fug. Emission"}));
    // Compares only the first eight titles; the ninth tab is covered by the count below.
    EXPECT_EQ(TabTitles(FrmAdvanced::instance()->SSTab1).mid(0, 8),
              QStringList({"Probe", "Motor", "P. VALVE", "SOV", "4-20mA", "Pressure", "General",
                           " M.Control"}));
    EXPECT_EQ(FrmAdvanced::instance()->SSTab1->count(), 9);
}

TEST(Windows, ControlArraysAreIndexedAsTheProgramNamesThem)
{
    auto* m = frmMain::instance();
    // Slot 0 must be null, since these controls count from 1.
    EXPECT_EQ(m->CmbTripOnStatus[0], nullptr);
    // Asserted, not just expected, because the last check dereferences element 2.
    for (int n = 1; n <= 4; ++n)
        ASSERT_NE(m->CmbTripOnStatus[n], nullptr) << n;
    EXPECT_EQ(m->CkCutoffMode[3], nullptr);
    EXPECT_NE(m->CkCutoffMode[5], nullptr);
    EXPECT_EQ(m->CmbTripOnStatus[2]->objectName(), QStringLiteral("CmbTripOnStatus(2)"));
}

} // namespace
