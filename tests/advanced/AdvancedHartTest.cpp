// The advanced window over HART, against the simulated field device: the
// commands that act there, the refresh chain and the editors' block writes.
#include "HartSupport.h"
#include "SimHart.h"
#include "SimHartAdvanced.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDbgFE.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SerialWrapper.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace {

constexpr int kPort = 43;

class AdvancedHart : public HartLinkFixture<> {
protected:
    AdvancedHart() : HartLinkFixture(kPort) {}

    void PrimaDellaLinea() override
    {
        state = LoadHartAdvanced(hart);
        General::TipoAppli = 1;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        adv = FrmAdvanced::instance();
        General::AggiornamentoInCorso = true;
        auto fill = [](QComboBox* c, const QStringList& items) {
            c->clear();
            c->addItems(items);
        };
        fill(adv->CmbHARTMode, {"Time Management", "Time Management (Performance)"});
        adv->CmbHARTMode->setCurrentIndex(0);
        fill(adv->CmbPropValveType, {"12V 2.2A", "12V 2.6A", "18V 1.3A"});
        fill(adv->CmbCalibType, {"Autosearch"});
        adv->FillProbeType(true);
        General::AggiornamentoInCorso = false;
    }
    void TearDown() override
    {
        m->IniziaOperazione(0);
        adv->CmdChiudi_Click();
        frmLogin::instance()->Reset();
        HartLinkFixture::TearDown();
    }

    // The commands the device received, command 0 (address) left out.
    std::vector<int> Commands() const
    {
        std::vector<int> c;
        for (const auto& r : hart.requests())
            if (r.command != 0)
                c.push_back(r.command);
        return c;
    }

    std::shared_ptr<SimHartAdvancedState> state;
    FrmAdvanced* adv = nullptr;
};

TEST_F(AdvancedHart, SelectionsAndSwitchesWriteTheDevice)
{
    // The probe block is read first while the constant is unknown; the
    // user's choice survives the read and is written with the constant.
    adv->TProbeConst->clear();
    adv->CmbProbeType->setCurrentIndex(1);
    EXPECT_EQ(Commands(), (std::vector<int>{132, 131}));
    EXPECT_EQ(adv->CmbProbeType->currentIndex(), 1);
    EXPECT_EQ(state->probeType, 1);
    hart.clearLog();
    // A 20-4 mA probe's constant lies within 10 to 800.
    adv->TProbeConst->setText(QStringLiteral("500"));
    adv->CmbProbeType->setCurrentIndex(2);
    EXPECT_EQ(Commands(), std::vector<int>{131});
    EXPECT_EQ(state->probeType, 2);
    EXPECT_FLOAT_EQ(state->probeConst, 500.0f);

    hart.clearLog();
    adv->CmbPropValveType->setCurrentIndex(2);
    EXPECT_EQ(Commands(), std::vector<int>{153});
    EXPECT_EQ(state->propValveType, 2);
    const bool ticked = adv->CkFeedBackEV->isChecked();
    hart.clearLog();
    adv->CkFeedBackEV->setChecked(!ticked);
    EXPECT_EQ(Commands(), (std::vector<int>{249, 189}));
    EXPECT_EQ(state->feedbackEV, ticked ? 0 : 1);

    // The high-speed-only controls do nothing here.
    hart.clearLog();
    adv->TPassi->setText(QStringLiteral("10"));
    adv->CmdPassi[0]->click();
    adv->CmdResetEncoder->click();
    adv->ForceEVSt[0]->setChecked(true);
    adv->CmdCalStart4[0]->click();
    adv->CmbOnMode->setCurrentIndex(adv->CmbOnMode->count() - 1);
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(adv->CmdCalMeno[0]->isHidden());
}

