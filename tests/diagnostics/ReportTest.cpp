// Test reports read back by a real RTF reader: title, header, notes,
// configuration in order and the chart picture; free text stays text.
#include "DiagnosticsFixture.h"
#include "ModalSupport.h"
#include "UnrtfReader.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/FrmStepResponse.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

class Reports : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        Registra(200, [](int i) {
            const int32_t pos = i * 50;
            return std::array<int32_t, 11>{i * 20, pos, pos, 300 + i, 300 - i, 600, 0, 0, 0, 0, 0};
        });
        FrmGraf* g = FrmGraf::instance();
        g->m_EndDateTime = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
        g->m_Tag = "TAG-7";
        g->m_Serial = "SN{42}";
        g->m_Desc = "Descr\\iptor";
        g->m_Msg = "Msg";
    }

    // The position of each text in the reader's output, in order.
    static void InOrdine(const QString& testo, const QStringList& attesi)
    {
        qsizetype da = 0;
        for (const QString& a : attesi) {
            const qsizetype i = testo.indexOf(a, da);
            ASSERT_GE(i, 0) << "missing or out of order: " << a.toStdString() << "\n" << testo.toStdString();
            da = i + a.size();
        }
    }

    QTemporaryDir dir;
};

TEST_F(Reports, ValveSignatureReportReadsBack)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->TTestDescription->setPlainText("note {\\rtf1 injected} and }");
    vs->LbValDeadBand->setText("0.50");
    const QString path = dir.filePath("vs.rtf");
    QString errore;
    ASSERT_TRUE(vs->SaveTestReport(path, &errore)) << errore.toStdString();
    const UnrtfLettura r = LeggiConUnrtf(path);
    ASSERT_TRUE(r.ok);
    InOrdine(r.testo, {"Valve Signature", "Date:", "14:05:09", "Tag: TAG-7", "Serial#: SN{42}",
                       "Descriptor: Descr\\iptor", "Message: Msg", "Test Notes:",
                       "note {\\rtf1 injected} and }", "Test Configuration:", "Input start: -5.0%",
                       "Input End: 105.0%", "vel. limit (s/100%): 10.0", "Dead Band:0.50", "Test Graph:"});
    EXPECT_EQ(r.immagini, 1);
    // The tag and serial share one line (the reader shows a run of blanks as
    // one; the document holds the three).
    EXPECT_TRUE(r.testo.contains(QRegularExpression("Tag: TAG-7 +Serial#: SN\\{42\\}\n"))) << r.testo.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Tag: TAG-7   Serial#: SN\\{42\\}"));
}

TEST_F(Reports, FrequencyReportReadsBackAndTwoReportsAreIndependent)
{
    FrmTestFreq* f = FrmTestFreq::instance();
    f->TTestDescription->setPlainText("first");
    const QString a = dir.filePath("a.rtf");
    const QString b = dir.filePath("b.rtf");
    ASSERT_TRUE(f->SaveTestReport(a));
    f->TTestDescription->setPlainText("second");
    ASSERT_TRUE(f->SaveTestReport(b));
    const UnrtfLettura ra = LeggiConUnrtf(a);
    const UnrtfLettura rb = LeggiConUnrtf(b);
    ASSERT_TRUE(ra.ok && rb.ok);
    InOrdine(rb.testo, {"Wave Test", "Tag: TAG-7", "Test Notes:", "second", "Test Configuration:",
                        "Frequency: 1.0 Hz", "Amplitude: 10%", "Cycles Nr: 4", "Starting Delay:5 sec",
                        "Test Graph:"});
    EXPECT_FALSE(rb.testo.contains("first"));
    EXPECT_FALSE(rb.testo.contains("Offset"));
    EXPECT_EQ(rb.immagini, 1);
    EXPECT_EQ(ra.immagini, 1);
    // Every point in view, at least 30 seconds wide, in the report's picture.
    EXPECT_GE(FrmRtf::instance()->Picture1->ScaleWidth(), 30000);
}

