#include "records/SceltaFileRtf.h"
#include "common/Messages.h"

#include <QFileDialog>

QString SceltaFileRtf(QWidget* parent, const QString& proposto, bool chiediSovrascrittura)
{
    QFileDialog dialogo(parent, QString(), QString(), QStringLiteral("RTF Format (*.rtf)"));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !chiediSovrascrittura);
    if (!proposto.isEmpty())
        dialogo.selectFile(proposto);
    // The dialog adds the suffix to a bare name before it returns it (and
    // before its own overwrite question, when it asks one).
    dialogo.setDefaultSuffix(QStringLiteral("rtf"));
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

void ErroreReport(const QString& routine, int numero, const QString& descrizione)
{
    MsgBoxErrore(QStringLiteral("'%1'").arg(routine), numero, descrizione);
}
