#include "advanced/FrmWarMsg.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmWarMsg* FrmWarMsg::instance()
{
    static FrmWarMsg* window = new FrmWarMsg;
    return window;
}

FrmWarMsg::FrmWarMsg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Warning"));
    CreaControlli();
}

void FrmWarMsg::CreaControlli()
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
    LbWarning = new QLabel(QString(), page);
    place(LbWarning, QStringLiteral("LbWarning"));
    grid->setRowStretch(grid->rowCount(), 1);
}