TEST_F(AdvancedHart, ConfirmedCommandsShowTheirNoticeOnlyAfterTheDeviceAccepted)
{
    MsgBoxTest::QueueAnswer(6);
    adv->CmdSetDefault->click();
    EXPECT_EQ(state->savedDefaults, 1);

    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(6);
    adv->CmdResetDefault->click();
    EXPECT_EQ(state->resetDefaults, 1);
    ASSERT_EQ(MsgBoxTest::Log().size(), 2u);
    EXPECT_TRUE(MsgBoxTest::Log()[1].text.startsWith(QStringLiteral("After reset wait 20 seconds")));

    // Refused by the device: its error is shown, the notice is not.
    hart.refuse(195, 16, 1);
    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(6);
    adv->CmdEraseCalib->click();
    EXPECT_EQ(hart.count(195), 1);
    for (const auto& b : MsgBoxTest::Log())
        EXPECT_FALSE(b.text.contains(QStringLiteral("TURN OFF/ON")));
    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(6);
    adv->CmdEraseCalib->click();
    EXPECT_FALSE(state->calibrated);
    EXPECT_EQ(MsgBoxTest::Log().back().text, QStringLiteral("After 'Erase Calibration' TURN OFF/ON the controller."));

    hart.clearLog();
    adv->TestHartCmd38->click();
    EXPECT_EQ(Commands(), std::vector<int>{38});
}

TEST_F(AdvancedHart, RefreshChainStopsAtTheFirstFailureAndEndsItsActivity)
{
    // The device refuses command 188.
    hart.refuse(188, 64);
    adv->CmdRefresh2->click();
    EXPECT_EQ(Commands(), (std::vector<int>{132, 188}));
    EXPECT_FALSE(m->AdvancedRefresh);
    // No timer refresh on HART.
    adv->Form_Activate();
    EXPECT_FALSE(adv->TmrAdvancedRefresh->isActive());
    EXPECT_TRUE(adv->FrmCtrlManPV->isHidden());
}

TEST_F(AdvancedHart, OpeningAppliesTheProbeEnablingAtOnce)
{
    // The probe-type list shows "LVDT" with its feedback level box enabled;
    // the device reports "MicroPulse" in the next refresh.
    General::AggiornamentoInCorso = true;
    adv->CmbProbeType->setCurrentIndex(0);
    General::AggiornamentoInCorso = false;
    adv->SSTab1->setCurrentIndex(0);
    adv->AggiornaTab(0);
    ASSERT_TRUE(adv->TDSPSParam[0]->isEnabled());
    state->probeType = 1;
    adv->CmdRefresh2->click();
    ASSERT_EQ(adv->CmbProbeType->currentIndex(), 1);

    // Opened from the main window by a privileged user (the button is
    // theirs): "Probe FB Lev." is off from the first look, before any tab
    // change.
    ASSERT_TRUE(Accedi(2));
    m->CmdAdvanced->click();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
    EXPECT_FALSE(adv->TDSPSParam[0]->isEnabled());
    EXPECT_FALSE(adv->LDSPSParam0->isEnabled());
    adv->CmdChiudi->click();
}

TEST_F(AdvancedHart, EditorsReadTheirBlockFirstAndSendTheHartWrite)
{
    std::vector<QString> captions;
    UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
        captions.push_back(d.LbNomePar->text());
        d.TParGen->setText(QStringLiteral("-100"));
        d.CmdInvia->click();
    }));
    adv->TMinSpola->clear();
    adv->TMaxSpola->setText(QStringLiteral("2000"));
    adv->ApriEditore(adv->TMinSpola);
    EXPECT_EQ(Commands(), (std::vector<int>{213, 252}));
    const auto reqs = hart.requests();
    ASSERT_FALSE(reqs.empty());
    // The write carries the dialog's value and the other slot's box, as
    // the read before it left it: the device's maximum (3100), not the
    // stale text. The device checks both limits and takes the write; its
    // reply fills both boxes.
    const QByteArray data = reqs.back().data;
    ASSERT_EQ(data.size(), 8);
    EXPECT_EQ(data.left(4), SimHart::Float(-100.0f));
    EXPECT_EQ(data.mid(4), SimHart::Float(3100.0f));
    EXPECT_TRUE(MsgBoxTest::Log().empty()) << MsgBoxTest::Log().front().text.toStdString();
    EXPECT_EQ(adv->TMinSpola->text().toStdString(), "-100");
    EXPECT_EQ(adv->TMaxSpola->text().toStdString(), "3100");

    // Developer mode: the integral debug editor opens and sends nothing.
    General::ModoDebug = true;
    hart.clearLog();
    adv->ApriEditore(adv->TDbgInteg[3]);
    EXPECT_EQ(captions.back(), QStringLiteral("Integral Debug"));
    EXPECT_TRUE(Commands().empty());
    General::ModoDebug = false;

    // Editors of the high-speed link only, and the panel's converter
    // values, do not open.
    const size_t opened = captions.size();
    General::OrigineDati = 2;
    adv->ApriEditore(adv->TConv4mA);
    FrmDbgFE::instance()->TConvFE_DblClick(FrmDbgFE::instance()->TConvFE4mA);
    EXPECT_EQ(captions.size(), opened);
    EXPECT_TRUE(Commands().empty());
}

