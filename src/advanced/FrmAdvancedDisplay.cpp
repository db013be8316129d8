#include "advanced/FrmAdvanced.h"
#include "common/General.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"

#include <QGridLayout>

namespace {
// Adds a caption and its control below what a tab page already holds.
void Aggiungi(QWidget* page, QWidget* w, const QString& name)
{
    w->setObjectName(name);
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    if (!grid)
        return;
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(name, page), row, 0);
    grid->addWidget(w, row, 1);
}
} // namespace

void FrmAdvanced::CreaDisplay()
{
    QWidget* pressure = SSTab1->widget(5);
    LbPI = new QLabel(QStringLiteral("Press. [bar]"), pressure);
    Aggiungi(pressure, LbPI, QStringLiteral("LbPI"));
    LbPA = new QLabel(QStringLiteral("Press. [bar]"), pressure);
    Aggiungi(pressure, LbPA, QStringLiteral("LbPA"));
    LbPB = new QLabel(QStringLiteral("Press. [bar]"), pressure);
    Aggiungi(pressure, LbPB, QStringLiteral("LbPB"));
    QWidget* general = SSTab1->widget(6);
    LbUsrPos = new QLabel(QString(), general);
    Aggiungi(general, LbUsrPos, QStringLiteral("LbUsrPos"));
}

void FrmAdvanced::SetUsrPosition()
{
    const float p = frmMain::instance()->ActUsrPosition;
    if (p == General::kNonRicevuto)
        return;
    LbUsrPos->setText(DisplayFormat::Fixed(p / 100.0, 2));
}
