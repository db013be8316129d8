// The numeric edit dialog and the advanced window's double-click editors:
// rows (caption, limits, factor, variable, HART block and read-first), the
// checks of the dialog and the request texts it sends.
#include "AdvancedFixture.h"
#include "EditorSupport.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "ReplyFrames.h"
#include "advanced/FrmSendPwd.h"
#include "mainwindow/FrmSendPar.h"

#include <QApplication>
#include <QTest>

namespace {

class ParameterEditors : public AdvancedLink {
protected:
    // Opens the editor of `box`, types `text` and presses Send; returns
    // what the dialog showed as error (empty when it accepted).
    QString Edit(QWidget* box, const QString& text, bool send = true)
    {
        QString error;
        opened = false;
        UtenteModale utente(Risponde<FrmSendPar>([&](FrmSendPar& d) {
            opened = true;
            d.TParGen->setText(text);
            if (!send) {
                d.CmdAnnulla->click();
                return;
            }
            d.CmdInvia->click();
            if (d.Ok != -1)
                error = d.LbErr->text();
            if (d.isVisible())
                d.CmdAnnulla->click(); // refused: the dialog stays open
        }));
        adv->ApriEditore(box);
        return error;
    }

    bool opened = false;
};

// The advanced window opened by the engineer with a device out of
// service: every parameter box that looks like one to type in opens its
// editor at a double click, and every one that no double click edits
// (Step0N and Step0P among them) looks like a value shown.
TEST_F(ParameterEditors, EveryBoxThatLooksEditableOpensItsEditorAndNoOtherLooksSo)
{
    ASSERT_TRUE(Accedi(2));
    // The advanced window stays open, modal, for the whole test; each
    // editor that opens is counted and cancelled.
    EditoriContati editori;
    w->CmdAdvanced->click();
    ASSERT_TRUE(adv->isVisible());
    const QColor bianco = QApplication::palette().color(QPalette::Active, QPalette::Base);
    const QColor grigio = QApplication::palette().color(QPalette::Window);
    // The colour at a box's right end, where no text is.
    const auto sfondo = [](QLineEdit* b) {
        const QImage img = b->grab().toImage();
        return img.pixelColor(img.width() - 4, img.height() / 2);
    };
    QList<QLineEdit*> controllate;
    for (int tab = 0; tab < adv->SSTab1->count(); ++tab) {
        if (!adv->SSTab1->isTabVisible(tab))
            continue;
        adv->SSTab1->setCurrentIndex(tab);
        const QList<QLineEdit*> caselle = adv->SSTab1->widget(tab)->findChildren<QLineEdit*>();
        for (int k = 0; k < caselle.size(); ++k) {
            QLineEdit* b = caselle[k];
            if (!b->isReadOnly() || !b->isVisible() || !b->isEnabled() || b == adv->TPassword)
                continue;
            SCOPED_TRACE(adv->SSTab1->tabText(tab).toStdString() + ", box " + std::to_string(k));
            const int prima = editori.aperti;
            QTest::mouseDClick(b, Qt::LeftButton);
            EXPECT_EQ(sfondo(b), editori.aperti > prima ? bianco : grigio);
            controllate << b;
        }
    }
    adv->CmdChiudi->click();
    EXPECT_TRUE(controllate.contains(adv->TStep0N) && controllate.contains(adv->TStep0P) &&
                controllate.contains(adv->TStep0));
    EXPECT_EQ(sfondo(adv->TStep0), bianco);
    EXPECT_GT(editori.aperti, 10) << "editors opened";
    EXPECT_TRUE(MsgBoxTest::Log().empty());
    frmLogin::instance()->Reset();
}

TEST_F(ParameterEditors, RowsCarryTheirCaptionLimitsFactorAndHartBlock)
{
    General::AggiornamentoInCorso = true;
    adv->CmbProbeType->setCurrentIndex(3);
    adv->CmbCalibType->setCurrentIndex(0);
    for (QLineEdit* b : {adv->TProbeConst, adv->TStep0, adv->TStep0N, adv->TStep0P, adv->TPosIndex, adv->TMinSpola,
                         adv->TMaxSpola, adv->TCaliPress[7], adv->TPartNumber, adv->T0Geom})
        b->setText(QStringLiteral("100"));
    adv->TMaxSpola->clear();
    adv->TCaliPress[7]->clear();
    General::AggiornamentoInCorso = false;

    struct Row {
        QWidget* box;
        const char* caption;
        int var;
        double inf, sup, factor;
        int hartCmd, hartPar; // -2: no HART write set
        int readFirst;        // 0: none
    };
    const std::vector<Row> rows{
        {adv->TProbeConst, "Probe Constant", 58, 10, 800, 10, 131, 1, 0},
        {adv->TStep0, " Step0", 59, 1000, 5000, 1, 186, 1, 0},
        {adv->TMinSpola, "Spool Min Limit", 148, -4200, 0, 1, 252, 1, 213},
        {adv->TMaxSpola, "Spool Max Limit", 146, 0, 4200, 1, 252, 2, 213},
        {adv->TCaliPress[7], "PA - Src P2", 171, 0, 8000, 1, 137, 800, 135},
        {adv->TPartNumber, "Part Number", 145, 1, 32767, 1, 149, 1, 0},
        {adv->T0Geom, "Geometric Zero Spool", 144, 0, 6000, 1, 231, 1, 0},
        {adv->TUsrGain, "Gain", 192, -5, 5, 100, -2, 0, 0},
        {adv->TSftCutoffFactor, "Soft CutOff Factor", 268, 0, 100, 300, -2, 0, 0},
        {adv->TFrequency[2], "Frequency", 312, 0.01, 10, 100, -2, 0, 0},
        {adv->TNrSteps[1], "Steps Number", 361, 0, 1000, 1, -2, 0, 0},
        {adv->TConv20mAOut[1], " Conv20mA", 185, 0, 4096, 1, -2, 0, 0},
        {adv->TSPIFailCnt, "SPI CheckSum Fail Counter", 159, 0, 3500, 1, -1, 0, 0},
        {adv->TPVM2max, " PWM_Max", 67, 0, 8000, 1, 186, 4, 187},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.caption);
        const auto e = adv->EditorePer(r.box);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(e->caption, QString::fromLatin1(r.caption));
        EXPECT_EQ(e->var, r.var);
        EXPECT_DOUBLE_EQ(e->limInf, r.inf);
        EXPECT_DOUBLE_EQ(e->limSup, r.sup);
        EXPECT_DOUBLE_EQ(e->fatMolt, r.factor);
        EXPECT_EQ(e->setHart, r.hartCmd != -2);
        if (r.hartCmd != -2) {
            EXPECT_EQ(e->hartCmd, r.hartCmd);
            EXPECT_EQ(e->hartPar, r.hartPar);
        }
        EXPECT_EQ(e->letturaHart.isEmpty() ? 0 : e->letturaHart.constFirst(), r.readFirst);
    }
    // The part number and SPI counter leave the slider as it was.
    EXPECT_FALSE(adv->EditorePer(adv->TPartNumber)->setSlider);
    // Probe constant of an LVDT probe: written unchanged.
    General::AggiornamentoInCorso = true;
    adv->CmbProbeType->setCurrentIndex(1);
    General::AggiornamentoInCorso = false;
    const auto lvdt = adv->EditorePer(adv->TProbeConst);
    EXPECT_DOUBLE_EQ(lvdt->limInf, 100);
    EXPECT_DOUBLE_EQ(lvdt->limSup, 3000);
    EXPECT_DOUBLE_EQ(lvdt->fatMolt, 1);
}