TEST_F(AdvancedHart, SpoolLimitsAtTheEndsOfTheirRangesAreTakenByTheDevice)
{
    // The minimum limit goes from -4200 to 0, the maximum from 0 to 4200:
    // the device checks both fields of the write and takes every end. The
    // first edit reads the limits first (the boxes are empty); the next
    // ones write what the replies left in the boxes.
    adv->TMinSpola->clear();
    adv->TMaxSpola->clear();
    const struct {
        QLineEdit* box;
        const char* typed;
        std::vector<int> commands;
        float min, max; // what the device then holds
    } cases[] = {
        {adv->TMinSpola, "-4200", {213, 252}, -4200.0f, 3100.0f},
        {adv->TMaxSpola, "4200", {252}, -4200.0f, 4200.0f},
        {adv->TMinSpola, "0", {252}, 0.0f, 4200.0f},
        {adv->TMaxSpola, "0", {252}, 0.0f, 0.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        MsgBoxTest::Clear();
        hart.clearLog();
        UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
            d.TParGen->setText(QString::fromLatin1(c.typed));
            d.CmdInvia->click();
        }));
        adv->ApriEditore(c.box);
        EXPECT_EQ(Commands(), c.commands);
        EXPECT_TRUE(MsgBoxTest::Log().empty()) << MsgBoxTest::Log().front().text.toStdString();
        EXPECT_EQ(hart.device().stored(213), SimHart::Float(c.min) + SimHart::Float(c.max));
        EXPECT_EQ(adv->TMinSpola->text().toStdString(), QString::number(c.min).toStdString());
        EXPECT_EQ(adv->TMaxSpola->text().toStdString(), QString::number(c.max).toStdString());
    }
}

TEST_F(AdvancedHart, ASpoolWriteCarryingALimitOutOfRangeIsRefusedAndChangesNothing)
{
    // Both boxes hold numbers, so nothing is read first: the maximum goes
    // out as the box shows it, 4500, beyond the 4200 the device takes.
    General::AggiornamentoInCorso = true;
    adv->TMinSpola->setText(QStringLiteral("-3000"));
    adv->TMaxSpola->setText(QStringLiteral("4500"));
    General::AggiornamentoInCorso = false;
    const QByteArray held = hart.device().stored(213);
    UtenteModale utente(Risponde<FrmSendPar>([](FrmSendPar& d) {
        d.TParGen->setText(QStringLiteral("-100"));
        d.CmdInvia->click();
    }));
    adv->ApriEditore(adv->TMinSpola);
    ASSERT_EQ(Commands(), std::vector<int>{252});
    EXPECT_EQ(hart.requests().back().data, SimHart::Float(-100.0f) + SimHart::Float(4500.0f));
    ASSERT_FALSE(MsgBoxTest::Log().empty());
    EXPECT_EQ(MsgBoxTest::Log().back().text.toStdString(),
              "Field Device Response on Command 252\nError 0x03 = Passed Parameter Too Large");
    EXPECT_EQ(hart.device().stored(213), held);
    EXPECT_EQ(adv->TMinSpola->text().toStdString(), "-3000");
}

} // namespace
