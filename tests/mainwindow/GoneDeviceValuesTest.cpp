// What the device reports as it runs goes with it, in every window: after a
// lost port or a silent device every box, label, bar and lamp that a live
// refresh or a window's own read wrote is empty or looks unknown. The widgets
// are found by what the live refresh and the windows' own reads change in all
// the windows while the device's readings move (every value the device was
// asked that is not a parameter of the upload), and from the HART decoder
// itself: fed a reply of every command, the live values it writes are those
// it marks, and the run must have asked each of them of the device; so a box
// or a command added later is held to the same rule. The diagnostic report
// made after the loss carries none of them. Also: the
// lamps at a start with no device look unknown, a file's set shows no live
// value, and the status line says no device, or the login, where nothing
// moves or nothing can be changed.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "ReplyFrames.h"
#include "advanced/FrmAdvanced.h"
#include "common/ValoriVivi.h"
#include "device/UploadVars.h"
#include "link/FrmDbgCom.h"
#include "link/TempiLink.h"
#include "link/clsPacket.h"
#include "records/FrmDiagno.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmOK.h"
#include "platform/ShapeLamp.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QComboBox>
#include <QProgressBar>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <numeric>
#include <set>

namespace {

// The look of a lamp whose state is not known, as after a loss.
const QColor kIgnoto(0xA0, 0xA0, 0xA0);

const QString kMuovi = QStringLiteral("Changing Parameters The System Can MOVE!");
const QString kLogin = QStringLiteral("To Change Parameters Log In (Password > Login)");
const QString kFileSenzaDispositivo = QStringLiteral("Parameters From A File: No Device Connected");

// What a widget shows, as its user reads it; empty when it shows nothing.
QString Aspetto(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e->text();
    if (auto* l = qobject_cast<QLabel*>(w))
        return l->text();
    if (auto* b = qobject_cast<QProgressBar*>(w))
        return b->value() < b->minimum() ? QString() : QStringLiteral("bar at %1").arg(b->value());
    if (auto* s = qobject_cast<ShapeLamp*>(w))
        return s->fillColor() == kIgnoto ? QString() : QStringLiteral("lamp ") + s->fillColor().name();
    return {};
}

// The widget as a failure names it: its window, and its name or else its
// frame's title.
QString Nome(QWidget* w)
{
    QString nome = w->objectName();
    for (QWidget* p = w->parentWidget(); nome.isEmpty() && p; p = p->parentWidget())
        if (auto* g = qobject_cast<QGroupBox*>(p))
            nome = QStringLiteral("%1 in \"%2\"").arg(w->metaObject()->className(), g->title());
    return QString::fromLatin1(w->window()->metaObject()->className()) + QLatin1Char('.') +
           (nome.isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : nome);
}

// A minimal parameter set of a pneumatic actuator, as a file.
bool ScriviFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write("TipoAppli = 1\r\nSwYv = 1\r\nKp2P = 4.5\r\n") > 0;
}

// The diagnostic report's rows: each label with the value beside it, in
// the order written.
std::vector<std::pair<QString, QString>> RigheReport(const QByteArray& documento)
{
    static const QRegularExpression riga(QStringLiteral("\\\\par([^\\r\\n]*)\\r\\n\\}\\{\\\\i\\\\f2\\\\fs22[^ ]* ([^}]*)\\}"));
    std::vector<std::pair<QString, QString>> righe;
    for (const auto& m : riga.globalMatch(QString::fromLatin1(documento)))
        righe.emplace_back(m.captured(1).trimmed(), m.captured(2).trimmed());
    return righe;
}

QByteArray LeggiFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A HART slave reply of `command` (short frame, polling address 0) with
// response code 0 and device status 0 before `dati`.
QByteArray RispostaHart(int command, const QByteArray& dati)
{
    const QByteArray corpo = QByteArray(2, '\0') + dati;
    QByteArray f;
    f += char(0x06);
    f += char(0x80);
    f += char(command);
    f += char(corpo.size());
    f += corpo;
    uint8_t x = 0;
    for (char c : f)
        x ^= static_cast<uint8_t>(c);
    return QByteArray(2, char(0xFF)) + f + static_cast<char>(x);
}

struct Caso {
    const char* nome;
    int link; // 0 high-speed, 1 HART
    bool silenzio; // the device falls silent; else its line closes
    int porta;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.nome;
}

class GoneDeviceValues : public ConnectedStartupFixture, public ::testing::WithParamInterface<Caso> {
protected:
    void TearDown() override
    {
        m->OsservaRisposta = nullptr;
        frmOK::instance()->hide();
        ConnectedStartupFixture::TearDown();
    }

    // The engineer works at the main window: over HART its live refresh
    // runs while it is in front.
    static void InFronte(QWidget* w)
    {
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    }

