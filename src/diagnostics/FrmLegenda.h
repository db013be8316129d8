#pragma once
#include <QString>
#include <QTextEdit>
#include <QWidget>

// "Analysis definitions": the help text that defines the quantities of the
// step analysis, read from "Help001.rtf" (else "Help001.rrr") in the
// program's folder. Created afresh each time it is shown.
class FrmLegenda : public QWidget {
    Q_OBJECT
public:
    explicit FrmLegenda(QWidget* parent = nullptr);

    QTextEdit* RTBox = nullptr;
    // Loads the help file; with neither file the box stays empty and
    // nothing is said. Returns the file loaded (empty when none).
    QString LoadHelpFile();

    // The folder searched; empty means the program's own folder.
    static inline QString CartellaAiuto;
};
