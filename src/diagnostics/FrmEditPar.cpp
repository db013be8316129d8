/*
 * Lets the user change one number by typing it or dragging a slider. The opener fills the limits,
 * factors, format and text, then calls Mostra, which blocks until the dialog is hidden. Showing it
 * derives the slider range from the limits; text and slider then follow each other through the
 * FatSlider scale. The outcome is bConferma, and Valore counts when that is true.
 */
#include "diagnostics/FrmEditPar.h"
#include "common/Conversions.h"
#include "diagnostics/clsPar.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QStyle>
#include <QToolTip>
#include <QVBoxLayout>

namespace {
FrmEditPar* g_Istanza = nullptr;
}

FrmEditPar* FrmEditPar::instance(QWidget* owner)
{
    // The owner matters at creation alone; while an instance exists, the argument is ignored.
    if (!g_Istanza)
        g_Istanza = new FrmEditPar(owner);
    return g_Istanza;
}

void FrmEditPar::Scarica()
{
    delete g_Istanza;
    g_Istanza = nullptr;
}

FrmEditPar::FrmEditPar(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Parameter Edit"));
    auto* v = new QVBoxLayout(this);
    LbErr = new QLabel(this);
    LbErr->setAlignment(Qt::AlignCenter);
    LbErr->setStyleSheet(QStringLiteral("color: #C00000"));
    LbErr->hide();
    v->addWidget(LbErr);
    LbNomePar = new QLabel(this);
    LbNomePar->setAlignment(Qt::AlignCenter);
    v->addWidget(LbNomePar);
    TParGen = new QLineEdit(this);
    TParGen->setAlignment(Qt::AlignRight);
    TParGen->setStyleSheet(QStringLiteral("color: #400040"));
    TParGen->installEventFilter(this);
    v->addWidget(TParGen);
    auto* limiti = new QHBoxLayout;
    LbMin = new QLabel(this);
    LbMax = new QLabel(this);
    LbMax->setAlignment(Qt::AlignRight);
    limiti->addWidget(LbMin);
    limiti->addStretch(1);
    limiti->addWidget(LbMax);
    v->addLayout(limiti);
    SliderSendPar = new QSlider(Qt::Horizontal, this);
    SliderSendPar->setTickPosition(QSlider::TicksBelow);
    v->addWidget(SliderSendPar);
    auto* bottoni = new QHBoxLayout;
    CmdInvia = new QPushButton(this);
    CmdInvia->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    CmdInvia->setToolTip(QStringLiteral("Confirm"));
    CmdAnnulla = new QPushButton(this);
    CmdAnnulla->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    CmdAnnulla->setToolTip(QStringLiteral("Cancel"));
    // With autoDefault on, a focused button would click itself on the press of Enter, while this
    // dialog acts on the release.
    CmdInvia->setAutoDefault(false);
    CmdAnnulla->setAutoDefault(false);
    bottoni->addWidget(CmdInvia);
    bottoni->addStretch(1);
    bottoni->addWidget(CmdAnnulla);
    v->addLayout(bottoni);
    connect(CmdInvia, &QPushButton::clicked, this, &FrmEditPar::CmdInvia_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmEditPar::CmdAnnulla_Click);
    // sliderMoved comes from dragging, so when SetSliderSendVar places the slider by code, the
    // typed text stays as it is.
    connect(SliderSendPar, &QSlider::sliderMoved, this, [this] { SliderSendPar_Scroll(); });
    resize(330, 220);
}

void FrmEditPar::InitSliderSendVar()
{
    LbMin->clear();
    LbMax->clear();
    // Equal limits leave nothing to slide over. The enabled flag is what the other slider methods
    // test before they act.
    if (LimInf == LimSup) {
        SliderSendPar->hide();
        SliderSendPar->setEnabled(false);
        return;
    }
    try {
        // A twentieth of the range in slider units: limits 0 to 100 with FatSlider 10 give 1000 /
        // 20 = 50. Limits 0 to 1 give 0.5, raised to 1.
        double t = (LimSup - LimInf) * FatSlider / 20;
        if (!(t > 1))
            t = 1;
        SliderSendPar->setTickInterval(RoundTo<int>(t));
        SliderSendPar->setPageStep(RoundTo<int>(t));
        SliderSendPar->setMaximum(RoundTo<int>(FatSlider * LimSup));
        SliderSendPar->setMinimum(RoundTo<int>(FatSlider * LimInf));
        LbMin->setText(clsPar::Formatta(LimInf, FormatStr));
        LbMax->setText(clsPar::Formatta(LimSup, FormatStr));
        SliderSendPar->show();
        SliderSendPar->setEnabled(true);
    } catch (...) {
        SliderSendPar->hide();
        SliderSendPar->setEnabled(false);
    }
}

