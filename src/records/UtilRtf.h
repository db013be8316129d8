#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

// The pieces of the configuration report's RTF document: its head, the
// geometry of its bordered table rows and the three row builders. The
// builders only return text; the report writes it with the pieces it builds
// itself in the same forms.
//
// Every line of a cell is written as "\par" followed directly by the line's
// text, so a label must begin with one blank (the control word's delimiter,
// which does not show). Labels and values are taken as they are: blanks,
// units and formats are the caller's, and so is escaping with RtfEscape
// (a label may carry raw RTF, such as the arrow fields of the tuning row).
namespace UtilRtf {

// Failures of RtfRigaTitolo and RtfListaValori since the report set it to 0.
inline int16_t NumErroriRtf = 0;

// The clock the reports write as their date and time; tests fix it.
inline std::function<QDateTime()> Adesso;
QDateTime OraReport();
// The date as day, month, four-digit year and the time as hours and
// minutes, with the date and time separators of the user's settings
// ("dd/mm/yyyy", "hh:nn").
QString DataReport(const QDateTime& when);
QString OraMinutiReport(const QDateTime& when);

// The whole head of the document, up to the section properties.
QString RtfTesta();

// Row geometry. A row definition of the given minimum height (twips) with
// one full-width cell, or the two cells of a parameter row.
enum class Celle { Una, Due };
QString DefinizioneRiga(int altezza, Celle celle);
// The group that ends a row: "{\ul", the row definition again, "\row }".
QString ChiusuraRiga(int altezza, Celle celle);
// The paragraph inside a table in which the next row begins.
QString ParagrafoInTabella();
// The end of a full-width cell: "{\ul...\cell }" and an in-table paragraph.
QString FineCellaPiena();

// A title row on its own (style 3 or 4), the title in bold Courier New
// 12 pt; the title's first blank is the delimiter.
QString RigaTitoloSola(const QString& titolo, int stile);

// The title cell of a parameter row: an empty line, three bold blanks and
// the first title line, then each further line as written (with its own
// leading delimiter blank), and an empty last line when asked.
QString CellaTitolo(const QString& titolo, const QStringList& altreRighe = {}, bool rigaVuotaFinale = false);
// One entry line of a list cell; both texts empty give an empty line.
QString RigaVoce(const QString& etichetta, const QString& valore);
// A whole parameter row from its title cell and the text of its entry lines.
QString RigaParametriDa(const QString& cellaTitolo, const QString& voci);

// Ends the current full-width row, writes a title row in style 4 and opens
// a new full-width row whose content the caller writes next. A failure
// gives the empty text and counts in NumErroriRtf.
QString RtfRigaTitolo(const QString& titolo);
// One whole parameter row: title cell, list cell with one entry line per
// index of the labels, then a new in-table paragraph. A values list shorter
// than the labels is a failure the caller sees (std::out_of_range).
QString RtfRigaParametri(const QString& titolo, const QStringList& etichette, const QStringList& valori);
// Only the entry lines, for a list cell the caller keeps open. A failure
// gives the empty text and counts in NumErroriRtf.
QString RtfListaValori(const QStringList& etichette, const QStringList& valori);

} // namespace UtilRtf
