// The simulated actuator stops answering while its line stays open (a
// device powered off behind its adapter, a cable pulled at its own end) and,
// some seconds later, answers again; on both links, from the program's own
// start-up and on its own timers. The silence is the one event of a lost
// device: one box, read by the user for some seconds, with the state
// already changed behind it; nothing shown as live; what ran ends with its
// word; quiet polling meanwhile; and the device that answers again is read
// as a new one.
#include "SilentDeviceFixture.h"
#include "link/TempiLink.h"
#include "mainwindow/FrmAlertSav.h"

namespace {

TEST_P(SilentDeviceOnBothLinks, IsOneBoxWithNothingShownAsLiveAndTheDeviceThatAnswersAgainIsReadAsNew)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    MsgBoxTest::SetReadingTime(3000);
    const QTime zitto = QTime::currentTime();
    sim->setMute(true);
    // Read while the user still reads the box: the state changed before it.
    QString posizione, pressione, errore, avviso;
    int stato = 0, barra = 0;
    bool aperta = false;
    ASSERT_TRUE(LeggiAlBox(1, [&] {
        posizione = m->TPosPerc->text();
        pressione = m->TPI->text();
        errore = m->TActErr->text();
        stato = m->CmbStatoServ->currentIndex();
        barra = m->ProgBarActPos->value();
        avviso = m->LbWarning->text();
        aperta = m->PortaAperta();
    }));

    const MsgBoxTest::Shown box = MsgBoxTest::Log().front();
    const QRegularExpression inizio(QStringLiteral("^The device on %1 does not answer since (\\d\\d:\\d\\d:\\d\\d)\\.")
                                        .arg(Porta()));
    const QRegularExpressionMatch da = inizio.match(box.text);
    ASSERT_TRUE(da.hasMatch()) << box.text.toStdString();
    const QTime dalle = QTime::fromString(da.captured(1), QStringLiteral("HH:mm:ss"));
    // Since the last sign of life: at most a refresh before the device fell
    // silent, never after.
    EXPECT_LE(dalle.secsTo(zitto), 10) << da.captured(1).toStdString();
    EXPECT_GE(dalle.secsTo(zitto), 0) << da.captured(1).toStdString();
    EXPECT_TRUE(box.text.endsWith(QString::fromLatin1(
        GetParam().link == 0
            ? "The port stays open and the device is asked again now and then: when it answers, it is read as at "
              "the start (its type, its service state, its parameters). Check the device, its power and its cable."
            : "The port stays open and the device is asked again now and then: when it answers, it is read as a new "
              "device (its type, its service state). Check the device, its power and its cable.")))
        << box.text.toStdString();
    EXPECT_TRUE(box.modal);
    EXPECT_TRUE(posizione.isEmpty()) << posizione.toStdString();
    EXPECT_TRUE(pressione.isEmpty()) << pressione.toStdString();
    EXPECT_TRUE(errore.isEmpty()) << errore.toStdString();
    EXPECT_EQ(stato, -1) << "the service state is not known";
    EXPECT_EQ(barra, m->ProgBarActPos->minimum() - 1) << "the position bar shows nothing";
    EXPECT_EQ(avviso, QStringLiteral("The device on %1 does not answer since %2: Parameters Locked")
                          .arg(Porta(), da.captured(1)));
    EXPECT_TRUE(aperta) << "the port stays open";
    EXPECT_FALSE(m->CmbStatoServ->isEnabled()) << "an unknown state locks";

    // Quiet polling: no box per poll, nothing shown as live.
    const int sonde = Sonde();
    ASSERT_TRUE(WaitFor([&] { return Sonde() >= sonde + 3; }, 60000));
    EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    EXPECT_TRUE(m->TPosPerc->text().isEmpty());
    EXPECT_TRUE(m->DispositivoMuto());

    // It answers again: read as a device met on the port.
    const int tipi = LettureTipo();
    const int stati = LettureStato();
    sim->setMute(false);
    ASSERT_TRUE(WaitFor(
        [&] {
            return !m->TPosPerc->text().isEmpty() && !m->TPI->text().isEmpty() && m->CmbStatoServ->currentIndex() >= 0;
        },
        60000));
    EXPECT_GT(LettureTipo(), tipi) << "its type was read";
    EXPECT_GT(LettureStato(), stati) << "its service state was read";
    EXPECT_FALSE(m->DispositivoMuto());
    EXPECT_FALSE(m->LbWarning->text().contains(QStringLiteral("does not answer"))) << m->LbWarning->text().toStdString();
    EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
}

// High-speed link: the device that answers again after a silence is read as
// the start reads it, its parameters too, so a test starts on it without a
// Download.
TEST_F(SilentDevice, TheDeviceThatAnswersAgainIsReadWholeAndATestStartsWithoutADownload)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 78));
    MsgBoxTest::SetReadingTime(2000);
    sim->setMute(true);
    ASSERT_TRUE(AttendiBox(1)) << "the silence's box";
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 30000));
    ASSERT_NE(m->TKp2P->text(), QStringLiteral("3.7"));
    // Meanwhile the device's gain was changed at its own panel: the value
    // read back is the one the device now holds.
    sim->setWord(53, 37);
    sim->setMute(false);
    ASSERT_TRUE(WaitFor([&] { return m->TKp2P->text() == QStringLiteral("3.7") && !m->RefreshAllParameters; },
                        90000))
        << m->TKp2P->text().toStdString();
    EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    MsgBoxTest::SetReadingTime(0);
    ASSERT_TRUE(Accedi(2));
    FrmStepResponse* sr = FrmStepResponse::instance();
    sr->show();
    sr->ScriviTabella({{"20", "--", "1"}, {"60", "0", "4"}, {"30", "0", "30"}});
    MsgBoxTest::Clear();
    MsgBoxTest::QueueAnswer(kAnswerYes); // put it in Manual
    sr->CmdStart->click();
    auto righe = [&] {
        QStringList r;
        for (int i = 0; i < sr->ListEvents->count(); ++i)
            r << sr->ListEvents->item(i)->text().section(QStringLiteral(": "), 1);
        return r;
    };
    EXPECT_TRUE(WaitFor([&] { return righe().contains(QStringLiteral("Moving to step 2")); }, 60000))
        << righe().join('|').toStdString() << " / " << Messages().join('|').toStdString();
    EXPECT_FALSE(Messages().contains(QStringLiteral("Device Status Unknown: Download Parameters ")));
    sr->CmdReset->click();
    ASSERT_TRUE(WaitFor([&] { return sr->CmdStart->isVisible() && !m->GrafInCorso; }, 30000));
    sr->hide();
    frmLogin::instance()->Reset();
}

