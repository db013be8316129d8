/*
 * Shows two columns of ten device values in a modal window and asks for them on demand. The window
 * is built once and reused, so each opening first clears the old readings. The refresh handler
 * only sends the two requests and writes no label itself.
 */
#include "advanced/FrmDbgSD.h"
#include "mainwindow/frmMain.h"

#include <QFrame>
#include <QGridLayout>
#include <QScrollBar>
#include <QVBoxLayout>

FrmDbgSD* FrmDbgSD::instance()
{
    static FrmDbgSD* window = new FrmDbgSD;
    return window;
}

FrmDbgSD::FrmDbgSD(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Debug SD"));
    CreaControlli();
}

void FrmDbgSD::CreaControlli()
{
    auto* layout = new QGridLayout(this);
    CmdRefres = new QPushButton(QStringLiteral("Refresh"), this);
    layout->addWidget(CmdRefres, 0, 0, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("States")), 1, 0);
    layout->addWidget(new QLabel(QStringLiteral("Results")), 1, 2);
    auto column = [this](std::array<QLabel*, 10>& labels) {
        auto* box = new QFrame(this);
        auto* g = new QVBoxLayout(box);
        // The reference to the pointer stores each new label in the caller's array; a plain copy
        // would leave the array null and Apri() would fail on it.
        for (QLabel*& l : labels) {
            l = new QLabel(QStringLiteral("0"), box);
            l->setFrameStyle(QFrame::Box);
            l->setAutoFillBackground(true);
            l->setStyleSheet(QStringLiteral("background: white"));
            l->setMinimumWidth(70);
            g->addWidget(l);
        }
        return box;
    };
    layout->addWidget(column(LbStati), 2, 0);
    // The scroll bars have no function.
    layout->addWidget(new QScrollBar(Qt::Vertical, this), 2, 1);
    layout->addWidget(column(LbStatoRes), 2, 2);
    layout->addWidget(new QScrollBar(Qt::Vertical, this), 2, 3);
    connect(CmdRefres, &QPushButton::clicked, this, frmMain::SoloConDispositivo([this] { CmdRefres_Click(); }));
}

void FrmDbgSD::Apri()
{
    for (QLabel* l : LbStati)
        l->setText(QStringLiteral("0"));
    for (QLabel* l : LbStatoRes)
        l->setText(QStringLiteral("0"));
    exec();
}

void FrmDbgSD::CmdRefres_Click()
{
    frmMain* m = frmMain::instance();
    // The first four digits are the variable in hex: 0279 is 2*256 + 7*16 + 9 = 633, and 027A is
    // 634. The closing 0 asks for a read, where a write has 1 followed by the value.
    m->SendChar(QStringLiteral("02790"));
    m->SendChar(QStringLiteral("027A0"));
}
