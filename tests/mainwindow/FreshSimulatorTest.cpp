// What a new user gets from a freshly started simulated actuator: the
// program starts on it, reads its whole parameter set back, and finds that
// set fit for an upload, on both system types.
#include "SimDevice.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "UploadSet.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/frmOK.h"

#include <QListWidget>

namespace {

class FreshSimulator : public StartupFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        m->Form_Unload(); // closes the port before the device goes
        frmOK::instance()->hide();
        UploadVars::Reset();
        StartupFixture::TearDown();
        General::Reset();
    }

    static QStringList Lines() { return UploadSet::RigheVerifica(); }
};

TEST_P(FreshSimulator, ItsParameterSetPassesTheUploadCheck)
{
    const int port = 70 + GetParam();
    SimDevice device(port, GetParam(), false);
    ASSERT_TRUE(device.start());
    Load(QStringLiteral("0 %1").arg(port));
    ASSERT_EQ(General::TipoAppli, GetParam());
    frmOK::instance()->LblStato->clear();
    m->SendChar(QStringLiteral("00320")); // the read-back, as "Download" starts it
    ASSERT_TRUE(WaitFor([] { return frmOK::instance()->LblStato->text() == QStringLiteral("Download ok"); },
                        120000));
    m->IniziaOperazione(0);

    UploadVars::VerificaParametriUpload(false, false);
    EXPECT_TRUE(Lines().isEmpty()) << Lines().join(QLatin1Char('|')).toStdString();
    EXPECT_GT(UploadVars::NumUpload, 50);
    // With the calibration data every line is a notice, never an error.
    UploadVars::VerificaParametriUpload(true, false);
    EXPECT_EQ(Lines().size(), UploadVars::NumParNonCaricati) << Lines().join(QLatin1Char('|')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(BothTypes, FreshSimulator, ::testing::Values(1, 2));

} // namespace
