// The high-speed upload against the simulated actuator: the list written in
// order between the markers, each write matched to the device's answer, and
// every way an upload ends closing the device's upload mode.
#include "LinkFixture.h"
#include "SimUpload.h"
#include "UploadSet.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"

#include <functional>

namespace {

using namespace UploadVars;

class Upload : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        sim.setWord(66, 0); // Out Of Service: the upload asks the device first
        up.install();
        AcceleraUpload();
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        General::AggiornamentoInCorso = false;
    }
    void TearDown() override
    {
        FrmWait::instance()->hide();
        frmOK::instance()->hide();
        LinkTest::TearDown();
    }

    // A short list: the markers around three writes.
    static void ShortList()
    {
        UploadVars::Reset();
        AggiungiVarUpload(6000, 1, 6000, QStringLiteral("Upload start"));
        AggiungiVarUpload(53, 1, 20, QStringLiteral("Kp Stem Out"));
        AggiungiVarUpload(69, 1, 50, QStringLiteral("Dead Band"));
        AggiungiVarUpload(108, 2, 0x10001, QStringLiteral("Digital Output 1"));
        AggiungiVarUpload(6001, 1, 6001, QStringLiteral("Upload end"));
    }

    QString Notice() const { return frmOK::instance()->LblStato->text(); }
    bool Ended() const { return !w->UploadParameters && !Notice().isEmpty(); }
    QStringList Shown() const
    {
        QStringList s;
        for (const auto& b : MsgBoxTest::Log())
            s << b.text;
        return s;
    }
    std::vector<int> WrittenVars() const
    {
        std::vector<int> v;
        for (const auto& [var, values] : up.uploadWrites())
            v.push_back(var);
        return v;
    }

    SimUpload up{sim};
};

