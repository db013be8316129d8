// While the trend window records from the simulated actuator over the
// high-speed link, no control of the main window shows a change the device
// did not take: the service state goes to the device and comes back from
// it; every other change is either sent or refused with a word to the user,
// the control staying as the device holds it; and the sample stream runs on.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "SimActuator.h"
#include "TestSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmGraf.h"
#include "chart/HistoryFile.h"
#include "chart/clsGraph.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmStepResponse.h"
#include "diagnostics/FrmTestFreq.h"
#include "diagnostics/FrmValveSignature.h"
#include "diagnostics/Test.h"
#include "link/FrmDbgCom.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "records/FrmDiagno.h"
#include "platform/ChartPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <set>
#include <utility>

namespace {

const QString kRecording = QStringLiteral("The trend window is recording");

int Points(FrmGraf* g)
{
    std::array<int32_t, 11> v{};
    uint8_t colour = 0;
    int n = 0;
    bool first = true;
    while (g->Grafico->GetNextPoint(first, v, colour, 0)) {
        first = false;
        ++n;
    }
    return n;
}

// The user picks entry `index` of `box` from its popup: the list changes,
// then reports the choice.
void SceltaUtente(QComboBox* box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Brings forward every tab page that holds `w`, as the user does before
// using it.
void MostraPagina(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(p) >= 0)
            tabs->setCurrentWidget(p);
    }
    QCoreApplication::processEvents();
}

int RecordingNotices()
{
    int n = 0;
    for (const auto& s : MsgBoxTest::Log())
        if (s.text.startsWith(kRecording))
            ++n;
    return n;
}

} // namespace

class RecordingControls : public ConnectedStartupFixture {
protected:
    static constexpr int kPort = 71;

