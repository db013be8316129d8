#pragma once
#include <QByteArray>
#include <QString>

class QTextDocument;

// A small RTF reader for the program's own help text: paragraphs, line
// breaks, tabs, bold, italic, underline, font size, alignment, the escaped
// characters (\'hh in code page 1252, \uN). Pictures, embedded objects,
// field instructions (links) and every other destination are skipped; a
// link shows its visible text only. Unbalanced or cut input ends quietly
// with what was read.
bool LeggiRtf(const QByteArray& rtf, QTextDocument& documento);
// The plain text the reader would show.
QString TestoRtf(const QByteArray& rtf);