    void Avvia()
    {
        const Caso& c = GetParam();
        // What this test finds marked live is what its own run marked: no
        // mark is left from an earlier test in the same process.
        QStringList segnati;
        for (QWidget* w : QApplication::allWidgets())
            if (ValoriVivi::Segnato(w))
                segnati << Nome(w);
        ASSERT_TRUE(segnati.isEmpty()) << segnati.join(", ").toStdString();
        ASSERT_TRUE(AvviaCollegato(c.link, 1, c.porta));
        // The variables whose replies the decoder read in this run.
        m->OsservaRisposta = [this](int32_t var, const QString&) { risposte.insert(var); };
        ASSERT_TRUE(MostraFinoAFineAvvio());
        ASSERT_NO_FATAL_FAILURE(InFronte(m));
        ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty(); }, 60000));
        ASSERT_TRUE(Accedi(2));
        ASSERT_NO_FATAL_FAILURE(InFronte(m));
    }

    // The widgets that show the program's own state, not the device's: the
    // link lamps (the blink timer paints the link alive or lost), the HART
    // command last sent and its link error, the communication window's
    // counts and the wait window's progress.
    bool DelProgramma(QWidget* w) const
    {
        return w == m->Shape1 || w == FrmGraf::instance()->ShLed || w == m->txtComando || w == m->txtErrorCode ||
               w == m->lblDebugBuf || w == m->txtResponseCode || w == m->txtDeviceStatus ||
               // captions that name the unit a value comes in
               w == m->LbTPressLimInf || w == FrmDiagno::instance()->LblTemperature ||
               w == FrmDiagno::instance()->lblDeltaPressure ||
               w->window() == FrmDbgCom::instance() || w->window() == FrmWait::instance();
    }

    // What every window shows: each text box, label, bar and lamp that is
    // not kept hidden.
    std::map<QWidget*, QString> Istantanea() const
    {
        std::map<QWidget*, QString> foto;
        for (QWidget* w : QApplication::allWidgets()) {
            const bool tipo = qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) ||
                              qobject_cast<QProgressBar*>(w) || qobject_cast<ShapeLamp*>(w);
            if (tipo && !w->isHidden() && !DelProgramma(w))
                foto[w] = Aspetto(w);
        }
        return foto;
    }

    // Keeps what changed since `prima` among the widgets a live refresh
    // wrote.
    void Raccogli(const std::map<QWidget*, QString>& prima)
    {
        for (const auto& [w, ora] : Istantanea()) {
            const auto it = prima.find(w);
            if (it != prima.end() && it->second != ora)
                scritti.insert(w);
        }
    }

    int Letture(int var) const { return sim->requestCount(SimActuator::Hex(var, 4) + "0"); }

    // High-speed link: the live refresh of what is in front runs a few
    // rounds (its first round may read parameters too); then every single
    // value the device was asked for in the next rounds moves on by one (the
    // records of several values move by themselves), and the refresh runs
    // until it has read each again.
    void LettureCheMuovono()
    {
        const int giri = Letture(700);
        ASSERT_TRUE(WaitFor([&] { return Letture(700) >= giri + 3; }, 60000));
        sim->clearLog();
        ASSERT_TRUE(WaitFor([&] { return Letture(700) >= 3; }, 60000));
        std::set<int> chieste;
        for (const QByteArray& r : sim->requests())
            if (r.size() == 5 && r.endsWith('0'))
                chieste.insert(r.left(4).toInt(nullptr, 16));
        const auto prima = Istantanea();
        std::vector<int> mosse;
        for (int var : chieste) {
            const QByteArray d = sim->data(var);
            bool ok = false;
            const qint64 v = d.toLongLong(&ok, 16);
            if ((d.size() != 4 && d.size() != 8) || !ok)
                continue;
            const qint64 massimo = d.size() == 4 ? 0xFFFF : 0xFFFFFFFFLL;
            sim->setData(var, SimActuator::Hex(v < massimo ? v + 1 : v - 1, static_cast<int>(d.size())));
            mosse.push_back(var);
        }
        sim->clearLog();
        ASSERT_TRUE(WaitFor(
            [&] {
                for (int var : mosse)
                    if (Letture(var) < 2)
                        return false;
                return Letture(700) >= 2;
            },
            60000));
        Raccogli(prima);
    }

    // High-speed link: what the advanced window reads once, as each of its
    // tabs opens (its settings, and readings such as the motor's step
    // errors and counts), read again with every reading the device gave
    // moved on by one. The device's parameters are those the program's own
    // upload check would write back; every other value read is a reading.
    void LettureProprieDelleFinestre()
    {
        UploadVars::VerificaParametriUpload(true, false);
        std::set<int> parametri;
        for (int i = 0; i < UploadVars::NumUpload; ++i)
            parametri.insert(UploadVars::ListaUpload[static_cast<size_t>(i)].NumPar & 0xFFFF);
        ASSERT_GT(parametri.size(), 20u) << "the upload check listed no parameters";
        FrmAdvanced* adv = FrmAdvanced::instance();
        auto ogniScheda = [&](const std::function<void(int)>& fai) {
            for (int tab = 0; tab < adv->SSTab1->count(); ++tab) {
                if (!adv->SSTab1->isTabVisible(tab))
                    continue;
                adv->SSTab1->setCurrentIndex(tab);
                fai(tab);
            }
        };
        // Each tab opened: what it reads at its opening.
        std::set<int> lette;
        sim->clearLog();
        ogniScheda([&](int) {
            const int giri = Letture(700);
            ASSERT_TRUE(WaitFor([&] { return Letture(700) >= giri + 2; }, 60000));
        });
        for (const QByteArray& r : sim->requests())
            if (r.size() == 5 && r.endsWith('0'))
                lette.insert(r.left(4).toInt(nullptr, 16));
        std::vector<int> mosse;
        // Settings the user keeps in a window of their own, outside the
        // parameter set: the wave generator's channels (its own file) and
        // the probe constant (its editor writes it with the probe type);
        // and what a parameter file holds beside the set the upload lists
        // (the part number, the pressure sensor's position): a file shown
        // keeps them.
        auto impostazione = [](int var) {
            return (var >= 300 && var <= 373) || var == 58 || var == 260 || var == 145 || var == 263;
        };
        for (int var : lette) {
            if (parametri.count(var) || impostazione(var) || var == 153 || var == 118 || var == 143)
                continue;
            const QByteArray d = sim->data(var);
            bool ok = false;
            const qint64 v = d.toLongLong(&ok, 16);
            if ((d.size() != 4 && d.size() != 8) || !ok)
                continue;
            const qint64 massimo = d.size() == 4 ? 0x7FFF : 0x7FFFFFFFLL;
            sim->setData(var, SimActuator::Hex(v < massimo ? v + 1 : v - 1, static_cast<int>(d.size())));
            mosse.push_back(var);
        }
        ASSERT_FALSE(mosse.empty());
        const auto prima = Istantanea();
        sim->clearLog();
        ogniScheda([&](int) {
            const int giri = Letture(700);
            ASSERT_TRUE(WaitFor([&] { return Letture(700) >= giri + 2; }, 60000));
        });
        for (int var : mosse)
            EXPECT_GE(Letture(var), 1) << "variable " << var << " was not read again";
        Raccogli(prima);
    }

    // HART: the simulated valve moves to a place `passo` sets (its
    // positions, set-point and pressures change) and errors are set, and
    // the refresh that `aggiorna` waits for (or runs) reads them.
    void LettureHartCheMuovono(float passo, const std::function<void()>& aggiorna)
    {
        const auto prima = Istantanea();
        // The simulated valve goes where the step says and stands there:
        // position, set-point and pressures read anew.
        const int posizione = static_cast<int>((50.0f + passo * 10.0f) * 100.0f);
        sim->setTargetPosition(posizione);
        ASSERT_TRUE(WaitFor([&] { return sim->word(216) == posizione; }, 20000));
        hart->setErrors(2, 3, 0);
        aggiorna();
        if (!HasFatalFailure())
            Raccogli(prima);
    }

    void RefreshHartPrincipale()
    {
        const int giri = hart->count(48);
        ASSERT_TRUE(WaitFor([&] { return hart->count(48) >= giri + 2; }, 60000));
    }

    // Every window's live values while the device answers: the main window
    // on its own, then the advanced window in front on each of its tabs.
    void RaccogliOvunque()
    {
        FrmAdvanced* adv = FrmAdvanced::instance();
        if (GetParam().link == 0) {
            ASSERT_NO_FATAL_FAILURE(LettureCheMuovono());
            m->CmdAdvanced->click();
            ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
            ASSERT_NO_FATAL_FAILURE(InFronte(adv));
            for (int tab = 0; tab < adv->SSTab1->count(); ++tab) {
                SCOPED_TRACE(adv->SSTab1->tabText(tab).toStdString());
                adv->SSTab1->setCurrentIndex(tab);
                ASSERT_NO_FATAL_FAILURE(LettureCheMuovono());
            }
            ASSERT_NO_FATAL_FAILURE(LettureProprieDelleFinestre());
            ASSERT_NO_FATAL_FAILURE(ContatoriScaricati());
        } else {
            // Tag, descriptor and identifier come with Device > Download.
            m->MnuDownload->trigger();
            ASSERT_EQ(frmOK::instance()->LblStato->text(), QStringLiteral("Download ok"));
            frmOK::instance()->hide();
            ASSERT_NO_FATAL_FAILURE(InFronte(m));
            ASSERT_NO_FATAL_FAILURE(LettureHartCheMuovono(1.0f, [&] { RefreshHartPrincipale(); }));
            m->CmdAdvanced->click();
            ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
            ASSERT_NO_FATAL_FAILURE(LettureHartCheMuovono(2.0f, [&] { adv->CmdRefresh2->click(); }));
            ASSERT_NO_FATAL_FAILURE(ContatoriScaricati());
            ASSERT_NO_FATAL_FAILURE(TrendHart());
            // Back at the main window, whose refresh meets the device going.
            ASSERT_NO_FATAL_FAILURE(InFronte(m));
        }
    }

    // The device goes: silent on its open port, or its line closed and no
    // port chosen instead.
    void DispositivoVia()
    {
        const Caso& c = GetParam();
        if (c.silenzio) {
            // What is checked is what the silence empties, not how long a
            // request is waited for.
            TempiLink::TimeoutMs = 400;
            TempiLink::TimeoutHartMs = 400;
            sim->setMute(true);
            ASSERT_TRUE(WaitFor([&] { return !MsgBoxTest::Log().empty(); }, 90000));
            ASSERT_TRUE(Messages().front().startsWith(
                QStringLiteral("The device on COM%1 does not answer since ").arg(c.porta)))
                << Messages().front().toStdString();
        } else {
            choice.link = c.link;
            choice.port = QStringLiteral("NOPORT");
            sim->closeLine();
            ASSERT_TRUE(WaitFor([&] { return General::PortCom == -1; }, 60000)) << Messages().join('|').toStdString();
        }
    }

    // What every widget of the kinds a decoder writes shows, hidden or not.
    std::map<QWidget*, QString> Tutti() const
    {
        std::map<QWidget*, QString> foto;
        for (QWidget* w : QApplication::allWidgets())
            if (qobject_cast<QLineEdit*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QProgressBar*>(w) ||
                qobject_cast<ShapeLamp*>(w))
                foto[w] = Aspetto(w);
        return foto;
    }

    // What a decoder itself writes, fed `nutri(numero, giro)` for each
    // number in three rounds of different data: the widgets each number's
    // reply writes. What it wrote is undone after it (the polling address
    // above all, which the next test's link would use).
    std::map<int, std::set<QWidget*>> ScrittiDalDecoder(const std::vector<int>& numeri,
                                                        const std::function<void(int, int)>& nutri)
    {
        std::map<int, std::set<QWidget*>> scrittiDa;
        std::map<QLineEdit*, QString> testi;
        std::map<QComboBox*, int> liste;
        for (QWidget* w : QApplication::allWidgets()) {
            if (auto* e = qobject_cast<QLineEdit*>(w))
                testi[e] = e->text();
            else if (auto* c = qobject_cast<QComboBox*>(w))
                liste[c] = c->currentIndex();
        }
        const auto ripristina = qScopeGuard([&] {
            General::AggiornamentoInCorso = true;
            for (const auto& [e, t] : testi)
                e->setText(t);
            for (const auto& [c, i] : liste)
                c->setCurrentIndex(i);
            General::AggiornamentoInCorso = false;
        });
        for (int giro = 0; giro < 3; ++giro) {
            for (int numero : numeri) {
                const auto prima = Tutti();
                nutri(numero, giro);
                for (const auto& [w, ora] : Tutti()) {
                    const auto it = prima.find(w);
                    if (it != prima.end() && it->second != ora && !DelProgramma(w))
                        scrittiDa[numero].insert(w);
                }
            }
        }
        return scrittiDa;
    }

    // The HART decoder, fed a reply of every command. The first byte selects
    // what a reply carries (a counter, a band, a variable's code); the rest
    // differ from command to command, so that commands that share a branch
    // each change what it writes.
    std::map<int, std::set<QWidget*>> ScrittiDalDecoderHart()
    {
        clsPacket pk;
        QByteArray risposta;
        pk.SetPortHandle(0);
        pk.SetScambio([&](const unsigned char*, uint8_t, unsigned char* rep, int32_t& len, int32_t, int32_t) {
            len = static_cast<int32_t>(risposta.size());
            std::memcpy(rep, risposta.constData(), static_cast<size_t>(len));
            return 0;
        });
        std::vector<int> comandi(256);
        std::iota(comandi.begin(), comandi.end(), 0);
        return ScrittiDalDecoder(comandi, [&](int cmd, int giro) {
            QByteArray dati(1, char(giro));
            for (int k = 1; k < 45; ++k)
                dati += char(0x21 + (k * (3 + 2 * giro) + cmd + giro * 17) % 90);
            risposta = RispostaHart(cmd, dati);
            int16_t p = static_cast<int16_t>(giro);
            pk.Prepare(static_cast<int16_t>(cmd), p);
            pk.Complete(static_cast<int16_t>(cmd), QStringLiteral("0"), false);
            pk.SendRec(static_cast<int16_t>(cmd), QStringLiteral("0"), false, 0);
        });
    }

    // The high-speed decoder, fed a reply of every variable of its blocks
    // (0 to 1023, 2000 to 2127, 5000 to 5007), as the receiver hands a
    // checked frame to it: eight fields that differ from variable to
    // variable.
    std::map<int, std::set<QWidget*>> ScrittiDalDecoderAltaVelocita()
    {
        std::vector<int> variabili;
        for (const auto& [da, a] : {std::pair{0, 1023}, std::pair{2000, 2127}, std::pair{5000, 5007}})
            for (int v = da; v <= a; ++v)
                variabili.push_back(v);
        return ScrittiDalDecoder(variabili, [&](int var, int giro) {
            QString dati;
            for (int k = 0; k < 8; ++k)
                dati += ReplyFrames::Hex4((giro + 1) * 1000 + k * 37 + var % 97);
            General::BufferRx = ReplyFrames::Frame(var, dati);
            m->GestioneCmdIN();
        });
    }

    // Every live value a decoder writes (what it marks, fed its replies) was
    // read in this run by one of the numbers that write it (`letto`), and
    // was empty once the device went (`dopo`).
    void OgniValoreVivoDelDecoder(const std::map<int, std::set<QWidget*>>& scrittiDa,
                                  const std::function<bool(int)>& letto, const std::map<QWidget*, QString>& dopo)
    {
        std::map<QWidget*, std::set<int>> numeriDi;
        for (const auto& [n, ws] : scrittiDa)
            for (QWidget* w : ws)
                if (ValoriVivi::Segnato(w))
                    numeriDi[w].insert(n);
        EXPECT_GE(numeriDi.size(), 20u) << "the decoder wrote too few live values to judge";
        QStringList maiLetti, nonVuoti;
        for (const auto& [w, numeri] : numeriDi) {
            QString elenco;
            bool chiesto = false;
            for (int n : numeri) {
                elenco += QStringLiteral(" %1").arg(n);
                chiesto = chiesto || letto(n);
            }
            if (!chiesto)
                maiLetti << Nome(w) + QStringLiteral(" (by") + elenco + QLatin1Char(')');
            const auto it = dopo.find(w);
            if (it != dopo.end() && !it->second.isEmpty())
                nonVuoti << Nome(w) + QStringLiteral(" showed ") + it->second;
        }
        EXPECT_TRUE(maiLetti.isEmpty()) << "never read in the run: " << maiLetti.join(", ").toStdString();
        EXPECT_TRUE(nonVuoti.isEmpty()) << nonVuoti.join(" | ").toStdString();
        // The decoder's own writes are no device's.
        ValoriVivi::Svuota();
    }

    // Diagnostic > Download: the device's counters and statistics, read
    // into the diagnostic window.
    void ContatoriScaricati()
    {
        FrmDiagno* diagno = FrmDiagno::instance();
        diagno->show();
        const auto prima = Istantanea();
        diagno->CmdDownload->click();
        ASSERT_TRUE(WaitFor([&] { return !m->DownloadDiagno && !diagno->TinService->text().isEmpty(); }, 60000));
        Raccogli(prima);
        diagno->hide();
    }

    // HART: the trend window reads a few points of the device's recording
    // (159 starts it, 160 reads its points), then the user stops it.
    void TrendHart()
    {
        FrmGraf* g = FrmGraf::instance();
        sim->setHartRecordingPeriod(20);
        g->show();
        const auto prima = Istantanea();
        g->CmdStartGraf->click();
        ASSERT_TRUE(WaitFor([&] { return hart->count(160) >= 3 || !g->m_bGrafRunning; }, 60000));
        if (g->m_bGrafRunning)
            g->CmdStartGraf->click();
        ASSERT_TRUE(WaitFor([&] { return !g->m_bGrafRunning; }, 60000));
        Raccogli(prima);
        g->hide();
    }

    // The diagnostic report as the user writes it (File > Report), the
    // advanced window closed.
    QByteArray Report(const QString& path)
    {
        FrmAdvanced::instance()->CmdChiudi->click();
        InFronte(m);
        {
            UtenteFile utente(QStringList{path});
            m->mnuReport->trigger();
        }
        frmOK::instance()->hide();
        return LeggiFile(path);
    }

    std::set<QWidget*> scritti;
    std::set<int> risposte;
};

