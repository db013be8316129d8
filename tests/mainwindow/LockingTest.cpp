// The locking of the main window's controls: which controls may be touched
// for each service state, password level, link, data origin and firmware
// version. The locking only sets properties, so the table reads them back.
#include "ReplyFrames.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

namespace {

const QString kMuovi = QStringLiteral("Changing Parameters The System Can MOVE!");
const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
const QString kLogin = QStringLiteral("To Change Parameters Log In (Password > Login)");
// A file's set shown while no port is open: no device moves.
const QString kFile = QStringLiteral("Parameters From A File: No Device Connected");

class Locking : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        General::VersioneDSP = 527;
        General::MCom = 0;
        m->CckTuningMONO->setChecked(false);
        m->LbWarning->setText(QStringLiteral("previous"));
        if (m->CmbStatoServ->count() == 0)
            m->CmbStatoServ->addItems({"Out Of Service", "In Service", "Manual"});
    }
    void TearDown() override
    {
        m->CckTuningMONO->setChecked(false);
        General::Reset();
    }

    // The parameter controls of the rule's main list.
    std::vector<QWidget*> Parametri() const
    {
        return {m->Cmb0CtrlSignal, m->TSoftLimInf, m->TKp2P, m->TKp2N, m->CckTuningMONO, m->TBandaMorta,
                m->TInpRangeL, m->CmdCalib4mA, m->CmbInput, m->TxtPosErrMode, m->TPosErrToll,
                m->TxtPowerErrMode, m->CmbPowerErrEndMode, m->TxtProbeErrMode, m->TxtFrictionErrMode,
                m->TxtSignErrMode, m->TSerrTime, m->TxtPressErrMode, m->TPressLimInf, m->TxtTripErrMode[1],
                m->TPosTrip[4], m->CmbTripEndMode[2], m->CmbTripOnStatus[3], m->FrameFECutOff,
                m->TTargetFECTInf, m->CkCutoffMode[5], m->CmdCalibration, m->txtHARTTag,
                m->txtPollingAddress, FrmTable::instance()->CmdInvia, FrmTable::instance()->TY[10],
                FrmAdvanced::instance()->LbCutoffAdv, FrmEVCfg::instance()->FrameZBL};
    }

    // The settings that need only a login: the device takes them in any
    // service state, but level 0 only watches.
    std::vector<QWidget*> ConLogin() const
    {
        return {m->CmbOpzAnalogOut[0], m->CmbOpzAnalogOut[1], m->CmdAck, m->CmdGraph,
                m->TLCDContrast, m->CmbDynVar[1], m->CmbDynVar[2], m->CmbDynVar[3], m->CmbSistemaMisura,
                m->CmbLanguage, m->txtDate, m->txtTime, m->TSDLTime, m->TSDPreTrTime};
    }

    frmMain* m = frmMain::instance();
};