    // Saves the device's set to a file in dir and loads it back, as the
    // engineer does through File > Save and File > Load: the file's set is
    // shown.
    bool MostraFileSalvato(const QTemporaryDir& dir)
    {
        const QString file = dir.filePath(QStringLiteral("shown.wxp"));
        UtenteFile nomi({file, file});
        MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave);
        m->MnuSave->trigger();
        m->MnuLoad->trigger();
        if (!nomi.Restanti().isEmpty())
            return Fallito("a file dialog was not opened");
        if (General::OrigineDati != 2)
            return Fallito("the parameter file is not shown");
        return true;
    }

    // Starts the program on the simulated pneumatic actuator, logs in at
    // level 2 and puts the device in Manual through the list.
    bool AvviaInManuale()
    {
        if (!AvviaCollegato(0, 1, kPort) || !MostraFinoAFineAvvio())
            return Fallito("the program did not start on the simulated actuator");
        if (!Accedi(2))
            return Fallito("no login at level 2");
        // The engineer acts once the live values run again after the
        // read-back: a few more polls of the live record.
        const int polls = sim->requestCount("02BC0");
        if (!WaitFor([this, polls] { return sim->requestCount("02BC0") > polls + 2; }, 30000))
            return Fallito("the slow polling did not run after the read-back");
        if (!m->CmbStatoServ->isEnabled())
            return Fallito("the service state list is disabled after the login");
        SceltaUtente(m->CmbStatoServ, 2); // "Manual"
        if (!WaitFor([this] { return sim->word(66) == 2 && m->CmbStatoServ->currentIndex() == 2; }, 30000))
            return Fallito("the device did not go to Manual");
        // The engineer moves the valve once the main window offers it: the
        // device's Manual has come back and the controls are unlocked for it.
        if (!WaitFor([this] { return m->CmdPos->isEnabled(); }, 30000))
            return Fallito("the main window offers no moves in Manual");
        return true;
    }

    // The same, then opens the trend window with Graph and starts it; true
    // once samples come in.
    bool AvviaRegistrazione()
    {
        if (!AvviaInManuale())
            return false;
        m->CmdGraph->click();
        if (!WaitFor([this] { return g->isVisible(); }, 10000))
            return Fallito("Graph did not show the trend window");
        g->CmdStartGraf->click();
        if (!m->GrafInCorso)
            return Fallito("Start did not start the graph");
        if (!WaitFor([this] { return Points(g) > 20; }, 30000))
            return Fallito("no samples");
        return true;
    }

    static bool Fallito(const char* what)
    {
        ADD_FAILURE() << what;
        return false;
    }

    // The sample stream still runs: new points keep coming while the graph
    // operation holds.
    void StreamRuns()
    {
        const int before = Points(g);
        EXPECT_TRUE(WaitFor([this, before] { return Points(g) > before + 20; }, 30000))
            << "the sample stream stopped";
        EXPECT_TRUE(m->GrafInCorso);
        EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Stop"));
    }

    // The user who answers the windows an entry opens modally: in the one
    // that holds `dentro` presses it (the diagnostic window, Data
    // Recording), in a file dialog types `nomeFile`; any other dialog is a
    // fault. Each is closed afterwards. The press comes from the window's
    // own loop, as a person's does, so that a dialog it opens is answered
    // too.
    std::unique_ptr<UtenteModale> UtenteCheClicca()
    {
        return std::make_unique<UtenteModale>([this](QWidget* w) {
            if (auto* d = qobject_cast<QFileDialog*>(w)) {
                ScriviNomeFile(*d, nomeFile);
                return;
            }
            if (!dentro || dentro->window() != w) {
                ADD_FAILURE() << "a dialog opened: " << qPrintable(w->windowTitle());
                ChiudiFinestra(w);
                return;
            }
            QPushButton* bottone = dentro;
            QMetaObject::invokeMethod(
                w,
                [bottone, w] {
                    bottone->click();
                    ChiudiFinestra(w);
                },
                Qt::QueuedConnection);
        });
    }

    // Opens a window with `apre` and presses `bottone` in it.
    std::function<void()> InFinestra(QPushButton* apre, QPushButton* bottone)
    {
        return [this, apre, bottone] {
            dentro = bottone;
            MostraPagina(apre);
            apre->click();
            dentro = nullptr;
        };
    }

    // Data Recording > Status, then Start in its window.
    void AvviaRegistrazioneDati()
    {
        dentro = FrmCfgRec::instance()->CmdSS;
        m->MnuStatusRec->trigger();
        dentro = nullptr;
    }

    // Opens a test's window with `apre` and presses its Start: the test
    // must not start.
    std::function<void()> AvvioTest(QPushButton* apre, FrmTestBase* test)
    {
        return [apre, test] {
            MostraPagina(apre);
            apre->click();
            test->CmdStart->click();
            EXPECT_EQ(test->TestStatus(), ::Test::kNonAvviato);
            test->hide();
        };
    }

    // An entry the user takes, and the refusal it must end with.
    struct Voce {
        const char* voce;
        std::function<void()> azione;
        QString detto; // what follows "<why>: "
    };

    // Takes each entry: its last word is its refusal, `perche` and what it
    // says, and the only one that gives that reason; `poi` checks what
    // must hold after each.
    static void Rifiutate(const std::vector<Voce>& voci, const QString& perche, const std::function<void()>& poi)
    {
        for (const Voce& v : voci) {
            SCOPED_TRACE(v.voce);
            MsgBoxTest::Clear();
            v.azione();
            ASSERT_FALSE(MsgBoxTest::Log().empty());
            EXPECT_EQ(MsgBoxTest::Log().back().text, perche + QStringLiteral(": ") + v.detto);
            int volte = 0;
            for (const auto& s : MsgBoxTest::Log())
                volte += s.text.startsWith(perche) ? 1 : 0;
            EXPECT_EQ(volte, 1);
            poi();
        }
    }

    void TearDown() override
    {
        // The trend window and Data Recording are left as their user leaves
        // them, so that no stream or recording outlives the test.
        if (FrmCfgRec::instance()->StatoRec == 2)
            FrmCfgRec::instance()->CmdSS->click();
        if (g->m_bGrafRunning)
            g->CmdEsc->click();
        FrmDbgCom::instance()->Unload();
        ConnectedStartupFixture::TearDown();
    }

    FrmGraf* g = FrmGraf::instance();
    QPushButton* dentro = nullptr;
    QString nomeFile;
};

