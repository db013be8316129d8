// Every double-click editor of the advanced window against the simulated
// actuator, on both links and both system types: once the device has taken
// the write, the box shows the device's new value at once, with no
// read-back of the parameters, no "Refresh" and no change of tab.
#include "AdvancedFixture.h"
#include "HartSupport.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimHart.h"
#include "SimHartAdvanced.h"
#include "link/SerialWrapper.h"
#include "mainwindow/FrmSendPar.h"

#include <QLabel>
#include <QTest>

namespace {

constexpr int kAttesa = 10000;

// One editor: the box, what the user types, and what the box then shows.
struct Modifica {
    const char* nome;
    std::function<QWidget*(FrmAdvanced*)> box;
    const char* digitato;
    const char* mostrato;
    int tipo = 0;          // 0 both system types, else only this one
    bool hart = false;     // the editor writes over HART too
    bool sviluppo = false; // the editor opens in developer mode only
};

// Every editor, with the value the device then shows: its own scale undone.
// Over HART only the editors with a HART write open; the device's reply to
// the write fills the block's boxes.
std::vector<Modifica> Casi()
{
    using A = FrmAdvanced*;
    return {
        {"probe constant", [](A a) { return a->TProbeConst; }, "1500", "1500", 0, true},
        {"probe FB level", [](A a) { return a->TDSPSParam[0]; }, "9100", "9100", 0, true},
        {"user gain", [](A a) { return a->TUsrGain; }, "1.5", "1.5"},
        {"user offset", [](A a) { return a->TUsrOffset; }, "-12.5", "-12.5"},
        {"act. lim. inf", [](A a) { return a->TActLImInf; }, "2100", "2100", 0, false, true},
        {"act. lim. sup", [](A a) { return a->TActLimSup; }, "5100", "5100", 0, false, true},
        {"step 0", [](A a) { return a->TStep0; }, "3900", "3900", 1, true},
        {"position index", [](A a) { return a->TPosIndex; }, "1800", "1800", 1},
        {"spool range", [](A a) { return a->TSpoolRangeCali; }, "6500", "6500", 1, true},
        {"geometric zero", [](A a) { return a->T0Geom; }, "3600", "3600", 1, true},
        {"spool min", [](A a) { return a->TMinSpola; }, "-3000", "-3000", 1, true},
        {"spool max", [](A a) { return a->TMaxSpola; }, "3000", "3000", 1, true},
        // Above the device's final step delay, which bounds it from below.
        {"initial step delay", [](A a) { return a->TStepIniziale; }, "90", "90", 1, true},
        {"final step delay", [](A a) { return a->TStepRegime; }, "20", "20", 1, true},
        {"acceleration time", [](A a) { return a->TRampa; }, "150", "150", 1, true},
        {"PWM 1 min", [](A a) { return a->TPVM1min; }, "1200", "1200", 2, true},
        {"PWM 1 max", [](A a) { return a->TPVM1max; }, "5000", "5000", 2, true},
        {"PWM 2 min", [](A a) { return a->TPVM2min; }, "1300", "1300", 2, true},
        {"PWM 2 max", [](A a) { return a->TPVM2max; }, "5100", "5100", 2, true},
        {"input conv 4 mA", [](A a) { return a->TConv4mA; }, "12500", "12500"},
        {"input conv 20 mA", [](A a) { return a->TConv20mA; }, "30000", "30000"},
        {"input filter", [](A a) { return a->TNCampFilter; }, "10", "10"},
        {"output 1 conv 4 mA", [](A a) { return a->TConv4mAOut[0]; }, "800", "800"},
        {"output 2 conv 4 mA", [](A a) { return a->TConv4mAOut[1]; }, "801", "801"},
        {"output 1 conv 20 mA", [](A a) { return a->TConv20mAOut[0]; }, "4000", "4000"},
        {"output 2 conv 20 mA", [](A a) { return a->TConv20mAOut[1]; }, "4001", "4001"},
        {"PA source P2", [](A a) { return a->TCaliPress[7]; }, "600", "600", 0, true},
        {"PB target P3", [](A a) { return a->TCaliPress[17]; }, "1100", "1100", 0, true},
        {"trips detection time", [](A a) { return a->TTripDelay; }, "250", "250"},
        {"SPI fail counter", [](A a) { return a->TSPIFailCnt; }, "7", "7"},
        {"integral debug", [](A a) { return a->TDbgInteg[0]; }, "-12", "-12", 0, false, true},
        {"soft cut-off factor", [](A a) { return a->TSftCutoffFactor; }, "0.7", "0.7"},
        {"amplitude", [](A a) { return a->TAmplitude[0]; }, "25.5", "25.5"},
        {"frequency", [](A a) { return a->TFrequency[1]; }, "0.5", "0.5"},
        {"offset", [](A a) { return a->TOffset[2]; }, "40", "40"},
        {"cycles", [](A a) { return a->TNrCicli[3]; }, "12", "12"},
        {"steps", [](A a) { return a->TNrSteps[0]; }, "5", "5"},
        {"step duration", [](A a) { return a->TStepDuration[0]; }, "2.5", "2.5"},
        // Last: a new part number changes the HART long address.
        {"part number", [](A a) { return a->TPartNumber; }, "4321", "4321", 0, true},
    };
}

QString Testo(QWidget* box)
{
    if (auto* l = qobject_cast<QLineEdit*>(box))
        return l->text();
    return qobject_cast<QLabel*>(box)->text();
}

// The user's double click on the box and the value typed and sent in the
// edit dialog it opens; false when no dialog opened or it refused the value.
bool Digita(QWidget* box, const QString& digitato)
{
    bool accettato = false;
    UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
        d.TParGen->setText(digitato);
        d.CmdInvia->click();
        accettato = d.Ok == -1 && !d.isVisible();
        if (d.isVisible())
            d.CmdAnnulla->click();
    }));
    QTest::mouseDClick(box, Qt::LeftButton);
    return accettato;
}

