// The confirmation dialog shared by calibrations and uploads, and the choices
// of the interactive upload that write nothing.
#include "UploadSet.h"
#include "common/General.h"
#include "common/Messages.h"
#include "device/UploadVars.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

class UploadDialogs : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        UploadVars::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
    }
    void TearDown() override
    {
        UploadVars::Reset();
        General::Reset();
        MsgBoxTest::Clear();
    }
    static QStringList Titles()
    {
        QStringList t;
        for (const auto& b : MsgBoxTest::Log())
            t << b.title;
        return t;
    }
};

TEST_F(UploadDialogs, ConfirmationShowsTypeOptionsOnlyForAStrokeCalibrationOnNewFirmware)
{
    FrmAlertCal* d = FrmAlertCal::instance();
    struct Case {
        int dsp;
        int16_t upload, signal;
        bool options;
    };
    const Case cases[] = {{409, 0, 0, false}, {410, 0, 0, true}, {528, -1, 0, false}, {528, 0, -1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dsp * 10 + c.upload + 2 * c.signal);
        General::VersioneDSP = c.dsp;
        d->bUpload = c.upload;
        d->bSignalCalibration = c.signal;
        d->Calibrazione = -1;
        d->Attivazione();
        for (QRadioButton* op : d->OpCalType)
            EXPECT_EQ(!op->isHidden(), c.options);
        EXPECT_EQ(d->bUpload, 0);
        EXPECT_EQ(d->bSignalCalibration, 0);
        EXPECT_EQ(d->Calibrazione, 0);
    }

    // The type chosen last stays chosen, except on firmware below 4.10.
    General::VersioneDSP = 528;
    d->OpCalType[2]->setChecked(true);
    d->Attivazione();
    d->CmdCalibration->click();
    EXPECT_EQ(d->CalType, 2);
    EXPECT_EQ(d->Calibrazione, -1);
    EXPECT_EQ(d->bUpload, -1);
    General::VersioneDSP = 409;
    d->Attivazione();
    EXPECT_TRUE(d->OpCalType[0]->isChecked());
    d->CmdCalibration->click();
    EXPECT_EQ(d->CalType, 0);
    d->CmdCancel->click();
    EXPECT_EQ(d->Calibrazione, 0);
    EXPECT_EQ(d->bUpload, 0);
}

TEST_F(UploadDialogs, ChoicesThatWriteNothing)
{
    frmMain* m = frmMain::instance();
    struct Case {
        const char* name;
        int port;
        std::vector<int> answers;
        QStringList dialogs;
        const char* deadBand; // after the choice
    };
    // Without a port only the box that says so opens (titled with the
    // application's title).
    const Case cases[] = {
        {"no port chosen", -1, {1, 1}, {General::TitoloApplicazione}, "99"},
        {"exit and correct errors", 5, {0}, {QStringLiteral("Upload")}, "99"},
        // The defaults go in, the set is checked again, and with nothing
        // left to report the confirmation comes next.
        {"set the defaults and retry", 5, {2, 0}, {QStringLiteral("Upload"), QStringLiteral("Alert")}, "0.5"},
        {"cancel in the confirmation", 5, {1, 0}, {QStringLiteral("Upload"), QStringLiteral("Alert")}, "99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MsgBoxTest::Clear();
        UploadSet::Valido();
        General::MCom = 0;
        General::PortCom = static_cast<int16_t>(c.port);
        m->TBandaMorta->setText(QStringLiteral("99"));
        for (int a : c.answers)
            MsgBoxTest::QueueAnswer(a);
        m->ValutaUpload(false);
        EXPECT_EQ(Titles(), c.dialogs);
        if (c.port == -1 && !MsgBoxTest::Log().empty()) {
            EXPECT_TRUE(MsgBoxTest::Log().front().text.startsWith(QStringLiteral("Upload aborted: no port is open.")))
                << MsgBoxTest::Log().front().text.toStdString();
        }
        EXPECT_FALSE(m->UploadParameters);
        EXPECT_EQ(m->TBandaMorta->text(), QLatin1String(c.deadBand));
    }
}

TEST_F(UploadDialogs, RetryShowsWhatIsLeftAfterTheDefaults)
{
    // Over HART the list also holds notices for what HART does not carry;
    // they stay after the defaults, and the dialog shows them again with
    // the error gone and the plain "Upload" offered.
    frmMain* m = frmMain::instance();
    FrmVfyUpload* v = FrmVfyUpload::instance();
    UploadSet::Valido();
    General::MCom = 1;
    General::PortCom = 5;
    General::StatoPorta = 0; // the HART port open: without one the upload only says so
    m->TBandaMorta->setText(QStringLiteral("99"));
    const auto righe = [v] {
        QStringList l;
        for (int i = 0; i < v->ListPar->count(); ++i)
            l << v->ListPar->item(i)->text();
        return l;
    };
    UploadVars::VerificaParametriUpload(false, false);
    const QStringList prima = righe();
    ASSERT_GT(prima.size(), UploadVars::NumParNonCaricati) << "the dead band is an error";
    ASSERT_GT(UploadVars::NumParNonCaricati, 0) << "HART leaves notices";

    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(2);
    MsgBoxTest::QueueAnswer(0);
    m->ValutaUpload(false);
    EXPECT_EQ(Titles(), (QStringList{QStringLiteral("Upload"), QStringLiteral("Upload")}));
    EXPECT_EQ(m->TBandaMorta->text(), QStringLiteral("0.5"));
    const QStringList dopo = righe();
    EXPECT_EQ(dopo.size(), UploadVars::NumParNonCaricati);
    EXPECT_LT(dopo.size(), prima.size());
    for (const QString& r : dopo)
        EXPECT_TRUE(prima.contains(r)) << r.toStdString();
    EXPECT_EQ(v->CmdUpload1->text(), QStringLiteral("Upload"));
    EXPECT_FALSE(v->CmdUpload2->isEnabled());
    EXPECT_FALSE(m->UploadParameters);
}

} // namespace