TEST_F(RecordingControls, ServiceStateGoesToTheDeviceAndTheListShowsItsReply)
{
    ASSERT_TRUE(AvviaRegistrazione());
    // In Manual the trend window offers moves once a live record has
    // carried the state.
    ASSERT_TRUE(WaitFor([this] { return g->CmdMoveGraf->isEnabled() && g->CmdTest[0]->isEnabled(); }, 30000))
        << "the trend window offers no moves in Manual";

    SceltaUtente(m->CmbStatoServ, 0); // "Out Of Service"
    // Until the device answers, the list shows what the device holds.
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 2);
    ASSERT_TRUE(WaitFor([this] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    EXPECT_EQ(sim->word(66), 0);
    EXPECT_EQ(sim->requestCount("004210000"), 1);
    // The trend window locks as the device now stands: no moves out of
    // service. It follows the device's status word, which a later live
    // record carries.
    EXPECT_TRUE(WaitFor([this] { return !g->CmdMoveGraf->isEnabled() && !g->CmdTest[0]->isEnabled(); }, 30000))
        << "the trend window still offers moves out of service";
    EXPECT_EQ(RecordingNotices(), 0);
    StreamRuns();

    // Back to Manual, still recording.
    SceltaUtente(m->CmbStatoServ, 2);
    ASSERT_TRUE(WaitFor([this] { return m->CmbStatoServ->currentIndex() == 2; }, 30000));
    EXPECT_EQ(sim->word(66), 2);
    EXPECT_TRUE(WaitFor([this] { return g->CmdMoveGraf->isEnabled() && g->CmdTest[0]->isEnabled(); }, 30000))
        << "the trend window offers no moves in Manual";

    // Out of service again, then Stop: the list keeps the device's state
    // once the slow polling carries it again.
    SceltaUtente(m->CmbStatoServ, 0);
    ASSERT_TRUE(WaitFor([this] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    g->CmdStartGraf->click();
    ASSERT_FALSE(m->GrafInCorso);
    const int polls = sim->requestCount("02BC0");
    ASSERT_TRUE(WaitFor([this, polls] { return sim->requestCount("02BC0") > polls + 3; }, 30000))
        << "the slow polling did not resume";
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 0);
    EXPECT_EQ(sim->word(66), 0);
    // The device's second output is assigned to "Out Of Service": its lamp
    // lights with the polled outputs; the first (waiting for an
    // acknowledgement) and the third (trip 1) stay dark.
    const QColor acceso(255, 255, 0), spento(0, 0, 0);
    EXPECT_TRUE(WaitFor([&] { return m->ShDigOut[1]->fillColor() == acceso; }, 30000))
        << "DIG. OUT 2 is dark out of service";
    EXPECT_EQ(m->ShDigOut[0]->fillColor(), spento);
    EXPECT_EQ(m->ShDigOut[2]->fillColor(), spento);
}

TEST_F(RecordingControls, EveryOtherChangeReachesTheDeviceOrStaysAsTheDeviceHoldsIt)
{
    ASSERT_TRUE(AvviaRegistrazione());
    sim->clearLog();
    // A dialog that opens while recording is a fault here: each control
    // below is either sent without a question or refused before one.
    UtenteModale nessunDialogo([](QWidget* w) {
        ADD_FAILURE() << "a dialog opened while recording: " << qPrintable(w->windowTitle());
        ChiudiFinestra(w);
    });

    // The lists as the device reported them at start-up.
    struct Lista {
        QComboBox* box;
        int var;
        std::function<int(int)> shown; // what the list shows for the device's word
    };
    auto same = [](int w) { return w; };
    const std::vector<Lista> liste = {
        {m->CmbInput, 104, same},
        {m->CmbLanguage, 96, same},
        {m->CmbOpzAnalogOut[0], 92, same},
        {m->CmbOpzLim[0], 91, same},
        {m->CmbSignErrEndMode, 117, same},
        {m->CmbTripEndMode[2], 114, same},
        {m->CmbTripOnStatus[1], 142, [](int w) { return w & 1; }},
        {m->CmbSistemaMisura, 97, same},
        {m->Cmb0CtrlSignal, 102, same},
    };
    for (const Lista& l : liste) {
        SCOPED_TRACE(qPrintable(l.box->objectName()));
        const int word = sim->word(l.var);
        ASSERT_EQ(l.box->currentIndex(), l.shown(word)) << "not the device's value before the test";
        MostraPagina(l.box);
        ASSERT_TRUE(l.box->isVisibleTo(m) && l.box->isEnabled());
        const int notices = RecordingNotices();
        QTest::keyClick(l.box, l.box->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        EXPECT_EQ(RecordingNotices(), notices + 1);
        EXPECT_EQ(l.box->currentIndex(), l.shown(word));
        EXPECT_EQ(sim->word(l.var), word);
    }

    // Check boxes: "Fast Exit CutOff" and MONO stay as they were.
    const int cutoff = sim->word(90);
    for (int i : {4, 5}) {
        QCheckBox* box = m->CkCutoffMode[static_cast<size_t>(i)];
        const bool was = box->isChecked();
        const int notices = RecordingNotices();
        MostraPagina(box);
        ASSERT_TRUE(box->isVisibleTo(m) && box->isEnabled()) << i;
        box->click();
        EXPECT_EQ(box->isChecked(), was) << i;
        EXPECT_EQ(RecordingNotices(), notices + 1) << i;
    }
    {
        MostraPagina(m->CckTuningMONO);
        ASSERT_TRUE(m->CckTuningMONO->isVisibleTo(m) && m->CckTuningMONO->isEnabled());
        const int notices = RecordingNotices();
        if (m->CckTuningMONO->isChecked()) {
            // Unticking sends nothing: it stays allowed.
            m->CckTuningMONO->click();
            ASSERT_FALSE(m->CckTuningMONO->isChecked());
            ASSERT_EQ(RecordingNotices(), notices);
        }
        m->CckTuningMONO->click();
        EXPECT_FALSE(m->CckTuningMONO->isChecked());
        EXPECT_EQ(RecordingNotices(), notices + 1);
        // The Stem In boxes stay open to their own values.
        EXPECT_TRUE(m->TKp2N->isEnabled());
    }

    // Boxes edited by double click: the editor does not open, the box keeps
    // the device's value.
    const std::vector<QLineEdit*> caselle = {m->TBandaMorta, m->TKp2P, m->TSecCorsaP, m->TxtPosErrMode,
                                              m->TxtTripErrMode[1], m->txtDate};
    for (QLineEdit* box : caselle) {
        SCOPED_TRACE(qPrintable(box->objectName()));
        MostraPagina(box);
        ASSERT_TRUE(box->isVisibleTo(m) && box->isEnabled());
        const QString text = box->text();
        const int notices = RecordingNotices();
        QTest::mouseDClick(box, Qt::LeftButton);
        EXPECT_EQ(RecordingNotices(), notices + 1);
        EXPECT_EQ(box->text(), text);
    }

    // The calibrations start no question and send nothing; the advanced
    // window does not open.
    for (QPushButton* b : {m->CmdCalibration, m->CmdCalib4mA, m->CmdCalib20mA, m->CmdAdvanced}) {
        SCOPED_TRACE(qPrintable(b->objectName()));
        MostraPagina(b);
        ASSERT_TRUE(b->isVisibleTo(m) && b->isEnabled());
        const int notices = RecordingNotices();
        b->click();
        EXPECT_EQ(RecordingNotices(), notices + 1);
    }
    EXPECT_FALSE(FrmAdvanced::instance()->isVisible());
    EXPECT_TRUE(m->GrafInCorso) << "the advanced window took the link";

    // Ack and Set reach the device, without a notice.
    const int notices = RecordingNotices();
    m->CmdAck->click();
    ASSERT_TRUE(WaitFor([this] { return sim->requestCount("00D40") >= 1; }, 30000));
    m->TPos->setText(QStringLiteral("40"));
    m->CmdPos->click();
    ASSERT_TRUE(WaitFor([this] { return sim->requestCount("00E110FA0") == 1; }, 30000));
    EXPECT_EQ(RecordingNotices(), notices);

    // Nothing refused reached the device: of all it received since the
    // recording started, the one write is Set's move, and no calibration
    // read went out. (Ack and Set went out after every refused change.)
    for (const QByteArray& r : sim->requests()) {
        if (r.size() >= 5 && r.at(4) == '1') {
            EXPECT_TRUE(r.startsWith("00E11")) << "written while recording: " << r.constData();
        }
        EXPECT_FALSE(r.startsWith("00E70") || r.startsWith("00E80")) << r.constData();
    }
    EXPECT_EQ(sim->word(90), cutoff);
    StreamRuns();
}

// Every long operation on the link asked for while the trend window
// records, from its menu entry or button, is refused with a word that says
// what was not done: nothing waits, nothing is read or written, and the
// recording goes on, the program and the trend window agreeing on it. So is
// opening a parameter file, with which no sample would be taken in.
TEST_F(RecordingControls, LongOperationsAreRefusedWithAWordAndTheRecordingGoesOn)
{
    ASSERT_TRUE(AvviaRegistrazione());
    sim->clearLog();
    const auto utente = UtenteCheClicca();
    const QString lettura = QStringLiteral("nothing was read from the device.");
    const QString test = QStringLiteral("the test was not started.");
    const struct {
        const char* voce;
        std::function<void()> azione;
        QString detto;
    } voci[] = {
        {"Device > Download", [this] { m->MnuDownload->trigger(); }, lettura},
        {"File > Save, Download first",
         [this] {
             MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaDownload);
             m->MnuSave->trigger();
         },
         lettura},
        {"File > Load", [this] { m->MnuLoad->trigger(); }, QStringLiteral("no file was opened.")},
        {"Start Read", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdStartReadEvents), lettura},
        {"Re-Read All", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdStartReReadEvents), lettura},
        {"counters' Download", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdDownload), lettura},
        {"Data Recording Start", [this] { AvviaRegistrazioneDati(); },
         QStringLiteral("the data recording was not started.")},
        {"Step Response Start", AvvioTest(m->CmdStepTest, FrmStepResponse::instance()), test},
        {"Valve Signature Start", AvvioTest(m->CmdVS, FrmValveSignature::instance()), test},
        {"Frequency Test Start", AvvioTest(m->CmdTestFreq, FrmTestFreq::instance()), test},
    };
    for (const auto& v : voci) {
        SCOPED_TRACE(v.voce);
        MsgBoxTest::Clear();
        v.azione();
        // The refusal is the last word, and the only one about the recording.
        ASSERT_FALSE(MsgBoxTest::Log().empty());
        EXPECT_EQ(RecordingNotices(), 1);
        EXPECT_TRUE(MsgBoxTest::Log().back().text.startsWith(kRecording + QStringLiteral(": ") + v.detto + '\n'))
            << qPrintable(MsgBoxTest::Log().back().text);
        EXPECT_FALSE(FrmWait::instance()->isVisible()) << "a wait window stands open";
        EXPECT_TRUE(m->GrafInCorso);
        EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Stop"));
    }
    EXPECT_NE(FrmCfgRec::instance()->StatoRec, 2);
    EXPECT_EQ(General::OrigineDati, 1);
    // Nothing of the refused operations reached the device: no read-back
    // (50), no event log (5000) or counters (2100), no write.
    for (const QByteArray& r : sim->requests()) {
        EXPECT_FALSE(r.startsWith("00320") || r.startsWith("13880") || r.startsWith("08340")) << r.constData();
        EXPECT_FALSE(r.size() >= 5 && r.at(4) == '1') << "written while recording: " << r.constData();
    }
    StreamRuns();
}