TEST_F(Reports, CancelWritesNothingAndAFailureSaysWhyAndLeavesNoFile)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->show();
    // A saved valve-signature graph, loaded back: the window shows results.
    // The first report's dialog is then cancelled; in the second the user
    // types a name in a folder that does not exist.
    const QString grafico = dir.filePath("vs.txt");
    const QString nessuna = dir.filePath("missing/folder/r.rtf");
    UtenteFile utente({grafico, grafico, QString(), nessuna});
    vs->TIStart->setText("10.0");
    ASSERT_TRUE(FrmGraf::instance()->SalvaGrafico(2));
    vs->TIStart->setText("-5.0");
    ::Test::GestisciEventoTest(vs, ::Test::kEvApri);
    ASSERT_EQ(vs->TestStatus(), ::Test::kCaricato);
    EXPECT_EQ(vs->TIStart->text(), "10.0") << "the test block comes back with the graph";
    EXPECT_EQ(FrmGraf::instance()->Grafico->NumPunti(), 200);
    FrmGraf::instance()->m_EndDateTime = QDateTime(QDate(2024, 3, 7), QTime(14, 5, 9));
    ::Test::GestisciEventoTest(vs, ::Test::kEvReport);
    ASSERT_EQ(utente.Proposti.size(), 3);
    EXPECT_EQ(utente.Proposti[2], "Valve Signature 2024_03_07 14_05_09.rtf");
    EXPECT_TRUE(Messages().isEmpty()) << "a cancel is not an error";

    ::Test::GestisciEventoTest(vs, ::Test::kEvReport);
    EXPECT_TRUE(utente.Restanti().isEmpty());
    EXPECT_FALSE(QFile::exists(nessuna));
    ASSERT_EQ(Messages().size(), 1);
    EXPECT_TRUE(Messages()[0].startsWith("Report not saved: "));
    EXPECT_GT(Messages()[0].size(), QString("Report not saved: ").size());
    ::Test::GestisciEventoTest(vs, ::Test::kEvEsci);
    EXPECT_EQ(vs->TestStatus(), ::Test::kNonAvviato);
}

TEST_F(Reports, AGraphOfAnotherTestIsNotLoaded)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->show();
    const QString grafico = dir.filePath("wave.txt");
    UtenteFile utente({grafico, grafico});
    ASSERT_TRUE(FrmGraf::instance()->SalvaGrafico(3));
    ::Test::GestisciEventoTest(vs, ::Test::kEvApri);
    EXPECT_EQ(vs->TestStatus(), ::Test::kNonAvviato);
}

// A report name typed without a suffix is saved as an ".rtf" file; a name
// that has a suffix keeps it. The graph comes back as a user brings it:
// saved, then opened with the window's Load button, each through its dialog.
TEST_F(Reports, AReportNameTypedWithoutSuffixIsSavedAsRtf)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->show();
    const QString grafico = dir.filePath("WX Valve Signature.txt");
    const struct {
        const char* digitato;
        const char* salvato;
    } casi[] = {{"plain", "plain.rtf"}, {"kept.rtf", "kept.rtf"}, {"Upper.RTF", "Upper.RTF"}};
    QStringList nomi{grafico, grafico};
    for (const auto& c : casi)
        nomi << dir.filePath(QString::fromLatin1(c.digitato));
    UtenteFile utente(nomi);
    ASSERT_TRUE(FrmGraf::instance()->SalvaGrafico(2));
    vs->CmdLoad->click();
    ASSERT_EQ(vs->TestStatus(), ::Test::kCaricato);
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        vs->CmdSaveReport->click();
        QFile f(dir.filePath(QString::fromLatin1(c.salvato)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_TRUE(f.readAll().startsWith("{\\rtf1"));
    }
    EXPECT_TRUE(utente.Restanti().isEmpty());
    EXPECT_FALSE(QFile::exists(dir.filePath("plain")));
    EXPECT_TRUE(Messages().isEmpty());
}

