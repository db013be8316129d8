// Clearing the parameter fields before a file is loaded: every field of the
// list is emptied, every stored mode becomes unknown (the friction mode too),
// and nothing is sent.
#include "TestSupport.h"
#include "advanced/FrmDbgFE.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class ClearForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        General::Reset();
        // Selecting index 1 needs at least two entries. On an empty combo box the index would stay
        // -1, and the later checks for -1 would pass without anything having been cleared. The
        // window is shared between tests, so entries are added only where there are none.
        for (QComboBox* c : {m->CmbSignErrEndMode, m->CmbTripOnStatus[2], m->CmbSistemaMisura, m->CmbStatoServ})
            if (c->count() == 0)
                c->addItems({QStringLiteral("a"), QStringLiteral("b")});
    }
    void TearDown() override { General::Reset(); }
    frmMain* m = frmMain::instance();
};

TEST_F(ClearForm, FieldsAndStoredModesAreCleared)
{
    // A sample of the list, not all of it: plain fields, array elements and one field that lives
    // in another window, FrmDbgFE.
    for (QLineEdit* e : {m->TSoftLimInf, m->TKp2N, m->TxtTripErrMode[2], m->TPosTrip[2], m->TLCDContrast,
                         m->TxtPosErrMode, m->TSerrTime, m->TPressLimInf, m->TxtFrictionErrMode,
                         m->TFEErrLim, m->TTargetFECTSup, FrmDbgFE::instance()->TxtFEMode})
        e->setText(QStringLiteral("7"));
    m->CmbSignErrEndMode->setCurrentIndex(1);
    m->CmbTripOnStatus[2]->setCurrentIndex(1);
    m->CmbSistemaMisura->setCurrentIndex(1);
    m->CmbStatoServ->setCurrentIndex(1);
    m->CkCutoffMode[4]->setChecked(true);
    m->PressLim = 6.5f;
    // Any value other than -1 would do here, since -1 is the result expected after clearing.
    General::PosErrMode = General::SignErrMode = General::PressLimMode = General::PowerErrMode = 3;
    General::ProbeErrMode = General::FrictionErrMode = General::FEMode = 8;
    General::TripsMode = {-1, 1, 2, 3, 4};
    m->TPos->setText(QStringLiteral("50"));
    m->txtHARTTag->setText(QStringLiteral("TAG"));

    // The fields are filled once, so the second pass clears a form that is already empty. It is
    // there for the flag: code that simply ended by setting it to false would pass the first time
    // and fail when it started as true.
    for (bool inCorso : {false, true}) {
        General::AggiornamentoInCorso = inCorso;
        m->ClearFormData();
        EXPECT_EQ(General::AggiornamentoInCorso, inCorso) << "the flag is restored";
    }

    for (QLineEdit* e : {m->TSoftLimInf, m->TKp2N, m->TxtTripErrMode[2], m->TPosTrip[2], m->TLCDContrast,
                         m->TxtPosErrMode, m->TSerrTime, m->TPressLimInf, m->TxtFrictionErrMode,
                         m->TFEErrLim, m->TTargetFECTSup, FrmDbgFE::instance()->TxtFEMode})
        EXPECT_TRUE(e->text().isEmpty()) << qPrintable(e->objectName());
    // Index -1 means no selection, and the box then shows its placeholder, which differs from one
    // combo box to another.
    EXPECT_EQ(m->CmbSignErrEndMode->currentIndex(), -1);
    EXPECT_EQ(m->CmbSignErrEndMode->placeholderText(), QStringLiteral("Not Def."));
    EXPECT_EQ(m->CmbTripOnStatus[2]->currentIndex(), -1);
    EXPECT_EQ(m->CmbTripOnStatus[2]->placeholderText(), QStringLiteral("??"));
    EXPECT_EQ(m->CmbSistemaMisura->currentIndex(), -1);
    EXPECT_FALSE(m->CkCutoffMode[4]->isChecked());
    // A number cannot be blank like a text field, so clearing replaces the 6.5 set above with a
    // marker value.
    EXPECT_EQ(m->PressLim, General::kNonRicevuto);
    // Slots 1 and 4 held 1 and 4 before. Slot 0 started at -1 and would prove nothing.
    for (int32_t modo : {General::PosErrMode, General::SignErrMode, General::PressLimMode, General::PowerErrMode,
                         General::ProbeErrMode, General::FrictionErrMode, General::FEMode, General::TripsMode[1],
                         General::TripsMode[4]})
        EXPECT_EQ(modo, -1);
    // Left as they are.
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 1);
    EXPECT_EQ(m->TPos->text(), QStringLiteral("50"));
    EXPECT_EQ(m->txtHARTTag->text(), QStringLiteral("TAG"));
}

} // namespace