// High-speed link: the device that told its type falls silent, and the one
// that answers next answers everything but its type (a unit whose firmware
// tells none, put in its place). The quiet poll does not ask only the type:
// the device is met again, taken as the program's type as the start takes
// a device that tells none, unlocked by its service state, and a Download
// runs on it.
TEST_F(SilentDevice, ADeviceThatNoLongerTellsItsTypeIsMetAgainAndDownloads)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 79));
    sim->setWord(66, 0); // Out Of Service
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    ASSERT_TRUE(Accedi(1));
    ASSERT_TRUE(WaitFor(
        [&] { return m->LbWarning->text() == QStringLiteral("Changing Parameters The System Can MOVE!"); }, 30000));
    ASSERT_GE(sim->requestCount("00990"), 1) << "the device told its type";
    MsgBoxTest::SetReadingTime(2000);
    sim->setMute(true);
    ASSERT_TRUE(AttendiBox(1)) << "the silence's box";
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 30000));
    EXPECT_TRUE(m->LbWarning->text().endsWith(QStringLiteral(": Parameters Locked")))
        << m->LbWarning->text().toStdString();
    const size_t primaDelRitorno = sim->requests().size();
    sim->setSilent(153, true);
    sim->setMute(false);
    ASSERT_TRUE(WaitFor([&] { return !m->DispositivoMuto(); }, 60000))
        << "only the type was asked: " << sim->requests().size() - primaDelRitorno << " requests";
    // Read as at the start: its service state unlocks, as it tells it.
    ASSERT_TRUE(WaitFor(
        [&] {
            return m->LbWarning->text() == QStringLiteral("Changing Parameters The System Can MOVE!") &&
                   !m->RefreshAllParameters;
        },
        120000))
        << m->LbWarning->text().toStdString();
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), 0);
    EXPECT_TRUE(m->TKp2P->isEnabled());
    EXPECT_EQ(General::TipoAppli, 1);

    // Device > Download is taken and reads the device.
    MsgBoxTest::SetReadingTime(0);
    MsgBoxTest::Clear();
    frmOK::instance()->LblStato->clear();
    const int letture50 = sim->requestCount("00320");
    QTimer::singleShot(0, m->MnuDownload, &QAction::trigger);
    ASSERT_TRUE(WaitFor([&] { return !frmOK::instance()->LblStato->text().isEmpty() && !m->RefreshAllParameters; },
                        120000))
        << Messages().join('|').toStdString();
    EXPECT_GT(sim->requestCount("00320"), letture50) << "the read-back was asked";
    // Its type is among the parameters read, and it tells none.
    EXPECT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download incomplete"));
    for (const QString& t : Messages())
        EXPECT_FALSE(t.contains(QStringLiteral("not started"))) << t.toStdString();
    EXPECT_EQ(m->LbWarning->text(), QStringLiteral("Changing Parameters The System Can MOVE!"));
    frmOK::instance()->hide();
    frmLogin::instance()->Reset();
}

