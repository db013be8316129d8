// The graph files the three test windows save: every line ends with CR LF,
// each test's block holds its keys in order, and the notes come back
// without the empty lines they began with.
#include "DiagnosticsFixture.h"
#include "ModalSupport.h"
#include "chart/clsDataGraph.h"
#include "common/ucGrid.h"
#include "diagnostics/FrmStepResponse.h"

#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace {

class TestFiles : public DiagnosticsTest {
protected:
    void SetUp() override
    {
        DiagnosticsTest::SetUp();
        utente = std::make_unique<UtenteFile>([this] { return scelta; });
        ASSERT_TRUE(dir.isValid());
        Registra(3, [](int i) { return std::array<int32_t, 11>{i * 20, 1000 + i, 1000, 300, 200, 100, 0, 0, 0, 0, 0}; });
        Azzera(FrmStepResponse::instance());
    }
    void TearDown() override
    {
        Azzera(FrmStepResponse::instance());
        utente.reset();
        DiagnosticsTest::TearDown();
    }

    // Saves the window's test through its Save button, the file named in
    // its dialog, and returns the bytes.
    QByteArray Salva(FrmTestBase* w, const QString& nome)
    {
        const QString path = dir.filePath(nome);
        scelta = path;
        w->TTestDescription->setPlainText(QStringLiteral("\n\nfirst line\n\nsecond"));
        w->CmdSave->click();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

    // Every line of the file ends with CR LF, and the last one too.
    static void SoloCrLf(const QByteArray& b)
    {
        ASSERT_FALSE(b.isEmpty());
        EXPECT_TRUE(b.endsWith("\r\n"));
        for (qsizetype i = 0; i < b.size(); ++i) {
            if (b[i] == '\n') {
                ASSERT_TRUE(i > 0 && b[i - 1] == '\r') << "LF alone at byte " << i;
            }
            if (b[i] == '\r') {
                ASSERT_TRUE(i + 1 < b.size() && b[i + 1] == '\n') << "CR alone at byte " << i;
            }
        }
    }

    // The bytes between the description block and the colour lines.
    static QByteArray Blocco(const QByteArray& b)
    {
        const qsizetype da = b.indexOf("#END_DESC\r\n");
        const qsizetype a = b.indexOf("#CURVECOLOR= 1 ");
        if (da < 0 || a < da)
            return {};
        return b.mid(da + 11, a - da - 11);
    }

    QTemporaryDir dir;
    QString scelta; // the file the user names in the save and open dialogs
    std::unique_ptr<UtenteFile> utente; // from after the login
};

TEST_F(TestFiles, EachTestBlockEndsItsLinesWithCrLf)
{
    FrmValveSignature* vs = FrmValveSignature::instance();
    vs->TIStart->setText("-5.0");
    vs->TIEnd->setText("105.0");
    vs->TVelLimit->setText("10.0");
    FrmTestFreq* fr = FrmTestFreq::instance();
    fr->TFreq->setText("1.0");
    fr->TAmpiezza->setText("10");
    fr->TNrCicli->setText("4");
    fr->TOffset->setText("50");
    fr->TStartTime->setText("5");
    FrmStepResponse* sr = FrmStepResponse::instance();
    sr->Generatore = StepTable::Generatore{};
    sr->ScriviTabella({});
    sr->StepGenerate(StepTable::Generatore{});

    QByteArray passi = "#TESTTYPE= 1\r\n#NSTEPS= 10\r\n#VLIM= 0.00\r\n#CTIME= 5.00\r\n#GOBACK= 0\r\n"
                       "#STEP= 0 0.00 -- 5.00\r\n";
    for (int i = 1; i <= 10; ++i)
        passi += "#STEP= " + QByteArray::number(i) + ' ' + QByteArray::number(i * 10) + ".00 0.00 5.00\r\n";
    struct Caso {
        FrmTestBase* finestra;
        const char* nome;
        QByteArray blocco;
    };
    const Caso casi[] = {
        {vs, "WX Va.txt", "#TESTTYPE= 2\r\n#TISTART= -5.0\r\n#TIEND= 105.0\r\n#TVEL= 10.0\r\n"},
        {fr, "WX Wa.txt", "#TESTTYPE= 3\r\n#FREQ= 1.0\r\n#AMPLI= 10\r\n#NCYCLES= 4\r\n#OFFSET= 50\r\n#DELAY= 5\r\n"},
        {sr, "WX St.txt", passi},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        const QByteArray b = Salva(c.finestra, QString::fromLatin1(c.nome));
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        SoloCrLf(b);
        EXPECT_EQ(Blocco(b), c.blocco);
        // The notes are written as they stand, their empty lines included.
        EXPECT_TRUE(b.contains("#START_DESC\r\n\r\n\r\nfirst line\r\n\r\nsecond\r\n#END_DESC\r\n"));
        EXPECT_TRUE(b.contains("\r\n 40  1002  1000  300  200  100  0  0  0  0 "));
    }
}

TEST_F(TestFiles, NotesComeBackWithoutTheirLeadingEmptyLines)
{
    for (int tipo : {1, 2, 3}) {
        SCOPED_TRACE(tipo);
        FrmTestBase* w = ::Test::Finestra(tipo);
        ASSERT_NE(w, nullptr);
        w->show();
        if (tipo == 1) {
            auto* sr = static_cast<FrmStepResponse*>(w);
            sr->ScriviTabella({});
            sr->StepGenerate(StepTable::Generatore{});
        }
        ASSERT_FALSE(Salva(w, QStringLiteral("notes %1.txt").arg(tipo)).isEmpty());
        w->TTestDescription->clear();
        FrmGraf::instance()->m_Description = QStringLiteral("earlier");
        w->CmdLoad->click();
        EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();
        // Empty lines further on stay; the lines are joined by CR LF.
        EXPECT_EQ(FrmGraf::instance()->m_Description, "first line\r\n\r\nsecond");
        EXPECT_EQ(FrmGraf::instance()->Grafico->NumPunti(), 3);
        Azzera(w);
        MsgBoxTest::Clear();
    }
}

} // namespace
