// Only what the user does is written to the device. The advanced window
// opened tab by tab, the device's changed values read into the windows, a
// parameter file loaded over them, the device read again, a silence and the
// device met again with other values: none of it sends anything, though
// every one of them changes boxes and lists whose change handlers write.
// The user's own tick or choice on the same controls still does. One
// start-up per link serves the whole table.
#include "ConnectedStartupFixture.h"
#include "ModalSupport.h"
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "mainwindow/FrmAlertSav.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <set>

namespace {

const QString kPuoMuovere = QStringLiteral("Changing Parameters The System Can MOVE!");

// The HART commands that change something in the device; the others read.
const std::set<int> kScrittureHart{38,  51,  128, 129, 130, 131, 137, 140, 141, 142, 144, 145, 146, 149, 153,
                                   155, 163, 166, 171, 173, 175, 176, 181, 182, 183, 186, 189, 193, 194, 195,
                                   199, 203, 220, 223, 225, 227, 231, 233, 237, 239, 240, 241, 242, 243, 245,
                                   246, 247, 248, 250, 251, 252, 253};

// What the device holds behind the boxes that a reply fills and whose
// change handlers write: the wave channels' enables, the cut-off and
// full-speed words, the probe type, the SOV feedback control.
struct Valori {
    std::array<int, 4> onda;
    int cutOff;
    int fullSpeed;
    int sonda;
    int feedback;
};
const Valori kIniziali{{1, 0, 1, 0}, 0x0011, 0x0003, 0, 1};
const Valori kCambiati{{0, 1, 0, 1}, 0x002E, 0x0001, 1, 0};

class UserWrites : public ConnectedStartupFixture, public ::testing::WithParamInterface<LinkDiProva> {
protected:
    bool Hart() const { return GetParam().link == 1; }

    // Every write that reached the device since the log was cleared.
    QStringList Scritture() const
    {
        QStringList l;
        if (Hart()) {
            for (const auto& r : hart->requests())
                if (kScrittureHart.count(r.command))
                    l << QStringLiteral("HART %1").arg(r.command);
            return l;
        }
        for (const QByteArray& r : sim->requests())
            if (r.size() > 4 && r[4] != '0')
                l << QString::fromLatin1(r);
        return l;
    }

    void Imposta(const Valori& v)
    {
        for (int c = 0; c < 4; ++c)
            sim->setWord(350 + c, v.onda[static_cast<size_t>(c)]);
        sim->setWord(90, v.cutOff);
        sim->setWord(55, v.fullSpeed);
        sim->setWord(70, v.sonda);
        sim->setWord(260, v.feedback);
    }

    // What of `v` the windows do not show (over HART the probe type only:
    // the rest is the high-speed link's); empty when they show it all.
    std::string Diverso(const Valori& v) const
    {
        QStringList d;
        if (adv->CmbProbeType->currentIndex() != v.sonda)
            d << QStringLiteral("probe type %1").arg(adv->CmbProbeType->currentIndex());
        if (Hart())
            return d.join(' ').toStdString();
        for (int c = 0; c < 4; ++c)
            if (adv->WCkEn[static_cast<size_t>(c)]->isChecked() != (v.onda[static_cast<size_t>(c)] != 0))
                d << QStringLiteral("wave enable %1").arg(c);
        if (adv->GetValCutOffMode() != v.cutOff)
            d << QStringLiteral("cut-off %1").arg(adv->GetValCutOffMode());
        if (adv->GetValFullSpeed() != v.fullSpeed)
            d << QStringLiteral("full speed %1").arg(adv->GetValFullSpeed());
        if (adv->CkFeedBackEV->isChecked() != (v.feedback != 0))
            d << QStringLiteral("SOV feedback");
        return d.join(' ').toStdString();
    }

