// Both tests run end to end against the simulated actuator: the requests
// they send, the recording and its colours, the results and the report.
#include "ModalSupport.h"
#include "SimulatedRunFixture.h"
#include "UnrtfReader.h"
#include "common/Conversions.h"
#include "diagnostics/FrmStepResponse.h"

#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <set>

class SimulatedRun : public SimulatedTestRun {
protected:
    void SetUp() override
    {
        SimulatedTestRun::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(General::VersioneDSP, 527);
        Pronte();
    }

    void TearDown() override
    {
        for (int t : {2, 3})
            Azzera(::Test::FinestraSeEsiste(t));
        SimulatedTestRun::TearDown();
    }

    // Both test windows are back to "not started" at the start of a test.
    void Pronte()
    {
        for (int t : {2, 3})
            Azzera(::Test::Finestra(t));
        MsgBoxTest::Clear();
    }

    // The frequency test's window set to two 10 % cycles of 1 Hz about
    // 50 %, started at once, with its question answered Yes.
    static FrmTestFreq* AvviaTestFrequenza()
    {
        FrmTestFreq* f = FrmTestFreq::instance();
        f->show();
        f->TFreq->setText("1.0");
        f->TAmpiezza->setText("10");
        f->TNrCicli->setText("2");
        f->TOffset->setText("50");
        f->TStartTime->setText("0");
        MsgBoxTest::QueueAnswer(kAnswerYes);
        f->CmdStart_Click();
        return f;
    }

    // The writes the frequency test sends, in order: the generator stopped
    // and set up (two 10 % cycles of 1 Hz about 50 %), the move to the
    // start, the wave started, then stopped.
    static inline const std::string kScrittureFrequenza =
        "012B10000 016110000 016010000 015F10000 015E10001 015410001 013610064 012C103E8 014A10002 014011388 "
        "00E111388 012B10002 012B10000";
    // A frame whose reply comes after the link's time-out (a busy machine)
    // is sent again at once, before anything else: such a resend is one
    // write, not two. A frame sent twice with another between stays twice.
    std::string ScrittureFrequenza() const
    {
        QStringList scritture;
        QString precedente;
        for (const QString& r : Requests()) {
            const bool rinvio = r == precedente;
            precedente = r;
            if (!rinvio && r.size() == 9 && r.at(4) == '1' && r.left(4) != "0042")
                scritture << r;
        }
        return scritture.join(' ').toStdString();
    }

    // The generator stopped after the wave started: the test's last write.
    bool GeneratoreFermato() const
    {
        const std::string s = ScrittureFrequenza();
        const size_t onda = s.find("012B10002");
        return onda != std::string::npos && s.find("012B10000", onda) != std::string::npos;
    }

    // Colours of the recorded points and the range of the actual position.
    struct Registrazione {
        int punti = 0;
        std::set<int> colori;
        int minimo = 100000, massimo = -100000;
    };
    static Registrazione Punti()
    {
        Registrazione r;
        clsGraph* g = FrmGraf::instance()->Grafico;
        std::array<int32_t, 11> v{};
        uint8_t colore = 0;
        for (bool primo = true; g->GetNextPoint(primo, v, colore, 0); primo = false) {
            ++r.punti;
            r.colori.insert(colore);
            r.minimo = std::min(r.minimo, v[1]);
            r.massimo = std::max(r.massimo, v[1]);
        }
        return r;
    }

    // With YLVANE_DOCS_SHOTS naming a folder, a finished run is pictured
    // there as its user sees it (trend window and test window side by side)
    // and its report is kept beside it, for the documentation; CI never
    // sets it. Empty when not asked for.
    static QString CartellaDocs() { return QString::fromLocal8Bit(qgetenv("YLVANE_DOCS_SHOTS")); }

    // The user's view of the results: the Graph button opens the trend
    // window in its valve-signature view beside the test window; a release
    // build hides the development-only phase label.
    static void SalvaSchermata(FrmTestBase* test, const QString& file)
    {
        FrmGraf* grafico = FrmGraf::instance();
        grafico->resize(1360, 820);
        test->CmdGraph_Click();
        test->LbProcState->hide();
        test->SSTab1->setCurrentIndex(2);
        Pump(1000);
        const QPixmap g = grafico->grab();
        const QPixmap t = test->grab();
        constexpr int kMargine = 12;
        QImage foto(g.width() + t.width() + 3 * kMargine, std::max(g.height(), t.height()) + 2 * kMargine,
                    QImage::Format_RGB32);
        foto.fill(QColor(90, 100, 110));
        QPainter p(&foto);
        p.drawPixmap(kMargine, kMargine, g);
        p.drawPixmap(g.width() + 2 * kMargine, kMargine, t);
        p.end();
        foto.save(file);
    }

