#include "diagnostics/FrmLegenda.h"
#include "records/RtfReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVBoxLayout>

FrmLegenda::FrmLegenda(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Analysis definitions"));
    auto* v = new QVBoxLayout(this);
    // The margins of the text within the window; the layout never gives
    // the box a negative size, however small the window.
    v->setContentsMargins(17, 17, 17, 17);
    RTBox = new QTextEdit(this);
    RTBox->setReadOnly(true);
    v->addWidget(RTBox);
    resize(682, 477);
    LoadHelpFile();
}

QString FrmLegenda::LoadHelpFile()
{
    const QString cartella = CartellaAiuto.isEmpty() ? QCoreApplication::applicationDirPath() : CartellaAiuto;
    for (const char* nome : {"Help001.rtf", "Help001.rrr"}) {
        QFile f(QDir(cartella).filePath(QLatin1String(nome)));
        if (!f.open(QIODevice::ReadOnly))
            continue;
        LeggiRtf(f.readAll(), *RTBox->document());
        return f.fileName();
    }
    RTBox->clear();
    return {};
}
