/*
 * Moves a test parameter between its text box, in physical units, and m_Valore, in device units:
 * with a factor of 100, 12.5 in the box is held as 1250. The box is read-only, so the user's
 * changes come from the FrmEditPar dialog opened by a double click and pass through ReadVal;
 * WriteVal goes the other way.
 */
#include "diagnostics/clsPar.h"
#include "common/Conversions.h"
#include "common/Messages.h"
#include "diagnostics/FrmEditPar.h"
#include "platform/DoppioClic.h"

#include <QLineEdit>
#include <QLocale>
#include <cmath>

QString clsPar::Formatta(double valore, const QString& pattern)
{
    QString t = FormatPunto(QString::number(valore, 'g', 9), pattern);
    return t.replace(QLatin1Char('.'), QLocale().decimalPoint());
}

float clsPar::Leggi(const QString& testo)
{
    return ValSingle(testo);
}

void clsPar::SetTextBox(QLineEdit* box)
{
    m_TextBox = box;
    if (box) {
        box->setReadOnly(true);
        SuDoppioClic(box, [this] { TextBox_DblClick(); });
    }
}

bool clsPar::ReadVal()
{
    if (!m_TextBox)
        return false;
    const QString testo = m_TextBox->text();
    if (!IsNumericText(testo)) {
        MsgBoxMessage(VarName + QStringLiteral(" is not a numeric value"), kMsgCritical);
        return false;
    }
    const float x = Leggi(testo);
    // NaN would pass both limit comparisons, hence the isfinite test.
    if (!std::isfinite(x) || x < LimInf || x > LimSup) {
        MsgBoxMessage(VarName + QStringLiteral(" out of limits"), kMsgCritical);
        return false;
    }
    m_TextBox->setText(Formatta(x, VarFormat));
    m_Valore = FattConv * x;
    return true;
}

uint8_t clsPar::ByteVal() const
{
    // Held at the ends of a byte: 300 gives 255, -4 gives 0 and 2.5 gives 2.
    const double r = RoundHalfEven(m_Valore);
    return r < 0 ? 0 : r > 255 ? 255 : static_cast<uint8_t>(r);
}

// No limit check is made, and the box keeps its old text until WriteVal.
void clsPar::SetPhValue(float v)
{
    m_Valore = v * FattConv;
}

float clsPar::PhValue() const
{
    // FattConv must not be zero.
    return m_Valore / FattConv;
}

void clsPar::WriteVal()
{
    if (m_TextBox)
        m_TextBox->setText(Formatta(PhValue(), VarFormat));
}

int32_t clsPar::longVal() const
{
    // Not clamped, unlike ByteVal: the rounded value must fit in 32 bits.
    return static_cast<int32_t>(RoundHalfEven(m_Valore));
}

void clsPar::TextBox_DblClick()
{
    if (!m_TextBox)
        return;
    FrmEditPar* d = FrmEditPar::instance(m_TextBox->window());
    d->LimInf = LimInf;
    d->LimSup = LimSup;
    d->FatMolt = 1;
    d->FatSlider = 10;
    d->FormatStr = VarFormat;
    d->LbErr->hide();
    d->LbNomePar->setText(VarName);
    d->TParGen->setText(m_TextBox->text());
    d->Mostra();
    if (d->bConferma) {
        m_TextBox->setText(d->TParGen->text());
        ReadVal();
        FrmEditPar::Scarica();
    }
}
