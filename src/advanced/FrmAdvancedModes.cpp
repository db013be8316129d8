#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

// The cut-off word (variable 90) and the full-speed word (variable 55) live
// only in their check boxes: they are rebuilt from them whenever sent,
// written to a file or put into the trend window's image.

int32_t FrmAdvanced::GetValCutOffMode() const
{
    const frmMain* m = frmMain::instance();
    int32_t word = m_bitCutOffNascosti & ~0x3F;
    if (CkCutoffMode[0]->checkState() != Qt::Unchecked)
        word |= 1;
    if (CkCutoffMode[1]->checkState() != Qt::Unchecked)
        word |= 2;
    if (CkCutoffMode[2]->checkState() != Qt::Unchecked)
        word |= 12;
    else if (CkCutoffMode[3]->checkState() != Qt::Unchecked)
        word |= 8;
    if (m->CkCutoffMode[4] && m->CkCutoffMode[4]->checkState() != Qt::Unchecked)
        word |= 16;
    if (m->CkCutoffMode[5] && m->CkCutoffMode[5]->checkState() != Qt::Unchecked)
        word |= 32;
    return word;
}

int32_t FrmAdvanced::GetValFullSpeed() const
{
    int32_t word = 0;
    if (CkFullSpeed[0]->checkState() != Qt::Unchecked)
        word |= 1;
    if (CkFullSpeed[1]->checkState() != Qt::Unchecked)
        word |= 2;
    return word;
}

void FrmAdvanced::CkCutoffMode_Click()
{
    if (General::AggiornamentoInCorso || General::MCom != 0)
        return;
    if (auto* box = qobject_cast<QCheckBox*>(sender()); box && CambioSenzaDispositivo(box))
        return;
    // "Advanced:" sets bits 2 and 3 together: the hidden box of bit 3
    // follows the user's choice.
    if (sender() == CkCutoffMode[2]) {
        General::AggiornamentoInCorso = true;
        CkCutoffMode[3]->setChecked(CkCutoffMode[2]->isChecked());
        General::AggiornamentoInCorso = false;
    }
    frmMain::instance()->SendChar(QStringLiteral("005A1") + HexWord(GetValCutOffMode()));
}

void FrmAdvanced::CkFullSpeed_Click()
{
    if (General::AggiornamentoInCorso || General::MCom != 0)
        return;
    if (auto* box = qobject_cast<QCheckBox*>(sender()); box && CambioSenzaDispositivo(box))
        return;
    frmMain::instance()->SendChar(QStringLiteral("00371") + HexWord(GetValFullSpeed()));
}