TEST_F(ParameterEditors, StepDelaysBoundEachOther)
{
    struct Case {
        QLineEdit* edited;
        const char* other;
        bool dev;
        double inf, sup;
    };
    for (const Case& c : {Case{adv->TStepIniziale, "20", false, 20, 100}, Case{adv->TStepIniziale, "10", false, 14, 100},
                          Case{adv->TStepIniziale, "", false, 14, 100}, Case{adv->TStepIniziale, "120", false, 120, 100},
                          Case{adv->TStepRegime, "60", false, 14, 60}, Case{adv->TStepRegime, "150", false, 14, 100},
                          Case{adv->TStepRegime, "", false, 14, 0}, Case{adv->TStepRegime, "60", true, 0, 10000}}) {
        General::ModoDebug = c.dev;
        (c.edited == adv->TStepIniziale ? adv->TStepRegime : adv->TStepIniziale)->setText(QString::fromLatin1(c.other));
        const auto e = adv->EditorePer(c.edited);
        ASSERT_TRUE(e);
        EXPECT_DOUBLE_EQ(e->limInf, c.inf) << c.other;
        EXPECT_DOUBLE_EQ(e->limSup, c.sup) << c.other;
    }
    General::ModoDebug = false;
    // An empty range refuses every value with the range message.
    adv->TStepIniziale->clear();
    EXPECT_EQ(Edit(adv->TStepRegime, QStringLiteral("20")), QStringLiteral("Value out of range 14 0"));
    EXPECT_TRUE(sim.requests().empty());
}

