/*
 * Builds the controls the test windows share and turns button clicks, timer ticks and the loss of
 * the port into steps of a test run. A button sends an event code to GestisciEventoTest, and the
 * EvOnStatus handlers act on it and move StatoTest on. The run itself comes from the derived test
 * through virtual routines, while Timer1 calls CicloTest and FaseTest holds the phase reached.
 * TipoTestAttivo is the lock shared by the windows: non-zero means that a test is running in one
 * of them. The derived constructor must call CreaScheletro before it adds parameter rows or
 * updates the interface.
 */
#include "diagnostics/FrmTestBase.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"
#include "common/DispositivoPerso.h"
#include "common/Messages.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/Test.h"
#include "records/SceltaFileRtf.h"
#include "common/MainWindowDisplay.h"
#include "link/Cancello.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

using namespace Test;

namespace {

// The label over a disabled Start says why at a click ("Click to know why
// is disabled"), not only when the pointer rests on it: its tool tip is
// shown at once where it was clicked.
class PercheAlClic : public QObject {
public:
    using QObject::QObject;

protected:
    // Press and release are consumed here, so neither reaches the label. Other events take the
    // normal path, so the tool tip for a resting pointer still works.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w)
            return QObject::eventFilter(watched, event);
        // Shown as the button comes up: a tool tip hides at every press and
        // release of a mouse button.
        if (event->type() == QEvent::MouseButtonPress)
            return true;
        if (event->type() == QEvent::MouseButtonRelease) {
            const auto* clic = static_cast<QMouseEvent*>(event);
            // The text is read from the label at each release, so a tool tip changed in the
            // meantime is the one shown.
            QToolTip::showText(clic->globalPosition().toPoint(), w->toolTip(), w);
            return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// Qt::Window keeps this a window of its own even when a parent is given. No control exists yet at
// this point: the pointers stay null until the derived constructor calls CreaScheletro.
FrmTestBase::FrmTestBase(const QString& caption, QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    // The trend window reaches the tests (and their blocks of a graph file)
    // from the moment the first test window exists.
    Test::CollegaGraficoAiTest();
    // Registered with the window: no run can start before it exists.
    DispositivoPerso::Registra(this, [this](int) { return FinePerPortaPersa(); });
    // Start follows the gate while the window is open: a device that falls
    // silent, is lost or is met again unidentified greys it at once, with
    // the reason under the buttons.
    connect(&Cancello::instance(), &Cancello::Cambiata, this, [] { AbilitaAvvioTest(); });
}

// Leaves StatoTest alone: FinePerPortaPersa sets it afterwards. Being virtual, it lets a test add
// its own local clean-up, as long as that sends nothing to the device.
void FrmTestBase::FermaSenzaDispositivo()
{
    // The test lock goes first, so that the trend window finds its Start
    // free when the recording stops.
    TipoTestAttivo = 0;
    // Timer1 is not stopped here. With phase 0 the later ticks of a test such as the frequency one
    // find no case to run.
    FaseTest = 0;
    FrmGraf::instance()->StopGrafico();
    AggiornaIntestazioneTest(this);
}

// Returns an empty text when this window has no run in progress. Otherwise the result is two
// lines: the one just logged, with the reason, and a hint on when to start again.
QString FrmTestBase::FinePerPortaPersa()
{
    if (StatoTest != kInCorso)
        return {};
    // What was measured stays in the chart, but a run cut short is no
    // result: no analysis, no "OK", and the actuator is asked for nothing
    // (not even Out Of Service: it is gone). The window is as after an
    // abort, ready for a new start.
    FermaSenzaDispositivo();
    AbilitaModificaParametri(true, false);
    // Set before AggiornaInterfaccia, which chooses the controls to show from StatoTest. In the
    // reverse order the window would keep its running look, with the Stop button visible.
    StatoTest = kNonAvviato;
    AggiornaInterfaccia();
    const QString riga = NomeTest() + QStringLiteral(" Test aborted: %1.").arg(DispositivoPerso::Motivo());
    AggiungiEventoTest(riga);
    return riga + QStringLiteral("\nStart the test again %1.").arg(DispositivoPerso::QuandoDiNuovo());
}

// Call once, from the derived constructor: AggiungiCampo needs the page and the grid made here.
// Each widget gets a Qt parent, so the window frees them all. The text passed in becomes the tool
// tip of the exit button.
void FrmTestBase::CreaScheletro(const QString& testoEsci)
{
    auto* v = new QVBoxLayout(this);
    SSTab1 = new QTabWidget(this);
    // The stretch of 1 gives the tabs the spare height when the window grows; the button row and
    // the labels below get none.
    v->addWidget(SSTab1, 1);

    PaginaInputs = new QWidget(SSTab1);
    auto* vi = new QVBoxLayout(PaginaInputs);
    auto* parametri = new QGroupBox(QStringLiteral("Test Parameters"), PaginaInputs);
    GrigliaInputs = new QGridLayout(parametri);
    vi->addWidget(parametri);
    auto* banda = new QHBoxLayout;
    LbDeadBand = new QLabel(QStringLiteral("Dead Band"), PaginaInputs);
    LbValDeadBand = new QLabel(PaginaInputs);
    LbValDeadBand->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    LbValDeadBand->setMinimumWidth(60);
    banda->addWidget(LbDeadBand);
    banda->addWidget(LbValDeadBand);
    banda->addWidget(new QLabel(QStringLiteral("%"), PaginaInputs));
    banda->addStretch(1);
    vi->addLayout(banda);
    vi->addStretch(1);
    SSTab1->addTab(PaginaInputs, QStringLiteral("Inputs"));

    PaginaAnalisi = new QWidget(SSTab1);
    // Added second, so its index is 1. The setTabVisible call at the end of this method relies on
    // that, and a tab inserted before it would be hidden in its place.
    SSTab1->addTab(PaginaAnalisi, QStringLiteral("Analysis"));

    auto* generale = new QWidget(SSTab1);
    auto* g = new QGridLayout(generale);
    // Makes one sunken, read-only value box. Position in the grid is decided later, so the order
    // of these calls has no effect on the layout.
    auto valore = [generale]() {
        auto* l = new QLabel(generale);
        l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        l->setMinimumWidth(120);
        return l;
    };
    LbDate = valore();
    LbSTime = valore();
    LbETime = valore();
    LbTag = valore();
    LbSerialNumber = valore();
    LbDesc = valore();
    LbMessage = valore();
    g->addWidget(new QLabel(QStringLiteral(" Date"), generale), 0, 0);
    g->addWidget(LbDate, 0, 1);
    g->addWidget(new QLabel(QStringLiteral(" Time"), generale), 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Start"), generale), 1, 1);
    g->addWidget(LbSTime, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("End"), generale), 1, 3);
    g->addWidget(LbETime, 1, 4);
    g->addWidget(new QLabel(QStringLiteral(" Tag"), generale), 2, 0);
    g->addWidget(LbTag, 2, 1, 1, 2);
    g->addWidget(new QLabel(QStringLiteral(" Serial#"), generale), 2, 3);
    g->addWidget(LbSerialNumber, 2, 4);
    g->addWidget(new QLabel(QStringLiteral(" Descriptor"), generale), 3, 0);
    g->addWidget(LbDesc, 3, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral(" Message"), generale), 4, 0);
    g->addWidget(LbMessage, 4, 1, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Test  Notes:"), generale), 5, 0, 1, 5);
    TTestDescription = new QPlainTextEdit(generale);
    g->addWidget(TTestDescription, 6, 0, 1, 5);
    // Row 6 holds the notes and is the only row with a stretch, so extra height goes to the notes
    // and the header rows stay compact.
    g->setRowStretch(6, 1);
    SSTab1->addTab(generale, QStringLiteral("General"));

    auto* basso = new QHBoxLayout;
    // Icons come from the current style, so no image files are needed and the look follows the
    // platform. The buttons carry no text, which leaves the tool tip as their only caption.
    auto bottone = [this](QStyle::StandardPixmap icona, const QString& suggerimento) {
        auto* b = new QPushButton(this);
        b->setIcon(style()->standardIcon(icona));
        b->setIconSize(QSize(24, 24));
        b->setToolTip(suggerimento);
        return b;
    };
    CmdLoad = bottone(QStyle::SP_DialogOpenButton, QStringLiteral("Open Test"));
    CmdSave = bottone(QStyle::SP_DialogSaveButton, QStringLiteral("Save Test"));
    CmdSaveReport = bottone(QStyle::SP_FileDialogDetailedView, QStringLiteral("Create Test Report"));
    CmdEdit = bottone(QStyle::SP_FileDialogContentsView, QStringLiteral("Edit Test Parameters"));
    CmdGraph = bottone(QStyle::SP_ComputerIcon, QStringLiteral("Graph"));
    CmdStart = bottone(QStyle::SP_MediaPlay, QStringLiteral("Start Test"));
    CmdReset = bottone(QStyle::SP_MediaStop, QStringLiteral("Stop Test"));
    CmdLogTest = bottone(QStyle::SP_FileDialogListView, QStringLiteral("Test Log"));
    CmdEsc = bottone(QStyle::SP_DialogCloseButton, testoEsci);
    // A child of the button and in no layout, so nothing places it automatically: resizeEvent
    // keeps it stretched over the button.
    CmdStartLabel = new QLabel(CmdStart);
    CmdStartLabel->setToolTip(QStringLiteral("Click to know why is disabled"));
    // The filter has the label as its parent and is deleted with it.
    CmdStartLabel->installEventFilter(new PercheAlClic(CmdStartLabel));
    ListEvents = new QListWidget(this);
    ListEvents->setMaximumHeight(90);
    // The order of this list is the order on screen from left to right. Buttons are aligned to the
    // top because the event list beside them can be taller, up to 90 pixels.
    for (QPushButton* b : {CmdLoad, CmdSave, CmdSaveReport, CmdEdit, CmdGraph, CmdStart, CmdReset})
        basso->addWidget(b, 0, Qt::AlignTop);
    basso->addWidget(ListEvents, 1);
    basso->addWidget(CmdLogTest, 0, Qt::AlignTop);
    basso->addWidget(CmdEsc, 0, Qt::AlignTop);
    v->addLayout(basso);
    LbBloccato = new QLabel(this);
    LbBloccato->setObjectName(QStringLiteral("LbBloccato"));
    LbBloccato->setWordWrap(true);
    // A hidden widget takes no room in a layout, so the line under the buttons appears only while
    // the label is shown.
    LbBloccato->hide();
    v->addWidget(LbBloccato);
    LbProcState = new QLabel(this);
    // Called with the class name to bypass virtual dispatch. This runs inside the derived
    // constructor, where a plain call would reach an override before the test has added its own
    // controls.
    FrmTestBase::MostraControlliSviluppo();
    v->addWidget(LbProcState);

    connect(CmdStart, &QPushButton::clicked, this, &FrmTestBase::CmdStart_Click);
    connect(CmdReset, &QPushButton::clicked, this, &FrmTestBase::CmdReset_Click);
    connect(CmdLoad, &QPushButton::clicked, this, &FrmTestBase::CmdLoad_Click);
    connect(CmdSave, &QPushButton::clicked, this, &FrmTestBase::CmdSave_Click);
    connect(CmdEsc, &QPushButton::clicked, this, &FrmTestBase::CmdEsc_Click);
    connect(CmdSaveReport, &QPushButton::clicked, this, &FrmTestBase::CmdSaveReport_Click);
    connect(CmdEdit, &QPushButton::clicked, this, &FrmTestBase::CmdEdit_Click);
    connect(CmdLogTest, &QPushButton::clicked, this, &FrmTestBase::CmdLogTest_Click);
    connect(CmdGraph, &QPushButton::clicked, this, [this] { CmdGraph_Click(); });

    Timer1 = new QTimer(this);
    // Only the interval is set here. The timer stays idle until a test starts it, as
    // FrmTestFreq::StartTest does.
    Timer1->setInterval(250);
    connect(Timer1, &QTimer::timeout, this, &FrmTestBase::Timer1_Timer);

    // The analysis tab is the step response's; the others hide it.
    SSTab1->setTabVisible(1, false);
}

// Needs CreaScheletro to have run. The first call fills grid row 0, the second row 1, and so on
// through m_RigaInputs.
QLineEdit* FrmTestBase::AggiungiCampo(const QString& caption, const QString& hint)
{
    auto* box = new QLineEdit(PaginaInputs);
    box->setAlignment(Qt::AlignRight);
    box->setMaximumWidth(90);
    GrigliaInputs->addWidget(new QLabel(caption, PaginaInputs), m_RigaInputs, 0);
    GrigliaInputs->addWidget(box, m_RigaInputs, 1);
    GrigliaInputs->addWidget(new QLabel(hint, PaginaInputs), m_RigaInputs, 2);
    ++m_RigaInputs;
    // Being in this list is what makes AbilitaModificaParametri lock and unlock the box. A box
    // added to the grid by other means would stay editable during a run.
    m_Caselle.push_back(box);
    return box;
}

void FrmTestBase::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The label is still null if a resize arrives before CreaScheletro. Coordinates are relative
    // to the button, and one pixel is left free on each side: a 40 by 32 button gets a 38 by 30
    // label at 1,1.
    if (CmdStartLabel)
        CmdStartLabel->setGeometry(1, 1, CmdStart->width() - 2, CmdStart->height() - 2);
}

void FrmTestBase::closeEvent(QCloseEvent* event)
{
    // The user's close box acts as the window's own exit; the window lives
    // for the run.
    if (event->spontaneous()) {
        // Without this Qt would close the window whatever the user answers. ChiudiForm is virtual
        // and decides alone whether to hide it, after a question if a test is running.
        event->ignore();
        ChiudiForm();
        return;
    }
    // A close asked for by the program itself is not spontaneous and goes through without
    // questions.
    QWidget::closeEvent(event);
}

// ---- Buttons -------------------------------------------------------------

void FrmTestBase::CmdStart_Click()
{
    // Comes before the event, so that the port has had its chance to open by the time the start is
    // handled.
    AssicuraPortaAperta();
    GestisciEventoTest(this, kEvStart);
}
// These handlers do not look at the status. The same click can mean different things: Save checks
// the parameters first when no test was started, saves directly after a run and is refused during
// one.
void FrmTestBase::CmdReset_Click() { GestisciEventoTest(this, kEvStop); }
void FrmTestBase::CmdLoad_Click() { GestisciEventoTest(this, kEvApri); }
void FrmTestBase::CmdSave_Click() { GestisciEventoTest(this, kEvSalva); }
void FrmTestBase::CmdEsc_Click() { GestisciEventoTest(this, kEvEsci); }
void FrmTestBase::CmdSaveReport_Click() { GestisciEventoTest(this, kEvReport); }
void FrmTestBase::CmdEdit_Click() { GestisciEventoTest(this, kEvModifica); }
void FrmTestBase::CmdLogTest_Click() { MostraLogTest(this); }

void FrmTestBase::showEvent(QShowEvent* event)
{
    MostraControlliSviluppo();
    QWidget::showEvent(event);
}

void FrmTestBase::MostraControlliSviluppo()
{
    LbProcState->setVisible(InAmbienteSviluppo());
}

void FrmTestBase::CmdGraph_Click()
{
    MostraGrafico();
}

void FrmTestBase::ChiudiForm()
{
    GestisciEventoTest(this, kEvEsci);
}

// CicloTest may open a message box that waits for an answer, and with the timer still going a
// second tick could enter it meanwhile. The interval counts from the end of a tick: if one takes
// 100 ms, the next begins 350 ms after it began. The restart is unconditional, so ticks go on
// after a test has ended.
void FrmTestBase::Timer1_Timer()
{
    Timer1->stop();
    CicloTest();
    LbProcState->setText(QString::number(FaseTest));
    Timer1->start();
}

// ---- State handlers ------------------------------------------------------

void FrmTestBase::MessaggioOccupato(const QString& testo)
{
    // The name comes from TipoTestAttivo and not from TipoTest(), because the test in the way may
    // belong to another window.
    SegnalaErrore(NomeTipoTest(TipoTestAttivo) + testo, kMsgExclamation, QString(), false, false, true);
}

// Whatever is not an explicit Yes counts as a refusal, and the callers then leave results and
// status untouched.
bool FrmTestBase::ConfermaCancellazione()
{
    return MsgBoxMessage(QStringLiteral("This will delete actual test results, continue?"), kMsgQuestion) ==
           kAnswerYes;
}

// The checks on TipoTestAttivo matter although this window is idle, since another window may be
// running its test. The status moves on only when AvviaTest or CaricaTest returns true, so a
// refused start or a cancelled file choice changes nothing.
void FrmTestBase::EvOnStatusNotstarted(int32_t& evento)
{
    switch (evento) {
    case kEvStart:
        if (TipoTestAttivo != 0)
            MessaggioOccupato(QStringLiteral(" Test already running"));
        else if (AvviaTest())
            StatoTest = kInCorso;
        break;
    case kEvApri:
        if (TipoTestAttivo != 0)
            MessaggioOccupato(QStringLiteral(" Test running"));
        else if (CaricaTest())
            StatoTest = kCaricato;
        break;
    case kEvSalva:
        // Parameters that do not pass the check are not saved.
        if (VerificaParametri())
            SalvaTest();
        break;
    case kEvEsci:
        ChiediRimessaInServizio();
        hide();
        break;
    case kEvReport:
        MsgBoxMessage(QStringLiteral("Nothing to report"), kMsgCritical);
        break;
    // kEvModifica ends here too: when an ended or loaded test passes it on, the return to
    // kNonAvviato has already done the work.
    default:
        break;
    }
}

void FrmTestBase::EvOnStatusRunning(int32_t& evento)
{
    switch (evento) {
    case kEvStart:
        MessaggioOccupato(QStringLiteral(" Test already running"));
        break;
    case kEvStop:
        InterrompiTest();
        AggiungiEventoTest(TestoInterrotto());
        StatoTest = kNonAvviato;
        break;
    case kEvCompletato:
        FermaTest();
        AggiungiEventoTest(TestoOK());
        StatoTest = kTerminato;
        break;
    case kEvEsci:
        if (MsgBoxMessage(DomandaStop(), kMsgQuestion) != kAnswerYes)
            break;
        // Leaving goes through FermaTest, the completion routine, so the parameter boxes have to
        // be released again by the next call.
        FermaTest();
        AbilitaModificaParametri(true, false);
        AggiungiEventoTest(TestoInterrotto());
        StatoTest = kNonAvviato;
        // Sent again with the status already kNonAvviato, so the exit is carried out as for an
        // idle window. With the status still kInCorso the same question would come back.
        GestisciEventoTest(this, evento);
        break;
    default:
        MsgBoxMessage(QStringLiteral("Function Disabled, Test is Running"), kMsgExclamation);
        break;
    }
}

// Events that would replace the results follow one pattern: ask, clear, return to kNonAvviato,
// send the event again. A confirmed kEvStart thus reaches AvviaTest through EvOnStatusNotstarted,
// with its checks applied.
void FrmTestBase::EvOnStatusEnded(int32_t& evento)
{
    switch (evento) {
    case kEvStart:
    case kEvApri:
        if (!ConfermaCancellazione())
            break;
        CancellaRisultati();
        StatoTest = kNonAvviato;
        GestisciEventoTest(this, evento);
        break;
    case kEvSalva:
        SalvaTest();
        break;
    case kEvEsci:
    case kEvModifica:
        if (!ConfermaCancellazione())
            break;
        StatoTest = kNonAvviato;
        CancellaRisultati();
        GestisciEventoTest(this, evento);
        break;
    case kEvReport:
        SalvaReport();
        break;
    default:
        break;
    }
}

// Unlike after a run, Open and Exit ask nothing here, because what is on show came from a file.
// Start and Edit still ask.
void FrmTestBase::EvOnStatusLoaded(int32_t& evento)
{
    switch (evento) {
    case kEvStart:
    case kEvModifica:
        if (!ConfermaCancellazione())
            break;
        CancellaRisultati();
        StatoTest = kNonAvviato;
        GestisciEventoTest(this, evento);
        break;
    case kEvApri:
        // The status stays kCaricato whatever is returned; a cancelled choice comes back before
        // anything is loaded.
        CaricaTest();
        break;
    case kEvSalva:
        SalvaTest();
        break;
    case kEvEsci:
        CancellaRisultati();
        StatoTest = kNonAvviato;
        GestisciEventoTest(this, evento);
        break;
    case kEvReport:
        SalvaReport();
        break;
    default:
        break;
    }
}

void FrmTestBase::AggiornaInterfaccia()
{
    switch (StatoTest) {
    case kNonAvviato:
        AbilitaModificaParametri(true, false);
        CmdReset->hide();
        break;
    case kInCorso:
        AbilitaModificaParametri(false, false);
        CmdReset->show();
        break;
    // Covers both ended and loaded tests. The boxes are locked so that they keep matching the
    // results shown, and the edit button is the way to release them, at the price of the results.
    default:
        AbilitaModificaParametri(false, true);
        CmdReset->hide();
        break;
    }
}

void FrmTestBase::AbilitaModificaParametri(bool abilita, bool mostraModifica)
{
    // The edit button makes sense only while the boxes are locked, so abilita wins: true for both
    // arguments hides it.
    CmdEdit->setVisible(!abilita && mostraModifica);
    FrmGraf::instance()->EnableInterface(abilita);
    for (QLineEdit* box : m_Caselle)
        box->setEnabled(abilita);
}

// ---- Shared routines -----------------------------------------------------

void FrmTestBase::CancellaRisultati()
{
    FrmGraf* g = FrmGraf::instance();
    // Must come before Grafico is used below.
    g->AssicuraGrafico();
    g->Grafico->CurveSet(0).Clear();
    g->Grafico->CurveSet(1).Clear();
    g->Grafico->RefreshView();
    g->EnableInterface(true);
    // Only curves and header are cleared. The parameter boxes keep their values for the next run,
    // and setting StatoTest is left to the caller.
    PulisciIntestazioneTest(this);
}

bool FrmTestBase::CaricaTest()
{
    FrmGraf* g = FrmGraf::instance();
    QString nome;
    // Only a result of 3 goes on to load; with any other the chart and header stay as they were.
    if (g->ScegliFile(nome, TipoTest()) != 3)
        return false;
    if (!g->CaricaGraficoTesto(nome, 0, TipoTest()))
        return false;
    AggiornaIntestazioneTest(this);
    // The limit is exclusive: 100 points give false, 101 give true, and only true takes an idle
    // window to kCaricato.
    return g->Grafico->NumPunti() > 100;
}

void FrmTestBase::SalvaTest()
{
    FrmGraf* g = FrmGraf::instance();
    // The notes are copied first, because the trend window does the saving and knows only its own
    // copy.
    g->m_Description = TTestDescription->toPlainText();
    g->SalvaGrafico(TipoTest());
}

void FrmTestBase::ImpostaVistaReport()
{
    FrmGraf::instance()->SetNormalView();
}

void FrmTestBase::SalvaReport()
{
    const QDateTime fine = FrmGraf::instance()->m_EndDateTime;
    // The end time becomes part of the name with underscores, since a colon is not allowed in
    // Windows file names: an end at 14:07:09 gives 14_07_09. Without a valid end time the name is
    // just the prefix and the extension.
    const QString proposto = PrefissoReport() +
                             (fine.isValid() ? fine.toString(QStringLiteral("yyyy_MM_dd HH_mm_ss"))
                                             : QString()) +
                             QStringLiteral(".rtf");
    const QString nome = SceltaFileRtf(this, proposto, true);
    // A cancelled dialog is a cancel: nothing written, nothing said.
    if (nome.trimmed().isEmpty())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Done before the report is composed, so that its picture is taken from this view.
    ImpostaVistaReport();
    QString errore;
    const bool ok = SaveTestReport(nome.trimmed(), &errore);
    // Restored before any error box opens, so the user does not answer it under a wait cursor.
    // Each set needs exactly one restore, because Qt stacks override cursors.
    QApplication::restoreOverrideCursor();
    if (!ok)
        MsgBoxMessage(QStringLiteral("Report not saved: ") + errore, kMsgCritical);
}

void FrmTestBase::InizioReport()
{
    FrmGraf* g = FrmGraf::instance();
    FrmRtf* r = FrmRtf::instance();
    g->m_Description = TTestDescription->toPlainText();
    // The report window is one shared instance, so each report begins with a new document before
    // any text is added.
    r->NuovoDocumento();
    r->Formato(RtfWriter::Allinea::Centro, true, 12);
    r->Testo(TitoloReport() + QStringLiteral("\r\n"));
    r->Formato(RtfWriter::Allinea::Sinistra, false, 8);
    r->Testo(QStringLiteral("\r\n\r\n\r\n"));
    // With no valid end time the "Date:" line is still written, only without values.
    const QDateTime fine = g->m_EndDateTime;
    r->Testo(QStringLiteral("Date:  ") + (fine.isValid() ? DataMedia(fine) : QString()) + QStringLiteral("  ") +
             (fine.isValid() ? OraLunga(fine) : QString()) + QStringLiteral("\r\n\r\n"));
    r->Testo(QStringLiteral("Tag: ") + g->m_Tag + QStringLiteral("   "));
    r->Testo(QStringLiteral("Serial#: ") + g->m_Serial + QStringLiteral("\r\n"));
    r->Testo(QStringLiteral("Descriptor: ") + g->m_Desc + QStringLiteral("\r\n"));
    r->Testo(QStringLiteral("Message: ") + g->m_Msg + QStringLiteral("\r\n"));
    r->Testo(QStringLiteral("Test Notes:\r\n"));
    r->Testo(g->m_Description + QStringLiteral("\r\n\r\n"));
    r->Testo(QStringLiteral("\r\n\r\n\r\n"));
    r->Testo(QStringLiteral("Test Configuration:\r\n\r\n"));
}

// Reads to the end of the stream. Key lines before the first "#TESTTYPE=", or under another test's
// type, are skipped because nostro is false there.
void FrmTestBase::LeggiBloccoTest(QTextStream& file, int32_t& tipoTrovato,
                                  const std::function<void(const QString& riga, const QString& campo)>& chiave)
{
    bool nostro = false;
    while (!file.atEnd()) {
        const QString riga = file.readLine();
        if (!riga.startsWith(QLatin1Char('#')))
            continue;
        // Takes what lies between the first and second space: "#FREQ= 1.5" gives "1.5". A line
        // without a space gives an empty field.
        const QString campo = riga.section(QLatin1Char(' '), 1, 1);
        if (riga.left(10) == QLatin1String("#TESTTYPE=")) {
            bool ok = false;
            const int t = campo.trimmed().toInt(&ok);
            // The ok flag matters because a failed conversion returns 0, itself a valid type. A
            // number such as 7 leaves tipoTrovato as it was.
            if (ok && t >= 0 && t <= 3)
                tipoTrovato = t;
            nostro = ok && t == TipoTest();
        } else if (nostro) {
            chiave(riga, campo);
        }
    }
}