// The SOV and digital-output windows stay open while the device falls
// silent: each locks and says why as one opened while it is silent would,
// and unlocks once the device is back and tells its state. Opened while it
// is silent, the Customer Table says why it is greyed, and the Motor tab's
// found values never look like boxes to type in.
TEST_F(SilentDevice, WindowsOpenAcrossASilenceSayWhyTheyAreLocked)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 80));
    sim->setWord(66, 0); // Out Of Service
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    ASSERT_TRUE(Accedi(2));
    FrmAdvanced* adv = FrmAdvanced::instance();
    m->CmdAdvanced->click();
    ASSERT_TRUE(adv->isVisible());
    adv->SSTab1->setCurrentIndex(1); // Motor
    MsgBoxTest::SetReadingTime(2000);
    const QRegularExpression silenzio(
        QStringLiteral("^The device on %1 does not answer since \\d\\d:\\d\\d:\\d\\d: Parameters Locked$").arg(Porta()));
    const QString kSbloccato = QStringLiteral("Changing Parameters The System Can MOVE!");

    struct Vista {
        bool aperta = false;
        bool invioPrima = false, invioDopo = false, invioDiNuovo = false;
        QString rigaPrima, rigaDopo, rigaDiNuovo;
        bool casellaDopo = true; // a settings box enabled while silent
        bool chiusa = false;
    };
    // Opens the window, silences the device while it is open, and brings it
    // back; what the window shows at each step.
    const auto AttraversaSilenzio = [&](const char* nome, const std::function<void()>& apri,
                                        const std::function<QPushButton*(QWidget*)> invio,
                                        const std::function<QLabel*(QWidget*)> riga,
                                        const std::function<QWidget*(QWidget*)> casella) {
        SCOPED_TRACE(nome);
        ASSERT_TRUE(WaitFor([&] { return m->LbWarning->text() == kSbloccato && !m->DispositivoMuto(); }, 90000))
            << m->LbWarning->text().toStdString();
        MsgBoxTest::Clear();
        Vista v;
        nellaFinestra = [&](QWidget* w) {
            QPushButton* send = invio(w);
            // Answered once: a wait window shown over it meanwhile hands it
            // back, and it is not a new question.
            if (!send || v.aperta)
                return;
            v.aperta = true;
            v.invioPrima = send->isVisible();
            v.rigaPrima = riga(w)->isVisible() ? riga(w)->text() : QString();
            sim->setMute(true);
            if (!WaitFor([&] { return m->DispositivoMuto() && !MsgBoxTest::Log().empty(); }, 60000))
                ADD_FAILURE() << "no silence";
            v.invioDopo = send->isVisible();
            v.rigaDopo = riga(w)->isVisible() ? riga(w)->text() : QString();
            v.casellaDopo = casella(w)->isEnabled();
            sim->setMute(false);
            WaitFor([&] { return m->LbWarning->text() == kSbloccato; }, 90000);
            v.invioDiNuovo = send->isVisible();
            v.rigaDiNuovo = riga(w)->isVisible() ? riga(w)->text() : QString();
            for (QPushButton* b : w->findChildren<QPushButton*>())
                if (b->text() == QStringLiteral("Abort"))
                    b->click();
            v.chiusa = true;
        };
        apri();
        ASSERT_TRUE(WaitFor([&] { return v.chiusa; }, 180000));
        nellaFinestra = nullptr;
        EXPECT_TRUE(v.invioPrima);
        EXPECT_EQ(v.rigaPrima, QString());
        EXPECT_FALSE(v.invioDopo) << "Send stays while the device is silent";
        EXPECT_TRUE(silenzio.match(v.rigaDopo).hasMatch()) << v.rigaDopo.toStdString();
        EXPECT_FALSE(v.casellaDopo);
        EXPECT_TRUE(v.invioDiNuovo) << v.rigaDiNuovo.toStdString();
        EXPECT_EQ(v.rigaDiNuovo, QString());
    };
    AttraversaSilenzio(
        "SOV Configuration", [&] { QTimer::singleShot(0, m->CmdEVConfig, &QPushButton::click); },
        [](QWidget* w) { auto* f = qobject_cast<FrmEVCfg*>(w); return f ? f->CmdInvia : nullptr; },
        [](QWidget* w) { return static_cast<FrmEVCfg*>(w)->LbBloccato; },
        [](QWidget* w) { return static_cast<FrmEVCfg*>(w)->CkRun[1]; });
    AttraversaSilenzio(
        "Digital Output Configuration", [&] { QTimer::singleShot(0, m->CmdDOSetting, &QPushButton::click); },
        [](QWidget* w) { auto* f = qobject_cast<FrmDigOutCfg*>(w); return f ? f->CmdInvia : nullptr; },
        [](QWidget* w) { return static_cast<FrmDigOutCfg*>(w)->LbBloccato; },
        [](QWidget* w) { return static_cast<FrmDigOutCfg*>(w)->CkOut1[0]; });

    // Silent once more: the Customer Table opened now says why it is
    // greyed, and the found values are greyed with their block.
    MsgBoxTest::Clear();
    sim->setMute(true);
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto() && !MsgBoxTest::Log().empty(); }, 60000));
    for (QLineEdit* b : {adv->TStep0N, adv->TStep0P, adv->TStep0}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->isEnabled());
        const QImage img = b->grab().toImage();
        EXPECT_NE(img.pixelColor(img.width() - 6, img.height() / 2),
                  QApplication::palette().color(QPalette::Active, QPalette::Base))
            << "white while nothing edits it";
    }
    EXPECT_TRUE(silenzio.match(adv->LbBloccato->text()).hasMatch()) << adv->LbBloccato->text().toStdString();
    QString rigaTabella;
    bool invioTabella = true;
    bool tabella = false;
    nellaFinestra = [&](QWidget* w) {
        auto* t = qobject_cast<FrmTable*>(w);
        if (!t)
            return;
        tabella = true;
        rigaTabella = t->LbDialog->text();
        invioTabella = t->CmdInvia->isEnabled();
        t->CmdEsc->click();
    };
    m->CmdTable->click();
    ASSERT_TRUE(WaitFor([&] { return tabella; }, 10000));
    nellaFinestra = nullptr;
    EXPECT_FALSE(invioTabella);
    EXPECT_TRUE(silenzio.match(rigaTabella).hasMatch()) << rigaTabella.toStdString();
    adv->CmdChiudi->click();
    frmLogin::instance()->Reset();
}


