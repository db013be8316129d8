#include "records/FrmDiagno.h"

#include <QGridLayout>

namespace {
constexpr int kColumns = 3;
}

FrmDiagno* FrmDiagno::instance()
{
    static FrmDiagno* window = new FrmDiagno;
    return window;
}

FrmDiagno::FrmDiagno(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Diagnostic"));
    CreaControlli();
}

void FrmDiagno::CreaControlli()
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
    for (int i = 1; i <= 42; ++i) {
        LbAll[i] = new QLabel(QString(), page);
        place(LbAll[i], QStringLiteral("LbAll(%1)").arg(i));
    }
    LblTemperature = new QLabel(QStringLiteral("TEMPERATURE (C)"), page);
    place(LblTemperature, QStringLiteral("LblTemperature"));
    lblDeltaPressure = new QLabel(QStringLiteral("Max Delta Pressure (bar)"), page);
    place(lblDeltaPressure, QStringLiteral("lblDeltaPressure"));
    for (int i = 1; i <= 42; ++i) {
        txtAllCnt[i] = new QLineEdit(page);
        place(txtAllCnt[i], QStringLiteral("txtAllCnt(%1)").arg(i));
    }
    for (int i = 1; i <= 42; ++i) {
        txtAllDt[i] = new QLineEdit(page);
        place(txtAllDt[i], QStringLiteral("txtAllDt(%1)").arg(i));
    }
    TTotaldm = new QLineEdit(page);
    place(TTotaldm, QStringLiteral("TTotaldm"));
    TinService = new QLineEdit(page);
    place(TinService, QStringLiteral("TinService"));
    T0_1 = new QLineEdit(page);
    place(T0_1, QStringLiteral("T0_1"));
    T1_25 = new QLineEdit(page);
    place(T1_25, QStringLiteral("T1_25"));
    T25_50 = new QLineEdit(page);
    place(T25_50, QStringLiteral("T25_50"));
    T50_75 = new QLineEdit(page);
    place(T50_75, QStringLiteral("T50_75"));
    T75_99 = new QLineEdit(page);
    place(T75_99, QStringLiteral("T75_99"));
    T99_100 = new QLineEdit(page);
    place(T99_100, QStringLiteral("T99_100"));
    TempMin = new QLineEdit(page);
    place(TempMin, QStringLiteral("TempMin"));
    TempMax = new QLineEdit(page);
    place(TempMax, QStringLiteral("TempMax"));
    TempMed = new QLineEdit(page);
    place(TempMed, QStringLiteral("TempMed"));
    dPMax1 = new QLineEdit(page);
    place(dPMax1, QStringLiteral("dPMax1"));
    dPMax2 = new QLineEdit(page);
    place(dPMax2, QStringLiteral("dPMax2"));
    dPMax3 = new QLineEdit(page);
    place(dPMax3, QStringLiteral("dPMax3"));
    dPMax4 = new QLineEdit(page);
    place(dPMax4, QStringLiteral("dPMax4"));
    dPMin1 = new QLineEdit(page);
    place(dPMin1, QStringLiteral("dPMin1"));
    dPMin2 = new QLineEdit(page);
    place(dPMin2, QStringLiteral("dPMin2"));
    dPMin3 = new QLineEdit(page);
    place(dPMin3, QStringLiteral("dPMin3"));
    dPMin4 = new QLineEdit(page);
    place(dPMin4, QStringLiteral("dPMin4"));
    ListEvents = new QListWidget(page);
    place(ListEvents, QStringLiteral("ListEvents"));
    for (int i = 0; i <= 3; ++i) {
        OptListEvents[i] = new QRadioButton(QString(), page);
        place(OptListEvents[i], QStringLiteral("OptListEvents(%1)").arg(i));
    }
    grid->setRowStretch(grid->rowCount(), 1);
}