// A test file whose lines end with CR alone (or LF alone) opens with its
// test block, as the file the window wrote does.
TEST_F(Reports, ATestFileOpensWithItsBlockWhateverItsLineEnds)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->show();
    const QString scritto = dir.filePath("WX Valve Signature.txt");
    const QString cr = dir.filePath("cr.txt");
    const QString lf = dir.filePath("lf.txt");
    UtenteFile utente({scritto, cr, lf});
    vs->TIStart->setText("10.0");
    ASSERT_TRUE(FrmGraf::instance()->SalvaGrafico(2));
    QFile f(scritto);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray crlf = f.readAll();
    for (const auto& [path, fine] : {std::pair{cr, "\r"}, std::pair{lf, "\n"}}) {
        SCOPED_TRACE(fine[0] == '\r' ? "CR" : "LF");
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(crlf).replace("\r\n", fine));
        out.close();
        vs->TIStart->setText("-5.0");
        vs->CmdLoad->click();
        ASSERT_EQ(vs->TestStatus(), ::Test::kCaricato);
        EXPECT_EQ(vs->TIStart->text(), "10.0");
        EXPECT_EQ(FrmGraf::instance()->Grafico->NumPunti(), 200);
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join(" | ").toStdString();
        // Back to a new test for the next file: the window asks first.
        MsgBoxTest::QueueAnswer(kAnswerYes);
        ::Test::GestisciEventoTest(vs, ::Test::kEvModifica);
        MsgBoxTest::Clear();
    }
    EXPECT_TRUE(utente.Restanti().isEmpty());
}

// The step response report's three tables stand as a word processor should
// lay them out: every row 30 twips left of the margin with a gap of 40
// twips each side of a cell's text, on the cell edges of each table, so
// that "(Start)" fits its first cell. The report is written as the user
// asks for it: the saved test opened with Load, then "Save Report".
TEST_F(Reports, StepResponseReportRowsKeepTheirGapLeftEdgeAndCells)
{
    FrmStepResponse* sr = FrmStepResponse::instance();
    sr->show();
    sr->ScriviTabella({{"20", "--", "1"}, {"60", "0", "2"}, {"30", "1", "2"}});
    // The table checked as a run checks it, so that the saved test carries
    // its three rows.
    ASSERT_TRUE(sr->LeggiTabellaStep());
    const QString grafico = dir.filePath("WX Step Response.txt");
    const QString report = dir.filePath("step.rtf");
    UtenteFile utente({grafico, grafico, report});
    ASSERT_TRUE(FrmGraf::instance()->SalvaGrafico(1));
    sr->CmdLoad->click();
    ASSERT_EQ(sr->TestStatus(), ::Test::kCaricato);
    sr->CmdSaveReport->click();
    EXPECT_TRUE(utente.Restanti().isEmpty());
    QFile f(report);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString rtf = QString::fromLatin1(f.readAll());
    Azzera(sr);

    // Each row definition with its cell edges, in the order of the tables:
    // the step table (header and three rows), one table for each of the two
    // steps, the table of all results (header and two rows).
    static const QRegularExpression kRiga(QStringLiteral("\\\\trowd([^\\n]*)"));
    static const QRegularExpression kBordo(QStringLiteral("\\\\cellx(\\d+)"));
    QStringList righe;
    for (auto m = kRiga.globalMatch(rtf); m.hasNext();) {
        const QString d = m.next().captured(1);
        QStringList bordi;
        for (auto b = kBordo.globalMatch(d); b.hasNext();)
            bordi << b.next().captured(1);
        const qsizetype cella = d.indexOf(QStringLiteral("\\cl"));
        righe << d.left(cella < 0 ? d.indexOf(QStringLiteral("\\cellx")) : cella) + QLatin1Char(' ') + bordi.join(',');
    }
    const QString passi = QStringLiteral("\\trgaph40\\trleft-30 600,1900,3600,5200");
    const QString uno = QStringLiteral("\\trgaph40\\trleft-30 1100,2250,3150,4050,5150,6250,7150,8750,9450");
    const QString tutti = QStringLiteral("\\trgaph40\\trleft-30 550,1650,2800,3700,4600,5700,6800,7700,9300,10000");
    const QStringList attese{passi, passi, passi, passi, uno, uno, uno, uno, tutti, tutti, tutti};
    EXPECT_EQ(righe.join('\n').toStdString(), attese.join('\n').toStdString());

    const UnrtfLettura r = LeggiConUnrtf(report);
    ASSERT_TRUE(r.ok);
    InOrdine(r.testo, {"Step", "End Point [%]", "(Start)", "20.00", "Main Graph:", "Step Nr.", "Req Pos.[%]",
                       "Results Table", "Gz"});
}