// The device falls silent in the middle of what the user does: found within
// the silence time (two requests given up, three seconds each; the trend's
// stream in three seconds) and a few seconds more, in one box, whatever the
// window in front and whatever runs, also behind a box the program shows.
TEST_F(SilentDevice, IsFoundInEveryWindowAndOperationInOneBox)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 77));
    // Out Of Service and logged in, as the engineer sends a curve.
    sim->setWord(66, 0);
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    ASSERT_TRUE(Accedi(1));
    FrmTable* tabella = FrmTable::instance();
    FrmGraf* grafico = FrmGraf::instance();
    frmOK* ok = frmOK::instance();
    // From the moment the device falls silent.
    QElapsedTimer zitto;
    QTime zittoAlle;
    const auto zittisci = [&] {
        zittoAlle = QTime::currentTime();
        sim->setMute(true);
        zitto.start();
    };
    struct Caso {
        const char* nome;
        std::function<void()> avvia; // silences the device where the case needs it
        std::function<void()> dopo;  // what its window says afterwards
        std::function<void()> chiudi;
    };
    const Caso casi[] = {
        {"curve send, silenced as it starts",
         [&] {
             tabella->show();
             tabella->CmdInvia->click();
             zittisci();
         },
         [&] { EXPECT_EQ(tabella->LbDialog->text(), QStringLiteral("KO - the device stopped answering")); },
         [&] { tabella->hide(); }},
        {"trend window acquiring",
         [&] {
             m->CmdGraph->click();
             ASSERT_TRUE(grafico->isVisible());
             grafico->CmdStartGraf->click();
             ASSERT_TRUE(WaitFor([&] { return grafico->m_bGrafRunning && m->GrafInCorso; }, 30000));
             zittisci();
         },
         [&] { EXPECT_FALSE(m->GrafInCorso); }, [&] { grafico->hide(); }},
        // The notice that closes by itself holds the window for seconds: the
        // device falls silent while it shows.
        {"Download ok notice showing",
         [&] {
             ok->LblStato->clear();
             QTimer quando;
             QObject::connect(&quando, &QTimer::timeout, [&] {
                 if (!zitto.isValid() && ok->isVisible() && ok->LblStato->text() == QStringLiteral("Download ok"))
                     zittisci();
             });
             quando.start(10);
             QTimer::singleShot(0, m->MnuDownload, &QAction::trigger);
             ASSERT_TRUE(WaitFor([&] { return !MsgBoxTest::Log().empty(); }, 90000));
         },
         [] {}, [&] { ok->hide(); }},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty() && !m->DispositivoMuto(); }, 90000));
        MsgBoxTest::Clear();
        MsgBoxTest::SetReadingTime(2000);
        zitto.invalidate();
        c.avvia();
        ASSERT_TRUE(WaitFor([&] { return !MsgBoxTest::Log().empty(); }, 60000));
        ASSERT_TRUE(zitto.isValid());
        const qint64 trovato = zitto.elapsed();
        EXPECT_LE(trovato, 6000 + 9000) << "found " << trovato << " ms after the device fell silent";
        ASSERT_TRUE(WaitFor([&] { return Sonde() > 0 && m->DispositivoMuto(); }, 30000));
        const int sonde = Sonde();
        ASSERT_TRUE(WaitFor([&] { return Sonde() >= sonde + 2; }, 30000)) << "quiet polls after the box";
        const QStringList testi = Messages();
        ASSERT_EQ(testi.size(), 1) << testi.join('|').toStdString();
        EXPECT_TRUE(testi[0].startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
            << testi[0].toStdString();
        SCOPED_TRACE(testi[0].toStdString());
        // Since its last reply: never after it fell silent, whatever the
        // program was showing meanwhile.
        const QTime dalle = QTime::fromString(testi[0].section(QStringLiteral(" since "), 1).left(8),
                                              QStringLiteral("HH:mm:ss"));
        ASSERT_TRUE(dalle.isValid());
        EXPECT_GE(dalle.secsTo(zittoAlle), 0) << "fell silent at " << zittoAlle.toString("HH:mm:ss.zzz").toStdString();
        EXPECT_LE(dalle.secsTo(zittoAlle), 10);
        c.dopo();
        c.chiudi();
        sim->setMute(false);
    }
}

// The device's end of the line closes (its process ended, a USB adapter
// pulled out): the port is lost, not the device silent. One box, the lost
// port's, while the user reads it no silence is told behind it, and none
// after it.
TEST_P(SilentDeviceOnBothLinks, ALineWhoseOtherEndClosesIsALostPortNotASilentDevice)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    const QString linea = sim->devicePath();
    // At the port choice the engineer takes no port.
    choice.link = GetParam().link;
    choice.port = QStringLiteral("NOPORT");
    MsgBoxTest::SetReadingTime(3000);
    // Its port number stays registered, as a process that was killed
    // leaves it.
    sim->closeLine();
    ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1; }, 60000)) << Messages().join('|').toStdString();
    const QStringList testi = Messages();
    ASSERT_EQ(testi.size(), 1) << testi.join('|').toStdString();
    // Lost, not a port that never opened: what to check comes with it.
    EXPECT_EQ(testi[0].toStdString(),
              QStringLiteral("Com Port Error\n\n%1 (%2) was lost.\nCheck the device's cable and its USB adapter "
                             "(plugged in again, an adapter may come back on another port), then choose the "
                             "device's port; or NOPORT to go on without a device.")
                  .arg(Porta(), linea)
                  .toStdString());
    // The advanced window, opened by the engineer logged in, says the same
    // of its locked settings.
    MsgBoxTest::SetReadingTime(0);
    ASSERT_TRUE(Accedi(2));
    m->CmdAdvanced->click();
    FrmAdvanced* adv = FrmAdvanced::instance();
    ASSERT_TRUE(WaitFor([&] { return adv->isVisible() && !adv->LbBloccato->text().isEmpty(); }, 10000));
    EXPECT_EQ(adv->LbBloccato->text(), QStringLiteral("Locked: there is no device (no port is open).\n%1 was lost. "
                                                      "Choose Device > Download to choose a port with a device "
                                                      "on it.")
                                           .arg(Porta()));
    EXPECT_FALSE(m->DispositivoMuto());
    EXPECT_FALSE(m->PortaAperta());
    EXPECT_TRUE(m->TPosPerc->text().isEmpty()) << m->TPosPerc->text().toStdString();
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), -1) << "the service state is not known";
    EXPECT_FALSE(m->LbWarning->text().contains(QStringLiteral("does not answer"))) << m->LbWarning->text().toStdString();
}

