#include "records/FrmDiagno.h"
#include "platform/ControlPlacer.h"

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
    ControlPlacer placer(kColumns);
    placer.begin(this);
    for (int i = 1; i <= 42; ++i) {
        LbAll[i] = new QLabel(QString(), page);
        placer.place(LbAll[i], QStringLiteral("LbAll(%1)").arg(i));
    }
    LblTemperature = new QLabel(QStringLiteral("TEMPERATURE (C)"), page);
    placer.place(LblTemperature, QStringLiteral("LblTemperature"));
    lblDeltaPressure = new QLabel(QStringLiteral("Max Delta Pressure (bar)"), page);
    placer.place(lblDeltaPressure, QStringLiteral("lblDeltaPressure"));
    for (int i = 1; i <= 42; ++i) {
        txtAllCnt[i] = new QLineEdit(page);
        placer.place(txtAllCnt[i], QStringLiteral("txtAllCnt(%1)").arg(i));
    }
    for (int i = 1; i <= 42; ++i) {
        txtAllDt[i] = new QLineEdit(page);
        placer.place(txtAllDt[i], QStringLiteral("txtAllDt(%1)").arg(i));
    }
    TTotaldm = new QLineEdit(page);
    placer.place(TTotaldm, QStringLiteral("TTotaldm"));
    TinService = new QLineEdit(page);
    placer.place(TinService, QStringLiteral("TinService"));
    T0_1 = new QLineEdit(page);
    placer.place(T0_1, QStringLiteral("T0_1"));
    T1_25 = new QLineEdit(page);
    placer.place(T1_25, QStringLiteral("T1_25"));
    T25_50 = new QLineEdit(page);
    placer.place(T25_50, QStringLiteral("T25_50"));
    T50_75 = new QLineEdit(page);
    placer.place(T50_75, QStringLiteral("T50_75"));
    T75_99 = new QLineEdit(page);
    placer.place(T75_99, QStringLiteral("T75_99"));
    T99_100 = new QLineEdit(page);
    placer.place(T99_100, QStringLiteral("T99_100"));
    TempMin = new QLineEdit(page);
    placer.place(TempMin, QStringLiteral("TempMin"));
    TempMax = new QLineEdit(page);
    placer.place(TempMax, QStringLiteral("TempMax"));
    TempMed = new QLineEdit(page);
    placer.place(TempMed, QStringLiteral("TempMed"));
    dPMax1 = new QLineEdit(page);
    placer.place(dPMax1, QStringLiteral("dPMax1"));
    dPMax2 = new QLineEdit(page);
    placer.place(dPMax2, QStringLiteral("dPMax2"));
    dPMax3 = new QLineEdit(page);
    placer.place(dPMax3, QStringLiteral("dPMax3"));
    dPMax4 = new QLineEdit(page);
    placer.place(dPMax4, QStringLiteral("dPMax4"));
    dPMin1 = new QLineEdit(page);
    placer.place(dPMin1, QStringLiteral("dPMin1"));
    dPMin2 = new QLineEdit(page);
    placer.place(dPMin2, QStringLiteral("dPMin2"));
    dPMin3 = new QLineEdit(page);
    placer.place(dPMin3, QStringLiteral("dPMin3"));
    dPMin4 = new QLineEdit(page);
    placer.place(dPMin4, QStringLiteral("dPMin4"));
    ListEvents = new QListWidget(page);
    placer.place(ListEvents, QStringLiteral("ListEvents"));
    for (int i = 0; i <= 3; ++i) {
        OptListEvents[i] = new QRadioButton(QString(), page);
        placer.place(OptListEvents[i], QStringLiteral("OptListEvents(%1)").arg(i));
    }
    placer.end();
}
