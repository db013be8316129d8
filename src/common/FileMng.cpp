/*
 * Gathers the checks and dialogs used around choosing a file, and a line reader for text files.
 * FileEsiste decides by opening the file, so one that is there but cannot be read counts as
 * missing; both overwrite questions are built on it.
 */
#include "common/FileMng.h"
#include "common/Messages.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QIODevice>

bool FileEsiste(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    if (QFileInfo(path).isDir())
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    f.close();
    return true;
}

bool VerificaFileSalvataggio(const QString& path)
{
    if (path.trimmed().isEmpty())
        return false;
    if (FileEsiste(path))
        return MsgBoxMessage(QStringLiteral("File Already Exist, OverWrite?"), kMsgQuestion, QString())
               == kAnswerYes;
    QFile f(path);
    // NewOnly makes the open fail when the name is already taken, so a file that FileEsiste could
    // not read is neither emptied here nor deleted by the remove below.
    if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        f.close();
        f.remove();
        return true;
    }
    MsgBoxMessage(QStringLiteral("Invalid file name"), kMsgCritical, QString());
    return false;
}

bool ConfermaSovrascrittura(const QString& path)
{
    if (!FileEsiste(path))
        return true;
    return MsgBoxMessage(QStringLiteral("File already exists, overwrite?"), kMsgQuestion, QString())
           == kAnswerYes;
}

bool LeggiRiga(QIODevice& f, QString& riga, qsizetype massimo)
{
    // On false `riga` keeps its old content. A final line end adds no empty line: "a\n" gives "a"
    // and then false.
    if (f.atEnd())
        return false;
    QByteArray b;
    char c = 0;
    while (f.getChar(&c)) {
        if (c == '\n')
            break;
        if (c == '\r') {
            char dopo = 0;
            // The next character is only peeked at, so after a lone CR the first character of the
            // following line stays unread.
            if (f.peek(&dopo, 1) == 1 && dopo == '\n')
                f.getChar(&dopo);
            break;
        }
        // Reading goes on past the limit so that the next call starts on a new line: with
        // `massimo` 3, "abcdef\n" gives "abc" and "def" is dropped.
        if (massimo < 0 || b.size() < massimo)
            b += c;
    }
    riga = QString::fromLatin1(b);
    return true;
}

void PreparaSalvataggio(QFileDialog& dialogo, const QString& suffisso, bool chiediSovrascrittura)
{
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setOption(QFileDialog::DontConfirmOverwrite, !chiediSovrascrittura);
    dialogo.setDefaultSuffix(suffisso);
}

QString ScegliFileSalvataggio(QWidget* parent, const QString& filtro, const QString& suffisso,
                              const QString& proposto, bool chiediSovrascrittura)
{
    QFileDialog dialogo(parent, QString(), QString(), filtro);
    PreparaSalvataggio(dialogo, suffisso, chiediSovrascrittura);
    if (!proposto.isEmpty())
        dialogo.selectFile(proposto);
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return QString();
    return dialogo.selectedFiles().constFirst();
}

QString TestoFileIlleggibile(const QString& path, const QString& motivo)
{
    return QStringLiteral("File ") + path + QStringLiteral(" cannot be read: ") + motivo;
}