// With a parameter file shown on the high-speed link no request reaches the
// device and no reply is taken in: each operation that needs the device says
// so and does nothing, rather than showing a recording that never draws or a
// read that never comes. The program's recording flag stays off with the
// trend window's Start, and Upload, which the file opens, stays free to run.
TEST_F(RecordingControls, OperationsThatNeedTheDeviceSayWhyWhileAParameterFileIsShown)
{
    ASSERT_TRUE(AvviaRegistrazione());
    g->CmdStartGraf->click();
    ASSERT_FALSE(m->GrafInCorso);
    QTemporaryDir dir;
    ASSERT_TRUE(MostraFileSalvato(dir));
    sim->clearLog();
    const auto utente = UtenteCheClicca();
    nomeFile = dir.filePath(QStringLiteral("rec.bin"));
    const QString primaDi = QStringLiteral("\nRead the device back (Device > Download) before ");
    const QString diagno = QStringLiteral("nothing was read from the device.") + primaDi
                           + QStringLiteral("downloading events or counters.");
    const std::vector<Voce> voci = {
        {"trend window's Start", [this] { g->CmdStartGraf->click(); },
         QStringLiteral("the graph was not started.") + primaDi + QStringLiteral("starting the graph.")},
        {"Start Read", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdStartReadEvents), diagno},
        {"Re-Read All", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdStartReReadEvents), diagno},
        {"counters' Download", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdDownload), diagno},
        {"Data Recording Start", [this] { AvviaRegistrazioneDati(); },
         QStringLiteral("the data recording was not started.") + primaDi + QStringLiteral("recording data.")},
    };
    Rifiutate(voci, QStringLiteral("A parameter file is shown"),
              [] { EXPECT_FALSE(FrmWait::instance()->isVisible()) << "a wait window stands open"; });
    EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
    EXPECT_FALSE(m->GrafInCorso);
    EXPECT_NE(FrmCfgRec::instance()->StatoRec, 2);
    EXPECT_FALSE(m->RecordingData);
    EXPECT_TRUE(m->mnuUpload->isEnabled());
    EXPECT_EQ(sim->requestCount("00E42"), 0);
}