TEST_F(ParameterEditors, DialogChecksScalesAndSendsTheWriteRequest)
{
    struct Case {
        QWidget* box;
        const char* typed;
        const char* sent;  // nullptr: refused
        const char* error; // shown when refused
    };
    General::AggiornamentoInCorso = true;
    adv->CmbProbeType->setCurrentIndex(3);
    General::AggiornamentoInCorso = false;
    const std::vector<Case> cases{
        {adv->TConv20mA, "65535", "00411FFFF", nullptr},
        {adv->TSftCutoffFactor, "12.5", "010C10EA6", nullptr},
        {adv->TFrequency[2], "0,5", "013810032", nullptr},
        {adv->TProbeConst, "25.5", "003A100FF", nullptr},
        {adv->TUsrOffset, "-0.05", "00C11FFFB", nullptr},
        {adv->TAmplitude[0], "0.125", "012C1000C", nullptr}, // 12.5 rounds to even
        {adv->TAmplitude[0], "0.135", "012C1000E", nullptr},
        {adv->TNrSteps[1], "1200", nullptr, "Value out of range 0 1000"},
        {adv->TUsrGain, "five", nullptr, "Value is not a Number"},
        {adv->TFrequency[0], "0.01", "013610001", nullptr}, // a limit is accepted
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        sim.clearLog();
        const QString err = Edit(c.box, QString::fromLatin1(c.typed));
        ASSERT_TRUE(Settled());
        if (c.sent) {
            EXPECT_TRUE(err.isEmpty()) << err.toStdString();
            // The write, then the read of what the device took.
            const QString sent = QString::fromLatin1(c.sent);
            EXPECT_EQ(Requests(), (QStringList{sent, sent.left(4) + QLatin1Char('0')}));
        } else {
            EXPECT_EQ(err, QString::fromLatin1(c.error));
            EXPECT_TRUE(Requests().isEmpty());
        }
    }
    EXPECT_EQ(sim.word(0x10C), 3750);
}

TEST_F(ParameterEditors, OfflineEditsCopyTheTypedTextBackAndSendNothing)
{
    General::OrigineDati = 2;
    adv->TUsrOffset->setText(QStringLiteral("3"));
    EXPECT_TRUE(Edit(adv->TUsrOffset, QStringLiteral("12,5")).isEmpty());
    EXPECT_EQ(adv->TUsrOffset->text(), QStringLiteral("12,5"));
    Edit(adv->TUsrOffset, QStringLiteral("7"), false);
    EXPECT_EQ(adv->TUsrOffset->text(), QStringLiteral("12,5"));
    // No copy-back for the SPI counter.
    adv->TSPIFailCnt->setText(QStringLiteral("4"));
    Edit(adv->TSPIFailCnt, QStringLiteral("9"));
    EXPECT_EQ(adv->TSPIFailCnt->text(), QStringLiteral("4"));
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    General::OrigineDati = 1;
}

