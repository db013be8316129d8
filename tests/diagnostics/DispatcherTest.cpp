// The one dispatcher of the test windows and the handlers' shared pattern:
// which routine each command runs in each state, with the questions.
#include "DiagnosticsFixture.h"

namespace {

// Stands in for a test window: each routine that matters only appends a word to `calls`, so a row
// of the table can check both which routines ran and in what order by comparing one joined string.
class FakeTest : public FrmTestBase {
public:
    FakeTest() : FrmTestBase(QStringLiteral("Fake")) { CreaScheletro(QStringLiteral("Exit")); }
    int32_t TipoTest() const override { return 1; }
    void ScriviDatiTest(QTextStream&) override {}
    void CaricaDatiTest(QTextStream&, int32_t&) override {}
    bool SaveTestReport(const QString&, QString*) override { return true; }
    // Claims TipoTestAttivo as a running test would, since the dispatcher reads that global to
    // refuse a second start. A refused start leaves it untouched.
    bool AvviaTest() override
    {
        calls << "start";
        if (avvioOk)
            ::Test::TipoTestAttivo = 1;
        return avvioOk;
    }
    // Ending and aborting both release TipoTestAttivo but log different words, which is how the
    // table tells a completed test (state 2) from an interrupted one (state 0).
    void FermaTest() override
    {
        calls << "complete";
        ::Test::TipoTestAttivo = 0;
    }
    void InterrompiTest() override
    {
        calls << "abort";
        ::Test::TipoTestAttivo = 0;
    }
    void CicloTest() override {}
    // Accepts any parameters, so a save is never held back here. The logged word shows when the
    // check runs: event 5 gives "validate save" in state 0 but plain "save" in states 2 and 3.
    bool VerificaParametri() override
    {
        calls << "validate";
        return true;
    }
    QString TestoInterrotto() const override { return QStringLiteral("Fake Aborted"); }
    QString TestoOK() const override { return QStringLiteral("Fake OK"); }
    QString DomandaStop() const override { return QStringLiteral("Stop Fake ?"); }
    QString TitoloReport() const override { return QStringLiteral("Fake"); }
    QString NomeTest() const override { return QStringLiteral("Fake"); }
    QString PrefissoReport() const override { return QStringLiteral("Fake "); }
    void CancellaRisultati() override { calls << "clear"; }
    bool CaricaTest() override
    {
        calls << "load";
        return true;
    }
    void SalvaTest() override { calls << "save"; }
    void SalvaReport() override { calls << "report"; }
    // Puts the window straight into a state, without the events that would lead there and the
    // calls and messages they would leave behind.
    void Stato(int32_t s) { StatoTest = s; }

    QStringList calls;
    bool avvioOk = true;
};

struct Caso {
    // 0 not started, 1 running, 2 finished, 3 loaded from a file.
    int stato;
    // By effect: 1 starts, 2 aborts, 3 completes, 4 loads, 5 saves, 6 closes the window, 7
    // reports, 8 discards the results to go back to editing.
    int evento;
    int risposta;      // 0 none queued, else the answer to the question
    int occupato;      // TipoTestAttivo before the event
    // The words FakeTest logs, in call order and separated by single spaces; "" means that no
    // routine ran.
    const char* azioni;
    int statoDopo;
    const char* messaggio; // "" none
    // True where the event must leave the window hidden; only rows of event 6 set it.
    bool nascosta = false;
};

} // namespace

class Dispatcher : public DiagnosticsTest {};