    QTemporaryDir dir;
};

TEST_F(SimulatedRun, ValveSignatureRunsBothStrokesToItsReport)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->show();
    vs->TIStart->setText("20.0");
    vs->TIEnd->setText("60.0");
    vs->TVelLimit->setText("2.0");
    vs->TTestDescription->setPlainText("Yearly check {\\rtf1 after repacking}\nStem friction watched");
    MsgBoxTest::QueueAnswer(kAnswerYes); // put it in Manual
    vs->CmdStart_Click();
    ASSERT_EQ(vs->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    EXPECT_EQ(w->CmbStatoServ->currentIndex(), 2) << "the device confirmed Manual before the move";
    EXPECT_EQ(::Test::TipoTestAttivo, 2);
    // The test holds the trend window: its recording cannot be stopped or
    // restarted from there while the test runs.
    ASSERT_TRUE(WaitFor([&] { return w->GrafInCorso; }, 20000));
    EXPECT_FALSE(FrmGraf::instance()->CmdStartGraf->isEnabled());
    ASSERT_TRUE(WaitFor([&] { return vs->TestStatus() != ::Test::kInCorso; }, 90000))
        << "phase " << vs->Fase();
    ASSERT_EQ(vs->TestStatus(), ::Test::kTerminato) << Messages().join('|').toStdString();
    EXPECT_EQ(::Test::TipoTestAttivo, 0);

    EXPECT_TRUE(WaitFor([&] { return sim.requestCount("00E50") > 0; }, 10000)) << "the stream is stopped";
    const QStringList req = Requests();
    const qsizetype manuale = req.indexOf("004210002");
    const qsizetype inizio = req.indexOf("00E1107D0");
    const qsizetype andata = req.indexOf("00E1217700014");
    const qsizetype ritorno = req.indexOf("00E1207D00014");
    ASSERT_GE(manuale, 0);
    ASSERT_GT(inizio, manuale);
    ASSERT_GT(andata, inizio);
    ASSERT_GT(ritorno, andata);
    EXPECT_GT(req.indexOf("00E42"), inizio);
    EXPECT_GT(req.lastIndexOf("00E50"), ritorno);

    const Registrazione r = Punti();
    EXPECT_GT(r.punti, 100);
    EXPECT_EQ(r.colori, (std::set<int>{0, 1})) << "outward and return strokes in two colours";
    EXPECT_LT(r.minimo, 2100);
    EXPECT_GT(r.massimo, 5900);
    EXPECT_EQ(FrmGraf::instance()->VistaCorrente(), 1) << "results in the valve-signature view";
    EXPECT_NE(vs->LbETime->text(), "  -- ");
    QStringList log;
    for (int i = 0; i < vs->ListEvents->count(); ++i)
        log << vs->ListEvents->item(i)->text().section(": ", 1);
    EXPECT_EQ(log.first(), "Valve Signature Test Started");
    EXPECT_TRUE(log.contains("Actuator Arrived in Final Position"));
    EXPECT_EQ(log.last(), "Valve Signature Test OK");

    // The report draws the chart into its own picture: the window is
    // pictured first.
    if (!CartellaDocs().isEmpty())
        SalvaSchermata(vs, CartellaDocs() + "/valve-signature-test.png");
    const QString path = dir.filePath("vs.rtf");
    ASSERT_TRUE(vs->SaveTestReport(path));
    const UnrtfLettura rtf = LeggiConUnrtf(path);
    ASSERT_TRUE(rtf.ok);
    EXPECT_TRUE(rtf.testo.contains("Input start: 20.0%"));
    EXPECT_TRUE(rtf.testo.contains("Input End: 60.0%"));
    EXPECT_TRUE(rtf.testo.contains("Yearly check {\\rtf1 after repacking}")) << "the notes come back as text";
    EXPECT_EQ(rtf.immagini, 1);
    if (!CartellaDocs().isEmpty()) {
        QFile::remove(CartellaDocs() + "/valve-signature-report.rtf");
        QFile::copy(path, CartellaDocs() + "/valve-signature-report.rtf");
    }
}

