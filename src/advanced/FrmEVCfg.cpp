#include "advanced/FrmEVCfg.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmEVCfg* FrmEVCfg::instance()
{
    static FrmEVCfg* window = new FrmEVCfg;
    return window;
}

FrmEVCfg::FrmEVCfg(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("SOV Configuration"));
    CreaControlli();
}

void FrmEVCfg::CreaControlli()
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
    TxtEvNumber = new QLineEdit(page);
    place(TxtEvNumber, QStringLiteral("TxtEvNumber"));
    txtZBLTime = new QLineEdit(page);
    place(txtZBLTime, QStringLiteral("txtZBLTime"));
    grid->setRowStretch(grid->rowCount(), 1);
}