TEST_F(ParameterEditors, PasswordBoxTakesTheDialogsTextOnlyForALoadedFile)
{
    // The user types a new password in the dialog the double click opens
    // and leaves it with Abort (no device password is known to send it).
    UtenteModale utente([](QWidget* d) {
        auto* pwd = qobject_cast<FrmSendPwd*>(d);
        ASSERT_NE(pwd, nullptr) << qPrintable(d->windowTitle());
        QTest::keyClicks(pwd->TPwd, QStringLiteral("abc12"));
        pwd->CmdAnnulla->click();
    });
    adv->TPassword->setText(QStringLiteral("********"));
    General::OrigineDati = 2;
    QTest::mouseDClick(adv->TPassword, Qt::LeftButton);
    EXPECT_EQ(adv->TPassword->text(), QStringLiteral("abc12"));
    EXPECT_EQ(adv->TPassword->echoMode(), QLineEdit::Password);

    // Data from the device: the box keeps its text.
    General::OrigineDati = 1;
    adv->TPassword->setText(QStringLiteral("********"));
    QTest::mouseDClick(adv->TPassword, Qt::LeftButton);
    EXPECT_EQ(adv->TPassword->text(), QStringLiteral("********"));
    EXPECT_EQ(utente.Aperte, (QStringList{"Password Change", "Password Change"}));
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
}

TEST_F(ParameterEditors, EditorsOfTheHighSpeedLinkOrDeveloperModeStayClosedElsewhere)
{
    Edit(adv->TActLImInf, QStringLiteral("10"));
    EXPECT_FALSE(opened); // developer mode only
    General::ModoDebug = true;
    Edit(adv->TActLImInf, QStringLiteral("10"));
    EXPECT_TRUE(opened);
    General::ModoDebug = false;
    // Not in service: the box is disabled and its editor does not open.
    ReplyFrames::StatoDetto(1);
    adv->AbilitazioneControlli();
    Edit(adv->TConv4mA, QStringLiteral("10"));
    EXPECT_FALSE(opened);
    ReplyFrames::StatoDetto(0);
    adv->AbilitazioneControlli();
    ASSERT_TRUE(Settled());
    sim.clearLog();
    General::MCom = 1;
    for (QWidget* b : std::initializer_list<QWidget*>{adv->TNCampFilter, adv->TConv4mA, adv->TAmplitude[0]}) {
        Edit(b, QStringLiteral("1"));
        EXPECT_FALSE(opened);
    }
    General::MCom = 0;
}

TEST_F(ParameterEditors, DialogKeepsUnsetMembersUntilCancelUnloadsIt)
{
    FrmSendPar* d = FrmSendPar::instance();
    d->FatSlider = 7;
    d->FormatStr = QStringLiteral("0.0");
    Edit(adv->TPartNumber, QStringLiteral("12"));
    EXPECT_EQ(FrmSendPar::instance(), d);
    EXPECT_DOUBLE_EQ(d->FatSlider, 7); // the part number sets no slider
    EXPECT_EQ(d->Ok, -1);
    Edit(adv->TPartNumber, QStringLiteral("12"), false);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    FrmSendPar* fresh = FrmSendPar::instance();
    EXPECT_DOUBLE_EQ(fresh->FatSlider, 0);
    EXPECT_EQ(fresh->Ok, 0);
    EXPECT_TRUE(fresh->TParGen->text().isEmpty());
    EXPECT_FALSE(fresh->SliderSendPar->isVisibleTo(fresh));
}