TEST_F(SimulatedRun, FrequencyTestSetsUpTheGeneratorRecordsAndReports)
{
    sim.clearLog();
    FrmTestFreq* f = AvviaTestFrequenza();
    ASSERT_EQ(f->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    EXPECT_EQ(::Test::DurataTest, 7) << "the wave starts 3 s in and ends with a tail";
    ASSERT_TRUE(WaitFor([&] { return f->TestStatus() != ::Test::kInCorso; }, 90000)) << "phase " << f->Fase();
    ASSERT_EQ(f->TestStatus(), ::Test::kTerminato) << Messages().join('|').toStdString();

    EXPECT_TRUE(WaitFor([&] { return GeneratoreFermato(); }, 20000)) << "the generator is stopped";
    EXPECT_EQ(ScrittureFrequenza(), kScrittureFrequenza);
    const QStringList req = Requests();
    EXPECT_GT(req.indexOf("012B10002"), req.indexOf("00E42")) << "the wave starts after the recording";

    const Registrazione r = Punti();
    EXPECT_GT(r.punti, 100);
    EXPECT_GT(r.massimo - r.minimo, 800) << "the position followed the wave";
    EXPECT_LT(r.minimo, 4700);
    EXPECT_GT(r.massimo, 5300);

    const QString path = dir.filePath("wave.rtf");
    ASSERT_TRUE(f->SaveTestReport(path));
    const UnrtfLettura rtf = LeggiConUnrtf(path);
    ASSERT_TRUE(rtf.ok);
    EXPECT_TRUE(rtf.testo.contains("Cycles Nr: 2"));
    EXPECT_EQ(rtf.immagini, 1);
}

// The actuator already stands at the start, and the link is slow (as on a
// busy machine): the test counts it as arrived while the generator's set-up
// and the move are still queued, and the recording it then starts empties
// the queue. Every set-up write still reaches the device before the wave.
TEST_F(SimulatedRun, FrequencyTestOnASlowLinkSendsItsWholeSetUpBeforeTheWave)
{
    sim.setReplyDelay(80);
    sim.clearLog();
    FrmTestFreq* f = AvviaTestFrequenza();
    ASSERT_EQ(f->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    ASSERT_TRUE(WaitFor([&] { return f->TestStatus() != ::Test::kInCorso; }, 90000)) << "phase " << f->Fase();
    ASSERT_EQ(f->TestStatus(), ::Test::kTerminato) << Messages().join('|').toStdString();
    EXPECT_TRUE(WaitFor([&] { return GeneratoreFermato(); }, 20000)) << "the generator is stopped";
    EXPECT_EQ(ScrittureFrequenza(), kScrittureFrequenza);
}

TEST_F(SimulatedRun, FrequencyTestLeftWhileRunningLogsItsAbortLine)
{
    FrmTestFreq* f = AvviaTestFrequenza();
    ASSERT_EQ(f->TestStatus(), ::Test::kInCorso) << Messages().join('|').toStdString();
    MsgBoxTest::QueueAnswer(kAnswerYes); // "Stop Frequency Test ?"
    f->CmdEsc->click();
    EXPECT_TRUE(Messages().contains("Stop Frequency Test ?"));
    QStringList log;
    for (int i = 0; i < f->ListEvents->count(); ++i)
        log << f->ListEvents->item(i)->text().section(": ", 1);
    EXPECT_TRUE(log.contains("Frequency Test Aborted")) << log.join('|').toStdString();
    EXPECT_FALSE(log.contains("Freq. Test Aborted")) << "that is the line of the Stop button";
    EXPECT_NE(f->TestStatus(), ::Test::kInCorso);
}

TEST_F(SimulatedRun, EachTestRefusesToStartWhileTheTrendRecords)
{
    FrmGraf* g = FrmGraf::instance();
    g->show();
    g->CmdStartGraf->click();
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 20; }, 30000)) << "no samples";
    for (FrmTestBase* t : {static_cast<FrmTestBase*>(FrmStepResponse::instance()),
                           static_cast<FrmTestBase*>(FrmValveSignature::instance()),
                           static_cast<FrmTestBase*>(FrmTestFreq::instance())}) {
        SCOPED_TRACE(t->windowTitle().toStdString());
        t->show();
        sim.clearLog();
        MsgBoxTest::Clear();
        t->CmdStart->click();
        EXPECT_EQ(t->TestStatus(), ::Test::kNonAvviato);
        EXPECT_EQ(::Test::TipoTestAttivo, 0);
        EXPECT_EQ(Messages(), QStringList{"The trend window is recording: the test was not started.\n"
                                          "Stop the graph before starting a test."});
        EXPECT_TRUE(t->CmdStart->isEnabled()) << "the window is ready for a start once the graph stops";
        for (const QString& r : Requests())
            EXPECT_TRUE(r.startsWith("00E4")) << "only the stream's requests: " << r.toStdString();
        t->hide();
    }
    EXPECT_TRUE(w->GrafInCorso);
    EXPECT_EQ(g->CmdStartGraf->text(), "Stop");
    g->CmdStartGraf->click();
}

