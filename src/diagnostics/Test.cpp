/*
 * Runs what the three diagnostic test windows share: finds or creates each window, routes command
 * events to the handler for its current state, checks whether a test may start, and carries header
 * data between the trend window and the test windows. Two tables indexed by test type hold the
 * factories and the created windows; a window enters the second through RegistraIstanza, which
 * also gates its Start button. ApriFormTest links the trend window and makes sure of the port
 * before it shows a test window.
 */
#include "diagnostics/Test.h"
#include "chart/FrmGraf.h"
#include "common/AttendiEventi.h"
#include "common/General.h"
#include "common/Messages.h"
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/clsPar.h"
#include "diagnostics/FrmTestFreq.h"
#include "diagnostics/FrmTestLog.h"
#include "diagnostics/FrmValveSignature.h"
#include "mainwindow/frmMain.h"
#include "diagnostics/FrmStepResponse.h"
#include "common/Collocazione.h"
#include "link/Cancello.h"
#include "link/StatoDispositivo.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QLocale>
#include <QScreen>
#include <array>

namespace Test {

namespace {
std::array<std::function<FrmTestBase*()>, 4> g_Fabbriche{};
std::array<FrmTestBase*, 4> g_Finestre{};

// Runs the factory of the type, filling in the built-in one only when RegistraFinestra has set
// none. The new window is not stored in g_Finestre here: that is left to RegistraIstanza.
FrmTestBase* Crea(int32_t tipo)
{
    if (tipo < 1 || tipo > 3)
        return nullptr;
    auto& f = g_Fabbriche[static_cast<size_t>(tipo)];
    if (!f) {
        if (tipo == kValveSignature)
            f = [] { return static_cast<FrmTestBase*>(FrmValveSignature::instance()); };
        else if (tipo == kFrequenza)
            f = [] { return static_cast<FrmTestBase*>(FrmTestFreq::instance()); };
        else if (tipo == kStepResponse)
            f = [] { return static_cast<FrmTestBase*>(FrmStepResponse::instance()); };
        else
            return nullptr;
    }
    return f();
}

bool Visibile(FrmTestBase* w)
{
    return w && w->isVisible();
}
} // namespace

void AbilitaAvvioTest();

void Reset()
{
    TipoTestAttivo = 0;
    DurataTest = 0;
    PosizioneInizioTest = 0;
}

QString NomeTipoTest(int32_t tipo)
{
    static const std::array<QString, 5> kNomi{QStringLiteral("None"), QStringLiteral("Step Response"),
                                              QStringLiteral("Valve Signature"), QStringLiteral("Wave"),
                                              QString()};
    // Types 0 to 3 have a name, so 0 gives None while -1 and 4 give Not Defined.
    if (tipo < 0 || tipo > 3)
        return QStringLiteral("Not Defined");
    return kNomi[static_cast<size_t>(tipo)];
}

// Falls back to the factory when no window is registered, so a call may create one;
// FinestraSeEsiste has no such side effect.
FrmTestBase* Finestra(int32_t tipo)
{
    if (tipo < 1 || tipo > 3)
        return nullptr;
    if (FrmTestBase* w = g_Finestre[static_cast<size_t>(tipo)])
        return w;
    return Crea(tipo);
}

FrmTestBase* FinestraSeEsiste(int32_t tipo)
{
    return tipo >= 1 && tipo <= 3 ? g_Finestre[static_cast<size_t>(tipo)] : nullptr;
}

// Passing nullptr empties the slot, and Finestra then goes back to the factory. The gating comes
// after the store because AbilitaAvvioTest looks the windows up in this table.
void RegistraIstanza(int32_t tipo, FrmTestBase* finestra)
{
    if (tipo < 1 || tipo > 3)
        return;
    g_Finestre[static_cast<size_t>(tipo)] = finestra;
    AbilitaAvvioTest();
}

void RegistraFinestra(int32_t tipo, std::function<FrmTestBase*()> crea)
{
    if (tipo < 1 || tipo > 3)
        return;
    g_Fabbriche[static_cast<size_t>(tipo)] = std::move(crea);
    // The former window is forgotten, not deleted, so that the next Finestra call uses the new
    // factory.
    g_Finestre[static_cast<size_t>(tipo)] = nullptr;
}

void GestisciEventoTest(FrmTestBase* finestra, int32_t&& evento)
{
    // The named copy is an lvalue, so the call below picks the other overload instead of this one
    // again. Anything a handler writes into the event is lost with the copy.
    int32_t e = evento;
    GestisciEventoTest(finestra, e);
}

void GestisciEventoTest(FrmTestBase* finestra, int32_t& evento)
{
    if (!finestra)
        return;
    // A start on version 430 or lower ends here, before any handler or interface update; 431
    // passes. Other events are not held back by the version.
    if (evento == kEvStart && General::VersioneDSP <= 430) {
        MsgBoxMessage(QStringLiteral("Test execution not available in this DSP Sw version!"), kMsgCritical,
                      QStringLiteral("\""));
        return;
    }
    // The state is read once, before the handler runs, so a handler that changes it causes no
    // second dispatch. The interface is refreshed afterwards even for a state with no handler.
    switch (finestra->TestStatus()) {
    case kNonAvviato: finestra->EvOnStatusNotstarted(evento); break;
    case kInCorso: finestra->EvOnStatusRunning(evento); break;
    case kTerminato: finestra->EvOnStatusEnded(evento); break;
    case kCaricato: finestra->EvOnStatusLoaded(evento); break;
    default: break;
    }
    finestra->AggiornaInterfaccia();
}

// The first failed check ends the sequence, so the Manual request near the end is sent only when
// everything before it has passed. Nothing is started here: true means only that the conditions
// were met.
bool VerificaCondizioniTest()
{
    frmMain* m = frmMain::instance();
    // A test moves the actuator: like every other change it needs a login.
    if (frmMain::PasswordLevel() < 1) {
        MsgBoxMessage(QStringLiteral("Login Required to Start a Test"), kMsgCritical);
        return false;
    }
    // Nothing else matters with no device to test.
    if (m->SenzaDispositivo())
        return false;
    // Nor is anything sent to a device whose type or service state is not
    // known at this moment (the window may have been greyed a moment late).
    if (!Cancello::instance().Consente(Cancello::Vincolo::Scrittura))
        return false;
    // The link passes no set-up, no service state and no recording of a
    // test of its own while the trend window records.
    // Nor is its recording started while a data recording takes the live
    // values that the recording's stream stops.
    if (m->RegistrazioneBlocca(frmMain::Rifiuto::Test) || m->RegistrazioneDatiBlocca(frmMain::Rifiuto::Test))
        return false;
    if (General::OrigineDati == 2 || !StatoNoto().ParametriNoti()) {
        MsgBoxMessage(QStringLiteral("Device Status Unknown: Download Parameters "), kMsgCritical);
        return false;
    }
    if (!m->CalibrazioneOK()) {
        MsgBoxMessage(QStringLiteral("System Not Calibrated"), kMsgCritical);
        return false;
    }
    if (!m->InManuale()) {
        if (MsgBoxMessage(QStringLiteral("System has to be in Manual Mode, put it?"), kMsgQuestion) != kAnswerYes)
            return false;
        // The state may have changed while the question was read: the
        // service state goes to any device, the test's set-up does not.
        if (!Cancello::instance().Consente(Cancello::Vincolo::Scrittura))
            return false;
        m->SetStatoServizio(2);
        // Nothing moves until the device itself reports Manual.
        QElapsedTimer t;
        t.start();
        // Ends as soon as Manual is reported or when TempoConfermaManuale has run out, 8000 ms by
        // default. The state is read again below because both ways out lead there; after a timeout
        // the Manual request is not taken back.
        while (!m->InManuale() && t.elapsed() < TempoConfermaManuale)
            AttendiEventi(20);
        if (!m->InManuale()) {
            MsgBoxMessage(QStringLiteral("Manual Mode Not Confirmed by the Device: Test Not Started"),
                          kMsgCritical);
            return false;
        }
    }
    return true;
}

void CollegaGraficoAiTest()
{
    FrmGraf* g = FrmGraf::instance();
    // The TestInCorso hook doubles as the mark that the link is made, so every hook must be
    // assigned in the same pass.
    if (g->TestInCorso)
        return;
    g->TestInCorso = [] { return TestInCorso(); };
    g->MostraFormTestAttivo = [] { MostraFormTestAttivo(); };
    g->TipoTestAttivoCorrente = [] { return static_cast<int>(TipoTestAttivo); };
    // Asking for the reference wave may create the frequency window, as Finestra does. The cast
    // relies on slot 3 holding a FrmTestFreq.
    g->OndaRiferimento = [] {
        auto* f = static_cast<FrmTestFreq*>(Finestra(kFrequenza));
        return f ? std::make_pair(f->GetWaveFrequency(), f->GetWaveAmplitude()) : std::make_pair(0.0f, 0.0f);
    };
    // The test block of a graph file is the test window's own.
    g->ScriviDatiTest = [](int32_t tipo, QTextStream& out) {
        if (FrmTestBase* f = Finestra(tipo))
            f->ScriviDatiTest(out);
    };
    g->CaricaDatiTest = [](int32_t tipo, QTextStream& in) {
        int32_t trovato = 0;
        if (FrmTestBase* f = Finestra(tipo))
            f->CaricaDatiTest(in, trovato);
        return trovato;
    };
}

// The link, the port and the title are dealt with before the type is checked, so an unknown type
// returns only after these.
void ApriFormTest(int32_t tipo)
{
    CollegaGraficoAiTest();
    AssicuraPortaAperta();
    frmMain::instance()->TitoloForm();
    int32_t altri[2] = {0, 0};
    if (tipo == kStepResponse)
        altri[0] = kFrequenza, altri[1] = kValveSignature;
    else if (tipo == kValveSignature)
        altri[0] = kFrequenza, altri[1] = kStepResponse;
    else if (tipo == kFrequenza)
        altri[0] = kStepResponse, altri[1] = kValveSignature;
    else
        return;
    for (int32_t a : altri)
        if (FrmTestBase* w = FinestraSeEsiste(a))
            w->ChiudiForm();
    // If one of the others is still visible after ChiudiForm, the new window is not opened, which
    // keeps two test windows from being shown together.
    for (int32_t a : altri)
        if (Visibile(FinestraSeEsiste(a)))
            return;
    if (FrmTestBase* w = Finestra(tipo))
        MostraDavanti(w);
}

void MostraFormTestAttivo()
{
    for (int32_t t : {kStepResponse, kValveSignature, kFrequenza}) {
        FrmTestBase* w = FinestraSeEsiste(t);
        if (Visibile(w)) {
            MostraDavanti(w);
            return;
        }
    }
}

bool TestInCorso()
{
    return TipoTestAttivo != 0;
}

QString DataMedia(const QDateTime& quando)
{
    return QLocale().toString(quando.date(), QStringLiteral("dd-MMM-yyyy"));
}

QString OraLunga(const QDateTime& quando)
{
    return QLocale().toString(quando.time(), QStringLiteral("HH:mm:ss"));
}

void AggiornaIntestazioneTest(FrmTestBase* w)
{
    FrmGraf* g = FrmGraf::instance();
    w->m_BandaMorta = g->GetGrafDeadBand(0);
    // The stored dead band is in hundredths of the displayed unit: 50 is shown as 0.50, with the
    // user's decimal separator.
    w->LbValDeadBand->setText(clsPar::Formatta(w->m_BandaMorta / 100.0, QStringLiteral("0.00")));
    const QString trattini = QStringLiteral("  -- ");
    if (g->m_StartDateTime.isValid()) {
        w->LbDate->setText(QStringLiteral(" ") + DataMedia(g->m_StartDateTime));
        w->LbSTime->setText(QStringLiteral(" ") + OraLunga(g->m_StartDateTime));
    } else {
        w->LbDate->setText(trattini);
        w->LbSTime->setText(trattini);
    }
    w->LbETime->setText(g->m_EndDateTime.isValid() ? QStringLiteral(" ") + OraLunga(g->m_EndDateTime)
                                                   : trattini);
    w->LbTag->setText(g->m_Tag);
    w->LbSerialNumber->setText(g->m_Serial);
    w->LbDesc->setText(g->m_Desc);
    w->LbMessage->setText(g->m_Msg);
    w->TTestDescription->setPlainText(g->m_Description);
}

// Empties the trend window's own header data as well as the labels, so a later
// AggiornaIntestazioneTest shows dashes for the dates until new ones are set.
void PulisciIntestazioneTest(FrmTestBase* w)
{
    FrmGraf* g = FrmGraf::instance();
    w->m_BandaMorta = 0;
    w->LbValDeadBand->clear();
    g->m_StartDateTime = QDateTime();
    g->m_EndDateTime = QDateTime();
    w->LbDate->clear();
    w->LbSTime->clear();
    w->LbETime->clear();
    g->m_Tag.clear();
    g->m_Serial.clear();
    g->m_Desc.clear();
    g->m_Msg.clear();
    g->m_Description.clear();
    w->LbTag->setText(g->m_Tag);
    w->LbSerialNumber->setText(g->m_Serial);
    w->LbDesc->setText(g->m_Desc);
    w->LbMessage->setText(g->m_Msg);
    w->TTestDescription->setPlainText(g->m_Description);
}

namespace {
void AbilitaAvvio(FrmTestBase* w, int32_t tipo)
{
    const bool hart = General::MCom == 1;
    const bool login = frmMain::PasswordLevel() >= 1;
    // A test moves the valve: not on a device whose type or service state
    // is unknown (silent, lost, met again and not yet identified). One In
    // Service is no lock of its own: the start asks to put it in Manual.
    const Cancello::Decisione gate = Cancello::instance().Attuale();
    const bool versione = General::VersioneDSP > 430 && General::MCom == 0;
    // All three must hold: version 431 with MCom 0 and a login still leaves Start greyed while the
    // device state is unknown.
    const bool abilitato = versione && login && gate.noto;
    QString suggerimento = QStringLiteral("Start Test");
    if (hart)
        suggerimento = tipo == kFrequenza ? QStringLiteral("Feature Not Present in Hart Communication Moden")
                                          : QStringLiteral("Feature Not Present in Hart Communication Mode");
    else if (General::VersioneDSP <= 498)
        suggerimento = QStringLiteral("Feature Not Present in This WX Version");
    else if (!login)
        suggerimento = QStringLiteral("Login Required to Start a Test");
    else if (!gate.noto)
        suggerimento = gate.motivoIgnoto;
    w->CmdStart->setEnabled(abilitato);
    w->CmdStartLabel->setToolTip(suggerimento);
    // The label catches the pointer only while Start is disabled.
    w->CmdStartLabel->setVisible(!abilitato);
    // The line under the buttons says why Start is greyed, as the other
    // windows' lines do; a firmware or link without the feature keeps its
    // word on the button alone (the feature is absent, nothing to wait for).
    const QString riga = !abilitato && versione ? suggerimento : QString();
    w->LbBloccato->setText(riga);
    w->LbBloccato->setVisible(!riga.isEmpty());
}
} // namespace

// The buttons show the conditions as they were at this call, so it has to run again when login,
// version, link or gate change.
void AbilitaAvvioTest()
{
    // A window not created yet takes the gating when it is created.
    for (int32_t t : {kStepResponse, kValveSignature, kFrequenza})
        if (FrmTestBase* w = FinestraSeEsiste(t))
            AbilitaAvvio(w, t);
}

// Override cursors are stacked, so the set needs its restore even when the port was already open.
// No result is returned: a caller that depends on the port has to check it.
void AssicuraPortaAperta()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmMain* m = frmMain::instance();
    if (!m->PortaAperta())
        m->InizializzaSeriale();
    QApplication::restoreOverrideCursor();
}

