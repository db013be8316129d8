#include "records/SceltaFileRtf.h"
#include "common/Messages.h"

#include <QFileDialog>

QString SceltaFileRtf(QWidget* parent)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("RTF Format (*.rtf)"), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void ErroreReport(const QString& routine, int numero, const QString& descrizione)
{
    MsgBoxErrore(QStringLiteral("'%1'").arg(routine), numero, descrizione);
}
