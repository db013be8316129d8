#include "mainwindow/frmOK.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

frmOK* frmOK::instance()
{
    static frmOK* window = new frmOK;
    return window;
}

frmOK::frmOK(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Ylvane"));
    CreaControlli();
}

void frmOK::CreaControlli()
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
    LblStato = new QLabel(QString(), page);
    place(LblStato, QStringLiteral("LblStato"));
    CmdOK = new QPushButton(QStringLiteral("OK"), page);
    place(CmdOK, QStringLiteral("CmdOK"));
    grid->setRowStretch(grid->rowCount(), 1);
}
