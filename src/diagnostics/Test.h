#pragma once
#include <QString>
#include <cstdint>
#include <functional>

class FrmTestBase;
class QDateTime;
class QWidget;

// The diagnostic tests' shared state and the routines every test window
// goes through: the one dispatcher of command events, the start conditions,
// opening and closing the windows, the header taken from the trend window
// and the enabling of the Start buttons.
namespace Test {

// Test types; the same code names the running test, the trend window's
// graph and the "#TESTTYPE=" key of a graph file.
constexpr int32_t kNessuno = 0;
constexpr int32_t kStepResponse = 1;
constexpr int32_t kValveSignature = 2;
constexpr int32_t kFrequenza = 3;

// Command events handed to the dispatcher.
enum EventoTest : int32_t {
    kEvStart = 1,
    kEvStop = 2,
    kEvCompletato = 3,
    kEvApri = 4,
    kEvSalva = 5,
    kEvEsci = 6,
    kEvReport = 7,
    kEvModifica = 8,
};

// Test states of a window.
enum StatoTest : int32_t {
    kNonAvviato = 0,
    kInCorso = 1,
    kTerminato = 2,
    kCaricato = 3,
};

inline int32_t TipoTestAttivo = 0;      // the running test, 0 none
inline int32_t DurataTest = 0;          // its expected duration, seconds
inline float PosizioneInizioTest = 0;   // position in % when it first moved

// How long the device has to confirm the Manual state a start asked for
// before the test refuses to move the actuator (ms).
inline int TempoConfermaManuale = 8000;

void Reset();

QString NomeTipoTest(int32_t tipo);

// The window of a test type (1 to 3), created on first use; nullptr for a
// type whose window does not exist in this build. The step response window
// registers itself through RegistraFinestra.
FrmTestBase* Finestra(int32_t tipo);
void RegistraFinestra(int32_t tipo, std::function<FrmTestBase*()> crea);
// A test window just created: known from now on, and its Start gated.
void RegistraIstanza(int32_t tipo, FrmTestBase* finestra);
// The window of the type only when it has been created already.
FrmTestBase* FinestraSeEsiste(int32_t tipo);

void GestisciEventoTest(FrmTestBase* finestra, int32_t& evento);
void GestisciEventoTest(FrmTestBase* finestra, int32_t&& evento);
bool VerificaCondizioniTest();
// Gives the trend window what it asks of the tests (the running test, the
// test block of a graph file); once, before the first test window opens.
void CollegaGraficoAiTest();
void ApriFormTest(int32_t tipo);
void MostraFormTestAttivo();
bool TestInCorso();
void AggiornaIntestazioneTest(FrmTestBase* finestra);
void PulisciIntestazioneTest(FrmTestBase* finestra);
void AbilitaAvvioTest();
void AssicuraPortaAperta();
void MettiFuoriServizio();
void ChiediRimessaInServizio();

// The tests log (FrmTestLog) and the event list of the visible test window.
void AggiungiEventoTest(const QString& testo);
void MostraLogTest(QWidget* finestra);

// Milliseconds of a monotonic clock: the tests' phase clocks. It never
// wraps, so a wait measures the real time that has passed.
int64_t Adesso();

// Dates as the header and the reports show them: the regional medium date
// and long time.
QString DataMedia(const QDateTime& quando);
QString OraLunga(const QDateTime& quando);

} // namespace Test
