#pragma once
#include <QString>

class QFileDialog;
class QIODevice;
class QWidget;

// True when the path is not blank and names a file that can be opened for
// reading (it is closed again at once); a folder's name gives false.
bool FileEsiste(const QString& path);

// The check before the trend window saves a graph or snapshot file. A blank
// path gives false, showing nothing. An existing file asks "File Already
// Exist, OverWrite?" and gives true only for Yes; the file is not touched.
// Otherwise the name is tried by creating the file and removing it again, so
// no empty file stays behind: true when that works, else the critical box
// "Invalid file name" and false.
bool VerificaFileSalvataggio(const QString& path);

// True when the file does not exist (also for a blank path); for an existing
// file asks "File already exists, overwrite?" and gives true only for Yes.
// Creates nothing.
bool ConfermaSovrascrittura(const QString& path);

// The next line of a text file without its end, whichever of CR LF, LF or CR
// alone ends it (files written on any system read alike). With `massimo` 0 or
// more, characters beyond that many are read and dropped. False at the end
// of the file.
bool LeggiRiga(QIODevice& f, QString& riga, qsizetype massimo = -1);

// Makes `dialogo` one of the program's save dialogs: a name typed without
// any suffix gets `suffisso` (given without its dot), so that the file is
// listed by the filter of the dialog that loads it back; a name with a
// suffix of its own is kept. The dialog adds it before it returns the name
// and before its own overwrite question, which it asks only with
// `chiediSovrascrittura` (otherwise the caller asks).
void PreparaSalvataggio(QFileDialog& dialogo, const QString& suffisso, bool chiediSovrascrittura = false);

// A save dialog prepared as above, with the filter `filtro` in Qt's form
// ("TBL Format (*.tbl)") and the name `proposto` offered. The chosen path, or
// the empty text when the user cancelled.
QString ScegliFileSalvataggio(QWidget* parent, const QString& filtro, const QString& suffisso,
                              const QString& proposto = QString(), bool chiediSovrascrittura = false);

// The one wording of a file the program refuses to read: "File <path>
// cannot be read: " and the reason, as the user who chose it reads it.
QString TestoFileIlleggibile(const QString& path, const QString& motivo);
