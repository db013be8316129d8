// The SD-card and fugitive-emission service panels on the high-speed link.
#include "AdvancedFixture.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmDbgSD.h"
#include "ModalSupport.h"
#include "advanced/FrmEVCfg.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmSendPar.h"

#include <QTest>

namespace {

class ServicePanels : public AdvancedLink {
protected:
    void TearDown() override
    {
        AdvancedLink::TearDown();
    }

    QStringList Column(const std::array<QLabel*, 10>& labels) const
    {
        QStringList l;
        for (QLabel* x : labels)
            l << x->text();
        return l;
    }
};

TEST_F(ServicePanels, SdPanelReadsStatesAndResultsAndOpensAfreshEachTime)
{
    QByteArray states = "FFFF0010";
    for (int k = 2; k < 10; ++k)
        states += SimActuator::Hex(k, 4);
    sim.setData(633, states);
    FrmDbgSD* sd = FrmDbgSD::instance();
    General::ModoDebug = true;
    adv->ApplicaVisibilita();
    {
        UtenteModale utente(Risponde<FrmDbgSD>([&](FrmDbgSD& d) {
            EXPECT_EQ(Column(d.LbStati), QStringList(10, QStringLiteral("0")));
            d.CmdRefres->click();
            EXPECT_TRUE(Settled());
            d.close();
        }));
        adv->CmdDebugSD->click();
        EXPECT_EQ(utente.Aperte.size(), 1);
    }
    EXPECT_EQ(Requests(), (QStringList{"02790", "027A0"}));
    EXPECT_EQ(sd->LbStati[0]->text(), QStringLiteral("-1"));
    EXPECT_EQ(sd->LbStati[1]->text(), QStringLiteral("16"));
    EXPECT_EQ(sd->LbStatoRes[9]->text(), QStringLiteral("109"));
    General::ModoDebug = false;
    adv->ApplicaVisibilita();

    // From a loaded file nothing is read and the labels keep their values.
    sim.clearLog();
    General::OrigineDati = 2;
    sd->CmdRefres_Click();
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    EXPECT_EQ(sd->LbStati[0]->text(), QStringLiteral("-1"));
}

TEST_F(ServicePanels, FugitiveEmissionPanelSendsOnlyWhatTheUserChanges)
{
    FrmDbgFE* fe = FrmDbgFE::instance();
    auto* end = fe->CmbFEEndErrMode;
    General::AggiornamentoInCorso = true;
    end->clear();
    end->addItems({"Auto", "Wait Ack", "Wait No Err"});
    General::AggiornamentoInCorso = false;
    // A reply of 806 sets the combo and sends nothing back.
    sim.setWord(806, 1);
    w->SendChar(QStringLiteral("03260"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(end->currentIndex(), 1);
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("03260")});

    sim.clearLog();
    end->setCurrentIndex(2);
    {
        UtenteModale utente(Risponde<FrmSendPar>([](FrmSendPar& d) {
            EXPECT_EQ(d.LbNomePar->text(), QStringLiteral(" Conv20mA"));
            d.TParGen->setText(QStringLiteral("4000"));
            d.CmdInvia->click();
        }));
        fe->TConvFE_DblClick(fe->TConvFE20mA);
    }
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), (QStringList{"032610002", "032810FA0"}));
    EXPECT_EQ(sim.word(808), 4000);

    // Force FE switches the trend chart to its twelfth curve, once.
    General::FugitiveEmission = 0;
    fe->CmdForceFE->click();
    EXPECT_EQ(General::FugitiveEmission, 1);
    fe->CmdForceFE->click();
    EXPECT_EQ(General::FugitiveEmission, 1);
    // Its close box only hides it.
    fe->show();
    fe->close();
    EXPECT_TRUE(fe->isHidden());
    EXPECT_EQ(FrmDbgFE::instance(), fe);
}

TEST_F(ServicePanels, ErrorModeChooserOffersTheFugitiveEmissionModesAndShowsTheAcceptedOne)
{
    FrmDbgFE* fe = FrmDbgFE::instance();
    FrmEVCfg::instance()->TxtEvNumber->setText(QStringLiteral("2"));
    General::FEMode = 2;
    fe->TxtFEMode->setText(QStringLiteral("Off"));
    // No button on screen opens the panel, not even in a development run:
    // the main window's "Debug" lies on the "Fug. Emission" page, which the
    // start-up hides for good, and the advanced window's "Fugitive Emission"
    // is never shown. The panel is shown modeless, as those buttons do.
    fe->show();
    ASSERT_TRUE(WaitFor([&] { return fe->isVisible(); }));

    // The user picks "Warning" in the chooser the double click opens.
    int scelta = 8;
    QStringList offerte;
    UtenteModale utente([&](QWidget* d) {
        auto* c = qobject_cast<FrmOpzErrMode*>(d);
        ASSERT_NE(c, nullptr) << qPrintable(d->windowTitle());
        offerte.clear();
        for (int i = 0; i <= 11; ++i)
            if (c->OpzErrMode[static_cast<size_t>(i)]->isEnabled())
                offerte << QString::number(i);
        if (scelta < 0) {
            c->CmdCancel->click();
            return;
        }
        c->OpzErrMode[static_cast<size_t>(scelta)]->setChecked(true);
        c->CmdOk->click();
    });
    sim.setReplyDelay(300);
    QTest::mouseDClick(fe->TxtFEMode, Qt::LeftButton);
    // Off, Safety Shut Down 1 and 2 (two SOVs) and Warning.
    EXPECT_EQ(offerte, (QStringList{"2", "3", "4", "8"}));
    EXPECT_EQ(fe->TxtFEMode->text(), QStringLiteral("Off")) << "shown before the device took it";
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("032110008")});
    ASSERT_TRUE(WaitFor([&] { return General::FEMode == 8; }));
    EXPECT_EQ(fe->TxtFEMode->text(), QStringLiteral("Warning"));

    // Aborted: nothing sent, nothing changed.
    sim.clearLog();
    scelta = -1;
    QTest::mouseDClick(fe->TxtFEMode, Qt::LeftButton);
    EXPECT_TRUE(RequestsWhenSettled(sim).empty());
    EXPECT_EQ(General::FEMode, 8);

    // Not offered over HART, which has no write for it.
    General::MCom = 1;
    scelta = 2;
    QTest::mouseDClick(fe->TxtFEMode, Qt::LeftButton);
    General::MCom = 0;
    ASSERT_TRUE(AfterEarlierLinkTraffic(sim)) << "no reply to the closing read";
    EXPECT_EQ(utente.Aperte.size(), 2);
    EXPECT_EQ(General::FEMode, 8);
    fe->hide();
}

} // namespace
