// The high-speed upload against the simulated actuator: the list written in
// order between the markers, each write matched to the device's answer, and
// every way an upload ends closing the device's upload mode.
#include "LinkFixture.h"
#include "../records/ParametriFixture.h"
#include "ModalSupport.h"
#include "SimUpload.h"
#include "UploadCasi.h"
#include "UploadSet.h"
#include "link/ClsIniPar.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmOK.h"
#include "records/ParametriWX.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <functional>
#include <map>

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
        // One ending, one box: the notice names the write under its word.
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join(" | ").toStdString();
        const QString dettagli = frmOK::instance()->LblDettagli->text();
        if (c.line)
            EXPECT_TRUE(dettagli.contains(QLatin1String(c.line))) << dettagli.toStdString();
        else
            EXPECT_TRUE(dettagli.isEmpty()) << dettagli.toStdString();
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

// A parameter file uploaded through the menus, as a user does it: the
// device's set read back, saved, changed as each case of the table says,
// loaded, and uploaded with either entry. What the verification window
// lists and offers, what the device is sent, and the ending's words.
class UploadFile : public Upload {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale::c());
        Upload::SetUp();
        ASSERT_TRUE(dir.isValid());
        sim.setWord(263, 1); // a known pressure-sensor position: no notice of its own
        RiempiListeVuote(12); // the start-up's lists: the longest has twelve
        frmLogin::instance()->Reset();
        utente = std::make_unique<UtenteModale>(
            [this](QWidget* d) {
                if (auto* file = qobject_cast<QFileDialog*>(d)) {
                    ScriviNomeFile(*file, percorso);
                } else if (auto* login = qobject_cast<frmLogin*>(d)) {
                    QTest::keyClicks(login->txtPassword, QStringLiteral("KORBANE1"));
                    login->CmdOK->click();
                } else if (!qobject_cast<FrmWait*>(d)) {
                    ADD_FAILURE() << "unexpected window: " << qPrintable(d->windowTitle());
                    d->close();
                }
            },
            120000);
        w->AvviaLetturaIniziale();
        ASSERT_TRUE(WaitFor([&] { return w->m_IniPar->ReadComplete(); }, 20000));
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 10000));
        w->MnuDownload->trigger();
        ASSERT_TRUE(WaitFor([&] { return Notice() == QStringLiteral("Download ok"); }, 120000));
        ASSERT_TRUE(WaitFor([&] { return General::PasswordDispositivoLetta; }, 10000));
        w->MnuLogin->trigger();
        ASSERT_GT(frmLogin::instance()->PasswordLevel, 1) << "the calibration entry needs level 2";
    }
    void TearDown() override
    {
        utente.reset();
        frmLogin::instance()->Reset();
        FrmVfyUpload::instance()->hide();
        Upload::TearDown();
    }

    // The set shown (the device's, as the last read-back left it) saved,
    // changed as the case says, and loaded through File > Load; the device's
    // values of the keys changed, as the file held them.
    std::map<std::string, QString> SalvaCambiaCarica(const UploadCasi::Caso& c)
    {
        std::map<std::string, QString> prima;
        EXPECT_TRUE(SalvaParametriWX(percorso));
        QFile f(percorso);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray dati = f.readAll();
        f.close();
        for (const auto& [chiave, valore] : c.modifiche) {
            QByteArray v;
            EXPECT_TRUE(UploadCasi::Sostituisci(dati, chiave, valore, &v)) << chiave;
            prima[chiave] = QString::fromLatin1(v);
        }
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(dati);
        f.close();
        w->MnuLoad->trigger();
        EXPECT_EQ(General::OrigineDati, 2);
        return prima;
    }

    QTemporaryDir dir;
    QString percorso = dir.filePath(QStringLiteral("set.wxp"));
    std::unique_ptr<UtenteModale> utente;
};

// Either upload entry: "Upload Param" or "Upload Param+CalibData" (each
// entry a test of its own, so that the two run side by side).
class UploadFileEntrata : public UploadFile, public ::testing::WithParamInterface<bool> {};