// The requested position of the newest point in the trend chart.
static int UltimaRichiesta()
{
    std::array<int32_t, 11> v{}, ultimo{};
    uint8_t colore = 0;
    for (bool primo = true; FrmGraf::instance()->Grafico->GetNextPoint(primo, v, colore, 0); primo = false)
        ultimo = v;
    return ultimo[2];
}

// Pixels of the trend window's picture in neither the background's white
// nor the grid's grey, between its axis labels, on the rows about the
// position `valore` (hundredths of %): what a curve there draws.
static int Inchiostro(const FrmGraf* g, int valore)
{
    const QImage img = g->PicCrv->image();
    const int riga = g->PicCrv->PixelY(valore);
    int n = 0;
    for (int y = std::max(0, riga - 2); y <= std::min(img.height() - 1, riga + 2); ++y)
        for (int x = img.width() / 10; x < img.width() * 9 / 10; ++x) {
            const QRgb c = img.pixel(x, y) & 0xFFFFFF;
            n += c != 0xFFFFFF && c != 0xDCDCDC;
        }
    return n;
}

// Each test window's Report draws the chart into the report's own picture.
// With the trend window left open, its Clear then empties its own picture
// and its next recording is drawn there, point by point as it comes.
TEST_F(SimulatedRun, AfterATestsReportTheOpenTrendWindowDrawsItsNextRecording)
{
    FrmGraf* g = FrmGraf::instance();
    g->show();
    g->CmdStartGraf->click();
    ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 150; }, 30000)) << "no samples";
    g->CmdStartGraf->click();
    const int posizione = UltimaRichiesta();
    const struct {
        const char* nome;
        FrmTestBase* finestra;
    } casi[] = {{"valve signature", FrmValveSignature::instance()},
                {"frequency", FrmTestFreq::instance()},
                {"step response", FrmStepResponse::instance()}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        const QString grafico = dir.filePath(QString::fromLatin1(c.nome) + ".txt");
        const QString report = dir.filePath(QString::fromLatin1(c.nome) + ".rtf");
        UtenteFile utente({grafico, grafico, report});
        // The trend window's recording kept as the test's graph, then opened
        // in the test window and reported on.
        ASSERT_TRUE(g->SalvaGrafico(c.finestra->TipoTest()));
        c.finestra->show();
        c.finestra->CmdLoad->click();
        ASSERT_EQ(c.finestra->TestStatus(), ::Test::kCaricato) << Messages().join('|').toStdString();
        c.finestra->CmdSaveReport->click();
        ASSERT_TRUE(QFile::exists(report)) << Messages().join('|').toStdString();
        EXPECT_TRUE(utente.Restanti().isEmpty());
        Azzera(c.finestra);
        ASSERT_TRUE(g->isVisible());

        // The user reads the recording against time.
        g->CmdNormalView->click();
        g->CmdClear->click();
        EXPECT_EQ(Inchiostro(g, posizione), 0) << "Clear left the test's curves in the trend window";
        g->CmdStartGraf->click();
        EXPECT_TRUE(WaitFor([&] { return Inchiostro(g, UltimaRichiesta()) > 0; }, 30000))
            << "the new recording is not drawn in the trend window";
        ASSERT_TRUE(WaitFor([&] { return g->Grafico->NumPunti() >= 150; }, 30000));
        g->CmdStartGraf->click();
        ASSERT_FALSE(w->GrafInCorso);
    }
}

TEST_F(SimulatedRun, ManualNotConfirmedStartsNothing)
{
    sim.setSilent(66, true); // the device never takes the new state
    ::Test::TempoConfermaManuale = 1500;
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->show();
    MsgBoxTest::QueueAnswer(kAnswerYes);
    sim.clearLog();
    vs->CmdStart_Click();
    ::Test::TempoConfermaManuale = 8000;
    EXPECT_EQ(vs->TestStatus(), ::Test::kNonAvviato);
    EXPECT_TRUE(Messages().contains("Manual Mode Not Confirmed by the Device: Test Not Started"));
    for (const QString& r : Requests())
        EXPECT_NE(r.left(4), "00E1") << "no move";
}