TEST_F(Upload, FullUploadWritesTheListInOrderAndTheDeviceHoldsTheShownSet)
{
    UploadSet::Valido();
    sim.setWord(118, General::VersioneDSP); // the device of the set's firmware
    General::OrigineDati = 2; // a set loaded from a file goes out like any other
    MsgBoxTest::QueueAnswer(1); // "Start Upload"
    w->ValutaUpload(true);
    ASSERT_TRUE(WaitFor([&] { return Ended(); }, 60000));
    EXPECT_EQ(Notice(), QStringLiteral("Upload ok"));
    EXPECT_EQ(General::OrigineDati, 1);
    EXPECT_TRUE(Shown().contains(QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller. ")));

    // Every entry went out once, in the order of the list, in upload mode.
    const auto writes = up.uploadWrites();
    ASSERT_EQ(writes.size(), static_cast<size_t>(NumUpload));
    for (int i = 0; i < NumUpload; ++i) {
        const QString request = RichiestaDi(ListaUpload[static_cast<size_t>(i)]);
        EXPECT_EQ(writes[static_cast<size_t>(i)].first, ListaUpload[static_cast<size_t>(i)].NumPar) << i;
        EXPECT_EQ(QString::fromLatin1(writes[static_cast<size_t>(i)].second), request.mid(5)) << i;
    }
    EXPECT_EQ(up.closings(), 1);
    EXPECT_FALSE(up.inUploadMode());
    // The device holds the value last written to each variable.
    for (int i = 1; i < NumUpload - 1; ++i) {
        const ElementoUpload& e = ListaUpload[static_cast<size_t>(i)];
        EXPECT_EQ(QString::fromLatin1(sim.data(e.NumPar)), RichiestaDi(e).mid(5) ) << e.NumPar;
    }
    EXPECT_EQ(sim.word(69), 50);
    EXPECT_EQ(sim.word(53), 20);
}

TEST_F(Upload, WritesTheDeviceDidNotTakeAreNamedAndTheUploadFails)
{
    struct Case {
        const char* name;
        std::function<void(SimActuator&, SimUpload&)> fault;
        const char* notice;
        const char* line; // in the failure message, or none
        std::vector<int> written;
    };
    const std::vector<Case> cases = {
        {"refused", [](SimActuator&, SimUpload& u) { u.refuseWrite(69); }, "Upload failed",
         "Dead Band (69): refused by the device", {6000, 53, 108, 6001}},
        {"unanswered", [](SimActuator& s, SimUpload&) { s.setSilent(69, true); }, "Upload failed",
         "Dead Band (69): no answer from the device", {6000, 53, 6001}},
        {"one answer lost, the repeat taken", [](SimActuator& s, SimUpload&) { s.dropReplies(1); }, "Upload ok",
         nullptr, {6000, 6000, 53, 69, 108, 6001}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim.setSilent(69, false);
        sim.setData(69, "0007");
        up.clear();
        MsgBoxTest::Clear();
        frmOK::instance()->LblStato->clear();
        ShortList();
        c.fault(sim, up);
        w->UploadParametri(false);
        ASSERT_TRUE(WaitFor([&] { return Ended(); }, 60000));
        EXPECT_EQ(Notice(), QLatin1String(c.notice));
        EXPECT_TRUE(WaitFor([&] { return up.closings() == 1; })) << "the closing marker always goes out";
        EXPECT_EQ(WrittenVars(), c.written);
        EXPECT_FALSE(up.inUploadMode());
        if (c.line) {
            ASSERT_EQ(Shown().size(), 1);
            EXPECT_TRUE(Shown().front().contains(QLatin1String(c.line))) << Shown().front().toStdString();
        } else {
            EXPECT_TRUE(Shown().isEmpty());
        }
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 30000));
    }
}

TEST_F(Upload, AbortClosesTheUploadModeAtOnceButACompletedUploadIsNotAborted)
{
    // While writes remain: the closing marker goes next, nothing after.
    // The replies come late, so that "Abort" is clicked while the second
    // write awaits its answer; the queue's clock stands still, so that no
    // answer, however late, is taken for lost and the write sent again.
    w->m_ComDSP->setOrologio([] { return qint64{0}; });
    ShortList();
    sim.setReplyDelay(1500);
    w->UploadParametri(false);
    ASSERT_TRUE(WaitFor([&] { return up.uploadWrites().size() == 2; }, 20000));
    FrmWait::instance()->CmdAbort->click();
    ASSERT_TRUE(WaitFor([&] { return Ended(); }));
    EXPECT_EQ(Notice(), QStringLiteral("Upload aborted"));
    ASSERT_TRUE(WaitFor([&] { return up.closings() == 1; }, 20000));
    Pump(600);
    EXPECT_EQ(WrittenVars(), (std::vector<int>{6000, 53, 6001}));

    // Once every write has been taken, "Abort" ends it as what it is.
    sim.setReplyDelay(0);
    up.clear();
    frmOK::instance()->LblStato->clear();
    ShortList();
    w->TimerUpload->setInterval(300);
    w->UploadParametri(false);
    ASSERT_TRUE(WaitFor([&] { return up.closings() == 1 && EsitoUpload[4] == Esito::Confermato; }, 60000));
    FrmWait::instance()->CmdAbort->click();
    // "Upload ok" comes at the end of the read-back that follows, a whole
    // parameter set: on a busy machine that takes as long as it takes, so
    // the wait lasts while replies keep coming.
    ASSERT_TRUE(WaitWhileProgressing([&] { return Ended(); }, [&] { return handed.size(); }));
    EXPECT_EQ(Notice(), QStringLiteral("Upload ok"));
    Pump(400);
    EXPECT_EQ(up.closings(), 1) << "the closing marker is not written twice";
}

TEST_F(Upload, AnotherOperationCuttingTheUploadOffClosesTheUploadMode)
{
    ShortList();
    sim.setReplyDelay(300);
    w->UploadParametri(false);
    ASSERT_TRUE(WaitFor([&] { return up.uploadWrites().size() == 2; }));
    w->IniziaOperazione(3);
    EXPECT_FALSE(w->UploadParameters);
    EXPECT_EQ(Notice(), QStringLiteral("Upload aborted"));
    ASSERT_TRUE(WaitFor([&] { return up.closings() == 1; }));
    EXPECT_FALSE(up.inUploadMode());
    w->FineOperazione(3);
}

} // namespace