TEST_P(GoneDeviceValues, EveryLiveValueOfEveryWindowIsEmptyOrUnknownOnceTheDeviceGoes)
{
    ASSERT_NO_FATAL_FAILURE(Avvia());
    ASSERT_NO_FATAL_FAILURE(RaccogliOvunque());

    // Each widget the live refresh wrote is known as live.
    QStringList ignoti;
    for (QWidget* w : scritti)
        if (!ValoriVivi::Segnato(w))
            ignoti << Nome(w);
    EXPECT_TRUE(ignoti.isEmpty()) << ignoti.join(", ").toStdString();
    EXPECT_GE(scritti.size(), 10u) << "the live refresh changed too little to judge";

    // What the user reads of the device that goes, by window.
    FrmAdvanced* adv = FrmAdvanced::instance();
    std::vector<std::pair<const char*, QWidget*>> letti = {
        {"actual position", m->TPosPerc}, {"position bar", m->ProgBarActPos},
        {"set-point bar", m->ProgBarReqPos}, {"Pressure tab PI", adv->TPress[0]},
        {"Pressure tab PA", adv->TPress[1]}, {"Pressure tab PB", adv->TPress[2]},
        {"alarm counter 1", FrmDiagno::instance()->txtAllCnt[1]}, {"Total Travel", FrmDiagno::instance()->TTotaldm},
        {"In Service time", FrmDiagno::instance()->TinService}};
    if (GetParam().link == 0) {
        letti.insert(letti.end(), {{"CFG Time", m->txtTime}, {"MicroPulse", adv->TBalluff}, {"Probe FB", adv->TFBLvdt},
                                   {"SOV feedback 1", adv->ShEvFb[0]}, {"SOV feedback 2", adv->ShEvFb[1]},
                                   {"SOV feedback 3", adv->ShEvFb[2]}, {"supply voltage", m->TVI},
                                   {"Max Step Error", adv->TErrStep}, {"Last Step Error", adv->TLastStepErr},
                                   {"Motor Steps", adv->TKStepsM}, {"Aligned Steps", adv->TKSteps},
                                   {"Spool Range", adv->TxtSpoolRange}});
    } else {
        letti.insert(letti.end(), {{"HART Tag", m->txtHARTTag}, {"HART Descriptor", m->txtHARTDesc},
                                   {"Device Identifier", m->txtDeviceIdentifier},
                                   {"HART Message", m->txtHARTMessage}, {"Long Address", m->txtLongAddress},
                                   {"status byte 0", m->txtData[0]}, {"status byte 3", m->txtData[3]}});
    }
    for (const auto& [cosa, w] : letti)
        ASSERT_FALSE(Aspetto(w).isEmpty()) << cosa << " shows nothing while the device answers";

    // The diagnostic report while the device answers, and what the live
    // widgets and every other box show then.
    QTemporaryDir cartella;
    const auto fotoPrima = Tutti();
    const auto righePrima = RigheReport(Report(cartella.filePath(QStringLiteral("prima.rtf"))));
    ASSERT_FALSE(righePrima.empty());
    if (GetParam().link == 0) {
        // Over the high-speed link the device goes while the advanced
        // window refreshes in front.
        m->CmdAdvanced->click();
        ASSERT_TRUE(WaitFor([&] { return adv->isVisible(); }));
        ASSERT_NO_FATAL_FAILURE(InFronte(adv));
    }

    ASSERT_NO_FATAL_FAILURE(DispositivoVia());
    const auto fotoDopo = Tutti();
    const auto righeDopo = RigheReport(Report(cartella.filePath(QStringLiteral("dopo.rtf"))));

    QStringList rimasti;
    auto guarda = [&](QWidget* w, const QString& nome) {
        const QString resta = Aspetto(w);
        if (!resta.isEmpty())
            rimasti << nome + QStringLiteral(" shows ") + resta;
    };
    for (QWidget* w : scritti)
        guarda(w, Nome(w));
    for (const auto& [cosa, w] : letti)
        guarda(w, QString::fromLatin1(cosa));
    EXPECT_TRUE(rimasti.isEmpty()) << rimasti.join(" | ").toStdString();
    EXPECT_EQ(Messages().size(), 1) << Messages().join('|').toStdString();

    // The report after the loss carries no value of the device that went:
    // a row that showed what a live widget showed, and what no other box
    // showed, is empty; so are the motor's diagnostics.
    std::set<QString> viviPrima, altriPrima;
    for (const auto& [w, testo] : fotoPrima) {
        if (testo.trimmed().isEmpty())
            continue;
        // A short value ("0", "20") may be any box's.
        if (testo.trimmed().size() < 4)
            continue;
        (ValoriVivi::Segnato(w) || scritti.count(w) ? viviPrima : altriPrima).insert(testo.trimmed());
    }
    const std::set<QString> diagnosi = {QStringLiteral("Motor Steps :"), QStringLiteral("Aligned Steps :"),
                                        QStringLiteral("Max Step Error :"), QStringLiteral("Last Step Error :"),
                                        QStringLiteral("Long Frame Address :")};
    ASSERT_EQ(righeDopo.size(), righePrima.size());
    QStringList nelReport;
    int righeVive = 0;
    for (size_t i = 0; i < righePrima.size(); ++i) {
        const auto& [etichetta, valore] = righePrima[i];
        const bool viva = (viviPrima.count(valore) && !altriPrima.count(valore)) || diagnosi.count(etichetta);
        righeVive += viva && !valore.isEmpty();
        if (viva && !righeDopo[i].second.isEmpty())
            nelReport << etichetta + QLatin1Char(' ') + righeDopo[i].second;
    }
    EXPECT_GE(righeVive, 3) << "the report carried too few live values to judge";
    EXPECT_TRUE(nelReport.isEmpty()) << nelReport.join(" | ").toStdString();

    // Every live value each decoder writes, found from the decoder itself.
    if (GetParam().link == 1) {
        OgniValoreVivoDelDecoder(ScrittiDalDecoderHart(), [&](int c) { return hart->count(c) > 0; }, fotoDopo);
    } else if (GetParam().silenzio) {
        // Last in its case: what the decoder's own replies start stays
        // with the silent device.
        OgniValoreVivoDelDecoder(ScrittiDalDecoderAltaVelocita(), [&](int v) { return risposte.count(v) > 0; },
                                 fotoDopo);
    }

    if (GetParam().silenzio)
        return;
    // A file's set shown with no device: nothing live, and nothing moves.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.wxp"));
    ASSERT_TRUE(ScriviFile(file));
    {
        UtenteFile utente(QStringList{file});
        m->MnuLoad->trigger();
    }
    ASSERT_EQ(General::OrigineDati, 2);
    EXPECT_EQ(m->LbWarning->text(), kFileSenzaDispositivo);
    for (QWidget* w : {static_cast<QWidget*>(m->TPosPerc), static_cast<QWidget*>(m->ProgBarActPos),
                       static_cast<QWidget*>(m->ShTripSt[1])})
        EXPECT_TRUE(Aspetto(w).isEmpty()) << Nome(w).toStdString() << ": " << Aspetto(w).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    AltaVelocitaEHart, GoneDeviceValues,
    ::testing::Values(Caso{"AltaVelocitaPortaPersa", 0, false, 91}, Caso{"AltaVelocitaMuto", 0, true, 92},
                      Caso{"HartPortaPersa", 1, false, 93}, Caso{"HartMuto", 1, true, 94}),
    [](const ::testing::TestParamInfo<Caso>& i) { return std::string(i.param.nome); });