// Sends one event to a window in a known state and compares routines, new state, message and
// visibility. For example, {2, 1, kAnswerYes, 0, "clear start", 1, ...} is a start on a finished
// test: the question is answered yes, the old results are cleared before the start, and the window
// ends up running. With kAnswerNo nothing runs and state 2 stays.
TEST_F(Dispatcher, EventsByState)
{
    // Two pairs are easy to break. Closing while running completes the test yet ends in state 0,
    // not 2, because the window goes away. Loading over state 2 asks first and clears, while
    // loading over state 3 replaces the data with neither question nor clearing.
    const Caso casi[] = {
        {0, 1, 0, 0, "start", 1, ""},
        {0, 1, 0, 3, "", 0, "Wave Test already running"},
        {0, 4, 0, 0, "load", 3, ""},
        {0, 4, 0, 2, "", 0, "Valve Signature Test running"},
        {0, 5, 0, 0, "validate save", 0, ""},
        {0, 6, 0, 0, "", 0, "", true},
        {0, 7, 0, 0, "", 0, "Nothing to report"},
        {0, 2, 0, 0, "", 0, ""},
        {0, 3, 0, 0, "", 0, ""},
        {0, 8, 0, 0, "", 0, ""},
        {1, 1, 0, 1, "", 1, "Step Response Test already running"},
        {1, 2, 0, 1, "abort", 0, ""},
        {1, 3, 0, 1, "complete", 2, ""},
        {1, 6, kAnswerYes, 1, "complete", 0, "Stop Fake ?", true},
        {1, 6, kAnswerNo, 1, "", 1, "Stop Fake ?"},
        {1, 4, 0, 1, "", 1, "Function Disabled, Test is Running"},
        {1, 5, 0, 1, "", 1, "Function Disabled, Test is Running"},
        {1, 7, 0, 1, "", 1, "Function Disabled, Test is Running"},
        {1, 8, 0, 1, "", 1, "Function Disabled, Test is Running"},
        {2, 1, kAnswerYes, 0, "clear start", 1, "This will delete actual test results, continue?"},
        {2, 1, kAnswerNo, 0, "", 2, "This will delete actual test results, continue?"},
        {2, 4, kAnswerYes, 0, "clear load", 3, "This will delete actual test results, continue?"},
        {2, 5, 0, 0, "save", 2, ""},
        {2, 6, kAnswerYes, 0, "clear", 0, "This will delete actual test results, continue?", true},
        {2, 8, kAnswerYes, 0, "clear", 0, "This will delete actual test results, continue?"},
        {2, 8, kAnswerNo, 0, "", 2, "This will delete actual test results, continue?"},
        {2, 7, 0, 0, "report", 2, ""},
        {3, 1, kAnswerYes, 0, "clear start", 1, "This will delete actual test results, continue?"},
        {3, 4, 0, 0, "load", 3, ""},
        {3, 5, 0, 0, "save", 3, ""},
        {3, 6, 0, 0, "clear", 0, "", true},
        {3, 7, 0, 0, "report", 3, ""},
        {3, 8, kAnswerNo, 0, "", 3, "This will delete actual test results, continue?"},
    };
    for (const Caso& c : casi) {
        // A new window for each row, so calls and state cannot carry over from the row before.
        FakeTest w;
        // Shown first, so that a window found hidden afterwards was hidden by the event.
        w.show();
        w.Stato(c.stato);
        ::Test::TipoTestAttivo = c.occupato;
        MsgBoxTest::Clear();
        if (c.risposta)
            MsgBoxTest::QueueAnswer(c.risposta);
        int32_t e = c.evento;
        ::Test::GestisciEventoTest(&w, e);
        const std::string ctx = "state " + std::to_string(c.stato) + " event " + std::to_string(c.evento);
        EXPECT_EQ(w.calls.join(' ').toStdString(), c.azioni) << ctx;
        EXPECT_EQ(w.TestStatus(), c.statoDopo) << ctx;
        const QStringList m = Messages();
        // Only the first message is compared; the check for an empty list comes first because
        // first() needs at least one element.
        EXPECT_EQ(m.isEmpty() ? std::string() : m.first().toStdString(), c.messaggio) << ctx;
        EXPECT_EQ(!w.isVisible(), c.nascosta) << ctx;
        // The interface follows the state after every event.
        EXPECT_EQ(w.CmdReset->isVisibleTo(&w), w.TestStatus() == 1) << ctx;
        // isVisibleTo asks whether the button would show if its window did, so the check also
        // holds for the rows that hide the window.
        EXPECT_EQ(w.CmdEdit->isVisibleTo(&w), w.TestStatus() >= 2) << ctx;
        ::Test::TipoTestAttivo = 0;
    }
}