    // Shows tab `tab` as its tab's click does, and waits until the device
    // answered its reads and the refresh went on past them: a write that a
    // reply started has gone out by then.
    void ApriScheda(int tab)
    {
        SCOPED_TRACE(tab);
        if (adv->SSTab1->currentIndex() == tab)
            adv->SSTab1->setCurrentIndex(tab == 0 ? 1 : 0);
        std::map<int, int> prima;
        const QList<int> letture = adv->ListaLetture(tab, true);
        for (int v : letture)
            prima[v] = sim->requestCount(Lettura(v));
        adv->SSTab1->setCurrentIndex(tab);
        if (Hart())
            return;
        ASSERT_TRUE(WaitFor(
            [&] {
                for (int v : letture)
                    if (sim->requestCount(Lettura(v)) <= prima[v])
                        return false;
                return true;
            },
            60000));
        const int vivi = sim->requestCount(Lettura(700));
        ASSERT_TRUE(WaitFor([&] { return sim->requestCount(Lettura(700)) >= vivi + 2; }, 60000));
    }

    // Every tab shown in turn; over HART, where showing a tab reads
    // nothing, the window's Refresh reads them all.
    void OgniScheda()
    {
        // Opened afresh, as the engineer does: a Download or a silence
        // stopped its refresh.
        if (adv->isVisible())
            adv->CmdChiudi->click();
        m->CmdAdvanced->click();
        if (!Hart()) {
            ASSERT_TRUE(WaitFor([&] { return adv->TmrAdvancedRefresh->isActive(); }, 30000));
        }
        for (int tab = 0; tab < adv->SSTab1->count(); ++tab) {
            if (adv->SSTab1->isTabVisible(tab)) {
                ASSERT_NO_FATAL_FAILURE(ApriScheda(tab));
            }
        }
        if (Hart())
            adv->CmdRefresh2->click();
    }

    static QByteArray Lettura(int var) { return (HexWord(var) + QStringLiteral("0")).toLatin1(); }

    // Device > Download, to its end.
    void Scarica()
    {
        m->MnuDownload->trigger();
        ASSERT_TRUE(WaitFor(
            [&] {
                return !m->RefreshAllParameters && !m->DownloadInAttesa && !FrmWait::instance()->isVisible() &&
                       General::OrigineDati == 1;
            },
            90000));
    }

    bool Silenzio()
    {
        if (Hart())
            hart->setSilent(true);
        else
            sim->setMute(true);
        return WaitFor([&] { return m->DispositivoMuto(); }, 60000);
    }

    void Ritorno()
    {
        if (Hart())
            hart->setSilent(false);
        else
            sim->setMute(false);
        ASSERT_TRUE(WaitFor(
            [&] {
                return !m->DispositivoMuto() && !m->RefreshAllParameters && !m->DownloadInAttesa &&
                       !FrmWait::instance()->isVisible() && m->LbWarning->text() == kPuoMuovere;
            },
            90000))
            << m->LbWarning->text().toStdString();
    }