// Shown with the device on the port, a file's set has no live value: the
// position bars are empty with their boxes, the lamps unknown, and the
// status line is the state's.
using SetDaFile = ConnectedStartupFixture;

TEST_F(SetDaFile, ShowsNoLiveValueWithTheDeviceOnThePort)
{
    ASSERT_TRUE(AvviaCollegato(0, 1, 95));
    ASSERT_TRUE(MostraFinoAFineAvvio());
    ASSERT_TRUE(WaitFor([&] { return m->ProgBarActPos->value() >= m->ProgBarActPos->minimum() &&
                                     m->ShDigOut[0]->fillColor() != kIgnoto; },
                        60000));
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.wxp"));
    ASSERT_TRUE(ScriviFile(file));
    {
        UtenteFile utente(QStringList{file});
        m->MnuLoad->trigger();
    }
    ASSERT_EQ(General::OrigineDati, 2);
    QWidget* const vivi[] = {m->TPosPerc, m->TPosReq, m->TPI, m->ProgBarActPos, m->ProgBarReqPos,
                             m->ShDigOut[0], m->ShTripSt[1], FrmAdvanced::instance()->TPress[0]};
    for (QWidget* w : vivi)
        EXPECT_TRUE(Aspetto(w).isEmpty()) << Nome(w).toStdString() << ": " << Aspetto(w).toStdString();
    EXPECT_NE(m->LbWarning->text(), kFileSenzaDispositivo) << "the device is on the port";
}

