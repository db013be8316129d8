#pragma once
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// A lost port is one event: everything that runs on the device (a read-back,
// a download, a test, an acquisition, a recording, a calibration) and
// everything that shows it hears it here, in one place and in one order,
// before the user reads any box. The lost-port routine of the main window
// tells it; the rest only registers.
namespace DispositivoPerso {

// What an operation does when its port goes: it ends where it stands,
// locally (its flags, timers and windows as after its own Stop), sends
// nothing more, and returns the words the user reads of it; empty when it
// was not running.
using Fine = std::function<QString(int persa)>;

// Registers `fine` for as long as `owner` lives. The order of registration
// is the order of the ending.
void Registra(QObject* owner, Fine fine);

// Registers `fine` to run after every ending registered with Registra,
// whenever those were registered: it ends what they left running.
void RegistraInFondo(QObject* owner, Fine fine);

// Why the device went: its port was lost, or it stopped answering on a
// port that stays open. The endings say it in their words.
enum class Causa { PortaPersa, Silenzio };

// Ends every registered operation that runs, in order; returns their words
// (one entry for each that was running). A second loss while one is being
// told only adds what is still running.
QStringList Annuncia(int persa, Causa causa = Causa::PortaPersa);

// The cause of the loss being told (of the last one told, after it).
Causa CausaAnnuncio();
// The cause as the endings say it: "the port was lost" or "the device
// stopped answering".
QString Motivo();
// When to start again, as the endings say it: "once a device is on the
// port" or "once the device answers again".
QString QuandoDiNuovo();

// True while Annuncia runs: an operation that ends here must not start a
// request of its own on the way out.
bool InAnnuncio();

// Test support: forgets registrations whose owner is gone.
void Reset();

} // namespace DispositivoPerso