// The silent device's line closes while the user reads the silence box:
// the loss takes the box's place (one box for one event, the latest true),
// and nothing of the silence is told after it.
TEST_P(SilentDeviceOnBothLinks, ALossWhileTheSilenceIsToldTakesItsBoxsPlace)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    choice.link = GetParam().link;
    choice.port = QStringLiteral("NOPORT");
    MsgBoxTest::SetReadingTime(4000);
    sim->setMute(true);
    ASSERT_TRUE(LeggiAlBox(1, [&] { sim->closeLine(); }));
    ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1 && MsgBoxTest::Log().size() >= 2; }, 60000))
        << Messages().join('|').toStdString();
    const auto& log = MsgBoxTest::Log();
    ASSERT_EQ(log.size(), 2u) << Messages().join('|').toStdString();
    EXPECT_TRUE(log[0].text.startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())));
    EXPECT_TRUE(log[0].closedByProgram) << "the silence box gave its place to the loss's";
    EXPECT_TRUE(log[1].text.startsWith(QStringLiteral("Com Port Error"))) << log[1].text.toStdString();
    EXPECT_FALSE(log[1].closedByProgram);
    EXPECT_FALSE(m->DispositivoMuto());
    EXPECT_FALSE(m->LbWarning->text().contains(QStringLiteral("does not answer"))) << m->LbWarning->text().toStdString();
}

// A parameter file's set is shown (nothing of it goes to the device), and
// the device on the port falls silent: it is found all the same, in one box
// with the time of its last reply, and the file's set stays shown.
TEST_P(SilentDeviceOnBothLinks, IsFoundWithAParameterFileShown)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    percorso = dir.filePath(QStringLiteral("set.wxp"));
    {
        QFile f(percorso);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\n");
    }
    m->MnuLoad->trigger();
    ASSERT_EQ(General::OrigineDati, 2);
    ASSERT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));
    MsgBoxTest::Clear();
    MsgBoxTest::SetReadingTime(2000);
    // The device still answers while the file is shown: it is not silent.
    const auto richieste = [&] {
        return static_cast<int>(m_link == 0 ? sim->requests().size() : hart->requests().size());
    };
    const int sonde = richieste();
    ASSERT_TRUE(WaitFor([&] { return richieste() > sonde; }, 30000))
        << "the device on the port is not asked anything";
    EXPECT_TRUE(Messages().isEmpty()) << Messages().join('|').toStdString();

    const QTime zittoAlle = QTime::currentTime();
    QElapsedTimer zitto;
    zitto.start();
    sim->setMute(true);
    ASSERT_TRUE(AttendiBox(1));
    EXPECT_LE(zitto.elapsed(), m_link == 0 ? 15000 : 60000) << "found only after " << zitto.elapsed() << " ms";
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 30000));
    const int dopo = richieste();
    ASSERT_TRUE(WaitFor([&] { return richieste() >= dopo + 2; }, 60000)) << "quiet polls after the box";
    const QStringList testi = Messages();
    ASSERT_EQ(testi.size(), 1) << testi.join('|').toStdString();
    const QRegularExpression inizio(
        QStringLiteral("^The device on %1 does not answer since (\\d\\d:\\d\\d:\\d\\d)\\.").arg(Porta()));
    const QRegularExpressionMatch da = inizio.match(testi[0]);
    ASSERT_TRUE(da.hasMatch()) << testi[0].toStdString();
    const QTime dalle = QTime::fromString(da.captured(1), QStringLiteral("HH:mm:ss"));
    EXPECT_GE(dalle.secsTo(zittoAlle), 0);
    EXPECT_LE(dalle.secsTo(zittoAlle), 10);
    EXPECT_EQ(General::OrigineDati, 2) << "the file's set stays shown";
    EXPECT_EQ(m->TKp2P->text(), QStringLiteral("4.5"));
    EXPECT_TRUE(m->LbWarning->text().contains(QStringLiteral("does not answer"))) << m->LbWarning->text().toStdString();
}

// The silence's box says the device is asked again now and then: so it is
// while the box stays open, unanswered. A device that answers meanwhile is
// met at once (its type and its state read, the values and the status line
// follow), and the box, whose event has ended, closes by itself.
TEST_P(SilentDeviceOnBothLinks, ADeviceBackWhileTheBoxIsOpenIsAskedAndMetAndTheBoxCloses)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    // Short link times: the silence is found in seconds.
    TempiLink::TimeoutMs = 400;
    TempiLink::TimeoutHartMs = 300;
    TempiLink::SondaMs = 300;
    // The engineer is away: the box stays open two minutes, unless the
    // program closes it. What happens behind it is watched from a timer,
    // which the box's wait runs as the program's own timers.
    MsgBoxTest::SetReadingTime(120000);
    const auto richieste = [&] { return m_link == 0 ? static_cast<int>(sim->requests().size()) : hart->count(0); };
    int chieste = -1, tipi = 0, stati = 0;
    bool tornato = false;
    QString rigaNelBox;
    QTimer guarda;
    QObject::connect(&guarda, &QTimer::timeout, [&] {
        if (tornato || MsgBoxTest::Log().empty() || !m->DispositivoMuto())
            return;
        if (chieste < 0) {
            chieste = richieste();
            rigaNelBox = m->LbWarning->text();
            return;
        }
        // Asked twice more while the box is open: the device answers again.
        if (richieste() >= chieste + 2) {
            tornato = true;
            tipi = LettureTipo();
            stati = LettureStato();
            sim->setMute(false);
        }
    });
    guarda.start(50);
    sim->setMute(true);
    ASSERT_TRUE(WaitFor(
        [&] {
            return tornato && !MsgBoxTest::Log().empty() && !m->DispositivoMuto() && !m->TPosPerc->text().isEmpty() &&
                   m->CmbStatoServ->currentIndex() >= 0;
        },
        150000))
        << "asked while the box was open: " << tornato << "; " << m->LbWarning->text().toStdString();
    guarda.stop();
    EXPECT_TRUE(rigaNelBox.contains(QStringLiteral("does not answer"))) << rigaNelBox.toStdString();
    EXPECT_TRUE(MsgBoxTest::Log().front().closedByProgram) << "the box closed as its event ended";
    EXPECT_GT(LettureTipo(), tipi) << "its type was read";
    EXPECT_GT(LettureStato(), stati) << "its service state was read";
    EXPECT_FALSE(m->LbWarning->text().contains(QStringLiteral("does not answer"))) << m->LbWarning->text().toStdString();
    EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
}