    FrmAdvanced* adv = nullptr;
};

TEST_P(UserWrites, OnlyTheUsersOwnActionWrites)
{
    // The device Out Of Service and known: whatever reaches it is written.
    ASSERT_NO_FATAL_FAILURE(AvviaSbloccato(GetParam().link, GetParam().porta));
    adv = FrmAdvanced::instance();
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.wxp"));
    if (Hart())
        hart->clearLog();
    sim->clearLog();

    struct Riga {
        const char* evento;
        std::function<void()> fai;
    };
    const Riga righe[] = {
        {"the advanced window opened, every tab shown",
         [&] {
             Imposta(kIniziali);
             ASSERT_NO_FATAL_FAILURE(OgniScheda());
             EXPECT_EQ(Diverso(kIniziali), "");
         }},
        {"the set saved to a file", [&] {
             MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave);
             percorso = file;
             m->MnuSave->trigger();
             ASSERT_TRUE(QFile::exists(file));
         }},
        {"the device's values changed, read by a Download and every tab",
         [&] {
             Imposta(kCambiati);
             ASSERT_NO_FATAL_FAILURE(Scarica());
             ASSERT_NO_FATAL_FAILURE(OgniScheda());
             EXPECT_EQ(Diverso(kCambiati), "");
         }},
        {"the file loaded over them",
         [&] {
             percorso = file;
             m->MnuLoad->trigger();
             ASSERT_EQ(General::OrigineDati, 2);
             EXPECT_EQ(adv->CmbProbeType->currentIndex(), kIniziali.sonda);
             if (!Hart()) {
                 EXPECT_EQ(adv->GetValCutOffMode(), kIniziali.cutOff);
             }
         }},
        {"the device read again", [&] {
             ASSERT_NO_FATAL_FAILURE(Scarica());
             ASSERT_NO_FATAL_FAILURE(OgniScheda());
             EXPECT_EQ(Diverso(kCambiati), "");
         }},
        {"a silence, and the device met again with other values",
         [&] {
             ASSERT_TRUE(Silenzio());
             Imposta(kIniziali);
             ASSERT_NO_FATAL_FAILURE(Ritorno());
             ASSERT_NO_FATAL_FAILURE(OgniScheda());
             EXPECT_EQ(Diverso(kIniziali), "");
         }},
    };
    for (const Riga& r : righe) {
        SCOPED_TRACE(r.evento);
        ASSERT_NO_FATAL_FAILURE(r.fai());
        EXPECT_EQ(Scritture().join(QLatin1Char(' ')).toStdString(), "") << "nothing the user did not ask for";
        sim->clearLog();
        if (Hart())
            hart->clearLog();
    }

    // The user's own choice on such controls is written: a list of the
    // main window on both links; a full-speed box and a wave channel's
    // enable on the high-speed link (over HART neither is there).
    int scelta = -1;
    auto scegli = [&](QComboBox* lista) {
        lista->setFocus();
        scelta = lista->currentIndex() + 1 < lista->count() ? lista->currentIndex() + 1 : lista->currentIndex() - 1;
        QTest::keyClick(lista, scelta > lista->currentIndex() ? Qt::Key_Down : Qt::Key_Up);
    };
    struct Utente {
        const char* azione;
        bool hart; // also over HART
        std::function<void()> fai;
        std::function<QString()> scritto; // the high-speed request
        int comandoHart;
    };
    const Utente utente[] = {
        {"device language chosen", true, [&] { scegli(m->CmbLanguage); },
         [&] { return QStringLiteral("00601") + HexWord(scelta); }, 173},
        {"full speed Stem In unticked", false,
         [&] {
             adv->SSTab1->setCurrentIndex(6);
             adv->CkFullSpeed[0]->click();
         },
         [&] { return QStringLiteral("00371") + HexWord(kIniziali.fullSpeed & ~1); }, 0},
        {"wave channel 1 ticked", false,
         [&] {
             adv->SSTab1->setCurrentIndex(8);
             adv->WCkEn[1]->click();
         },
         [&] { return QStringLiteral("015F10001"); }, 0},
    };
    for (const Utente& u : utente) {
        if (Hart() && !u.hart)
            continue;
        SCOPED_TRACE(u.azione);
        sim->clearLog();
        if (Hart())
            hart->clearLog();
        ASSERT_NO_FATAL_FAILURE(u.fai());
        if (Hart()) {
            ASSERT_TRUE(WaitFor([&] { return hart->count(u.comandoHart) > 0; }, 30000))
                << Scritture().join(' ').toStdString();
            EXPECT_EQ(Scritture(), QStringList{QStringLiteral("HART %1").arg(u.comandoHart)});
            continue;
        }
        ASSERT_TRUE(WaitFor([&] { return !Scritture().isEmpty(); }, 30000));
        EXPECT_EQ(Scritture(), QStringList{u.scritto()});
    }
    adv->hide();
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, UserWrites, EntrambiILink(233, 234), NomeLink);

} // namespace