// HART: the engineer works in the trend window, the main window behind it.
// While nothing else uses the line the main window's live values go on
// following the valve; while they cannot be read they are shown held, with
// the time they were read, never as a still number that looks live.
using ValoriDietroAltraFinestra = ConnectedStartupFixture;

TEST_F(ValoriDietroAltraFinestra, HartMainWindowValuesFollowTheValveOrAreShownHeld)
{
    ASSERT_TRUE(AvviaCollegato(1, 1, 97));
    ASSERT_TRUE(MostraFinoAFineAvvio());
    m->activateWindow();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));
    ASSERT_TRUE(WaitFor([&] { return !m->TPosPerc->text().isEmpty(); }, 60000));
    ASSERT_TRUE(Accedi(2));
    m->activateWindow();
    QApplication::setActiveWindow(m);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m));

    FrmGraf* grafico = FrmGraf::instance();
    m->CmdGraph->click();
    ASSERT_TRUE(WaitFor([&] { return grafico->isVisible(); }, 30000));
    grafico->activateWindow();
    QApplication::setActiveWindow(grafico);
    ASSERT_TRUE(QTest::qWaitForWindowActive(grafico));
    ASSERT_NE(QApplication::activeWindow(), m);

    // The valve goes to two places in turn: the main window behind follows.
    for (int posizione : {3000, 7000}) {
        SCOPED_TRACE(posizione);
        sim->setTargetPosition(posizione);
        ASSERT_TRUE(WaitFor([&] { return sim->word(216) == posizione; }, 20000));
        EXPECT_TRUE(WaitFor(
            [&] {
                bool ok = false;
                const double letta = m->TPosPerc->text().toDouble(&ok);
                return (ok && std::abs(letta - posizione / 100.0) < 0.5 && !ValoriVivi::Trattenuto(m->TPosPerc)) ||
                       ValoriVivi::Trattenuto(m->TPosPerc);
            },
            30000))
            << m->TPosPerc->text().toStdString();
        EXPECT_FALSE(ValoriVivi::Trattenuto(m->TPosPerc)) << "nothing else uses the line: the refresh goes on";
    }
    ASSERT_EQ(QApplication::activeWindow(), grafico) << "the trend window stayed in front";

    // The device, busy, does not give its variables: the values behind are
    // shown held, with the time they were read, as they were read.
    hart->refuse(33, 0x20);
    sim->setTargetPosition(5000);
    EXPECT_TRUE(WaitFor([&] { return ValoriVivi::Trattenuto(m->TPosPerc); }, 45000))
        << "shown as live: " << m->TPosPerc->text().toStdString();
    EXPECT_TRUE(m->TPosPerc->toolTip().startsWith(QStringLiteral("Not refreshed: read at ")))
        << m->TPosPerc->toolTip().toStdString();
    EXPECT_NE(m->TPosPerc->palette().color(QPalette::Text), QApplication::palette(m->TPosPerc).color(QPalette::Text))
        << "not greyed";
    EXPECT_FALSE(m->TPosPerc->text().isEmpty()) << "a held value is still shown";
    // Read again: no longer held, and where the valve is.
    hart->refuse(33, 0x20, 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            return !ValoriVivi::Trattenuto(m->TPosPerc) && std::abs(m->TPosPerc->text().toDouble() - 50.0) < 0.5;
        },
        45000))
        << m->TPosPerc->text().toStdString();
}

