#pragma once
#include <QString>
#include <QSet>
#include <QStringList>
#include <array>
#include <cstdint>
#include <vector>

class QComboBox;
class QLineEdit;

// The upload of a whole parameter set: the validation that builds the upload
// list and the error list of the verification dialog, and the paced writing
// of the list over the high-speed link between its two markers.
namespace UploadVars {

// One queued write.
struct ElementoUpload {
    int32_t NumPar = 0;      // variable number of the high-speed link
    int16_t Tipo = 0;        // 1 word, 2 long, 3 real
    int32_t Valore = 0;      // value for Tipo 1 and 2
    double ValoreReale = 0;  // value for Tipo 3
};

constexpr int kMaxUpload = 256;
constexpr int32_t kMarcatoreApertura = 6000;
constexpr int32_t kMarcatoreChiusura = 6001;
// The closing marker as it goes on the wire.
inline const QString kRichiestaChiusura = QStringLiteral("177111771");

inline std::array<ElementoUpload, kMaxUpload> ListaUpload{};
inline int16_t NumUpload = 0;
inline int16_t NumParNonCaricati = 0; // lines of the error list that are notices
inline bool UploadCompleto = false;   // bCompleto of the last validation
inline int16_t IndiceUpload = 0;      // the next entry to send
// The label of each entry, so that an end report can name a write the
// device did not take.
inline std::array<QString, kMaxUpload> NomiUpload{};

// What the device answered to each entry sent.
enum class Esito : int16_t {
    NonInviato = 0,
    InAttesa,      // sent, no answer yet
    Confermato,    // acknowledged (or echoed with the value written)
    Rifiutato,     // answered with another value: not taken
    Corrotto,      // its answer arrived damaged
    SenzaRisposta, // the request queue gave up on it
};
inline std::array<Esito, kMaxUpload> EsitoUpload{};
// The entry whose answer the pacing waits for; -1 none.
inline int16_t InAttesaDi = -1;
// The closing marker has gone out for the running upload.
inline bool ChiusuraInviata = false;
// An upload cut (a silent device, a lost port) after its opening marker and
// before the device acknowledged its closing marker leaves the device in its
// upload mode: the port it was on, where the closing marker goes first once
// a device answers there again; -1 none.
inline int ChiusuraDovuta = -1;
// Over HART: the write-all is open on the device (command 140 passed, and
// neither its closing 142 nor its cancel 141 since).
inline bool ScritturaHartAperta = false;

// A value of the shown parameter file that the high-speed upload does not
// write: the device keeps its own.
struct NonCaricato {
    QString chiave;            // the file's key, without " = "
    QString nome;              // as the upload check names it
    QString valoreFile;        // as the file holds it (the writer's form)
    QString valoreDispositivo; // what the device held before the file, as the writer writes it; empty unknown
    bool calibrazione = false; // written with the calibration data, not by this upload
    bool elencato = false;     // not known to be the device's own value already
    QString perche;            // why this upload does not write it
};
// What the last check found of them, in file order.
inline std::vector<NonCaricato> NonCaricatiDelFile;
// The values of the shown parameter file that the upload writes, as the
// check saw them, so that the read-back after it can tell whether the
// device holds each one.
inline std::vector<NonCaricato> ScrittiDelFile;

void Reset();

// Appends one entry (nothing once the list is full). Tipo 3 keeps the value
// as it is; any other Tipo rounds it to a whole number, halves to even.
void AggiungiVarUpload(int32_t NumPar, int16_t Tipo, double value, const QString& nome = QString());

// A combo box whose index must lie in min..max. With force an invalid index
// becomes `def` and passes. A passing index is appended; a failing one lists
// the label. Returns whether it passed.
bool VerificaComboUpload(QComboBox* combo, int16_t min, int16_t max, int16_t def, bool force,
                         int32_t NumPar, int16_t Tipo, const QString& label);
// A numeric text box whose value must lie in min..max (32-bit floats). With
// force an invalid text becomes `def` and passes. A passing value is
// appended times `scale`; a failing one lists the label followed by
// " - NOT VALID" (not a number) or " - OUT OF RANGE". Returns whether it
// passed.
bool VerificaTestoUpload(QLineEdit* box, float min, float max, float def, bool force, int32_t NumPar,
                         int16_t Tipo, float scale, const QString& label);
// Lists `label` + " Not Uploaded Using Hart" as a notice.
void SegnalaNonUploadHart(const QString& label);

// Builds the upload list and the error list of FrmVfyUpload from the shown
// parameter set; bCompleto adds the calibration data, bForza writes the
// defaults of the failing values back into the windows.
void VerificaParametriUpload(bool bCompleto, bool bForza);

// Whether the advanced window's step delays are a sound pair,
// 14 <= final <= initial <= 100 (a text that is no number is left to its
// own check).
bool StepDelayCoerenti();

// The labels of the calibration values that fail their check, from the
// shown windows; changes nothing (neither the lists nor the windows).
QStringList ErroriDatiCalibrazione();

// How the windows name a parameter of the upload list (the label of the
// verification dialog), or an empty text for a variable it does not hold.
QString NomeParametro(int32_t var);

// The keys of the parameter file (without " = ") whose values a write of the
// HART write-all carries; `parameter` picks the trip, the curve point or the
// pressure sensor.
QStringList ChiaviScritturaHart(int command, int parameter);
// Whether none of them is among `mancanti` (ParametriWX::ChiaviMancanti):
// a write carries all its values, so one the file lacks keeps it back whole.
bool ScritturaHartNelFile(int command, int parameter, const QSet<QString>& mancanti);
// Whether the file fills every calibration write of the write-all: it erases
// the device's calibration first, so it goes whole or not at all.
bool CalibrazioneHartNelFile(const QSet<QString>& mancanti);

// The write request of an entry ("" for an unknown Tipo).
QString RichiestaDi(const ElementoUpload& e);

// The writes of the last upload that the device did not take, each as
// "<name> (<variable>): <what happened>".
QStringList ScrittureNonConfermate();

// After the upload: the values of the file that it left on the device's
// own, one line each, judged by what the windows show now when they were
// all read back from the device (`riletti`), else by what the check knew.
// Empty when every value of the file is on the device.
// `nonRiletti` names (as the check does) the values the read-back missed:
// those are judged by what the check knew.
QStringList RimastiIndietro(bool riletti, const QSet<QString>& nonRiletti = {});
// After the upload's read-back: the written values of the file that the
// device does not hold, one line each ("<name>: written <file>, the device
// holds <value>"), compared in the resolution the device keeps.
QStringList ScrittiDiversi(const QSet<QString>& nonRiletti = {});
// What stands under the upload's end word: the written values the device
// does not hold, then what it kept of its own; empty for neither.
QString TestoFineUpload(const QStringList& diversi, const QStringList& rimasti);

} // namespace UploadVars

