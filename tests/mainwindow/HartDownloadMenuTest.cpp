// The program started on HART ("1 N") against the simulated field device,
// reading everything back from Device > Download as a user does.
#include "SimHart.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "link/StatoDispositivo.h"

#include <gtest/gtest.h>

namespace {

using HartDownloadMenu = StartupFixture;

TEST_F(HartDownloadMenu, DownloadReadsTheWholeDeviceBack)
{
    SimActuator sim(46, 1);
    SimHart hart(sim);
    hart.install();
    ASSERT_TRUE(sim.start());
    m->Form_Load(QStringLiteral("1 46"));
    ASSERT_EQ(General::TipoAppli, 1);
    // HART has no MONO: the Stem In boxes show only what the device
    // replies for them.
    EXPECT_TRUE(m->CckTuningMONO->isHidden());
    m->TmrRefHart->stop();
    frmOK::instance()->LblStato->clear();
    m->TSecCorsaP->clear();
    m->TSecCorsaN->clear();
    m->TxtPosErrMode->clear();
    m->CmbDynVar[2]->setCurrentIndex(0);
    hart.clearLog();

    m->MnuDownload->trigger();

    EXPECT_EQ(frmOK::instance()->LblStato->text(), "Download ok");
    EXPECT_FALSE(FrmWait::instance()->isVisible());
    EXPECT_EQ(hart.requests().back().command, 50);
    EXPECT_EQ(hart.count(226), 21);
    EXPECT_EQ(m->TSecCorsaP->text(), "12.5");
    EXPECT_EQ(m->TSecCorsaN->text(), "11.0");
    EXPECT_FALSE(m->TxtPosErrMode->text().isEmpty());
    EXPECT_EQ(m->CmbDynVar[2]->currentIndex(), 2) << "the device's tertiary variable";
    EXPECT_TRUE(StatoNoto().ParametriNoti());

    frmOK::instance()->hide();
    SerialWrapper::ChiudiPorta();
    General::StatoPorta = -1;
}

} // namespace
