// An upload cut off where it stands, on either link: the device falls
// silent (its cable pulled at its own end: it hears nothing and says
// nothing) at its opening, during its writes, or in the read-back after it.
// What the user reads is one box for the one event, true when it is read and
// true after; the device that may still be in its upload mode is taken out
// of it first thing once it answers again, and nothing more is said then.
#include "SilentDeviceFixture.h"
#include "UploadQuestions.h"
#include "records/ParametriWX.h"

#include <QFileDialog>
#include "link/TempiLink.h"

namespace {

enum class Fase {
    Apertura, // the device took the opening (0x6000, HART 140) and went silent
    Scritture, // it took a write in the middle of the set and went silent
    Rilettura, // it took the whole set and its closing, then went silent
};

struct Taglio {
    const char* nome;
    Fase fase;
};

const Taglio kTagli[] = {
    {"at the opening", Fase::Apertura},
    {"during the writes", Fase::Scritture},
    {"in the read-back after the closing", Fase::Rilettura},
};

class UploadTagliato : public SilentDevice, public ::testing::WithParamInterface<LinkDiProva> {
protected:
    void SetUp() override
    {
        SilentDevice::SetUp();
        // How long a request is waited for is not what these tests check.
        TempiLink::TimeoutMs = 400;
        TempiLink::SondaMs = 300;
        TempiLink::TimeoutHartMs = 300;
    }
    void TearDown() override
    {
        if (sim) {
            sim->setDeaf(false);
            sim->setRequestHandler(nullptr);
        }
        TempiLink::Reset();
        SilentDevice::TearDown();
    }

    // Whether the device hears the request now, as the phase says; it then
    // takes it (and, for a write, holds it) but its answer is lost.
    bool Taglia(Fase fase, int var, char op) const
    {
        switch (fase) {
        case Fase::Apertura: return var == 6000 && op == '1';
        case Fase::Scritture: return var == 69 && op == '1';
        case Fase::Rilettura: return op == '0' && upload->closings() > 0;
        }
        return false;
    }
    // `scritte` counts the writes of the write-all heard so far.
    bool TagliaHart(Fase fase, int command, int scritte) const
    {
        switch (fase) {
        case Fase::Apertura: return command == 140;
        case Fase::Scritture: return scritte >= 3;
        case Fase::Rilettura: return command != 142 && upload->hartCommits() > 0;
        }
        return false;
    }
};

TEST_P(UploadTagliato, OneTrueWordAndTheDeviceLeavesItsUploadModeWhenBack)
{
    const int link = GetParam().link;
    // Out Of Service from the start: the device takes the set.
    m_link = link;
    ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(link, GetParam().porta, 0));
    upload = std::make_unique<SimUpload>(*sim);
    SimUpload& up = *upload;
    if (link == 0)
        up.install();
    else
        up.installHart(*hart);
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    ASSERT_TRUE(Accedi(1));
    // Only a set loaded from a file goes up: the device's own, saved once
    // and loaded through File > Load before each upload.
    percorso = dir.filePath(QStringLiteral("set.wxp")); // the name the engineer types
    ASSERT_TRUE(SalvaParametriWX(percorso));
    const SimHart::CommandHandler scritture = link == 1 ? hart->commandHandler() : nullptr;

