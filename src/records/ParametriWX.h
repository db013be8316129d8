#pragma once
#include <QString>
#include <QHash>
#include <QSet>

class QObject;
#include <QStringList>

// The parameter text file ".wxp": one "Key = value" line per value of the
// configuration shown in the windows, in a fixed key order.

// Writes the shown configuration to `path`. The file is first written
// beside the target and put in its place only when every line was written,
// so a failure never leaves a half-written or emptied file; a failure is
// reported with the file's name and gives false.
bool SalvaParametriWX(const QString& path);

// Loads a parameter file, or a configuration snapshot for a name ending in
// ".E" and two characters (CaricaCfgDaSnapShotSD). The whole file is read
// and checked first: a file of another system type, an empty file, a line
// that starts with no known key, a numeric key whose value is not empty and
// no number, or a value that does not fit its variable is refused with a
// message that names the file and the line, and the windows, and the origin
// of their data, stay as they were.
// Only then are the windows cleared, filled and the data marked as coming
// from a file. True when the file was loaded.
bool CaricaParametriWX(const QString& path);

namespace ParametriWX {
// The keys of the file in their order, each with its " = ".
QStringList Chiavi();
// True for a name whose fourth-last and third-last characters are ".E".
bool NomeSnapshot(const QString& path);
// The lines of a file's text: CR LF, CR or LF alone end a line.
QStringList Righe(const QByteArray& dati);
// The keys (without " = ") of the values that the shown set lacks: while
// the windows show a parameter file, the parameters the program writes for
// this device (its system type, link and firmware) that the file did not
// hold, so that the windows show nothing of the file for them; empty for a
// set read from the device or from a snapshot. An upload leaves them out:
// the device keeps its own values.
QSet<QString> ChiaviMancanti();
// The boxes and lists of those keys.
QSet<const QObject*> ControlliMancanti();
// The parameters (keys without " = ") that the shown parameter file gave a
// value, in file order; none while the windows show no parameter file.
QStringList ChiaviNelFile();
// The key (without " = ") of each box and list a value is read into.
QHash<const QObject*, QString> ChiaviDeiControlli();
// A parameter's value as the writer would write it from the windows now;
// empty for a key the file does not have.
QString ValoreMostrato(const QString& chiave);
// Whether such a value holds no value: nothing after a number key, or -1 in
// a list or mode (nothing selected, nothing received).
bool SenzaValore(const QString& chiave, const QString& valore);
// Whether two such values are the same setting (a list or mode by its
// index, a number by its value).
bool StessoValore(const QString& chiave, const QString& a, const QString& b);
// What a user reads of such a value: the text of a list or mode, a number.
QString TestoValore(const QString& chiave, const QString& valore);
} // namespace ParametriWX