// Pins both sides of the version limit: 430 is refused before any routine runs, 431 starts.
TEST_F(Dispatcher, StartRefusedByFirmwareVersion)
{
    FakeTest w;
    for (int versione : {430, 431}) {
        General::VersioneDSP = versione;
        // The same window serves both versions, so state, calls and messages are reset on each
        // pass.
        w.Stato(0);
        w.calls.clear();
        MsgBoxTest::Clear();
        ::Test::GestisciEventoTest(&w, ::Test::kEvStart);
        if (versione == 430) {
            EXPECT_TRUE(w.calls.isEmpty());
            EXPECT_EQ(w.TestStatus(), 0);
            // Fatal on failure, because the next lines index the first entry.
            ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
            EXPECT_EQ(MsgBoxTest::Log()[0].text, "Test execution not available in this DSP Sw version!");
            EXPECT_EQ(MsgBoxTest::Log()[0].title, "\"");
        } else {
            EXPECT_EQ(w.calls.join(' '), "start");
            EXPECT_EQ(w.TestStatus(), 1);
        }
        ::Test::TipoTestAttivo = 0;
    }
}

// Covers 0, the three test types and one value beyond each end of the range, which must give a
// name instead of failing.
TEST_F(Dispatcher, TypeNames)
{
    EXPECT_EQ(::Test::NomeTipoTest(0), "None");
    EXPECT_EQ(::Test::NomeTipoTest(1), "Step Response");
    EXPECT_EQ(::Test::NomeTipoTest(2), "Valve Signature");
    EXPECT_EQ(::Test::NomeTipoTest(3), "Wave");
    EXPECT_EQ(::Test::NomeTipoTest(4), "Not Defined");
    EXPECT_EQ(::Test::NomeTipoTest(-1), "Not Defined");
}

// The button and its tooltip follow different version limits: at 431 the start is enabled while
// the tip still says the feature is not present, and by 499 both agree. Link and login level each
// disable the start on their own, with their own text.
TEST_F(Dispatcher, StartGatingByFirmwareLinkAndLevel)
{
    struct Riga {
        int versione, mcom, livello;
        bool abilitato;
        const char* vs;
        const char* freq;
    } righe[] = {
        {527, 0, 1, true, "Start Test", "Start Test"},
        {430, 0, 1, false, "Feature Not Present in This WX Version", "Feature Not Present in This WX Version"},
        {431, 0, 1, true, "Feature Not Present in This WX Version", "Feature Not Present in This WX Version"},
        {499, 0, 2, true, "Start Test", "Start Test"},
        {527, 1, 1, false, "Feature Not Present in Hart Communication Mode",
         "Feature Not Present in Hart Communication Moden"},
        {527, 0, 0, false, "Login Required to Start a Test", "Login Required to Start a Test"},
    };
    FrmValveSignature* vs = FrmValveSignature::instance();
    FrmTestFreq* fr = FrmTestFreq::instance();
    for (const Riga& r : righe) {
        General::VersioneDSP = r.versione;
        General::MCom = static_cast<int16_t>(r.mcom);
        // The level must be in place before AbilitaAvvioTest runs, since buttons and tips are read
        // straight after it. Level 0 counts as not logged in.
        ASSERT_TRUE(Accedi(r.livello));
        ::Test::AbilitaAvvioTest();
        const std::string ctx = std::to_string(r.versione) + "/" + std::to_string(r.mcom) + "/" +
                                std::to_string(r.livello);
        EXPECT_EQ(vs->CmdStart->isEnabled(), r.abilitato) << ctx;
        EXPECT_EQ(fr->CmdStart->isEnabled(), r.abilitato) << ctx;
        EXPECT_EQ(vs->CmdStartLabel->toolTip().toStdString(), r.vs) << ctx;
        EXPECT_EQ(fr->CmdStartLabel->toolTip().toStdString(), r.freq) << ctx;
    }
}

