// A port lost while something moves the actuator: each diagnostic test, the
// cyclic move test and the trend window's recording end where they stand,
// with one word in the one box of the loss; the test's log says why and
// never "OK"; each window can start again; and the device chosen next gets
// nothing of what was cut (no stream request, no move, no wave).
#include "mainwindow/FrmWait.h"
#include "ModalSupport.h"
#include "SimulatedRunFixture.h"
#include "chart/FrmTest.h"
#include "diagnostics/FrmStepResponse.h"
#include "diagnostics/FrmTestFreq.h"
#include "diagnostics/FrmValveSignature.h"
#include "link/FrmSelezione.h"

#include <QRegularExpression>

#include <memory>
#include <tuple>

namespace {

enum class Operazione { StepResponse, ValveSignature, Frequenza, Ciclico, Grafico };

struct Caso {
    Operazione op;
    const char* nome;
    QString parola; // the first line of its word in the box, and of its log
};

const Caso kCasi[] = {
    {Operazione::StepResponse, "step response", QStringLiteral("Step Response Test aborted: the port was lost.")},
    {Operazione::ValveSignature, "valve signature",
     QStringLiteral("Valve Signature Test aborted: the port was lost.")},
    {Operazione::Frequenza, "frequency", QStringLiteral("Frequency Test aborted: the port was lost.")},
    {Operazione::Ciclico, "cyclic move test", QStringLiteral("Cyclic Move Test aborted: the port was lost.")},
    {Operazione::Grafico, "trend recording", QStringLiteral("The graph stopped: the port was lost.")},
};

class LostPortRun : public SimulatedTestRun, public ::testing::WithParamInterface<std::tuple<int, bool>> {
protected:
    void SetUp() override
    {
        SimulatedTestRun::SetUp();
        if (HasFatalFailure())
            return;
        for (int t : {1, 2, 3})
            Azzera(::Test::Finestra(t));
        FrmStepResponse::instance()->CkCiclic->setChecked(false);
        w->TimerSlowRef->start();
        utente = std::make_unique<UtenteModale>([this](QWidget* d) { Risponde(d); }, 120000);
        MsgBoxTest::Clear();
        // Every box that waits is read for three seconds: what runs behind
        // the box of the loss is seen.
        MsgBoxTest::SetReadingTime(3000);
    }

    void TearDown() override
    {
        MsgBoxTest::SetReadingTime(0);
        utente.reset();
        if (FrmTest::Esiste()) {
            FrmTest::instance()->StopTest();
            FrmTest::instance()->hide();
        }
        for (int t : {1, 2, 3})
            Azzera(::Test::FinestraSeEsiste(t));
        FrmGraf::instance()->hide();
        w->TimerSlowRef->stop();
        SimulatedTestRun::TearDown();
        nuovo.reset();
    }

    // The engineer at the port choice: Cancel, or the port with a new
    // device on it.
    void Risponde(QWidget* d)
    {
        // The new device is read back as at the start: its wait window
        // closes by itself.
        if (qobject_cast<FrmWait*>(d))
            return;
        auto* scelta = qobject_cast<FrmSelezione*>(d);
        if (!scelta) {
            ADD_FAILURE() << "unexpected window: " << qPrintable(d->windowTitle());
            d->close();
            return;
        }
        ++scelte;
        if (annulla) {
            scelta->CmdAnnulla->click();
            return;
        }
        nuovo = std::make_unique<SimActuator>(kPort, 1);
        nuovo->setWord(66, 0); // Out Of Service: not the state the cut test left
        if (nuovo->start())
            scelta->CmdConferma->click();
        else
            scelta->CmdAnnulla->click();
    }

    static QStringList Righe(const QListWidget* l)
    {
        QStringList r;
        for (int i = 0; i < l->count(); ++i)
            r << l->item(i)->text().section(QStringLiteral(": "), 1);
        return r;
    }

