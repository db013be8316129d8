/*
 * Narrows two shared helpers to the RTF reports: the save dialog gets its fixed filter and suffix,
 * the error box its quoted routine name.
 */
#include "records/SceltaFileRtf.h"
#include "common/FileMng.h"
#include "common/Messages.h"

QString SceltaFileRtf(QWidget* parent, const QString& proposto, bool chiediSovrascrittura)
{
    return ScegliFileSalvataggio(parent, QStringLiteral("RTF Format (*.rtf)"), QStringLiteral("rtf"), proposto,
                                 chiediSovrascrittura);
}

void ErroreReport(const QString& routine, int numero, const QString& descrizione)
{
    MsgBoxErrore(QStringLiteral("'%1'").arg(routine), numero, descrizione);
}