// Runs the cases of the system type and link in order; the box must not
// show the value before.
void Verifica(int tipo, bool hart, FrmAdvanced* adv)
{
    for (const Modifica& c : Casi()) {
        if ((c.tipo != 0 && c.tipo != tipo) || (hart && !c.hart))
            continue;
        SCOPED_TRACE(c.nome);
        General::ModoDebug = c.sviluppo;
        QWidget* box = c.box(adv);
        const QString atteso = QString::fromLatin1(c.mostrato);
        ASSERT_NE(Testo(box), atteso);
        ASSERT_TRUE(Digita(box, QString::fromLatin1(c.digitato)));
        EXPECT_TRUE(WaitFor([&] { return Testo(box) == atteso; }, kAttesa))
            << "the box shows " << Testo(box).toStdString();
    }
    General::ModoDebug = false;
}

// The window lives for the run: its boxes start empty, as on a new
// connection, whatever an earlier test left there (a box must not show the
// value before its edit, and one step delay bounds the other), and its probe
// lists show the device's LVDT probe and calibration (its defaults).
void StartsClean(FrmAdvanced* adv)
{
    adv->ClearFormData();
    General::AggiornamentoInCorso = true;
    for (const Modifica& c : Casi()) {
        QWidget* box = c.box(adv);
        if (auto* l = qobject_cast<QLineEdit*>(box))
            l->clear();
        else if (auto* l = qobject_cast<QLabel*>(box))
            l->clear();
    }
    adv->CmbProbeType->setCurrentIndex(0);
    adv->CmbCalibType->setCurrentIndex(0);
    General::AggiornamentoInCorso = false;
    // The LVDT's own boxes open, as on a window not yet refreshed: an
    // earlier test's refresh of another probe closed them.
    for (QWidget* w : std::initializer_list<QWidget*>{adv->TDSPSParam[0], adv->LDSPSParam0, adv->TFBLvdt, adv->LbProbeFB})
        w->setEnabled(true);
}

// ---- High-speed link ----

class AdvancedEditorsHighSpeed : public AdvancedLink, public ::testing::WithParamInterface<int> {
protected:
    AdvancedEditorsHighSpeed() : AdvancedLink(GetParam()) {}

    void SetUp() override
    {
        AdvancedLink::SetUp();
        General::VersioneDSP = 528;
        StartsClean(adv);
        // The boxes are the privileged user's to change.
        ASSERT_TRUE(Accedi(2));
        adv->AbilitazioneControlli();
    }
    void TearDown() override
    {
        frmLogin::instance()->Reset();
        AdvancedLink::TearDown();
    }
};

TEST_P(AdvancedEditorsHighSpeed, TheBoxShowsTheDevicesValueAfterTheWrite)
{
    Verifica(GetParam(), false, adv);
    // The device holds what the boxes show: one case of each scale.
    EXPECT_EQ(sim.word(268), 210);
    EXPECT_EQ(sim.word(192), 150);
    EXPECT_EQ(sim.word(311), 50);
    EXPECT_EQ(sim.word(273), 10);
    EXPECT_EQ(sim.word(188), 250);
}

INSTANTIATE_TEST_SUITE_P(Types, AdvancedEditorsHighSpeed, ::testing::Values(1, 2));

// ---- HART ----

class AdvancedEditorsHart : public HartLinkFixture<::testing::TestWithParam<int>> {
protected:
    static constexpr int kPort = 46;

    AdvancedEditorsHart() : HartLinkFixture(kPort, GetParam()) {}

    void PrimaDellaLinea() override
    {
        LoadHartAdvanced(hart);
        General::TipoAppli = static_cast<int16_t>(GetParam());
        General::VersioneDSP = 528;
    }

    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(HartLinkFixture::SetUp());
        adv = FrmAdvanced::instance();
        General::AggiornamentoInCorso = true;
        adv->FillProbeType(true);
        adv->CmbCalibType->clear();
        adv->CmbCalibType->addItems({"Autosearch", "Manual"});
        General::AggiornamentoInCorso = false;
        StartsClean(adv);
        ASSERT_TRUE(Accedi(2));
        adv->AbilitazioneControlli();
    }
    void TearDown() override
    {
        frmLogin::instance()->Reset();
        m->IniziaOperazione(0);
        HartLinkFixture::TearDown();
    }

    FrmAdvanced* adv = nullptr;
};

TEST_P(AdvancedEditorsHart, TheBoxShowsTheDevicesValueAfterTheWrite)
{
    Verifica(GetParam(), true, adv);
    EXPECT_TRUE(MsgBoxTest::Log().empty()) << MsgBoxTest::Log().front().text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Types, AdvancedEditorsHart, ::testing::Values(1, 2));

} // namespace
