// What a new user gets from a freshly started simulated actuator: the
// program starts on it, reads its whole parameter set back, and finds that
// set fit for an upload, on both system types; its event log reads as a
// device's on both links.
#include "ModalSupport.h"
#include "SimDevice.h"
#include "SimEventLog.h"
#include "StartupFixture.h"
#include "TestSupport.h"
#include "UploadSet.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/frmOK.h"
#include "records/FrmDiagno.h"

#include <QListWidget>
#include <QPushButton>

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

// The event log of a fresh device, read in the diagnostic window as a user
// reads it: every parameter change carries values its parameter can hold,
// so no line of the list is an "<ERROR>", on either link.
class FreshSimulatorEvents : public StartupFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        // The diagnostic window stays open for the whole download: some ten
        // seconds alone, a minute or more on a loaded machine. The watch on
        // modal windows must not close it meanwhile (a closed window ends
        // the download early, as its "Close" does).
        limiteModaleMs = 300000;
        StartupFixture::SetUp();
    }

    void TearDown() override
    {
        m->Form_Unload();
        StartupFixture::TearDown();
        General::Reset();
    }
};

TEST_P(FreshSimulatorEvents, NoEventReadsAsAnError)
{
    const bool hart = GetParam();
    const int port = hart ? 73 : 74;
    SimDevice device(port, 1, hart);
    ASSERT_TRUE(device.start());
    Load(QStringLiteral("%1 %2").arg(hart ? 1 : 0).arg(port));
    ASSERT_EQ(General::TipoAppli, 1);
    FrmDiagno* diagno = FrmDiagno::instance();
    auto fermo = [&] { return !m->DownloadEventLog && !m->DownloadDiagno; };
    // The diagnostic window runs modally: its list is read from inside it,
    // as a user does, and the window is then closed.
    QStringList righe, cambi;
    bool letto = false, apertaFinoAllaFine = false;
    UtenteModale utente(
        [&](QWidget* d) {
            if (d != diagno)
                return;
            if (WaitFor(fermo, 120000)) {
                diagno->CmdStartReReadEvents->click();
                if (!hart)
                    WaitFor([&] { return m->DownloadEventLog; }, 10000);
                letto = WaitFor(fermo, 240000);
                // Ended by itself: the window was never closed meanwhile.
                apertaFinoAllaFine = diagno->isVisible() && !diagno->FlagExit;
            }
            for (int i = 0; i < diagno->ListEvents->count(); ++i) {
                righe << diagno->ListEvents->item(i)->text();
                if (righe.back().contains(QStringLiteral(" PRM: ")))
                    cambi << righe.back();
            }
            diagno->CmdChiudi->click();
        },
        300000);
    m->CmdDiagnostic->click();
    ASSERT_TRUE(letto);
    ASSERT_TRUE(apertaFinoAllaFine) << "the window was closed before the download ended";
    // Every event of the device's log, once.
    const SimEventLog& registro = device.actuator().eventLog();
    int eventi = 0;
    for (int slot = 0; slot < SimEventLog::kSlots; ++slot) {
        const SimEventLog::Event e = registro.event(slot);
        eventi += !(e.code == 0xFFFF && e.date == 0xFFFFFFFF);
    }
    EXPECT_EQ(righe.size(), eventi);
    EXPECT_EQ(QStringList(righe).removeDuplicates(), 0);
    EXPECT_GT(righe.size(), 200);
    EXPECT_GT(cambi.size(), 80) << "a device's log holds its parameter changes";
    const QStringList errori = righe.filter(QStringLiteral("<ERROR>"));
    EXPECT_TRUE(errori.isEmpty()) << qPrintable(errori.mid(0, 5).join('\n'));
    // A list parameter reads as one of its items.
    const QStringList ingresso = cambi.filter(QStringLiteral("PRM: Input Char. : "));
    EXPECT_FALSE(ingresso.isEmpty());
    for (const QString& r : ingresso) {
        const QString valori = r.section(QStringLiteral(" : "), 1);
        for (const QString& v : valori.split(QStringLiteral(" -> ")))
            EXPECT_GE(m->CmbInput->findText(v), 0) << qPrintable(r);
    }
}

INSTANTIATE_TEST_SUITE_P(BothLinks, FreshSimulatorEvents, ::testing::Values(false, true));


} // namespace
