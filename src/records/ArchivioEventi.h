#pragma once
#include <QString>
#include <array>
#include <cstdint>

// One device event as the event store keeps it.
struct EventoLog {
    int32_t Codice = 65535;         // 65535: empty slot; bits 12 to 15 set: carries parameters
    double DataOra = 4294967295.0;  // device date serial; 4294967295 empty, -1 not received
    int32_t Par1 = 65535;           // values of a parameter change, 65535 none
    int32_t Par2 = 65535;
};

// The program's copy of the device's event ring, the state of its download
// and the routines that write the diagnostic window's event list from it.
namespace ArchivioEventi {

constexpr int kNumSlot = 501; // slots 0 to 500, slot for slot the device's
constexpr int32_t kCodiceVuoto = 65535;
constexpr double kDataVuota = 4294967295.0;

inline std::array<EventoLog, kNumSlot> EventLog{};
inline int32_t IndiceEventoDispositivo = -1; // the device's newest slot, -1 when emptied
inline int32_t IndiceEventoCorrente = 0;     // the slot being read
inline int32_t NumEventiLetti = 0;
inline int16_t NumEventiVuoti = 0;           // consecutive empty or undated slots
inline bool EventoConParametri = false;      // the slot being read carries parameters
inline bool FineEventLog = false;            // end the download at its next step
inline int32_t CodiceEventoPrec = 0;         // what the slot being read held before
inline double DataEventoPrec = 0;
// Slots whose whole event a download read from the device, and that no
// download has begun to read again since: an earlier download that stopped
// short leaves the slots below its last one unread.
inline std::array<bool, kNumSlot> SlotLetto{};
// The event just read is the one the store held in its slot: the older
// events were read before, unless that download stopped short.
inline bool EventoNoto = false;
// "Stop Read" asked the running download to end.
inline bool LetturaFermata = false;
// The running download went on below events it already held: its closing
// step lists the whole store.
inline bool Saltato = false;

// Filters of the event list: the index of the option in OptListEvents.
enum FiltroEventi : int16_t { FiltroTutti = 0, FiltroErrori = 1, FiltroInfo = 2, FiltroParametri = 3 };
enum class ClasseEvento { CambioParametro, Errore, Informazione };

// The class of an event, from its code alone.
ClasseEvento Classe(int32_t codice);
// Whether the code marks a parameter change (any of bits 12 to 15).
inline bool ConParametri(int32_t codice) { return (codice & 0xF000) != 0; }
// Empty only when code and date both hold their empty markers.
bool SlotVuoto(int slot);
// A slot number of the ring (0 to 500).
inline bool SlotValido(int32_t slot) { return slot >= 0 && slot < kNumSlot; }
// The slot before `slot` in the ring (0 is preceded by 500).
inline int32_t SlotPrecedente(int32_t slot) { return slot - 1 < 0 ? kNumSlot - 1 : slot - 1; }

// A device date serial as month/day/year hour:minute:second
// ("03/07/2011 14:05:09").
QString TestoDataOra(double serial);
// The text of a parameter-change event. Until the parameter names and
// formats are known to the program this is "PRM: Parameter " and the
// parameter's number; the main window's parameter texts replace it.
QString TestoParametro(int32_t codice, int32_t par1, int32_t par2);

// Empties every slot and the download state (not the event list).
void AzzeraEventi();
// Removes every line of the event list.
void PulisciListaEventi();
// Appends the line of `slot` to the event list (nothing when its text is
// empty); with `seleziona` the new line becomes the selected one.
void AggiungiEvento(int32_t slot, bool conParametri, bool seleziona);
// Rebuilds the list from the store, newest first, through `filtro`; nothing
// when no newest slot is known.
void FiltraEventi(int16_t filtro);
// Enables or disables the four filter options of the diagnostic window's
// event list; disabling also selects "All".
void AbilitaFiltriEventi(bool enabled);
// The closing step of every event-log download: after an end on
// FineEventLog the whole store is listed; the first line is selected; the
// list is marked partial unless it holds the device's log whole.
void ChiudiLetturaEventi();
// Where a download that met an event it already held goes on: from slot
// `da` down over the slots read before, the first slot not read (the slots
// passed over count in NumEventiLetti and NumEventiVuoti as if read now);
// -1, the counts left alone, when the log's end (three empty slots, or the
// whole ring) comes first.
int32_t PrimoDaLeggere(int32_t da);
// From the device's newest slot down to the log's end every slot was read
// (or no newest slot is known: there is nothing to list).
bool ListaCompleta();
// Start values of everything above.
void Reset();

} // namespace ArchivioEventi
