/*
 * Checks which variables a read-back asks for and how it walks through them.
 * CostruisciListaDownload turns the global firmware version into a fixed table and its count,
 * while ListaPerVersione gives the list of a version directly. DownloadNextVar takes the variable
 * just answered, marks its entry and sends the next request. The table, count and version are
 * shared between tests, so those that build the table reset it first.
 */
#include "common/General.h"
#include "device/Download.h"

#include <QStringList>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Row {
    int version;
    int count;
};

// GoogleTest finds this overload by argument-dependent lookup and prints its text for a failing
// parameter instead of the raw bytes.
void PrintTo(const Row& r, std::ostream* os)
{
    *os << "version" << r.version;
}

class DownloadList : public ::testing::TestWithParam<Row> {};

TEST_P(DownloadList, HasTheLengthOfItsFirmwareRow)
{
    General::Reset();
    Download::Reset();
    General::VersioneDSP = GetParam().version;
    Download::CostruisciListaDownload();
    EXPECT_EQ(Download::NumDownload, GetParam().count);
    // Entry 0 is empty, empty entries count as read, the others are unread.
    EXPECT_EQ(Download::ListaDownload[0].NumPar, 0);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(Download::ListaDownload[i].Letto, Download::ListaDownload[i].NumPar == 0) << i;
    EXPECT_EQ(Download::ListaDownload[1].NumPar, 111);
    EXPECT_EQ(Download::ListaDownload[2].NumPar, 51);
    EXPECT_EQ(Download::ListaDownload[61].NumPar, 110);
    // The count includes the empty entry 0, so it is also the first index past the end: version
    // 401 fills entries 0 to 153 and entry 154 must be empty.
    EXPECT_EQ(Download::ListaDownload[GetParam().count].NumPar, 0);
}

// The rows go in pairs, the first and last version of a range with one length: 410 and 419 both
// give 158, 420 already 159. A limit moved by one version fails here. The last range is open, and
// 900 stands for any later version.
INSTANTIATE_TEST_SUITE_P(Versions, DownloadList,
                         ::testing::Values(Row{401, 154}, Row{409, 154}, Row{410, 158},
                                           Row{419, 158}, Row{420, 159}, Row{428, 159},
                                           Row{429, 160}, Row{449, 160}, Row{450, 168},
                                           Row{499, 168}, Row{500, 171}, Row{509, 171},
                                           Row{510, 173}, Row{517, 173}, Row{518, 174},
                                           Row{524, 174}, Row{525, 175}, Row{527, 175},
                                           Row{528, 178}, Row{900, 178}));

TEST(DownloadListEntries, VersionBoundariesAddTheirVariables)
{
    auto list = [](int v) { return Download::ListaPerVersione(v); };
    auto has = [](const std::vector<int32_t>& l, int var) {
        return std::find(l.begin(), l.end(), var) != l.end();
    };
    // 4.01: 260 to 262 and then the spool variables.
    EXPECT_EQ(list(401)[147], 260);
    EXPECT_EQ(list(401)[149], 262);
    EXPECT_EQ(list(401)[150], 509);
    EXPECT_EQ(list(410)[153], 266);
    EXPECT_EQ(list(420)[158], 267);
    EXPECT_EQ(list(429)[159], 268);
    // 4.50: an empty entry where 268 stood, then the fugitive emission.
    EXPECT_EQ(list(450)[159], 0);
    EXPECT_EQ(list(450)[160], 801);
    EXPECT_FALSE(has(list(450), 268));
    // The eight variables from 801 take entries 160 to 167, so 268 comes back at 168.
    EXPECT_EQ(list(500)[168], 268);
    EXPECT_EQ(list(510)[172], 272);
    EXPECT_EQ(list(518)[173], 273);
    EXPECT_EQ(list(527)[174], 194);
    EXPECT_FALSE(has(list(527), 195));
    // 528 adds 195 to 197 as entries 175 to 177, which takes the length from 175 to 178.
    EXPECT_EQ(list(528)[175], 195);
    EXPECT_EQ(list(528)[177], 197);
    for (int absent : {112, 118, 154, 155, 198, 250, 258, 259})
        EXPECT_FALSE(has(list(528), absent)) << absent;
    EXPECT_TRUE(list(400).empty());
    // The revision digit does not count.
    EXPECT_EQ(list(5271), list(527));
    EXPECT_EQ(list(5281).size(), 178u);
}

TEST(DownloadListEntries, BelowFourPointZeroOneTheListIsKept)
{
    General::Reset();
    Download::Reset();
    General::VersioneDSP = 527;
    Download::CostruisciListaDownload();
    General::VersioneDSP = 0;
    // The table built for 527 must survive a version that has no list, so the count stays at 175
    // instead of dropping to zero.
    Download::CostruisciListaDownload();
    EXPECT_EQ(Download::NumDownload, 175);
    General::VersioneDSP = -5;
    Download::CostruisciListaDownload();
    EXPECT_EQ(Download::NumDownload, 175);
    Download::Reset();
}

TEST(DownloadListEntries, NextVarMarksRequestsAndReportsTheEnd)
{
    General::Reset();
    Download::Reset();
    QStringList sent;
    Download::InviaRichiesta = [&sent](const QString& t) { sent << t; };
    General::VersioneDSP = 410;
    Download::StartDownload();
    EXPECT_EQ(sent, QStringList{QStringLiteral("00760")});
    int32_t var = 118;
    // No progress value is negative, so -7 shows whether the call wrote the percent or left it
    // alone.
    int16_t percent = -7;
    ASSERT_TRUE(Download::DownloadNextVar(var, percent));
    EXPECT_EQ(percent, 0);
    EXPECT_EQ(sent.last(), QStringLiteral("006F0")); // 111
    // A number in no entry leaves the percent alone.
    var = 999;
    percent = -7;
    ASSERT_TRUE(Download::DownloadNextVar(var, percent));
    EXPECT_EQ(percent, -7);
    // Index 79 of 158 is exactly a half: 50.
    var = Download::ListaDownload[79].NumPar;
    ASSERT_TRUE(Download::DownloadNextVar(var, percent));
    EXPECT_EQ(percent, 50);
    int replies = 0;
    bool more = true;
    // The limit lies well above the 158 entries and only stops the loop if the walk never reports
    // its end.
    while (more && replies < 300) {
        var = sent.last().left(4).toInt(nullptr, 16);
        more = Download::DownloadNextVar(var, percent);
        ++replies;
    }
    EXPECT_FALSE(more);
    // 157 of 158 is 99.4 %, cut to 99; the position in the list alone does not reach 100.
    EXPECT_EQ(percent, 99); // entry 157 of 158
    for (int i = 0; i < Download::NumDownload; ++i)
        EXPECT_TRUE(Download::ListaDownload[i].Letto) << i;
    Download::Reset();
}

} // namespace