// A parameter file shown (its status word not the device's) goes through a
// silence of the device, its return, the loss of the port and a new device
// on the port chosen: none of it touches the file's values, so File > Save
// writes back what was loaded.
TEST_P(SilentDeviceOnBothLinks, AFileShownThroughASilenceAndALossIsSavedAsItWasLoaded)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(GetParam().link, GetParam().porta));
    const auto salva = [&](const QString& nome) {
        percorso = dir.filePath(nome);
        MsgBoxTest::QueueAnswer(FrmAlertSav::kRispostaSave); // Save rather than Download
        m->MnuSave->trigger();
        QFile f(dir.filePath(nome));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    };
    // The keys and values of a parameter file, in order.
    const auto valori = [](const QString& testo) { return testo.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts); };
    // The device's set, saved; then its status word and a gain changed in
    // the file, which is loaded.
    QString testo = salva(QStringLiteral("device.wxp"));
    ASSERT_TRUE(testo.contains(QStringLiteral("\r\nStato = "))) << testo.toStdString();
    const QString statoFile = m->Stato == 4 ? QStringLiteral("5") : QStringLiteral("4");
    testo.replace(QRegularExpression(QStringLiteral("\r\nStato = [^\r]*")), QStringLiteral("\r\nStato = ") + statoFile);
    testo.replace(QRegularExpression(QStringLiteral("\r\nKp2P = [^\r]*")), QStringLiteral("\r\nKp2P = 4.5"));
    {
        QFile f(dir.filePath(QStringLiteral("set.wxp")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(testo.toLatin1());
    }
    percorso = dir.filePath(QStringLiteral("set.wxp"));
    m->MnuLoad->trigger();
    ASSERT_EQ(General::OrigineDati, 2);
    ASSERT_EQ(QString::number(m->Stato), statoFile);
    const QStringList caricato = valori(salva(QStringLiteral("loaded.wxp")));
    const auto valore = [](const QStringList& righe, const QString& chiave) {
        for (const QString& r : righe)
            if (r.startsWith(chiave + QStringLiteral(" = ")))
                return r.mid(chiave.size() + 3).trimmed();
        return QString();
    };
    ASSERT_EQ(valore(caricato, QStringLiteral("Stato")), statoFile) << caricato.join('|').toStdString();
    ASSERT_EQ(valore(caricato, QStringLiteral("Kp2P")), QStringLiteral("4.5")) << caricato.join('|').toStdString();

    // Short link times from here: the silence is found in seconds.
    TempiLink::TimeoutMs = 400;
    TempiLink::TimeoutHartMs = 300;
    TempiLink::SondaMs = 300;
    MsgBoxTest::Clear();
    MsgBoxTest::SetReadingTime(1000);
    sim->setMute(true);
    ASSERT_TRUE(AttendiBox(1)) << "the silence's box";
    ASSERT_TRUE(WaitFor([&] { return m->DispositivoMuto(); }, 30000));
    sim->setMute(false);
    ASSERT_TRUE(WaitFor([&] { return !m->DispositivoMuto() && m->CmbStatoServ->currentIndex() >= 0; }, 60000))
        << "met again";
    EXPECT_EQ(valori(salva(QStringLiteral("silence.wxp"))), caricato) << "after the silence";

    // The line goes; a device of the same type is on the port chosen.
    SimActuator nuovo(GetParam().porta + 100, 1);
    std::unique_ptr<SimHart> hartNuovo;
    if (m_link == 1) {
        hartNuovo = std::make_unique<SimHart>(nuovo);
        hartNuovo->setVersions(4.3f, 5.27f, 1, 1, QStringLiteral("PLD 7"));
    }
    choice.link = m_link;
    choice.port = QStringLiteral("COM%1").arg(nuovo.portNumber());
    MsgBoxTest::Clear();
    MsgBoxTest::SetReadingTime(0);
    if (hartNuovo)
        hartNuovo->install();
    ASSERT_TRUE(nuovo.start());
    sim->closeLine();
    ASSERT_TRUE(WaitFor(
        [&] {
            return General::PortCom == nuovo.portNumber() && m->PortaAperta() && !m->TipoDaIdentificare() &&
                   m->CmbStatoServ->currentIndex() >= 0 && !m->RefreshAllParameters;
        },
        90000))
        << General::PortCom << " path " << PortRegistry::DevicePath(General::PortCom).toStdString() << " sim "
        << nuovo.devicePath().toStdString() << " asked " << nuovo.requests().size() << " open " << m->PortaAperta() << " type to tell " << m->TipoDaIdentificare()
        << " state " << m->CmbStatoServ->currentIndex() << " read-back " << m->RefreshAllParameters << " "
        << Messages().join('|').toStdString();
    EXPECT_EQ(General::OrigineDati, 2) << "the file's set stays shown";
    EXPECT_EQ(valori(salva(QStringLiteral("loss.wxp"))), caricato) << "after the loss and the new device";
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, SilentDeviceOnBothLinks,
                         EntrambiILink(71, 72), NomeLink);

TEST_F(SilentDevice, DataRecordingStopsWithItsWordAndTakesNothingOfTheDeviceThatAnswersAgain)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 73));
    ASSERT_NO_FATAL_FAILURE(AvviaRegistrazione());
    FrmCfgRec* rec = FrmCfgRec::instance();
    ASSERT_TRUE(WaitFor([&] { return rec->LbNumRec->text().toInt() >= 2; }, 30000));
    MsgBoxTest::SetReadingTime(3000);
    sim->setMute(true);
    QString statoAlBox;
    ASSERT_TRUE(LeggiAlBox(1, [&] { statoAlBox = rec->LbDescStatusRec->text(); }));
    const int scritti = rec->LbNumRec->text().toInt();
    EXPECT_TRUE(Messages().front().contains(
        QStringLiteral("\n\nData Recording stopped: the device stopped answering.\n%1 keeps the %2 records written "
                       "until then. Start a new recording (Data Recording > Status) once the device answers "
                       "again.\n\n")
            .arg(QDir::toNativeSeparators(percorso))
            .arg(scritti)))
        << Messages().front().toStdString();
    EXPECT_EQ(statoAlBox, QStringLiteral("Recording stopped: the device stopped answering."));
    EXPECT_EQ(rec->CmdSS->text(), QStringLiteral("Start"));
    EXPECT_EQ(RecordNelFile(percorso), scritti);

    sim->setMute(false);
    ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty() && m->CmbStatoServ->currentIndex() >= 0; },
                        60000));
    // Some seconds of live values from the device that answers again.
    const int letture = static_cast<int>(sim->requests().size());
    ASSERT_TRUE(WaitFor([&] { return static_cast<int>(sim->requests().size()) >= letture + 30; }, 30000));
    EXPECT_EQ(rec->StatoRec, 3);
    EXPECT_EQ(rec->LbNumRec->text().toInt(), scritti);
    EXPECT_EQ(RecordNelFile(percorso), scritti) << "nothing of the device met again without the user's choice";
    EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
}