TEST_F(ParameterEditors, SliderFollowsLimitsAndPinsOutOfRangeValues)
{
    FrmSendPar* d = FrmSendPar::instance();
    d->LimInf = 0.05;
    d->LimSup = 20;
    d->FatMolt = 100;
    d->FatSlider = 20;
    d->FormatStr = QStringLiteral("0.00");
    d->lNumPar = 69;
    d->lNumPar2 = 70;
    d->TParGen->setText(QStringLiteral("1,5"));
    {
        UtenteModale utente(Risponde<FrmSendPar>([](FrmSendPar& dlg) {
            EXPECT_EQ(dlg.SliderSendPar->minimum(), 1);
            EXPECT_EQ(dlg.SliderSendPar->maximum(), 400);
            EXPECT_EQ(dlg.SliderSendPar->value(), 30);
            EXPECT_EQ(dlg.LbMin->text(), QStringLiteral("0.05"));
            dlg.SliderSendPar->setValue(41);
            EXPECT_EQ(dlg.TParGen->text(), QStringLiteral("2.05"));
            dlg.TParGen->setText(QStringLiteral("30"));
            dlg.CmdInvia->click();
            EXPECT_EQ(dlg.SliderSendPar->value(), 400);
            EXPECT_EQ(dlg.LbErr->text(), QStringLiteral("Value out of range 0.05 20"));
            dlg.TParGen->setText(QStringLiteral("1.5"));
            dlg.CmdInvia->click();
        }));
        d->Mostra();
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), (QStringList{"004510096", "004610096"}));
    EXPECT_EQ(d->lNumPar2, 0);

    // Imperial units for the pressure lower limit: psi typed, bar sent.
    sim.clearLog();
    w->CmbSistemaMisura->setCurrentIndex(1);
    d->LimInf = 0;
    d->LimSup = 1000;
    d->lNumPar = 89;
    d->TParGen->setText(QStringLiteral("100"));
    {
        UtenteModale utente(Risponde<FrmSendPar>([](FrmSendPar& dlg) { dlg.CmdInvia->click(); }));
        d->Mostra();
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("0059102B1")});
    w->CmbSistemaMisura->setCurrentIndex(0);

    // No slider without a factor, nor with equal limits.
    bool slider = true;
    UtenteModale utente(Risponde<FrmSendPar>([&slider](FrmSendPar& dlg) {
        slider = dlg.SliderSendPar->isVisibleTo(&dlg);
        dlg.CmdInvia->click();
        if (dlg.isVisible())
            dlg.CmdAnnulla->click(); // a value out of the new limits
    }));
    d->FatSlider = 0;
    d->Mostra();
    EXPECT_FALSE(slider);
    slider = true;
    d->FatSlider = 10;
    d->LimInf = d->LimSup = 5;
    d->Mostra();
    EXPECT_FALSE(slider);
    EXPECT_EQ(utente.Aperte.size(), 2);
}

TEST_F(ParameterEditors, GeneralCommandSendsToTheVariableTypedAndStaysOpen)
{
    General::ModoDebug = true; // a developer's tool
    UtenteModale utente(Risponde<FrmSendPar>([](FrmSendPar& d) {
        EXPECT_TRUE(d.TNumPar->isVisibleTo(&d));
        EXPECT_EQ(d.LbNomePar->text(), QStringLiteral("General Command"));
        d.TNumPar->setText(QStringLiteral("300"));
        d.TParGen->setText(QStringLiteral("-2"));
        d.CmdInvia->click();
        EXPECT_TRUE(d.isVisible());
        d.TNumPar->setText(QStringLiteral("301")); // kept from the first Send
        d.TParGen->setText(QStringLiteral("3"));
        d.CmdInvia->click();
        EXPECT_EQ(d.lNumPar, 300);
        d.CmdAnnulla->click();
    }));
    adv->CmdGenCmd_Click();
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), (QStringList{"012C1FFFE", "012C10003"}));
}

} // namespace
