#include "advanced/FrmEVCfg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/FrmOpzEV.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"

void FrmEVCfg::TxtEvNumber_DblClick()
{
    bool numero = false;
    TxtEvNumber->text().trimmed().toInt(&numero);
    if (General::MCom == 1 && !numero)
        frmMain::instance()->HARTRunRequest(177, 0);
    if (!ReadWrite)
        return;
    ScegliNumEV(TxtEvNumber);
}

void FrmEVCfg::txtZBLTime_DblClick()
{
    FrmSendPar* d = FrmSendPar::instance();
    d->LbErr->setVisible(false);
    d->LbNomePar->setText(QStringLiteral("Zero Bleed Elapsed Time (sec)"));
    d->LimInf = 0;
    d->LimSup = 300;
    d->FatMolt = 100;
    d->FatSlider = 10;
    d->FormatStr = QStringLiteral("0.0");
    d->lNumPar = 272;
    d->TParGen->setText(txtZBLTime->text());
    // Over HART no command writes the time.
    d->HARTsetcmd = -1;
    d->HARTparcmd = 0;
    d->Mostra();
    // Cancel unloads the dialog: what it left is read from the one in use.
    const FrmSendPar* after = FrmSendPar::instance();
    if (after->Ok != -1)
        return;
    if (General::OrigineDati == 2) {
        // Nothing goes to a device: the value waits in the box for the next
        // upload.
        txtZBLTime->setText(after->TParGen->text());
        return;
    }
    if (General::MCom != 0)
        return;
    // The box shows the device's value: once the device acknowledges the
    // write, the time is read back and decoded into it.
    frmMain* m = frmMain::instance();
    m->AttendiConferma(272, [m] { m->SendChar(HexWord(272) + QStringLiteral("0")); });
}
