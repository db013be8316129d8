// The row builders of the configuration report, read back by a real RTF
// reader inside a minimal document of the report's own head.
#include "UnrtfReader.h"
#include "records/RtfWriter.h"
#include "records/UtilRtf.h"

#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace UtilRtf;

namespace {

// The text unrtf reads from the head, the pieces and a closing row, with
// every run of blanks as one (the reader's text output folds them; the
// exact blanks are checked on the RTF itself).
QString Leggi(const QStringList& pezzi)
{
    QTemporaryDir dir;
    QString doc = RtfTesta() + QStringLiteral("\r\n");
    for (const QString& p : pezzi)
        doc += p + QStringLiteral("\r\n");
    doc += FineCellaPiena() + ChiusuraRiga(701, Celle::Una) + QStringLiteral("\\pard {\\par }}\r\n");
    const QString path = dir.filePath(QStringLiteral("r.rtf"));
    EXPECT_TRUE(SalvaFileIntero(path, doc.toLatin1()));
    const UnrtfLettura r = LeggiConUnrtf(path);
    EXPECT_TRUE(r.ok);
    return r.testo.simplified();
}

int Conta(const QString& testo, const QString& cosa)
{
    return static_cast<int>(testo.count(cosa));
}

} // namespace

TEST(UtilRtf, ParameterRowListsEveryIndexWithEmptyLinesWhereBothAreEmpty)
{
    const QString riga = RtfRigaParametri(QStringLiteral(" TUNING"),
                                          {QStringLiteral("     Kp : "), QString(), QStringLiteral("     Dead Band : "), QString()},
                                          {QStringLiteral(" 1.5"), QString(), QString(), QStringLiteral("x")});
    // Both empty: an empty line; one of the two set: an entry line (the
    // one without a label also ends its "\par" with the line break).
    EXPECT_EQ(Conta(riga, QStringLiteral("\\par\r\n")), 2);
    EXPECT_EQ(Conta(riga, QStringLiteral("\\par\r\n}{\\i")), 1);
    EXPECT_EQ(Conta(riga, QStringLiteral("{\\i\\f2\\fs22")), 3);
    EXPECT_TRUE(riga.contains(QStringLiteral("\\trrh709")));
    EXPECT_TRUE(riga.contains(QStringLiteral("\\clwWidth3310 \\cellx3240")));
    EXPECT_TRUE(riga.contains(QStringLiteral("\\clwWidth6468 \\cellx9708")));
    EXPECT_EQ(riga.count(QLatin1Char('{')), riga.count(QLatin1Char('}')));
    // The next row starts in a new in-table paragraph.
    EXPECT_TRUE(riga.endsWith(QStringLiteral("\\pard\r\n\\ql \\li0\\ri0\\widctlpar\\intbl\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0 ")));

    const QString testo = Leggi({riga});
    EXPECT_TRUE(testo.contains(QStringLiteral("TUNING Kp : 1.5 Dead Band : x"))) << qPrintable(testo);
    // The blanks of a label after its delimiter stay in the document.
    EXPECT_TRUE(riga.contains(QStringLiteral("\\par     Kp : \r\n")));
}

TEST(UtilRtf, AllEmptyRowHoldsOneEmptyLinePerIndexBetweenTheFirstAndLast)
{
    const QStringList vuote(5);
    const QString riga = RtfRigaParametri(QStringLiteral(" X"), vuote, vuote);
    EXPECT_EQ(Conta(riga, QStringLiteral("\\par\r\n")), 5);
    // Then the empty last line that closes the list cell.
    EXPECT_TRUE(riga.contains(QStringLiteral("\\par\r\n\\par }{\\ul\\lang2057\\langfe1040\\langnp2057 \\cell }")));
}

TEST(UtilRtf, TitleRowShowsTheBlanksAfterTheDelimiterAndOpensAFullWidthRow)
{
    const QString titolo = QString(32, QLatin1Char(' ')) + QStringLiteral("Korbane");
    const QString riga = RtfRigaTitolo(titolo);
    ASSERT_FALSE(riga.isEmpty());
    // The current row closed (701), the title row (338, style 4), the new
    // full-width row (701) whose content the caller writes next.
    EXPECT_TRUE(riga.startsWith(QStringLiteral("{\\ul \\trowd \\trgaph70\\trrh701")));
    EXPECT_TRUE(riga.contains(QStringLiteral("\\s4\\ql")));
    EXPECT_EQ(Conta(riga, QStringLiteral("\\trrh338")), 2);
    EXPECT_TRUE(riga.endsWith(QStringLiteral("\\intbl\\aspalpha\\aspnum\\faauto\\adjustright\\rin0\\lin0 ")));
    EXPECT_EQ(riga.count(QLatin1Char('{')), riga.count(QLatin1Char('}')));

    EXPECT_TRUE(riga.contains(QStringLiteral("langnp2057") + titolo + QStringLiteral("\\cell }")));
    EXPECT_TRUE(Leggi({FineCellaPiena(), riga}).contains(QStringLiteral("Korbane")));
}

TEST(UtilRtf, ListBuilderFailuresAreCountedAndGiveNothingWhileTheRowBuilderRaises)
{
    NumErroriRtf = 0;
    const QStringList etichette{QStringLiteral(" a"), QStringLiteral(" b")};
    EXPECT_EQ(RtfListaValori(etichette, {QStringLiteral("1")}), QString());
    EXPECT_EQ(RtfListaValori(etichette, {QStringLiteral("1")}), QString());
    EXPECT_EQ(NumErroriRtf, 2);
    EXPECT_THROW(RtfRigaParametri(QStringLiteral(" T"), etichette, {QStringLiteral("1")}), std::out_of_range);
    EXPECT_EQ(NumErroriRtf, 2) << "the parameter row traps nothing";
    const QString voci = RtfListaValori(etichette, {QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(Conta(voci, QStringLiteral("\\par ")), 2);
    EXPECT_EQ(NumErroriRtf, 2);
    NumErroriRtf = 0;
}

TEST(UtilRtf, ReportDateUsesDayMonthYearAndHoursMinutes)
{
    QLocale::setDefault(QLocale::c());
    const QDateTime t(QDate(2026, 3, 7), QTime(9, 5, 59));
    EXPECT_EQ(DataReport(t), QStringLiteral("07/03/2026"));
    EXPECT_EQ(OraMinutiReport(t), QStringLiteral("09:05"));
}