// A data recording takes the live values of the slow polling, which the
// trend window's sample stream and the diagnostic downloads stop: while it
// runs, neither the graph, a test (which records on the trend window) nor a
// download of the events or counters starts; each says why, nothing of them
// reaches the device, and the recording goes on writing with no hole, the
// program's flags agreeing with both windows.
TEST_F(RecordingControls, GraphAndTestsWaitForARunningDataRecordingWithAWord)
{
    ASSERT_TRUE(AvviaInManuale());
    QTemporaryDir dir;
    nomeFile = dir.filePath(QStringLiteral("rec.bin"));
    const auto utente = UtenteCheClicca();
    FrmCfgRec* rec = FrmCfgRec::instance();
    rec->TFreqRec->setText(QStringLiteral("1"));
    AvviaRegistrazioneDati();
    ASSERT_EQ(rec->LbDescStatusRec->text(), QStringLiteral("Recording in progress"));
    ASSERT_TRUE(m->RecordingData);
    m->CmdGraph->click();
    ASSERT_TRUE(WaitFor([this] { return g->isVisible(); }, 10000));

    const QString primaDi = QStringLiteral("\nStop the data recording (Data Recording > Status) before ");
    const QString diagno = QStringLiteral("nothing was read from the device.") + primaDi
                           + QStringLiteral("downloading events or counters.");
    const std::vector<Voce> voci = {
        {"trend window's Start", [this] { g->CmdStartGraf->click(); },
         QStringLiteral("the graph was not started.") + primaDi + QStringLiteral("starting the graph.")},
        {"Step Response Start", AvvioTest(m->CmdStepTest, FrmStepResponse::instance()),
         QStringLiteral("the test was not started.") + primaDi + QStringLiteral("starting a test.")},
        {"Start Read", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdStartReadEvents), diagno},
        {"Re-Read All", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdStartReReadEvents), diagno},
        {"counters' Download", InFinestra(m->CmdDiagnostic, FrmDiagno::instance()->CmdDownload), diagno},
    };
    sim->clearLog();
    Rifiutate(voci, QStringLiteral("Data Recording is in progress"), [this, rec] {
        EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
        EXPECT_FALSE(m->GrafInCorso);
        EXPECT_TRUE(m->RecordingData);
        EXPECT_EQ(rec->LbDescStatusRec->text(), QStringLiteral("Recording in progress"));
    });
    // No event log (5000) or counters (2100) were asked for.
    EXPECT_EQ(sim->requestCount("13880"), 0);
    EXPECT_EQ(sim->requestCount("08340"), 0);
    // The live values still come: the recording writes on.
    const int records = rec->LbNumRec->text().toInt();
    EXPECT_TRUE(WaitFor([rec, records] { return rec->LbNumRec->text().toInt() >= records + 2; }, 30000))
        << "the data recording stopped writing";
}

