#include "advanced/FrmDbgFE.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmDbgFE* FrmDbgFE::instance()
{
    static FrmDbgFE* window = new FrmDbgFE;
    return window;
}

FrmDbgFE::FrmDbgFE(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Fugitive Emission"));
    CreaControlli();
}

void FrmDbgFE::CreaControlli()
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
    TxtFEMode = new QLineEdit(page);
    place(TxtFEMode, QStringLiteral("TxtFEMode"));
    TConvFE4mA = new QLineEdit(page);
    place(TConvFE4mA, QStringLiteral("TConvFE4mA"));
    TConvFE20mA = new QLineEdit(page);
    place(TConvFE20mA, QStringLiteral("TConvFE20mA"));
    TGasInstPerc = new QLineEdit(page);
    place(TGasInstPerc, QStringLiteral("TGasInstPerc"));
    TGasVal = new QLineEdit(page);
    place(TGasVal, QStringLiteral("TGasVal"));
    TGasInstVal = new QLineEdit(page);
    place(TGasInstVal, QStringLiteral("TGasInstVal"));
    for (int i = 0; i <= 1; ++i) {
        TTemp[i] = new QLineEdit(page);
        place(TTemp[i], QStringLiteral("TTemp(%1)").arg(i));
    }
    CmbFEEndErrMode = new QComboBox(page);
    place(CmbFEEndErrMode, QStringLiteral("CmbFEEndErrMode"));
    grid->setRowStretch(grid->rowCount(), 1);
}