TEST_F(Locking, StateLevelAndOriginDecideWhatMayBeTouched)
{
    struct Case {
        int stato, livello, origine, mcom;
        bool edit, login, manuale, avanzato, upload, uploadCompletoVisibile;
        QString warning;
    } cases[] = {
        // start-up: nothing may be touched, and the line says how to
        {0, 0, 1, 0, false, false, false, false, false, false, kLogin},
        // a state not reported yet counts as editable; the warning stays
        {-1, 1, 1, 0, true, true, false, false, false, false, QStringLiteral("previous")},
        // in service: only the state itself may change
        {1, 2, 1, 0, false, true, false, true, false, true, kInServizio},
        // manual: parameters and moves
        {2, 1, 1, 0, true, true, true, false, false, false, kMuovi},
        // a loaded file may go back to the device (none on a port here)
        {0, 1, 2, 0, true, true, false, false, true, false, kFile},
        {0, 2, 2, 0, true, true, false, true, true, true, kFile},
        {1, 2, 2, 0, false, true, false, true, false, true, kFile},
        // HART
        {0, 1, 1, 1, true, true, false, false, false, false, kMuovi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.stato << " level " << c.livello << " origin "
                                        << c.origine << " link " << c.mcom);
        General::OrigineDati = static_cast<int16_t>(c.origine);
        General::MCom = static_cast<int16_t>(c.mcom);
        m->LbWarning->setText(QStringLiteral("previous"));
        // The device tells its state (variable 66): the list shows it and
        // the advanced window's fields follow what it told. One that has
        // reported none leaves the list empty.
        if (c.stato >= 0) {
            ReplyFrames::StatoDetto(c.stato);
            ASSERT_EQ(m->CmbStatoServ->currentIndex(), c.stato);
        } else {
            General::AggiornamentoInCorso = true;
            m->CmbStatoServ->setCurrentIndex(-1);
            General::AggiornamentoInCorso = false;
        }
        m->BloccaAttivaControlli(static_cast<int16_t>(c.stato), static_cast<int16_t>(c.livello));

        // Over HART an ADV. SETUP box is never edited, nor a fast-exit
        // box ticked (the cut-off word is not carried there): greyed in
        // any state.
        for (QWidget* w : Parametri()) {
            const bool soloAltaVelocita = w == m->TTargetFECTInf || w == m->CkCutoffMode[5];
            EXPECT_EQ(w->isEnabled(), c.edit && !(soloAltaVelocita && c.mcom == 1)) << qPrintable(w->objectName());
        }
        EXPECT_EQ(m->CkCutoffMode[4]->isEnabled(), c.edit && c.mcom != 1);
        for (QWidget* w : ConLogin())
            EXPECT_EQ(w->isEnabled(), c.login) << qPrintable(w->objectName());
        // The service state is the device's, also with a loaded file on
        // screen: a login may take the device out of service to upload it.
        EXPECT_EQ(m->CmbStatoServ->isEnabled(), c.login);
        // The curve window follows the parameters: its File menu as the menu
        // bar shows it, and dragging the points.
        FrmTable* table = FrmTable::instance();
        EXPECT_EQ(table->MnuFile->menuAction()->isEnabled(), c.edit);
        EXPECT_EQ(table->MfyPoint.value_or(!c.edit), c.edit);
        EXPECT_EQ(m->CmdPos->isEnabled(), c.manuale);
        EXPECT_EQ(m->TPos->isEnabled(), c.manuale);
        // A toolbar button is hidden and disabled through its action.
        EXPECT_EQ(m->AzioneAdvanced->isVisible(), c.avanzato);
        EXPECT_EQ(m->AzioneAdvanced->isEnabled(), c.avanzato);
        EXPECT_EQ(m->AzioneGraph->isEnabled(), c.login);
        EXPECT_EQ(m->mnuUpload->isEnabled(), c.upload);
        EXPECT_TRUE(m->mnuUpload->isVisible());
        EXPECT_EQ(m->mnuUploadCompleto->isVisible(), c.uploadCompletoVisibile);
        if (c.uploadCompletoVisibile) {
            EXPECT_EQ(m->mnuUploadCompleto->isEnabled(), c.upload);
        }
        EXPECT_EQ(m->CmdAck->isHidden(), c.mcom == 1);
        EXPECT_EQ(m->LbWarning->text(), c.warning);
        // The advanced window's fields follow the state alone.
        EXPECT_EQ(FrmAdvanced::instance()->TConv4mA->isEnabled(), c.stato != 1);
        EXPECT_EQ(FrmAdvanced::instance()->CkCutoffMode[2]->isEnabled(), c.stato != 1);
    }
}

TEST_F(Locking, FirmwareGatesHideOrMarkTheFieldsOlderVersionsLack)
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    struct Case {
        int32_t dsp;
        int origine;
        bool avanzato, attrito, feedback, cutoff, tempoSegnale, tempoPressione;
    } cases[] = {
        {0, 1, false, false, true, false, false, false},
        {409, 1, false, false, true, false, false, false},
        {410, 1, true, false, true, false, false, false},
        {419, 1, true, false, true, false, false, false},
        {420, 1, true, true, false, false, false, false},
        {509, 1, true, true, false, false, false, false},
        {510, 1, true, true, false, true, false, false},
        {525, 1, true, true, false, true, true, false},
        {528, 1, true, true, false, true, true, true},
        // a loaded file shows every field whatever the version
        {300, 2, true, true, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "DSP " << c.dsp << " origin " << c.origine);
        General::VersioneDSP = c.dsp;
        General::OrigineDati = static_cast<int16_t>(c.origine);
        for (QLineEdit* e : {m->TSogliaRall, m->TFattIntegrale, m->TxtFrictionErrMode})
            e->setText(QStringLiteral("1"));
        m->BloccaAttivaControlli(0, 1);

        EXPECT_EQ(m->TSogliaRall->isEnabled(), c.avanzato);
        EXPECT_EQ(m->TSogliaRall->text() == QStringLiteral("n.d."), !c.avanzato);
        EXPECT_EQ(m->TFattIntegrale->text() == QStringLiteral("n.d."), !c.avanzato);
        EXPECT_EQ(adv->LbBestDeadB->isEnabled(), c.avanzato);
        EXPECT_EQ(m->TxtFrictionErrMode->isEnabled(), c.attrito);
        EXPECT_EQ(m->TxtFrictionErrMode->text() == QStringLiteral("n.d."), !c.attrito);
        EXPECT_EQ(!adv->CkFeedBackEV->isHidden(), c.feedback);
        EXPECT_EQ(!m->FrameFECutOff->isHidden(), c.cutoff);
        EXPECT_EQ(!FrmEVCfg::instance()->FrameZBL->isHidden(), c.cutoff);
        EXPECT_EQ(!m->TSerrTime->isHidden(), c.tempoSegnale);
        EXPECT_EQ(!m->VettLabel[81]->isHidden(), c.tempoSegnale);
        EXPECT_EQ(!m->TPressErrTime->isHidden(), c.tempoPressione);
        EXPECT_EQ(!m->VettLabel[82]->isHidden(), c.tempoPressione);
    }
}