TEST_P(UploadFileEntrata, TheEndingSaysWhatWasWrittenAndWhatTheDeviceKept)
{
    const bool completo = GetParam();
    using UploadCasi::Guasto;
    using UploadCasi::Testo;
    const QString verifica = FrmVfyUpload::instance()->windowTitle();
    const QString calibrazione = QStringLiteral(
        "Calibration data not uploaded (only 'Upload Param+CalibData' writes them): the device keeps its own calibration");
    const QString nonScritti =
        QStringLiteral("The upload did not write these values of the file; the device kept its own:\n");
    for (const UploadCasi::Caso& c : UploadCasi::Tabella()) {
        SCOPED_TRACE(std::string(c.nome) + (completo ? ", with calibration data" : ""));
        std::map<std::string, QString> prima = SalvaCambiaCarica(c);
        ASSERT_FALSE(HasFatalFailure());
        up.clear();
        sim.clearLog();
        if (c.guasto == Guasto::ScritturaRifiutata)
            up.refuseWrite(69);
        // Once the set is written, the device leaves the initial step
        // delay's read unanswered (how long it is waited for is not what
        // is checked).
        sim.setRequestHandler(c.guasto != Guasto::RilettoSenzaUno
                                  ? SimActuator::RequestHandler()
                                  : [this](SimActuator&, int var, char op, const QByteArray&, QByteArray&) {
                                        return var == 161 && op == '0' && up.closings() > 0;
                                    });
        TempiLink::TimeoutMs = c.guasto == Guasto::RilettoSenzaUno ? 400 : TempiLink::kTimeoutMs;
        MsgBoxTest::Clear();
        frmOK::instance()->LblStato->clear();
        // The verification window, when it comes: "Upload" (or "Upload
        // only valid parameters"); then "Start Upload".
        MsgBoxTest::QueueAnswer(1);
        MsgBoxTest::QueueAnswer(1);
        (completo ? w->mnuUploadCompleto : w->mnuUpload)->trigger();
        ASSERT_TRUE(WaitWhileProgressing([&] { return Ended() && !w->RefreshAllParameters; },
                                         [&] { return handed.size(); }));
        bool mostrata = false;
        bool spegni = false;
        QStringList altri;
        for (const auto& b : MsgBoxTest::Log()) {
            if (b.title == verifica)
                mostrata = true;
            else if (b.text == QStringLiteral("After 'Upload Param+CalibData' TURN OFF/ON the controller. "))
                spegni = true;
            else if (b.title != FrmAlertCal::instance()->windowTitle())
                altri << b.text;
        }
        EXPECT_EQ(spegni, completo && c.guasto != Guasto::ScritturaRifiutata);
        const QStringList righe = mostrata ? UploadSet::RigheVerifica() : QStringList();
        const QString pulsante = FrmVfyUpload::instance()->CmdUpload1->text();
        std::vector<int> scritti = WrittenVars();
        auto scritto = [&](int var) { return std::find(scritti.begin(), scritti.end(), var) != scritti.end(); };
        const QString dettagli = frmOK::instance()->LblDettagli->text();
        // The part number is the device's identity, never listed.
        EXPECT_FALSE(righe.join('\n').contains(QStringLiteral("Part Number"))) << righe.join('\n').toStdString();
        EXPECT_TRUE(altri.isEmpty()) << "one ending, one box: " << altri.join(" | ").toStdString();
        // No upload writes the probe constant (58) or the LCD contrast (98).
        EXPECT_FALSE(scritto(58));
        EXPECT_FALSE(scritto(98));
        // A write the device refuses does not stop the rest.
        EXPECT_EQ(scritto(62), completo) << "the calibration data";

        switch (&c - UploadCasi::Tabella().data()) {
        case 0: // equal
            EXPECT_FALSE(mostrata) << righe.join('\n').toStdString();
            EXPECT_TRUE(scritto(53));
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
            EXPECT_EQ(Testo(dettagli), Testo(QString()));
            break;
        case 1: // another valve
            if (completo) {
                EXPECT_FALSE(mostrata) << righe.join('\n').toStdString();
                EXPECT_EQ(sim.word(62), 2100);
                EXPECT_EQ(sim.word(59), 3900);
                EXPECT_EQ(Testo(dettagli), Testo(QString()));
            } else {
                EXPECT_EQ(Testo(righe), Testo(QStringList{calibrazione}));
                EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload")));
                EXPECT_FALSE(scritto(59));
                EXPECT_EQ(Testo(dettagli), Testo(nonScritti + UploadCasi::CalibrazioneTenuta(prima)));
            }
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
            break;
        case 2: { // probe constant and LCD contrast
            const QString sonda = QStringLiteral("Probe Const not uploaded (no upload writes it): the device keeps "
                                                 "%1, the file holds 250")
                                      .arg(prima["Probe2mm.TrgP2"]);
            const QString lcd = QStringLiteral("LCD Contrast not uploaded (no upload writes it): the device keeps "
                                               "%1, the file holds 12")
                                    .arg(prima["Contrasto"]);
            EXPECT_EQ(Testo(righe), Testo((QStringList{lcd, sonda})));
            EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload")));
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
            EXPECT_EQ(Testo(dettagli), Testo(nonScritti + QStringLiteral("LCD Contrast (no upload writes it): the device keeps "
                                                            "%1, the file holds 12\nProbe Const (no upload writes "
                                                            "it): the device keeps %2, the file holds 250")
                                                 .arg(prima["Contrasto"], prima["Probe2mm.TrgP2"])));
            EXPECT_EQ(sim.word(58), prima["Probe2mm.TrgP2"].toInt());
            break;
        }
        case 3: // a write refused
            EXPECT_FALSE(mostrata) << righe.join('\n').toStdString();
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload failed")));
            EXPECT_TRUE(dettagli.contains(QStringLiteral("Dead Band (69): refused by the device")))
                << dettagli.toStdString();
            EXPECT_TRUE(scritto(53)) << "the rest went up";
            break;
        case 4: // step delays incoherent
            EXPECT_EQ(Testo(righe), Testo(QStringList{QStringLiteral("Initial and Final Step Delay not Coherent")}));
            EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload only valid parameters")));
            EXPECT_FALSE(scritto(161));
            EXPECT_FALSE(scritto(162));
            EXPECT_TRUE(scritto(53));
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
            EXPECT_EQ(Testo(dettagli), Testo(nonScritti + QStringLiteral("Initial Step Delay (not valid, not written): the device "
                                                            "keeps %1, the file holds 30\nFinal Step Delay (not "
                                                            "valid, not written): the device keeps %2, the file "
                                                            "holds 80")
                                                 .arg(prima["SpeedIni"], prima["SpeedMax"])));
            EXPECT_EQ(sim.word(161), prima["SpeedIni"].toInt());
            break;
        case 5: { // errors, the valid values uploaded
            EXPECT_EQ(Testo(righe), Testo(QStringList{QStringLiteral("Dead Band - OUT OF RANGE"),
                                                      QStringLiteral("Pressure Fail - Limit :  NOT VALID"),
                                                      QStringLiteral("Input Range L and H not Coherent")}));
            EXPECT_EQ(Testo(pulsante), Testo(QStringLiteral("Upload only valid parameters")));
            for (int var : {69, 89, 99, 100})
                EXPECT_FALSE(scritto(var)) << var;
            EXPECT_TRUE(scritto(53)) << "the valid values went up";
            // What the upload wrote, the device holds: "Upload ok", each
            // value left out named as such, the device's beside the file's.
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
            const QStringList righeFine = dettagli.split(QLatin1Char('\n'));
            ASSERT_FALSE(righeFine.isEmpty());
            EXPECT_EQ(Testo(righeFine.front()), Testo(nonScritti.trimmed()));
            QStringList nomi;
            for (const QString& r : righeFine.mid(1))
                nomi << r.section(QStringLiteral(" (not valid, not written): the device keeps "), 0, 0);
            nomi.sort();
            EXPECT_EQ(Testo(nomi), Testo(QStringList{"Dead Band", "Input Range H", "Input Range L",
                                                    "Pressure Fail - Limit"}))
                << dettagli.toStdString();
            EXPECT_EQ(sim.word(69), qRound(prima["BandaMorta"].toDouble() * 100)) << "the device keeps its own";
            break;
        }
        case 6: // the read-back misses one value
            EXPECT_FALSE(mostrata) << righe.join('\n').toStdString();
            EXPECT_TRUE(scritto(161));
            // Named once, in the notice of the word, by the advanced
            // window's caption; nothing of the file called kept.
            EXPECT_EQ(Testo(Notice()), Testo(QStringLiteral("Upload ok")));
            EXPECT_EQ(Testo(dettagli), Testo(QStringLiteral("Not read back after the upload (the device did not "
                                                            "answer for them; their boxes show the values sent):\n"
                                                            "Initial Step Delay (161)")));
            break;
        }
        sim.setRequestHandler(nullptr);
        TempiLink::Reset();
        frmOK::instance()->hide();
        ASSERT_TRUE(WaitFor([&] { return QueueIdle(); }, 30000));
    }
}

INSTANTIATE_TEST_SUITE_P(Entrate, UploadFileEntrata, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "ParamCalibData" : "Param");
                         });

} // namespace
