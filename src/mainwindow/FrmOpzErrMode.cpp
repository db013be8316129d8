#include "mainwindow/FrmOpzErrMode.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmOpzErrMode* FrmOpzErrMode::instance()
{
    static FrmOpzErrMode* window = new FrmOpzErrMode;
    return window;
}

FrmOpzErrMode::FrmOpzErrMode(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Error Mode"));
    CreaControlli();
}

void FrmOpzErrMode::CreaControlli()
{
    QWidget* page = this;
    auto* grid = new QGridLayout(this);
    int cell = 0;
    auto place = [&](QWidget* w, const QString& name) {
        w->setObjectName(name);
        const int row = cell / kColumns, col = (cell % kColumns) * 2;
        if (!qobject_cast<QCheckBox*>(w) && !qobject_cast<QPushButton*>(w) && !qobject_cast<QGroupBox*>(w) && !qobject_cast<QRadioButton*>(w))
            grid->addWidget(new QLabel(name, page), row, col);
        grid->addWidget(w, row, col + 1);
        ++cell;
    };
    for (int i = 0; i <= 11; ++i) {
        OpzErrMode[i] = new QRadioButton(QString(), page);
        place(OpzErrMode[i], QStringLiteral("OpzErrMode(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
}