// A parameter file shown keeps the device's replies from being taken in:
// while a data recording runs at 1 s, File > Load opens nothing and says
// why, and the recording goes on writing, each record with the input
// current the device sent (its 4-20 mA signal, never an emptied box's 0).
TEST_F(RecordingControls, FileLoadWaitsForARunningDataRecordingWhichWritesOnlyTheDevicesValues)
{
    ASSERT_TRUE(AvviaInManuale());
    QTemporaryDir dir;
    const QString set = dir.filePath(QStringLiteral("set.wxp"));
    {
        UtenteFile nomi({set});
        MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave);
        m->MnuSave->trigger();
        ASSERT_TRUE(QFile::exists(set));
    }
    const QString bin = dir.filePath(QStringLiteral("rec.bin"));
    nomeFile = bin;
    const auto utente = UtenteCheClicca();
    FrmCfgRec* rec = FrmCfgRec::instance();
    rec->TFreqRec->setText(QStringLiteral("1"));
    AvviaRegistrazioneDati();
    ASSERT_EQ(rec->LbDescStatusRec->text(), QStringLiteral("Recording in progress"));
    ASSERT_TRUE(WaitFor([rec] { return rec->LbNumRec->text().toInt() >= 2; }, 30000));

    // Had Load opened its dialog, the saved set would be chosen in it.
    nomeFile = set;
    const std::vector<Voce> voci = {
        {"File > Load", [this] { m->MnuLoad->trigger(); },
         QStringLiteral("no file was opened.\nStop the data recording (Data Recording > Status) before opening "
                        "a parameter file.")},
    };
    Rifiutate(voci, QStringLiteral("Data Recording is in progress"), [rec] {
        EXPECT_EQ(General::OrigineDati, 1) << "a parameter file is shown";
        EXPECT_EQ(rec->LbDescStatusRec->text(), QStringLiteral("Recording in progress"));
    });
    const int records = rec->LbNumRec->text().toInt();
    EXPECT_TRUE(WaitFor([rec, records] { return rec->LbNumRec->text().toInt() >= records + 3; }, 30000))
        << "the data recording stopped writing";
    rec->CmdSS->click();
    ASSERT_EQ(rec->LbDescStatusRec->text(), QStringLiteral("Recording stopped"));

    QFile f(bin);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    HistoryFile::Lettore lettore(reinterpret_cast<const uchar*>(d.constData()), d.size());
    HistoryFile::Record r;
    int letti = 0;
    while (lettore.Prossimo(r) != HistoryFile::kFine) {
        ++letti;
        EXPECT_GE(r.dati[8], 400) << "record " << letti << ": an input current the device did not send";
        EXPECT_LE(r.dati[8], 2000) << "record " << letti;
    }
    EXPECT_EQ(letti, rec->LbNumRec->text().toInt());
    EXPECT_GE(letti, records + 3);
}