TEST_F(SilentDevice, ADownloadCutBySilenceSaysWhyInTheOneBoxAndOneOnTheSilentDeviceIsNotStarted)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 74));
    frmOK* ok = frmOK::instance();
    ok->hide();
    ok->LblStato->clear();
    MsgBoxTest::SetReadingTime(2000);
    // The device falls silent ten reads into the read-back.
    lettureDopo50 = -1;
    sim->setReadHandler([this](SimActuator& d, int var) {
        if (var == 50)
            lettureDopo50 = 0;
        else if (lettureDopo50 >= 0 && ++lettureDopo50 == 10)
            d.setMute(true);
    });
    // The read-back's wait window is modal: the menu entry returns when it
    // has ended.
    QTimer::singleShot(0, m->MnuDownload, &QAction::trigger);
    ASSERT_TRUE(AttendiBox(1));
    ASSERT_TRUE(WaitFor([&] { return !m->RefreshAllParameters && !FrmWait::instance()->isVisible(); }, 30000));
    const QString box = Messages().front();
    EXPECT_TRUE(box.startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral("\n\nDownload aborted: the device stopped answering.\nThe device on %1 "
                                            "stopped answering during the read-back: the values shown are not all "
                                            "read from it. Once the device answers again, it is read as at the "
                                            "start, its parameters too.\n\n")
                                 .arg(Porta())))
        << box.toStdString();
    EXPECT_TRUE(ok->LblStato->text().isEmpty() || !ok->isVisible()) << ok->LblStato->text().toStdString();
    EXPECT_NE(ok->LblStato->text(), QStringLiteral("Download failed"));

    // Device > Download while it is silent: one word, nothing started.
    const int sonde = Sonde();
    ASSERT_TRUE(WaitFor([&] { return Sonde() > sonde; }, 30000)) << "the box has been read";
    m->MnuDownload->trigger();
    ASSERT_TRUE(AttendiBox(2));
    EXPECT_TRUE(Messages().at(1).startsWith(
        QStringLiteral("Download not started: the device on %1 does not answer since ").arg(Porta())))
        << Messages().at(1).toStdString();
    EXPECT_FALSE(m->RefreshAllParameters);
    EXPECT_EQ(Messages().size(), 2) << Messages().join('|').toStdString();
}

