// Captions and tool tips of the main window's parameter boxes and
// calibration buttons, the step response window and the advanced window,
// read from the windows as the program builds them.
#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmStepResponse.h"
#include "link/SystemType.h"
#include "mainwindow/frmMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

enum class Cosa { Testo, Suggerimento };

// The window is held as a plain function pointer, so building the table touches no window; each
// one is fetched when its row is reached, after the reset and the message-box setup at the top of
// the test. With a null name the function returns the control itself, as the "Exit" row does.
struct Didascalia {
    QWidget* (*finestra)(); // the window, or the control itself when no name follows
    const char* nome;       // the control's object name
    Cosa cosa;
    const char* atteso;
};

QWidget* Principale() { return frmMain::instance(); }

QString Leggi(const QWidget* w, Cosa cosa)
{
    if (cosa == Cosa::Suggerimento)
        return w->toolTip();
    // Covers push buttons and check boxes alike. The text comes back untrimmed, so the leading
    // space in " Low" and " High" is part of what is compared.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    // Other widgets are read through their Qt property. One without a "text" property gives an
    // empty string, which fails the comparison with a caption instead of crashing.
    return w->property("text").toString();
}

TEST(Captions, ControlsReadAsTheirDesign)
{
    General::Reset();
    MsgBoxTest::Enable();
    const Didascalia tabella[] = {
        {Principale, "CmdCalib4mA", Cosa::Testo, "Calibrate 4mA"},
        {Principale, "CmdCalib20mA", Cosa::Testo, "Calibrate 20mA"},
        {Principale, "CmdCalibration", Cosa::Testo, "Start Calibration"},
        {Principale, "CkCutoffMode(4)", Cosa::Testo, " Low"},
        {Principale, "CkCutoffMode(5)", Cosa::Testo, " High"},
        {Principale, "CkCutoffMode(4)", Cosa::Suggerimento, "Fast Exit CutOff"},
        {Principale, "CkCutoffMode(5)", Cosa::Suggerimento, "Fast Exit CutOff"},
        {Principale, "Cmb0CtrlSignal", Cosa::Suggerimento, "0 Ctrl Signal mode"},
        {Principale, "Cmb0Position", Cosa::Suggerimento, "0 Position mode"},
        {Principale, "CmbOpzAnalogOut(0)", Cosa::Suggerimento, "Analog Output A Settings"},
        {Principale, "CmbOpzAnalogOut(1)", Cosa::Suggerimento, "Analog Output B Settings"},
        {Principale, "CmbOpzLim(0)", Cosa::Suggerimento, "Travel Control Mode"},
        {Principale, "CmbOpzLim(1)", Cosa::Suggerimento, "Travel Control Mode"},
        {Principale, "CmbTripOnStatus(1)", Cosa::Suggerimento, "Energized / Not Energized"},
        {Principale, "CmbTripOnStatus(2)", Cosa::Suggerimento, "Energized / Not Energized"},
        {Principale, "CmbTripOnStatus(3)", Cosa::Suggerimento, "Energized / Not Energized"},
        {Principale, "CmbTripOnStatus(4)", Cosa::Suggerimento, "Energized / Not Energized"},
        {Principale, "CmdAck", Cosa::Testo, "Ack"},
        {Principale, "CmdPos", Cosa::Testo, "Set"},
        {[]() -> QWidget* { return FrmStepResponse::instance()->CmdEsc; }, nullptr, Cosa::Suggerimento, "Exit"},
    };
    for (const Didascalia& d : tabella) {
        // A row without a name is traced by its expected text, since a null pointer cannot serve
        // as the label.
        SCOPED_TRACE(d.nome ? d.nome : d.atteso);
        QWidget* f = d.finestra();
        // The search goes through all descendants by object name, and the index in brackets
        // belongs to that name: "CkCutoffMode(4)" is one literal name, not an array lookup.
        QWidget* w = d.nome ? f->findChild<QWidget*>(QString::fromLatin1(d.nome)) : f;
        ASSERT_NE(w, nullptr) << "no control " << d.nome << " in " << f->metaObject()->className();
        EXPECT_EQ(Leggi(w, d.cosa), QString::fromLatin1(d.atteso));
    }
    MsgBoxTest::Enable(false);
}

// The fast-exit boxes name their limit themselves: no label beside them
// says it a second time.
TEST(Captions, FastExitBoxesNameTheirLimitOnce)
{
    General::Reset();
    MsgBoxTest::Enable();
    const QGroupBox* frame = frmMain::instance()->FrameFECutOff;
    ASSERT_NE(frame, nullptr);
    // Only labels are collected, at any depth in the frame, so the check boxes' own captions do
    // not count. Trimming catches a padded duplicate such as " Low" too.
    for (const QLabel* l : frame->findChildren<QLabel*>()) {
        const QString t = l->text().trimmed();
        EXPECT_NE(t, QStringLiteral("Low"));
        EXPECT_NE(t, QStringLiteral("High"));
    }
    MsgBoxTest::Enable(false);
}

TEST(Captions, AdvancedWindowNamesTheSystemTypeAndUnknownBeforeIt)
{
    frmMain* m = frmMain::instance();
    FrmAdvanced* adv = FrmAdvanced::instance();
    struct Caso {
        int tipo; // 0: not identified yet
        const char* titolo;
    };
    // The unidentified case needs no type set: the reset at the start of each pass clears what the
    // previous pass left, so type 1 cannot carry over into type 2.
    for (const Caso c : {Caso{0, "Korbane (UNKNOWN)"}, Caso{1, "Korbane (PNEUMATIC)"}, Caso{2, "Korbane (HYDRAULIC)"}}) {
        SCOPED_TRACE(c.tipo);
        General::Reset();
        if (c.tipo != 0)
            ImpostaTipoSistema(c.tipo);
        // The handler has to return with the window still open, because the checks and the closing
        // click come after it. A handler that waited in its own modal loop would hold the test
        // here.
        m->CmdAdvanced_Click();
        EXPECT_EQ(QApplication::activeModalWidget(), adv) << "opened over the main window";
        EXPECT_EQ(adv->windowTitle(), QString::fromLatin1(c.titolo));
        // Closed on every pass, so that the next one opens the window afresh and its title is read
        // for the new type.
        adv->CmdChiudi->click();
        EXPECT_FALSE(adv->isVisible());
    }
    General::Reset();
}

} // namespace
