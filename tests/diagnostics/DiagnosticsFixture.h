#pragma once
#include "LoginSupport.h"
#include "TestSupport.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/FrmTestFreq.h"
#include "diagnostics/FrmTestLog.h"
#include "diagnostics/FrmValveSignature.h"
#include "diagnostics/Test.h"
#include "mainwindow/frmMain.h"
#include "platform/ChartPicture.h"

#include <QLocale>
#include <QStringList>
#include <gtest/gtest.h>
#include <array>
#include <functional>

// The test windows without a device: boxes recorded, a user logged in, a
// firmware that has the tests, the high-speed link chosen.
// Brings a test window back to "not started" (the windows live for the run).
inline void Azzera(FrmTestBase* w)
{
    if (!w)
        return;
    if (w->TestStatus() == ::Test::kInCorso)
        ::Test::GestisciEventoTest(w, ::Test::kEvStop);
    if (w->TestStatus() == ::Test::kTerminato || w->TestStatus() == ::Test::kCaricato) {
        MsgBoxTest::QueueAnswer(kAnswerYes);
        ::Test::GestisciEventoTest(w, ::Test::kEvModifica);
    }
    // Back on its first tab, where a test's inputs and cycle counter stand.
    w->SSTab1->setCurrentIndex(0);
    w->hide();
}

class DiagnosticsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        General::Reset();
        ::Test::Reset();
        MsgBoxTest::Enable();
        MsgBoxTest::Clear();
        General::MCom = 0;
        General::VersioneDSP = 527;
        ASSERT_TRUE(Accedi(1));
    }

    void TearDown() override
    {
        for (int t : {2, 3})
            Azzera(::Test::FinestraSeEsiste(t));
        frmLogin::instance()->Reset();
        ::Test::Reset();
        MsgBoxTest::Clear();
        General::Reset();
    }

    // The trend chart holds just the `n` points `punto` gives, as a test's
    // recording leaves it.
    static void Registra(int n, const std::function<std::array<int32_t, 11>(int)>& punto)
    {
        FrmGraf* g = FrmGraf::instance();
        g->AssicuraGrafico();
        g->Grafico->Clear();
        for (int i = 0; i < n; ++i)
            g->Grafico->AddPoint(punto(i), 0);
    }

    static QStringList Messages()
    {
        QStringList t;
        for (const auto& s : MsgBoxTest::Log())
            t << s.text;
        return t;
    }
};
