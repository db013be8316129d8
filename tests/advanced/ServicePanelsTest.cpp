// The SD-card and fugitive-emission service panels on the high-speed link.
#include "AdvancedFixture.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmDbgSD.h"
#include "mainwindow/FrmSendPar.h"

namespace {

class ServicePanels : public AdvancedLink {
protected:
    void TearDown() override
    {
        FrmDbgSD::InterazionePerTest = nullptr;
        FrmSendPar::InterazionePerTest = nullptr;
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
    FrmDbgSD::InterazionePerTest = [&](FrmDbgSD& d) {
        EXPECT_EQ(Column(d.LbStati), QStringList(10, QStringLiteral("0")));
        d.CmdRefres->click();
        ASSERT_TRUE(Settled());
    };
    General::ModoDebug = true;
    adv->ApplicaVisibilita();
    adv->CmdDebugSD->click();
    EXPECT_EQ(Requests(), (QStringList{"02790", "027A0"}));
    EXPECT_EQ(sd->LbStati[0]->text(), QStringLiteral("-1"));
    EXPECT_EQ(sd->LbStati[1]->text(), QStringLiteral("16"));
    EXPECT_EQ(sd->LbStatoRes[9]->text(), QStringLiteral("109"));
    General::ModoDebug = false;
    adv->ApplicaVisibilita();

    // From a loaded file nothing is read and the labels keep their values.
    sim.clearLog();
    General::OrigineDati = 2;
    FrmDbgSD::InterazionePerTest = nullptr;
    sd->CmdRefres_Click();
    Pump(100);
    EXPECT_TRUE(sim.requests().empty());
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
    FrmSendPar::InterazionePerTest = [](FrmSendPar& d) {
        EXPECT_EQ(d.LbNomePar->text(), QStringLiteral(" Conv20mA"));
        d.TParGen->setText(QStringLiteral("4000"));
        d.CmdInvia_Click();
    };
    fe->TConvFE_DblClick(fe->TConvFE20mA);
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

TEST_F(ServicePanels, ErrorModeIsShownOnlyAfterTheDeviceAcceptedIt)
{
    FrmDbgFE* fe = FrmDbgFE::instance();
    int answer = 8; // "Warning"
    int offered = 0;
    FrmDbgFE::ScegliModoFE = [&](int) {
        ++offered;
        return answer;
    };
    General::FEMode = 2;
    fe->TxtFEMode->setText(QStringLiteral("Off"));
    sim.setReplyDelay(300);
    fe->TxtFEMode_DblClick();
    EXPECT_EQ(fe->TxtFEMode->text(), QStringLiteral("Off"));
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Requests(), QStringList{QStringLiteral("032110008")});
    EXPECT_EQ(General::FEMode, 8);
    EXPECT_EQ(fe->TxtFEMode->text(), QStringLiteral("Warning"));

    // Aborted: nothing sent, nothing changed.
    sim.clearLog();
    answer = -1;
    fe->TxtFEMode_DblClick();
    Pump(100);
    EXPECT_TRUE(sim.requests().empty());
    EXPECT_EQ(General::FEMode, 8);

    // Not offered over HART.
    General::MCom = 1;
    answer = 2;
    fe->TxtFEMode_DblClick();
    General::MCom = 0;
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(General::FEMode, 8);
    FrmDbgFE::ScegliModoFE = nullptr;
}

} // namespace