void MettiFuoriServizio()
{
    frmMain::instance()->SetStatoServizio(0);
}

void ChiediRimessaInServizio()
{
    FrmGraf::instance()->SetNormalView();
}

// The log receives the event even with no test window open; the first visible test window gets a
// copy.
void AggiungiEventoTest(const QString& testo)
{
    FrmTestLog::instance()->ListEvents->addItem(QLocale().toString(QDateTime::currentDateTime(),
                                                                   QLocale::ShortFormat) +
                                                QStringLiteral(": ") + testo);
    for (int32_t t : {kStepResponse, kValveSignature, kFrequenza}) {
        FrmTestBase* w = FinestraSeEsiste(t);
        if (!Visibile(w))
            continue;
        QListWidget* l = w->ListEvents;
        l->addItem(QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) + QStringLiteral(": ") +
                   testo);
        // Selecting the last row and scrolling brings the new event into view; row -1 then leaves
        // no entry marked as current.
        l->setCurrentRow(l->count() - 1);
        l->scrollToBottom();
        l->setCurrentRow(-1);
        return;
    }
}

void MostraLogTest(QWidget* finestra)
{
    FrmTestLog* log = FrmTestLog::instance();
    if (!log->isVisible() && finestra) {
        const QScreen* s = finestra->screen() ? finestra->screen() : QGuiApplication::primaryScreen();
        // QRect::right() is left + width - 1, hence the + 1: an area from 0 and 1920 wide gives
        // 1920, and a log 400 wide lands at 1520. A log already on screen is not moved.
        const int larghezza = s ? s->availableGeometry().right() + 1 : 1024;
        log->move(larghezza - log->frameGeometry().width(), finestra->geometry().top());
    }
    MostraDavanti(log);
}

int64_t Adesso()
{
    // The clock starts at the first call, which returns about 0, so readings are meant to be
    // subtracted from each other.
    static QElapsedTimer orologio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return orologio.elapsed();
}

} // namespace Test