TEST_F(Dispatcher, StartWithoutLoginIsRefusedAndMovesNothing)
{
    // Undoes the level 1 login made by SetUp.
    ASSERT_TRUE(Accedi(0));
    FrmValveSignature* vs = FrmValveSignature::instance();
    ::Test::GestisciEventoTest(vs, ::Test::kEvStart);
    // Neither the window's state nor the global may change, or later starts would be refused as
    // already running.
    EXPECT_EQ(vs->TestStatus(), 0);
    EXPECT_EQ(::Test::TipoTestAttivo, 0);
    EXPECT_TRUE(Messages().contains("Login Required to Start a Test"));
}

// The header's data lives in FrmGraf and the window shows a copy: filling copies it over, clearing
// empties both sides.
TEST_F(Dispatcher, HeaderFillAndClear)
{
    FrmGraf* g = FrmGraf::instance();
    FrmValveSignature* vs = FrmValveSignature::instance();
    // A default QDateTime is invalid, and an invalid time is shown as the "  -- " placeholder.
    g->m_StartDateTime = QDateTime();
    g->m_EndDateTime = QDateTime();
    g->m_Tag = "TAG";
    g->m_Description = "notes";
    ::Test::AggiornaIntestazioneTest(vs);
    EXPECT_EQ(vs->LbDate->text(), "  -- ");
    EXPECT_EQ(vs->LbSTime->text(), "  -- ");
    EXPECT_EQ(vs->LbETime->text(), "  -- ");
    EXPECT_EQ(vs->LbTag->text(), "TAG");
    EXPECT_EQ(vs->TTestDescription->toPlainText(), "notes");
    // Only the start is set, so the end must keep its placeholder: each time is judged separately.
    g->m_StartDateTime = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    ::Test::AggiornaIntestazioneTest(vs);
    EXPECT_EQ(vs->LbSTime->text(), " 14:05:09");
    EXPECT_EQ(vs->LbETime->text(), "  -- ");
    ::Test::PulisciIntestazioneTest(vs);
    EXPECT_TRUE(vs->LbDate->text().isEmpty());
    EXPECT_TRUE(vs->LbTag->text().isEmpty());
    // The source is wiped too; otherwise the next fill would bring the old tag back.
    EXPECT_TRUE(g->m_Tag.isEmpty());
    EXPECT_FALSE(g->m_StartDateTime.isValid());
    EXPECT_TRUE(vs->TTestDescription->toPlainText().isEmpty());
}

// The tests' log receives a line whether or not a test window is visible; the window's own list
// receives it only while shown.
TEST_F(Dispatcher, LogLinesGoToTheVisibleWindowAndTheTestsLog)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    FrmTestLog* log = FrmTestLog::instance();
    // Both windows live for the whole run, so lines from earlier tests are removed before
    // counting.
    log->ListEvents->clear();
    vs->ListEvents->clear();
    vs->hide();
    ::Test::AggiungiEventoTest("hidden");
    EXPECT_EQ(log->ListEvents->count(), 1);
    EXPECT_EQ(vs->ListEvents->count(), 0);
    vs->show();
    for (int i = 0; i < 30; ++i)
        ::Test::AggiungiEventoTest(QString::number(i));
    EXPECT_EQ(vs->ListEvents->count(), 30);
    // New lines go to the end: the thirtieth, text "29", sits at index 29 behind a prefix ending
    // in ": ".
    EXPECT_TRUE(vs->ListEvents->item(29)->text().endsWith(": 29"));
    // -1 is Qt's value for no current row, so adding lines must not select one.
    EXPECT_EQ(vs->ListEvents->currentRow(), -1);
    log->CmdClear_Click();
    EXPECT_EQ(log->ListEvents->count(), 0);
    EXPECT_EQ(vs->ListEvents->count(), 30) << "clearing the log leaves the window's list";
}
