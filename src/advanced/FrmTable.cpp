#include "advanced/FrmTable.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmTable* FrmTable::instance()
{
    static FrmTable* window = new FrmTable;
    return window;
}

FrmTable::FrmTable(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Characterization Curve"));
    CreaControlli();
}

void FrmTable::CreaControlli()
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
    for (int i = 1; i <= 9; ++i) {
        TX[i] = new QLineEdit(page);
        place(TX[i], QStringLiteral("TX(%1)").arg(i));
    }
    for (int i = 0; i <= 10; ++i) {
        TY[i] = new QLineEdit(page);
        place(TY[i], QStringLiteral("TY(%1)").arg(i));
    }
    LbDialog = new QLabel(QString(), page);
    place(LbDialog, QStringLiteral("LbDialog"));
    CmdSend = new QPushButton(QStringLiteral("Send"), page);
    place(CmdSend, QStringLiteral("CmdSend"));
    grid->setRowStretch(grid->rowCount(), 1);
}
