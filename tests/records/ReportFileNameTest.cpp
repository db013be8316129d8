// The file name of the RTF reports: a name typed without a suffix is saved
// as ".rtf", a typed suffix is kept, and the overwrite question asks about
// the file that would really be written.
#include "ReportConfigFixture.h"
#include "ModalSupport.h"
#include "mainwindow/frmOK.h"
#include "records/FrmDiagno.h"

#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

QByteArray Leggi(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Report {
    const char* nome;
    std::function<void()> avvia; // the user's menu entry or button
};

class ReportFileName : public ::testing::TestWithParam<Report> {
protected:
    void SetUp() override { ConfigFissa::Imposta(1); }
    void TearDown() override
    {
        frmOK::instance()->hide();
        FrmDiagno::instance()->hide();
        frmMain::instance()->hide();
        ConfigFissa::Ripristina();
    }

    // Runs the report once with `digitato` typed into its save dialog.
    void Salva(const QString& digitato)
    {
        frmOK::instance()->LblStato->clear();
        MsgBoxTest::Clear();
        risposta = dir.filePath(digitato);
        GetParam().avvia();
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    QString risposta;
    QStringList filtri; // the filter each save dialog showed
    // Only the save dialog is answered: the diagnostic window is modal, and
    // the screenshot report shows and closes its windows itself.
    UtenteModale utente{[this](QWidget* w) {
        if (auto* d = qobject_cast<QFileDialog*>(w)) {
            filtri << d->selectedNameFilter();
            ScriviNomeFile(*d, risposta);
        }
    }};
};

TEST_P(ReportFileName, ABareNameGetsRtfATypedSuffixIsKept)
{
    const struct {
        const char* digitato;
        const char* salvato;
    } casi[] = {{"plain", "plain.rtf"}, {"Upper.RTF", "Upper.RTF"}, {"notes.doc", "notes.doc"}};
    for (const auto& c : casi) {
        SCOPED_TRACE(c.digitato);
        Salva(QString::fromLatin1(c.digitato));
        EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Report ok"));
        EXPECT_TRUE(MsgBoxTest::Log().empty());
        EXPECT_TRUE(Leggi(dir.filePath(QString::fromLatin1(c.salvato))).startsWith("{\\rtf1"));
    }
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("plain"))));

    // The bare name again: the question is about "plain.rtf", which exists;
    // No leaves it as it was.
    const QByteArray prima = Leggi(dir.filePath(QStringLiteral("plain.rtf")));
    Salva(QStringLiteral("plain"));
    ASSERT_EQ(MsgBoxTest::Log().size(), 1u);
    EXPECT_EQ(MsgBoxTest::Log().front().text, QStringLiteral("File already exists, overwrite?"));
    EXPECT_TRUE(frmOK::instance()->LblStato->text().isEmpty());
    EXPECT_EQ(Leggi(dir.filePath(QStringLiteral("plain.rtf"))), prima);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("plain"))));
    EXPECT_EQ(filtri, QStringList(4, QStringLiteral("RTF Format (*.rtf)")));
}

INSTANTIATE_TEST_SUITE_P(
    EveryRtfReport, ReportFileName,
    ::testing::Values(Report{"Configuration", [] { frmMain::instance()->mnuReport->trigger(); }},
                      Report{"DiagnosticWindow",
                             [] {
                                 FrmDiagno::instance()->show();
                                 FrmDiagno::instance()->CmdReport->click();
                             }},
                      Report{"Screenshot", [] { frmMain::instance()->MnuSShotReport->trigger(); }}),
    [](const ::testing::TestParamInfo<Report>& info) { return std::string(info.param.nome); });

} // namespace