TEST_F(Locking, TheCpuFrameShowsInDeveloperModeOnly)
{
    for (bool dev : {true, false}) {
        General::ModoDebug = dev;
        m->BloccaAttivaControlli(0, 0);
        EXPECT_EQ(!FrmAdvanced::instance()->FrameWD->isHidden(), dev);
    }
}

TEST_F(Locking, TripPositionShowsForTheModesThatUseIt)
{
    const std::pair<int32_t, bool> cases[] = {{-1, false}, {0, false}, {1, true}, {2, false},
                                              {9, false},  {10, true}, {11, true}};
    for (const auto& [modo, visibile] : cases) {
        General::TripsMode[2] = modo;
        m->BloccaAttivaControlli(0, 1);
        EXPECT_EQ(!m->TPosTrip[2]->isHidden(), visibile) << modo;
    }
}

TEST_F(Locking, OneTuningForBothDirectionsLocksTheStemInFields)
{
    m->CckTuningMONO->setChecked(true);
    m->BloccaAttivaControlli(0, 1);
    EXPECT_TRUE(m->TKp2P->isEnabled());
    EXPECT_TRUE(m->TFattVP->isEnabled());
    for (QWidget* w : std::initializer_list<QWidget*>{m->TKp2N, m->TFattVN, m->TSecCorsaN})
        EXPECT_FALSE(w->isEnabled()) << qPrintable(w->objectName());
}

TEST_F(Locking, ZeroBleedBoxesFollowTheirRowSwitch)
{
    FrmEVCfg* ev = FrmEVCfg::instance();
    ev->CkZB[0]->setChecked(true);
    ev->CkZB[4]->setChecked(false);
    m->BloccaAttivaControlli(0, 1);
    EXPECT_TRUE(ev->CkZB[1]->isEnabled());
    EXPECT_TRUE(ev->CkZB[4]->isEnabled());
    EXPECT_FALSE(ev->CkZB[5]->isEnabled());
    EXPECT_TRUE(ev->txtZBLTime->isEnabled());
    ev->CkZB[0]->setChecked(false);
    m->BloccaAttivaControlli(0, 1);
    EXPECT_FALSE(ev->CkZB[1]->isEnabled());
    EXPECT_FALSE(ev->txtZBLTime->isEnabled());
}

TEST_F(Locking, LoadedDataLookAndErrorColour)
{
    // The device's supply pressure, 6.50 bar, as its live record brings it.
    General::TipoAppli = 1;
    General::BufferRx = ReplyFrames::Fields(701, {650, 0, 0, 0});
    m->GestioneCmdIN();
    ASSERT_EQ(m->TPI->text(), QStringLiteral("6.50"));
    General::OrigineDati = 2;
    m->ShowStatus();
    EXPECT_TRUE(m->TPI->text().isEmpty());
    EXPECT_EQ(m->palette().color(QPalette::Window), QColor(255, 128, 128));
    General::OrigineDati = 1;
    m->TPI->setText(QStringLiteral("6.50"));
    m->ShowStatus();
    EXPECT_EQ(m->TPI->text(), QStringLiteral("6.50"));
    EXPECT_NE(m->palette().color(QPalette::Window), QColor(255, 128, 128));

    m->ActualErr = 5;
    m->TActErr->setText(QStringLiteral("E05"));
    EXPECT_EQ(m->TActErr->palette().color(QPalette::Base), QColor(255, 20, 20));
    m->ActualErr = 0;
    m->TActErr->setText(QStringLiteral("E00"));
    EXPECT_EQ(m->TActErr->palette().color(QPalette::Base), QColor(64, 64, 192));
}

} // namespace
