#pragma once
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <vector>

class clsPar;

// What the three test windows share: the members the test framework calls,
// the command buttons, the header with the notes, the event list, the Start
// gating label, the 250 ms phase timer and the pattern of the state
// handlers. Each test adds its parameters, its run and its own texts.
class FrmTestBase : public QWidget {
    Q_OBJECT
public:
    // ---- Members every test window offers to the framework ----
    int32_t TestStatus() const { return StatoTest; }
    virtual void EvOnStatusNotstarted(int32_t& evento);
    virtual void EvOnStatusRunning(int32_t& evento);
    virtual void EvOnStatusEnded(int32_t& evento);
    virtual void EvOnStatusLoaded(int32_t& evento);
    virtual void AggiornaInterfaccia();
    virtual void ChiudiForm();
    // The test block of the graph file: written after the description block,
    // read from an open file (the type found is updated by "#TESTTYPE=").
    virtual void ScriviDatiTest(QTextStream& file) = 0;
    virtual void CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato) = 0;
    // Composes and saves the report; false with the reason on failure.
    virtual bool SaveTestReport(const QString& path, QString* errore = nullptr) = 0;
    float m_BandaMorta = 0; // hundredths of %

    virtual int32_t TipoTest() const = 0;

    // ---- Controls every test window has ----
    QTabWidget* SSTab1 = nullptr;     // "Inputs", "Analysis", "General"
    QWidget* PaginaInputs = nullptr;
    QGridLayout* GrigliaInputs = nullptr; // the test's parameter rows
    QWidget* PaginaAnalisi = nullptr;
    QLabel* LbDeadBand = nullptr;
    QLabel* LbValDeadBand = nullptr;
    QLabel* LbDate = nullptr;
    QLabel* LbSTime = nullptr;
    QLabel* LbETime = nullptr;
    QLabel* LbTag = nullptr;
    QLabel* LbSerialNumber = nullptr;
    QLabel* LbDesc = nullptr;
    QLabel* LbMessage = nullptr;
    QPlainTextEdit* TTestDescription = nullptr;
    QListWidget* ListEvents = nullptr;
    QPushButton* CmdStart = nullptr;
    QLabel* CmdStartLabel = nullptr;  // over CmdStart: says why it is disabled
    QLabel* LbBloccato = nullptr;     // under the buttons: why Start is disabled
    QPushButton* CmdReset = nullptr;
    QPushButton* CmdLoad = nullptr;
    QPushButton* CmdSave = nullptr;
    QPushButton* CmdSaveReport = nullptr;
    QPushButton* CmdEdit = nullptr;
    QPushButton* CmdGraph = nullptr;
    QPushButton* CmdLogTest = nullptr;
    QPushButton* CmdEsc = nullptr;
    QTimer* Timer1 = nullptr;         // 250 ms, runs CicloTest
    QLabel* LbProcState = nullptr;    // phase number, development runs only

    // Button handlers (each hands its event to the dispatcher).
    void CmdStart_Click();
    void CmdReset_Click();
    void CmdLoad_Click();
    void CmdSave_Click();
    void CmdEsc_Click();
    void CmdSaveReport_Click();
    void CmdEdit_Click();
    void CmdLogTest_Click();
    virtual void CmdGraph_Click();

    // The phase of the run (0 idle).
    int32_t Fase() const { return FaseTest; }

protected:
    // The development run's controls (a development run is asked for at
    // start-up) follow it at every showing.
    void showEvent(QShowEvent* event) override;
    virtual void MostraControlliSviluppo();
    // Reads a test block of a graph file: "#TESTTYPE=" gives the type found
    // (0 to 3); every other "#KEY= value" line of this window's own block
    // goes to `chiave` with its first field.
    void LeggiBloccoTest(QTextStream& file, int32_t& tipoTrovato,
                         const std::function<void(const QString& riga, const QString& campo)>& chiave);
    FrmTestBase(const QString& caption, QWidget* parent = nullptr);
    // Builds the shared controls; the test then adds its parameter rows.
    void CreaScheletro(const QString& testoEsci);
    // Adds one parameter row to the "Inputs" tab: caption, box, hint.
    QLineEdit* AggiungiCampo(const QString& caption, const QString& hint);

    // ---- The test's own routines ----
    virtual bool AvviaTest() = 0;        // start; true when the run began
    virtual void FermaTest() = 0;        // completion
    virtual void InterrompiTest() = 0;   // abort
    virtual void CicloTest() = 0;        // one tick of the phase machine
    virtual bool VerificaParametri() = 0;
    virtual QString TestoInterrotto() const = 0; // the "aborted" log line
    virtual QString TestoOK() const = 0;         // the "OK" log line
    virtual QString DomandaStop() const = 0;     // the exit question while running
    virtual QString TitoloReport() const = 0;
    virtual QString NomeTest() const = 0;        // "Step Response": the test's name in its words
    // The run's local end when its port is lost: the flags, the phase and
    // the recording as after an abort, with nothing sent to the device.
    virtual void FermaSenzaDispositivo();
    // Ends a running test when its port is lost: its log and its window
    // say so, nothing is analysed; the words for the box of the loss,
    // empty when no test ran here.
    QString FinePerPortaPersa();
    virtual QString PrefissoReport() const = 0;
    virtual void ImpostaVistaReport();           // trend view before a report
    virtual void CancellaRisultati();
    virtual bool CaricaTest();
    virtual void SalvaTest();
    virtual void SalvaReport();
    // Enables the parameter boxes and the trend window's interface; shows
    // the edit button (when not enabling).
    virtual void AbilitaModificaParametri(bool abilita, bool mostraModifica);

    // Runs CicloTest with the timer held, so ticks never overlap.
    void Timer1_Timer();
    // Report frame: title, header, notes, "Test Configuration:" (the test
    // then adds its lines, the graph caption and the picture).
    void InizioReport();
    // The busy message: the running test's name followed by the text.
    static void MessaggioOccupato(const QString& testo);
    // Asks whether to discard the results; true on Yes.
    static bool ConfermaCancellazione();
    void closeEvent(class QCloseEvent* event) override;
    void resizeEvent(class QResizeEvent* event) override;

    int32_t StatoTest = 0;
    int32_t FaseTest = 0;
    int64_t IstanteFase = 0;
    std::vector<QLineEdit*> m_Caselle; // the parameter boxes
    int m_RigaInputs = 0;
};
