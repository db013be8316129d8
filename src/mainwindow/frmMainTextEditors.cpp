// The device clock and the HART identification texts: a double click opens
// the text dialog (or, for the polling address, the numeric one) and writes
// the new value to the device at once. The boxes show what the device
// answers, never the text typed.
#include "common/General.h"
#include "common/frmAbout.h"
#include "common/Conversions.h"
#include "link/clsPacket.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/FrmSendStr.h"
#include "mainwindow/frmMain.h"
#include "platform/DoppioClic.h"

#include <QDateTime>

namespace {

// Refused before the dialog opens, and before the reads that fill it: the
// value could not be sent. So with no device, or a silent one, with the one
// word the numeric editors say. `anchePerFile`: the value also goes into a
// parameter file shown on the high-speed link, which needs no device.
bool RifiutaPrimaDiAprire(bool anchePerFile)
{
    frmMain* m = frmMain::instance();
    if (m->RegistrazioneBloccaModifiche())
        return true;
    return anchePerFile ? m->ModificaSenzaDispositivo() : m->SenzaDispositivo();
}

void MostraTesto(const QString& nome, const QString& testo, int16_t tipo, int32_t var, int16_t comando,
                 int16_t parametro)
{
    FrmSendStr* d = FrmSendStr::instance();
    d->LbErr->setVisible(false);
    d->SetNomePar(nome);
    d->TStrGen->setText(testo);
    d->StrType = tipo;
    d->lNumPar = var;
    d->HARTsetcmd = comando;
    d->HARTparcmd = parametro;
    d->Mostra();
}

} // namespace

void frmMain::CreaEditoriTesto()
{
    // The identification boxes change only through their editors.
    const std::pair<QLineEdit*, int> limiti[] = {
        {txtHARTTag, 8}, {txtHARTDesc, 16}, {txtHARTDate, 10}, {txtHARTMessage, 32}, {txtPollingAddress, 2}};
    for (const auto& [box, lunghezza] : limiti) {
        box->setReadOnly(true);
        box->setMaxLength(lunghezza);
    }
    SuDoppioClic(txtDate, [this] { TxtDate_DblClick(); });
    SuDoppioClic(txtTime, [this] { TxtDate_DblClick(); });
    SuDoppioClic(txtHARTTag, [this] { txtHARTTag_DblClick(); });
    SuDoppioClic(txtHARTDesc, [this] { txtHARTDesc_DblClick(); });
    SuDoppioClic(txtHARTDate, [this] { txtHARTDate_DblClick(); });
    SuDoppioClic(txtHARTMessage, [this] { txtHARTMessage_DblClick(); });
    SuDoppioClic(txtPollingAddress, [this] { txtPollingAddress_DblClick(); });
}

void frmMain::TxtDate_DblClick()
{
    // The clock runs in the device and is never part of a file's set: a
    // file shown does not make it editable without the device.
    if (RifiutaPrimaDiAprire(false))
        return;
    const QString adesso = QDateTime::currentDateTime().toString(QStringLiteral("MM/dd/yyyy hh:mm:ss"));
    const bool hart = General::MCom == 1;
    MostraTesto(QStringLiteral("System Date && Time [mm/dd/yyyy hh:mm:ss]"), adesso, 3, hart ? 0 : 105,
                hart ? 169 : 0, hart ? 1 : 0);
}

namespace {

// Tag, descriptor and date travel together: a missing one is read first,
// so that the write does not blank it in the device.
void LeggiIdentitaSeManca(frmMain* m)
{
    if (m->txtHARTDate->text().isEmpty() || m->txtHARTDesc->text().isEmpty() || m->txtHARTTag->text().isEmpty())
        m->HARTRunRequest(13, 0);
}

} // namespace

void frmMain::txtHARTTag_DblClick()
{
    if (General::MCom != 1 || RifiutaPrimaDiAprire(true))
        return;
    LeggiIdentitaSeManca(this);
    MostraTesto(QStringLiteral("Tag"), txtHARTTag->text(), 0, 0, 18, 1);
}

void frmMain::txtHARTDesc_DblClick()
{
    if (General::MCom != 1 || RifiutaPrimaDiAprire(true))
        return;
    LeggiIdentitaSeManca(this);
    MostraTesto(QStringLiteral("Descriptor"), txtHARTDesc->text(), 0, 0, 18, 2);
}

void frmMain::txtHARTDate_DblClick()
{
    if (General::MCom != 1 || RifiutaPrimaDiAprire(true))
        return;
    LeggiIdentitaSeManca(this);
    MostraTesto(QStringLiteral("Date [mm/dd/yyyy]"), txtHARTDate->text(), 1, 0, 18, 3);
}

void frmMain::txtHARTMessage_DblClick()
{
    if (General::MCom != 1 || RifiutaPrimaDiAprire(true))
        return;
    if (txtHARTMessage->text().isEmpty())
        HARTRunRequest(12, 0);
    MostraTesto(QStringLiteral("Message"), txtHARTMessage->text(), 0, 0, 17, 1);
}

void frmMain::txtPollingAddress_DblClick()
{
    if (General::MCom != 1)
        return;
    // With a device found the new address is written to it, which needs the
    // device; without one the address is only where the program looks for a
    // device, a setting of its own that needs none.
    const bool senzaIndirizzo = txtLongAddress->text().trimmed().isEmpty();
    if (!senzaIndirizzo && RifiutaPrimaDiAprire(true))
        return;
    FrmSendPar* d = FrmSendPar::instance();
    d->LbErr->setVisible(false);
    d->LbNomePar->setText(QStringLiteral("Polling Address"));
    d->LimInf = 0;
    // Revision 6 of the HART protocol widened the polling addresses.
    d->LimSup = ValSingle(frmAbout::instance()->THARTRevision->text()) == 6.0f ? 63 : 15;
    d->FatMolt = 1;
    d->lNumPar = 0;
    d->TParGen->setText(txtPollingAddress->text());
    if (senzaIndirizzo) {
        // No device found yet: the address is only where to look for it.
        d->HARTsetcmd = -1;
        d->HARTparcmd = 0;
        d->SoloProgramma = true;
        d->CmdInvia->setText(QStringLiteral("Set"));
    } else {
        d->HARTsetcmd = 6;
        d->HARTparcmd = 1;
    }
    d->Ok = 0;
    d->Mostra();
    // After Cancel the dialog is gone; its fields no longer matter.
    if (d != FrmSendPar::instance())
        return;
    if (d->HARTsetcmd == -1) {
        d->SoloProgramma = false;
        d->CmdInvia->setText(QStringLiteral("Send"));
        if (d->Ok == -1) {
            txtPollingAddress->setText(d->TParGen->text().trimmed());
            if (m_Packet)
                m_Packet->ResetRequestLongAddress();
        }
    }
}