    // Starts the operation as its user does; returns when it has moved the
    // actuator and its recording runs, the moment the device goes.
    void Avvia(Operazione op)
    {
        FrmGraf* g = FrmGraf::instance();
        switch (op) {
        case Operazione::StepResponse: {
            FrmStepResponse* sr = FrmStepResponse::instance();
            finestra = sr;
            sr->show();
            sr->ScriviTabella({{"20", "--", "1"}, {"60", "0", "4"}, {"30", "0", "30"}, {"50", "0", "30"}});
            MsgBoxTest::QueueAnswer(kAnswerYes); // put it in Manual
            sr->CmdStart->click();
            ASSERT_TRUE(WaitFor([&] { return Righe(sr->ListEvents).contains("Moving to step 2"); }, 60000))
                << Righe(sr->ListEvents).join('|').toStdString();
            break;
        }
        case Operazione::ValveSignature: {
            FrmValveSignature* vs = FrmValveSignature::instance();
            finestra = vs;
            vs->show();
            vs->TIStart->setText("20.0");
            vs->TIEnd->setText("60.0");
            vs->TVelLimit->setText("20.0");
            MsgBoxTest::QueueAnswer(kAnswerYes);
            vs->CmdStart->click();
            ASSERT_TRUE(WaitFor([&] { return vs->Fase() == 5 && w->GrafInCorso; }, 60000));
            break;
        }
        case Operazione::Frequenza: {
            FrmTestFreq* f = FrmTestFreq::instance();
            finestra = f;
            f->show();
            f->TFreq->setText("0.1");
            f->TAmpiezza->setText("10");
            f->TNrCicli->setText("10");
            f->TOffset->setText("50");
            f->TStartTime->setText("0");
            MsgBoxTest::QueueAnswer(kAnswerYes);
            f->CmdStart->click();
            ASSERT_TRUE(WaitFor([&] { return f->Fase() == 4; }, 60000));
            break;
        }
        case Operazione::Ciclico: {
            w->SetStatoServizio(2);
            ASSERT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 2; }, 20000));
            g->show();
            FrmTest* t = FrmTest::instance();
            t->show();
            t->TTime->setText("1000");
            t->CmdStartTest->click();
            ASSERT_TRUE(WaitFor([&] { return t->TCount->text().toInt() >= 3; }, 60000));
            break;
        }
        case Operazione::Grafico:
            g->show();
            g->CmdStartGraf->click();
            ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() > 20; }, 60000));
            break;
        }
    }

    std::unique_ptr<UtenteModale> utente;
    std::unique_ptr<SimActuator> nuovo; // the device chosen after the loss
    FrmTestBase* finestra = nullptr;    // the test's window, for a diagnostic test
    bool annulla = false;
    int scelte = 0;
};