// The digital-output settings show the device's words also while the trend
// window records: their read goes out between the samples.
TEST_F(RecordingControls, DigitalOutputSettingsShowTheDevicesWordWhileRecording)
{
    ASSERT_TRUE(AvviaRegistrazione());
    // The device's first output changed since the read-back.
    const qint64 parola = sim->longValue(108) ^ 1;
    sim->setLong(108, parola);
    MsgBoxTest::Clear();
    // The user looks at the window until it shows the first output's word,
    // then leaves it with Abort.
    bool mostrata = false;
    UtenteModale utente([&mostrata, parola](QWidget* w) {
        auto* dout = qobject_cast<FrmDigOutCfg*>(w);
        if (!dout) {
            ADD_FAILURE() << "a dialog opened: " << qPrintable(w->windowTitle());
            ChiudiFinestra(w);
            return;
        }
        mostrata = WaitFor([dout, parola] { return dout->CkOut1[0]->isChecked() == ((parola & 1) != 0); }, 30000);
        dout->CmdAnnulla->click();
    });
    MostraPagina(m->CmdDOSetting);
    ASSERT_TRUE(m->CmdDOSetting->isVisibleTo(m) && m->CmdDOSetting->isEnabled());
    m->CmdDOSetting->click();
    EXPECT_TRUE(mostrata) << "the window showed the output's old word";
    EXPECT_EQ(RecordingNotices(), 0);
    StreamRuns();
}

// With a parameter file shown and the device on the port, the SOV and the
// digital outputs' settings sent go into the set shown, not to the device:
// each Send says so and how to send them, the shown set holds the change,
// and nothing of it reaches the device.
TEST_F(RecordingControls, SettingsSentWhileAParameterFileIsShownSayTheyStayInTheShownSet)
{
    ASSERT_TRUE(AvviaInManuale());
    QTemporaryDir dir;
    ASSERT_TRUE(MostraFileSalvato(dir));
    ASSERT_TRUE(m->PortaAperta());
    const QString parola = QStringLiteral(
        "Nothing was sent to the device: a parameter file is shown, and the change is kept in the parameter set "
        "shown.\nUpload it (Device > Upload Param) to send it to the device, or read the device back (Device > "
        "Download) to change the device's own settings.");
    const int32_t sov = General::OpzSafetySd;
    const int32_t uscita = General::OpzDigitalOut[0];
    UtenteModale utente([](QWidget* w) {
        if (auto* ev = qobject_cast<FrmEVCfg*>(w)) {
            ev->CkSd1[1]->setChecked(!ev->CkSd1[1]->isChecked());
            ev->CmdInvia->click();
        } else if (auto* dout = qobject_cast<FrmDigOutCfg*>(w)) {
            dout->CkOut1[0]->setChecked(!dout->CkOut1[0]->isChecked());
            dout->CmdInvia->click();
        } else {
            ADD_FAILURE() << "a dialog opened: " << qPrintable(w->windowTitle());
            ChiudiFinestra(w);
        }
    });
    struct Voce {
        const char* nome;
        QPushButton* apre;
        std::function<bool()> tenuta; // the shown set holds the change
    };
    const Voce voci[] = {
        {"SOV Settings", m->CmdEVConfig, [&] { return General::OpzSafetySd != sov; }},
        {"DIG. OUT Settings", m->CmdDOSetting, [&] { return General::OpzDigitalOut[0] != uscita; }},
    };
    for (const Voce& v : voci) {
        SCOPED_TRACE(v.nome);
        MsgBoxTest::Clear();
        sim->clearLog();
        MostraPagina(v.apre);
        ASSERT_TRUE(v.apre->isEnabled());
        v.apre->click();
        EXPECT_EQ(Messages(), QStringList{parola});
        EXPECT_TRUE(v.tenuta());
        EXPECT_EQ(General::OrigineDati, 2);
        Pump(500);
        for (const QByteArray& r : sim->requests())
            EXPECT_FALSE(r.size() > 4 && r.at(4) == '1') << "written to the device: " << r.constData();
    }
}