// The engineer, logged in, gives commands and opens editors while the
// device is silent: each says the one word that nothing was sent and why,
// the editors before they open, and nothing is asked of the device.
TEST_F(SilentDevice, CommandsAndEditorsSayTheOneWordBeforeAnyEditorOpens)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 76));
    ASSERT_TRUE(Accedi(2));
    FrmAdvanced* adv = FrmAdvanced::instance();
    // An editor that opened would be counted and closed; the advanced window
    // stays open, modal, for the whole test.
    EditoriContati editori;
    m->CmdAdvanced->click();
    ASSERT_TRUE(adv->isVisible());
    sim->setMute(true);
    ASSERT_TRUE(AttendiBox(1)) << "the silence's box";
    ASSERT_TRUE(m->DispositivoMuto());
    const QRegularExpression parola(
        QStringLiteral("^Nothing was sent: the device on %1 does not answer since \\d\\d:\\d\\d:\\d\\d\\.\\n")
            .arg(Porta()));
    struct Comando {
        const char* nome;
        std::function<void()> dai;
    };
    const Comando comandi[] = {
        {"Ack", [&] { m->CmdAck->click(); }},
        {"service-state list", [&] { QTest::keyClick(m->CmbStatoServ, Qt::Key_Down); }},
        {"LCD Contrast", [&] { QTest::mouseDClick(m->TLCDContrast, Qt::LeftButton); }},
        {"advanced Gain", [&] { QTest::mouseDClick(adv->TUsrGain, Qt::LeftButton); }},
    };
    for (const Comando& c : comandi) {
        SCOPED_TRACE(c.nome);
        MsgBoxTest::Clear();
        const size_t richieste = sim->requests().size();
        editori.aperti = 0;
        c.dai();
        ASSERT_TRUE(WaitFor([] { return !MsgBoxTest::Log().empty(); }, 10000)) << "no word";
        Pump(200);
        ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
        EXPECT_TRUE(parola.match(Messages().front()).hasMatch()) << Messages().front().toStdString();
        EXPECT_EQ(editori.aperti, 0) << "an editor opened";
        // Its type, or, once that went unanswered, another variable it
        // answered: reads only.
        for (size_t k = richieste; k < sim->requests().size(); ++k)
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9A-F]{4}0$"))
                            .match(QString::fromLatin1(sim->requests()[k]))
                            .hasMatch())
                << "only the quiet poll of a silent device: " << sim->requests()[k].toStdString();
    }
    adv->CmdChiudi->click();
    frmLogin::instance()->Reset();
}

// High-speed link: the device falls silent at the upload's first write. The
// write given up is the device's silence, not a value it refused: one box,
// the silence's, the upload ended with it, and the windows locked as for a
// silent device.
TEST_F(SilentDevice, AnUploadCutBySilenceIsTheOneSilenceBox)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 79));
    sim->setWord(66, 0);
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    ASSERT_TRUE(Accedi(1));
    ASSERT_EQ(m->LbWarning->text(), QStringLiteral("Changing Parameters The System Can MOVE!"));
    // From the first write of the upload on, nothing answers.
    auto muto = std::make_shared<std::atomic<bool>>(false);
    QElapsedTimer zitto;
    sim->setRequestHandler([muto](SimActuator&, int, char op, const QByteArray&, QByteArray&) {
        if (op == '1')
            muto->store(true);
        return muto->load();
    });
    UploadSet::Valido();
    UploadVars::VerificaParametriUpload(false, false);
    ASSERT_GT(UploadVars::NumUpload, 0);
    MsgBoxTest::SetReadingTime(2000);
    m->UploadParametri(false);
    ASSERT_TRUE(WaitFor([&] { return muto->load(); }, 30000)) << "no write went out";
    zitto.start();
    // Read while the user reads the box: the status line says why.
    QString avviso;
    ASSERT_TRUE(LeggiAlBox(1, [&] { avviso = m->LbWarning->text(); }));
    EXPECT_LE(zitto.elapsed(), 15000);
    EXPECT_TRUE(avviso.contains(QStringLiteral("does not answer"))) << avviso.toStdString();
    ASSERT_TRUE(WaitFor([&] { return !m->UploadParameters && m->DispositivoMuto(); }, 30000));
    const int sonde = Sonde();
    ASSERT_TRUE(WaitFor([&] { return Sonde() >= sonde + 2; }, 30000)) << "quiet polls after the box";
    const QStringList testi = Messages();
    ASSERT_EQ(testi.size(), 1) << testi.join('|').toStdString();
    EXPECT_TRUE(testi[0].startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
        << testi[0].toStdString();
    EXPECT_TRUE(m->LbWarning->text().contains(QStringLiteral("does not answer"))) << m->LbWarning->text().toStdString();
    EXPECT_NE(m->LbWarning->text(), QStringLiteral("Changing Parameters The System Can MOVE!"));
    sim->setRequestHandler(nullptr);
}

TEST_F(SilentDevice, AnUploadsReadBackOnADeviceGoneSilentSaysSoInTheOneBox)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(1, 75));
    sim->setWord(66, 0); // Out Of Service: the device takes the set
    // The upload's writes go only once the program has read that state.
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 30000));
    upload = std::make_unique<SimUpload>(*sim);
    SimUpload& up = *upload;
    up.installHart(*hart);
    // The device falls silent early in the read-back after the upload: at
    // the first request after the closing 142 that reaches the hook.
    const SimHart::CommandHandler scritture = hart->commandHandler();
    hart->setCommandHandler([this, scritture](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        if (command != 142 && upload->hartCommits() > 0)
            sim->setMute(true);
        return scritture(command, data, payload, rc);
    });
    UploadSet::Valido();
    RiempiListeAssegnazioneHart();
    frmOK::instance()->LblStato->clear();
    MsgBoxTest::SetReadingTime(2000);
    EXPECT_TRUE(m->UploadParametriHART(false));
    EXPECT_EQ(up.hartCommits(), 1) << frmOK::instance()->LblStato->text().toStdString();
    ASSERT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();
    const QString box = Messages().front();
    EXPECT_TRUE(box.startsWith(QStringLiteral("The device on %1 does not answer since ").arg(Porta())))
        << box.toStdString();
    EXPECT_TRUE(box.contains(QStringLiteral(
        "\n\nThe upload went through, but the read-back after it did not: the device on %1 stopped answering, and "
        "the boxes show the values sent, which the device may hold rounded.\nOnce the device answers again, choose "
        "Device > Download to read it.\n\n").arg(Porta())))
        << box.toStdString();
    EXPECT_FALSE(frmOK::instance()->isVisible()) << frmOK::instance()->LblStato->text().toStdString();
    EXPECT_FALSE(m->RefreshAllParameters);
    EXPECT_TRUE(m->TPosPerc->text().isEmpty());
    EXPECT_EQ(m->CmbStatoServ->currentIndex(), -1);
}

} // namespace