void FrmEditPar::SetSliderSendVar(double v)
{
    if (!SliderSendPar->isEnabled())
        return;
    const double b = v * FatSlider;
    try {
        // Compared as double before rounding, so a value far outside the limits is pinned to an
        // end and not converted to int. With FatSlider 10, 12.34 becomes 123.4 and lands on 123.
        if (b < SliderSendPar->minimum())
            SliderSendPar->setValue(SliderSendPar->minimum());
        else if (b > SliderSendPar->maximum())
            SliderSendPar->setValue(SliderSendPar->maximum());
        else
            SliderSendPar->setValue(RoundTo<int>(b));
    } catch (...) {
    }
}

void FrmEditPar::SliderSendPar_Scroll()
{
    if (!SliderSendPar->isEnabled())
        return;
    // While the slider is dragged its value follows only after the move is
    // reported: the position is where the user holds it.
    const double x = SliderSendPar->sliderPosition() / FatSlider;
    const QString t = clsPar::Formatta(x, FormatStr);
    SliderSendPar->setToolTip(t);
    TParGen->setText(t);
}

void FrmEditPar::TParGen_LostFocus()
{
    const double v = ValDouble(TParGen->text());
    // Text outside the limits leaves the slider where it was; CmdInvia_Click moves it to the
    // nearer end instead.
    if (LimInf <= v && v <= LimSup)
        SetSliderSendVar(v);
}

void FrmEditPar::CmdInvia_Click()
{
    const QString testo = TParGen->text();
    if (!IsNumericText(testo)) {
        LbErr->setText(QStringLiteral("Value is not a Number"));
        LbErr->show();
        return;
    }
    Valore = ValSingle(testo);
    SetSliderSendVar(Valore);
    // The limits are narrowed to float like Valore: as a float, 0.1 is slightly above the double
    // 0.1 and would fail an upper limit of 0.1. A refused number stays in Valore with bConferma
    // still false.
    if (static_cast<float>(LimInf) > Valore || static_cast<float>(LimSup) < Valore) {
        LbErr->setText(QStringLiteral("Value out of range ") + QString::number(static_cast<float>(LimInf)) +
                       QStringLiteral(" ") + QString::number(static_cast<float>(LimSup)));
        LbErr->show();
        return;
    }
    // The factor follows the check because the limits are in the units typed: with FatMolt 100, 50
    // passes limits 0 to 100 and leaves as 5000.
    Valore = static_cast<float>(Valore * FatMolt);
    bConferma = true;
    hide();
}

void FrmEditPar::CmdAnnulla_Click()
{
    bConferma = false;
    hide();
}

void FrmEditPar::Attivazione()
{
    const double v = ValDouble(TParGen->text());
    // The range comes first: SetSliderSendVar ignores a disabled slider and clamps to the ends it
    // finds.
    InitSliderSendVar();
    SetSliderSendVar(v);
    TParGen->selectAll();
    TParGen->setFocus();
}

void FrmEditPar::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Attivazione();
}

void FrmEditPar::Mostra()
{
    // Drops the answer of an earlier showing. The buttons end exec() through hide(), so the
    // outcome is in bConferma, not in a return code.
    bConferma = false;
    exec();
}

void FrmEditPar::keyPressEvent(QKeyEvent* event)
{
    // Enter and Escape act on release, as the buttons would.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        // QDialog would otherwise reject on the press of Escape, bypassing CmdAnnulla_Click.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void FrmEditPar::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        CmdInvia->click();
    else if (event->key() == Qt::Key_Escape)
        CmdAnnulla->click();
    else
        QDialog::keyReleaseEvent(event);
}

bool FrmEditPar::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == TParGen) {
        if (event->type() == QEvent::FocusOut)
            TParGen_LostFocus();
        if (event->type() == QEvent::KeyRelease || event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Escape) {
                if (event->type() == QEvent::KeyPress)
                    keyPressEvent(k);
                else
                    keyReleaseEvent(k);
                // True keeps the line edit from handling the key as well.
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