// Starts the high-speed upload of the list: the upload becomes the one long
// operation and the opening marker goes out at once.
void AvviaUpload();
// One step of the high-speed upload: sends the next entry, or ends the
// upload, or aborts it.
void InviaProssimaVarUpload();
// The receiver completed a reply frame while an upload runs; returns whether
// it answers the entry the pacing waits for (which arms the next step).
bool RispostaUpload(const QString& frame, bool checksumOk);
// The request queue gave up on a request while an upload runs.
void UploadRichiestaFallita(int32_t var);
// The write awaited was kept back by the gate (the device's state changed
// under the upload): the upload stops there, the device leaves its upload
// mode, and the user reads what was not written.
void UploadRichiestaRifiutata(int32_t var);
// Another long operation cuts the running upload off: the closing marker
// goes out so that the device leaves its upload mode.
void InterrompiUpload();
// The port `porta` was lost, or its device fell silent, while an upload ran:
// it ends where it stands, with nothing more sent now. Returns whether the
// upload had gone through whole (every write and the closing marker
// acknowledged); otherwise a device that may still be in its upload mode is
// remembered (ChiusuraDovuta).
bool UploadPortaPersa(int porta);
// A device answers on the port: when an upload was cut there, its closing
// marker goes out before anything else. Returns whether it did.
bool ChiudiUploadInSospeso();