// Over HART the trend window reads the device's 200 recorded points one by
// one, letting window events run between them: a long operation asked for
// meanwhile is refused with the same word, so that the read goes on to its
// end and the program's recording flag stays as the window shows it. The
// read-back (its curve reads, command 226) does not go out.
TEST_F(RecordingControls, OverHartLongOperationsWaitForTheTrendWindowsRead)
{
    ASSERT_TRUE(AvviaCollegato(1, 1, kPort) && MostraFinoAFineAvvio());
    ASSERT_TRUE(Accedi(2));
    m->CmdGraph->click();
    ASSERT_TRUE(WaitFor([this] { return g->isVisible(); }, 10000));
    const struct {
        int punto; // the point whose request the entry follows
        const char* voce;
        std::function<void()> azione;
        QString detto;
    } voci[] = {
        {5, "Device > Download", [this] { m->MnuDownload->trigger(); },
         QStringLiteral("nothing was read from the device.\nStop the graph before reading the device.")},
        {10, "Advanced",
         [this] {
             MostraPagina(m->CmdAdvanced);
             m->CmdAdvanced->click();
         },
         QStringLiteral("the advanced window was not opened.\nStop the graph before opening the advanced window.")},
    };
    // What each entry left: the texts shown, and whether the program's flag
    // and the trend window's button both still said "recording".
    std::vector<QStringList> detti(std::size(voci));
    std::vector<bool> registra(std::size(voci), false);
    // A point the device has not recorded yet is asked again: each entry is
    // tried at the first request of its point.
    std::vector<char> provata(std::size(voci), 0);
    const SimHart::CommandHandler prima = hart->commandHandler();
    hart->setCommandHandler([&, prima](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        for (size_t i = 0; i < std::size(voci); ++i) {
            if (command == 160 && !data.isEmpty() && static_cast<uint8_t>(data[0]) == voci[i].punto &&
                !std::exchange(provata[i], char{1}))
                QMetaObject::invokeMethod(
                    m,
                    [&, i] {
                        MsgBoxTest::Clear();
                        voci[i].azione();
                        for (const auto& s : MsgBoxTest::Log())
                            detti[i] << s.text;
                        registra[i] = m->GrafInCorso && g->CmdStartGraf->text() == QStringLiteral("Stop");
                    },
                    Qt::QueuedConnection);
        }
        return prima && prima(command, data, payload, rc);
    });
    hart->clearLog();
    g->CmdStartGraf->click();
    ASSERT_TRUE(WaitFor([this] { return !g->m_bGrafRunning; }, 120000)) << "the read did not end";
    hart->setCommandHandler(prima);
    for (size_t i = 0; i < std::size(voci); ++i) {
        SCOPED_TRACE(voci[i].voce);
        EXPECT_EQ(detti[i], QStringList{kRecording + QStringLiteral(": ") + voci[i].detto});
        EXPECT_TRUE(registra[i]) << "the flag and the window disagree";
    }
    std::set<int> punti;
    for (const auto& r : hart->requests())
        if (r.command == 160 && !r.data.isEmpty())
            punti.insert(static_cast<uint8_t>(r.data[0]));
    EXPECT_EQ(punti.size(), 200u) << "the read was cut short";
    EXPECT_EQ(hart->count(226), 0);
    EXPECT_FALSE(FrmAdvanced::instance()->isVisible());
    EXPECT_EQ(g->CmdStartGraf->text(), QStringLiteral("Start"));
    EXPECT_FALSE(m->GrafInCorso);
}