    for (const Taglio& t : kTagli) {
        SCOPED_TRACE(t.nome);
        up.clear();
        sim->clearLog();
        if (hart)
            hart->clearLog();
        MsgBoxTest::Clear();
        frmOK::instance()->hide();
        frmOK::instance()->LblStato->clear();
        const Fase fase = t.fase;
        auto sordo = std::make_shared<std::atomic<bool>>(false);
        if (link == 0) {
            sim->setRequestHandler([this, fase, sordo](SimActuator& s, int var, char op, const QByteArray&,
                                                       QByteArray&) {
                if (!sordo->load() && Taglia(fase, var, op)) {
                    sordo->store(true);
                    // The write is taken; its answer, and all after it, lost.
                    s.setDeaf(true);
                }
                return false;
            });
        } else {
            auto trip = std::make_shared<int>(0);
            hart->setCommandHandler(
                [this, fase, sordo, scritture, trip](int command, const QByteArray& data, QByteArray& payload,
                                                      int& rc) {
                    const bool risposto = scritture(command, data, payload, rc);
                    if (command != 140 && command != 141 && command != 142 && upload->hartWriteAllOpen())
                        ++*trip;
                    if (!sordo->load() && TagliaHart(fase, command, *trip)) {
                        sordo->store(true);
                        sim->setDeaf(true);
                    }
                    return risposto;
                });
        }

        // Device > Upload Param of the file: its check (HART: the rows it
        // never carries) and its confirmation answered as a user does.
        m->MnuLoad->trigger();
        ASSERT_EQ(General::OrigineDati, 2) << Messages().join(" | ").toStdString();
        MsgBoxTest::Clear();
        // The check's "Upload", when it lists anything, and "Start Upload".
        UploadVars::VerificaParametriUpload(false, false);
        if (FrmVfyUpload::instance()->ListPar->count() > 0)
            MsgBoxTest::QueueAnswer(1);
        MsgBoxTest::QueueAnswer(1);
        MsgBoxTest::SetReadingTime(1500);
        QString statoAlBox;
        QTimer leggi;
        QObject::connect(&leggi, &QTimer::timeout, [&] {
            if (statoAlBox.isEmpty() && !BoxCheDicono().isEmpty())
                statoAlBox = m->LbWarning->text();
        });
        leggi.start(10);
        ASSERT_TRUE(WaitFor([&] { return m->mnuUpload->isEnabled() && m->mnuUpload->isVisible(); }, 30000))
            << "Upload not offered";
        m->mnuUpload->trigger();
        ASSERT_TRUE(WaitFor([&] { return sordo->load(); }, 60000))
            << "the device never went silent: " << Messages().join(" | ").toStdString();
        ASSERT_TRUE(WaitFor([&] { return !BoxCheDicono().isEmpty(); }, 90000)) << "no word";
        ASSERT_TRUE(WaitFor([&] { return !m->UploadParameters && !m->RefreshAllParameters; }, 30000));
        leggi.stop();
        EXPECT_TRUE(statoAlBox.contains(QStringLiteral("does not answer"))) << statoAlBox.toStdString();

        // One box, the silence's, with the upload's word in it; no notice.
        QStringList boxes = BoxCheDicono();
        ASSERT_EQ(boxes.size(), 1) << boxes.join(" | ").toStdString();
        const QString box = boxes.front();
        EXPECT_TRUE(box.startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
            << box.toStdString();
        EXPECT_FALSE(frmOK::instance()->isVisible()) << frmOK::instance()->LblStato->text().toStdString();
        const QString resta = link == 0 ? QStringLiteral("the upload's closing marker is sent to it first")
                                        : QStringLiteral("the upload is cancelled on it first");
        if (fase == Fase::Rilettura) {
            EXPECT_TRUE(box.contains(QStringLiteral("The upload went through, but the read-back after it did not: "
                                                    "the device on %1 stopped answering")
                                         .arg(Porta())))
                << box.toStdString();
            EXPECT_FALSE(box.contains(resta)) << box.toStdString();
            EXPECT_FALSE(link == 0 ? up.inUploadMode() : up.hartWriteAllOpen());
        } else {
            EXPECT_TRUE(box.contains(QStringLiteral("Upload aborted: ")) &&
                        box.contains(QStringLiteral("during the upload: the device did not get the whole parameter set")))
                << box.toStdString();
            EXPECT_TRUE(box.contains(QStringLiteral("The device may still be in its upload mode: as soon as it "
                                                    "answers on %1 again, %2.")
                                         .arg(Porta(), resta)))
                << box.toStdString();
            EXPECT_TRUE(link == 0 ? up.inUploadMode() : up.hartWriteAllOpen()) << "the device heard no closing";
        }

        // The device answers again: taken out of its upload mode before
        // anything else is asked of it but whether it is back.
        ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 30000));
        const size_t prima = link == 0 ? sim->requests().size() : hart->requests().size();
        sim->setDeaf(false);
        ASSERT_TRUE(WaitFor([&] { return !m->DispositivoMuto(); }, 60000)) << "the device was not met again";
        if (link == 0) {
            ASSERT_TRUE(WaitFor([&] { return !up.inUploadMode() && m->CmbStatoServ->currentIndex() == 0; }, 60000));
            const std::vector<QByteArray> tutte = sim->requests();
            const std::vector<QByteArray> dopo(tutte.begin() + static_cast<long>(prima), tutte.end());
            // Reads aside (the quiet poll goes on while the silence's box is
            // open, and may ask the service state), the first write it gets.
            const QRegularExpression lettura(QStringLiteral("^[0-9A-F]{4}0$"));
            QByteArray primo;
            for (const QByteArray& r : dopo)
                if (!lettura.match(QString::fromLatin1(r)).hasMatch()) {
                    primo = r;
                    break;
                }
            if (fase == Fase::Rilettura) {
                EXPECT_EQ(up.closings(), 1) << "no second closing";
                EXPECT_NE(primo, QByteArray("177111771"));
            } else {
                EXPECT_EQ(primo, QByteArray("177111771"));
                EXPECT_EQ(up.closings(), 1);
            }
        } else {
            if (fase == Fase::Rilettura) {
                Pump(1000);
                EXPECT_EQ(up.hartCancels(), 0);
            } else {
                ASSERT_TRUE(WaitFor([&] { return up.hartCancels() == 1; }, 60000)) << "no cancel sent";
                EXPECT_FALSE(up.hartWriteAllOpen());
                // Identification (command 0) aside, the cancel is the first.
                const std::vector<SimHart::Request> dopo = hart->requests();
                int primo = -1;
                for (size_t k = prima; k < dopo.size(); ++k)
                    if (dopo[k].command != 0) {
                        primo = dopo[k].command;
                        break;
                    }
                EXPECT_EQ(primo, 141);
            }
            EXPECT_EQ(up.hartCommits(), fase == Fase::Rilettura ? 1 : 0);
        }
        // Met again and read as the link reads a device back: nothing more
        // is said of the upload.
        ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && !FrmWait::instance()->isVisible(); }, 90000));
        Pump(500);
        EXPECT_EQ(BoxCheDicono(), boxes) << BoxCheDicono().join(" | ").toStdString();
        EXPECT_FALSE(frmOK::instance()->isVisible() &&
                     frmOK::instance()->LblStato->text().startsWith(QStringLiteral("Upload")))
            << frmOK::instance()->LblStato->text().toStdString();
        if (link == 0)
            sim->setRequestHandler(nullptr);
        else
            hart->setCommandHandler(scritture);
    }
}

INSTANTIATE_TEST_SUITE_P(Link, UploadTagliato, EntrambiILink(251, 252), NomeLink);

} // namespace