// A start with no device: the lamps of states only a device tells look
// unknown, as after a loss, on both links.
class SenzaDispositivo : public StartupFixture, public ::testing::WithParamInterface<int> {
protected:
    void TearDown() override
    {
        frmLogin::instance()->Reset();
        if (m->m_ComDSP)
            m->RilasciaLinkAltaVelocita();
        General::StatoPorta = -1;
        StartupFixture::TearDown();
    }
};

TEST_P(SenzaDispositivo, LampsLookUnknownAndTheStatusLineSaysWhatCanBeDone)
{
    choice.link = GetParam();
    choice.port = QStringLiteral("NOPORT");
    Load(QString());
    ASSERT_EQ(ends, 0);
    ASSERT_FALSE(m->PortaAperta());
    FrmAdvanced* adv = FrmAdvanced::instance();
    const struct {
        const char* nome;
        ShapeLamp* lampada;
    } lampade[] = {{"trip 1", m->ShTripSt[1]},      {"trip 4", m->ShTripSt[4]},     {"hardware trip 2", m->ShTripHwSt[2]},
                   {"DIG. OUT 1", m->ShDigOut[0]},  {"DIG. OUT 3", m->ShDigOut[2]}, {"SOV 1", m->ShEvState[0]},
                   {"SOV 3", m->ShEvState[2]},      {"advanced SOV 2", adv->ShEvState[1]},
                   {"SOV feedback 1", adv->ShEvFb[0]}};
    for (const auto& l : lampade)
        EXPECT_EQ(l.lampada->fillColor(), kIgnoto) << l.nome << " " << l.lampada->fillColor().name().toStdString();

    // The status line: no device and no file, then a file's set at level 0
    // and after the login.
    struct Passo {
        const char* nome;
        std::function<void()> fai;
        QString riga;
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("set.wxp"));
    ASSERT_TRUE(ScriviFile(file));
    const Passo passi[] = {
        {"no device", [] {}, QStringLiteral("Service State Unknown: Parameters Locked")},
        {"a file's set at level 0",
         [&] {
             UtenteFile utente(QStringList{file});
             m->MnuLoad->trigger();
         },
         kFileSenzaDispositivo},
        {"logged in", [] { ASSERT_TRUE(Accedi(1)); }, kFileSenzaDispositivo},
    };
    for (const Passo& p : passi) {
        SCOPED_TRACE(p.nome);
        p.fai();
        EXPECT_EQ(m->LbWarning->text(), p.riga);
        EXPECT_NE(m->LbWarning->text(), kMuovi);
    }
}

INSTANTIATE_TEST_SUITE_P(AltaVelocitaEHart, SenzaDispositivo, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& i) {
                             return std::string(i.param == 0 ? "AltaVelocita" : "Hart");
                         });

// With the device on the port and Out Of Service, level 0 may change
// nothing: the status line says how to; once logged in it warns that the
// system can move.
using LivelloZero = ConnectedStartupFixture;

TEST_F(LivelloZero, TheStatusLineSaysToLogInWhereNothingCanBeChanged)
{
    ASSERT_TRUE(AvviaCollegato(0, 1, 96));
    sim->setWord(66, 0);
    ASSERT_TRUE(MostraFinoAFineAvvio());
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 0; }, 60000));
    ASSERT_EQ(frmMain::PasswordLevel(), 0);
    EXPECT_EQ(m->LbWarning->text(), kLogin);
    ASSERT_TRUE(Accedi(1));
    EXPECT_EQ(m->LbWarning->text(), kMuovi);
}

} // namespace
