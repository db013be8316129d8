// Test parameter fields: validation, display format, device units, and the
// edit dialog with its slider.
#include "DiagnosticsFixture.h"
#include "ModalSupport.h"
#include "diagnostics/FrmEditPar.h"
#include "diagnostics/clsPar.h"

#include <QLineEdit>

// Checks how a clsPar bound to a line edit turns typed text into a physical value and a scaled
// integer, and how FrmEditPar edits the same value. SetUp gives each test a field holding 1.0,
// limited to 0.1–10 with factor 100, so its device value starts at 100. Tests then set the box or
// the value, call ReadVal, WriteVal or TextBox_DblClick, and compare the box, longVal and the
// logged messages.
class ParameterFields : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        par.SetTextBox(&box);
        par.SetLimInf(0.1f);
        par.SetLimSup(10);
        par.SetVarFormat("0.0");
        par.SetVarName("Frequency");
        par.SetFattConv(100);
        par.SetPhValue(1);
        par.WriteVal();
    }
    void TearDown() override
    {
        FrmEditPar::Scarica();
        DiagnosticsTest::TearDown();
    }
    // Declared before par, so it is destroyed after it: par holds this box's address.
    QLineEdit box;
    clsPar par;
};

TEST_F(ParameterFields, ValidationFormattingAndDeviceUnits)
{
    // Both limits are themselves accepted. Accepted text is rewritten in the field's format ("2,5"
    // becomes "2.5", device value 2.5 * 100 = 250), while rejected text stays as typed.
    struct Caso {
        const char* testo;
        bool ok;
        const char* mostrato;   // the box afterwards
        int32_t dispositivo;    // longVal afterwards
        const char* messaggio;
    } casi[] = {
        {"2.5", true, "2.5", 250, ""},
        {"2,5", true, "2.5", 250, ""},
        {"10", true, "10.0", 1000, ""},
        {"0.1", true, "0.1", 10, ""},
        {"0.09", false, "0.09", 100, "Frequency out of limits"},
        {"10.01", false, "10.01", 100, "Frequency out of limits"},
        {"1e300", false, "1e300", 100, "Frequency out of limits"},
        {"abc", false, "abc", 100, "Frequency is not a numeric value"},
        {"", false, "", 100, "Frequency is not a numeric value"},
    };
    for (const Caso& c : casi) {
        // Restores 1 before each case, so a rejected entry must leave longVal at 1 * 100 = 100 and
        // not at the previous case's value.
        par.SetPhValue(1);
        MsgBoxTest::Clear();
        box.setText(c.testo);
        EXPECT_EQ(par.ReadVal(), c.ok) << c.testo;
        EXPECT_EQ(box.text().toStdString(), c.mostrato) << c.testo;
        EXPECT_EQ(par.longVal(), c.dispositivo) << c.testo;
        const QStringList m = Messages();
        EXPECT_EQ(m.isEmpty() ? std::string() : m.first().toStdString(), c.messaggio) << c.testo;
        if (!m.isEmpty()) {
            EXPECT_EQ(MsgBoxTest::Log()[0].type, kMsgCritical);
        }
    }
}

TEST_F(ParameterFields, LongValRoundsHalvesToEvenAndFormatsFollowTheLocale)
{
    // With factor 1 the halves reach the rounding unscaled: 2.5 goes down to 2 and 3.5 up to 4,
    // the even neighbour each time.
    par.SetFattConv(1);
    par.SetPhValue(2.5f);
    EXPECT_EQ(par.longVal(), 2);
    par.SetPhValue(3.5f);
    EXPECT_EQ(par.longVal(), 4);
    QLocale::setDefault(QLocale(QLocale::Italian));
    par.SetPhValue(1.5f);
    par.WriteVal();
    EXPECT_EQ(box.text(), "1,5");
    box.setText("2,5");
    EXPECT_TRUE(par.ReadVal());
    EXPECT_FLOAT_EQ(par.PhValue(), 2.5f);
    // The default locale is shared by the whole process, so it is put back for later tests; the
    // EXPECT checks above don't return early and skip this.
    QLocale::setDefault(QLocale::c());
}

TEST_F(ParameterFields, UnboundFieldFailsQuietly)
{
    clsPar libero;
    EXPECT_FALSE(libero.ReadVal());
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(ParameterFields, EditDialogSliderAndErrors)
{
    std::vector<std::string> visti;
    {
        UtenteModale utente(Risponde<FrmEditPar>([&](FrmEditPar& d) {
            // The slider counts tenths: limits 0.1 and 10 become 1 and 100, and the current 1.0
            // becomes 10.
            EXPECT_EQ(d.SliderSendPar->minimum(), 1);
            EXPECT_EQ(d.SliderSendPar->maximum(), 100);
            EXPECT_EQ(d.SliderSendPar->tickInterval(), 5);
            EXPECT_EQ(d.SliderSendPar->value(), 10);
            EXPECT_EQ(d.LbMin->text(), "0.1");
            EXPECT_EQ(d.LbMax->text(), "10.0");
            d.TParGen->setText("12");
            d.CmdInvia->click();
            visti.push_back(d.LbErr->text().toStdString());
            EXPECT_EQ(d.SliderSendPar->value(), 100) << "the slider goes to its maximum";
            EXPECT_FALSE(d.bConferma);
            EXPECT_TRUE(d.isVisible());
            d.TParGen->setText("x");
            d.CmdInvia->click();
            visti.push_back(d.LbErr->text().toStdString());
            d.CmdAnnulla->click();
        }));
        par.TextBox_DblClick();
    }
    ASSERT_EQ(visti.size(), 2u);
    EXPECT_EQ(visti[0], "Value out of range 0.1 10");
    EXPECT_EQ(visti[1], "Value is not a Number");
    EXPECT_EQ(box.text(), "1.0") << "a cancel leaves the box";

    // The inner scope has already destroyed the first responder, so only this one answers the
    // second dialog.
    UtenteModale dopo(Risponde<FrmEditPar>([](FrmEditPar& d) {
        // The user drags the slider to 25.
        d.SliderSendPar->setSliderDown(true);
        // Moving the position while the slider is held down makes Qt report a user's drag; 25
        // tenths give the text 2.5.
        d.SliderSendPar->setSliderPosition(25);
        d.SliderSendPar->setSliderDown(false);
        EXPECT_EQ(d.TParGen->text(), "2.5");
        d.CmdInvia->click();
        EXPECT_TRUE(d.bConferma);
    }));
    par.TextBox_DblClick();
    EXPECT_EQ(box.text(), "2.5");
    EXPECT_EQ(par.longVal(), 250);
}

TEST_F(ParameterFields, EqualLimitsShowNoSlider)
{
    par.SetLimInf(5);
    par.SetLimSup(5);
    par.SetPhValue(5);
    par.WriteVal();
    bool visto = false;
    UtenteModale utente(Risponde<FrmEditPar>([&](FrmEditPar& d) {
        visto = true;
        EXPECT_FALSE(d.SliderSendPar->isEnabled());
        d.CmdInvia->click();
    }));
    par.TextBox_DblClick();
    // The box already reads "5.0" before the dialog opens, so only this flag proves that the
    // dialog appeared.
    EXPECT_TRUE(visto);
    EXPECT_EQ(box.text(), "5.0");
}