TEST_P(LostPortRun, EndsWithItsWordAndNothingOfItReachesTheNextDevice)
{
    const Caso& c = kCasi[std::get<0>(GetParam())];
    annulla = std::get<1>(GetParam());
    FrmGraf* g = FrmGraf::instance();
    ASSERT_NO_FATAL_FAILURE(Avvia(c.op));
    const int righePrima = finestra ? finestra->ListEvents->count() : 0;
    const int contoPrima = c.op == Operazione::Ciclico ? FrmTest::instance()->TCount->text().toInt() : 0;
    MsgBoxTest::Clear();

    sim.stop();
    ASSERT_TRUE(WaitFor([&] { return scelte == 1 && !w->GrafInCorso; }, 60000));

    // One box: the lost port and the operation's word.
    const QStringList testi = Messages();
    ASSERT_EQ(testi.size(), 1) << testi.join(" | ").toStdString();
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("Com Port Error"))) << testi[0].toStdString();
    EXPECT_TRUE(testi[0].contains(c.parola)) << testi[0].toStdString();
    EXPECT_FALSE(testi[0].contains(QStringLiteral("The graph stopped")) && c.op != Operazione::Grafico)
        << "two words for one recording: " << testi[0].toStdString();

    // The trend window as after its Stop, on whatever port comes next.
    EXPECT_FALSE(g->m_bGrafRunning);
    EXPECT_FALSE(w->GrafInCorso);
    EXPECT_FALSE(g->TimerGraf->isActive());
    EXPECT_EQ(::Test::TipoTestAttivo, 0);
    g->show(); // as the user opens it (a test's run leaves it hidden)
    EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
    EXPECT_TRUE(g->CmdStartGraf->isEnabled());

    if (finestra) {
        const QStringList righe = Righe(finestra->ListEvents);
        ASSERT_FALSE(righe.isEmpty());
        EXPECT_EQ(righe.back(), c.parola) << righe.join('|').toStdString();
        // Nothing ran on while the box was read, nothing was analysed.
        EXPECT_EQ(finestra->ListEvents->count(), righePrima + 1) << righe.join('|').toStdString();
        for (const QString& r : righe) {
            EXPECT_FALSE(r.contains(QStringLiteral("OK"))) << r.toStdString();
            EXPECT_FALSE(r.startsWith(QStringLiteral("Analizing"))) << r.toStdString();
        }
        EXPECT_EQ(finestra->TestStatus(), ::Test::kNonAvviato);
        // Ready for a new start once a device is known on the port: the one
        // chosen after the loss, once it has told its type and state; with
        // none, Start stays greyed and its line says why.
        if (annulla) {
            EXPECT_FALSE(finestra->CmdStart->isEnabled());
            EXPECT_TRUE(finestra->LbBloccato->text().startsWith(QStringLiteral("Locked: ")))
                << finestra->LbBloccato->text().toStdString();
        } else {
            EXPECT_TRUE(WaitFor([&] { return finestra->CmdStart->isEnabled(); }, 60000));
            EXPECT_TRUE(finestra->LbBloccato->text().isEmpty()) << finestra->LbBloccato->text().toStdString();
        }
        EXPECT_FALSE(finestra->CmdReset->isVisible());
        EXPECT_EQ(finestra->Fase(), 0);
    }
    if (c.op == Operazione::Ciclico) {
        FrmTest* t = FrmTest::instance();
        EXPECT_FALSE(t->TimerCicle->isActive());
        // The count the box gave is the one shown after three seconds of
        // reading it, at a move a second.
        const QRegularExpressionMatch detto = QRegularExpression(QStringLiteral("after (\\d+) moves")).match(testi[0]);
        ASSERT_TRUE(detto.hasMatch()) << testi[0].toStdString();
        EXPECT_GE(detto.captured(1).toInt(), contoPrima);
        EXPECT_EQ(t->TCount->text(), detto.captured(1)) << "it counted cycles with no device";
    }

    if (annulla) {
        EXPECT_EQ(General::PortCom, -1);
        return;
    }
    ASSERT_TRUE(nuovo);
    // The program runs on with the new device, its slow refresh reading it,
    // for well over the trend window's 2.2 s of silence before it asks for
    // its stream again.
    ASSERT_TRUE(WaitFor([&] { return nuovo->requests().size() >= 60; }, 60000));
    for (const QByteArray& r : nuovo->requests()) {
        const int var = r.left(4).toInt(nullptr, 16);
        const bool scrittura = r.size() > 4 && r.at(4) == '1';
        EXPECT_NE(var, 228) << "the cut recording's stream asked of the new device: " << r.constData();
        EXPECT_FALSE(scrittura && (var == 225 || var == 299 || var == 66))
            << "the cut operation moved the new device: " << r.constData();
    }
    EXPECT_FALSE(w->GrafInCorso);
    EXPECT_FALSE(g->m_bGrafRunning);
    // The service-state list shows the new device's state, not the one the
    // cut operation left.
    EXPECT_TRUE(WaitFor([&] { return w->CmbStatoServ->currentIndex() == 0; }, 20000))
        << w->CmbStatoServ->currentText().toStdString();
    if (finestra) {
        EXPECT_EQ(finestra->ListEvents->count(), righePrima + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(, LostPortRun,
                         ::testing::Combine(::testing::Range(0, static_cast<int>(std::size(kCasi))), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& info) {
                             std::string n = kCasi[std::get<0>(info.param)].nome;
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n + (std::get<1>(info.param) ? "_Cancel" : "_NewDevice");
                         });

} // namespace
