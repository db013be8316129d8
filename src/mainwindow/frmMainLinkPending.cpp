// Placeholders of the high-speed link's members that the start-up calls,
// until the link itself is merged. They do the least that lets the start-up
// run: the port counts as set up, nothing is sent, nothing is received.
#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "platform/yvlibNet.h"

bool frmMain::LinkAvailable()
{
    return false;
}

void frmMain::InitializeCOM()
{
    if (General::PortCom == -1)
        return;
    General::StatoPorta = 0;
}

void frmMain::InizializzaSeriale()
{
    if (General::PortCom == -1)
        return;
    General::StatoPorta = 0;
}

void frmMain::ChiudiSeriale()
{
    if (General::StatoPorta < 0)
        return;
    if (General::MCom == 1)
        General::StatoPorta = -1;
}

void frmMain::CloseCOM()
{
}

void frmMain::SendChar(const QString&)
{
}

void frmMain::CreaCodaAltaVelocita()
{
}

void frmMain::AvviaLetturaIniziale()
{
}

void frmMain::RilasciaLinkAltaVelocita()
{
    DownloadInAttesa = false;
}

void frmMain::CaricaListaPorte(QComboBox* box, int16_t preferred)
{
    unsigned char buffer[kPortListBufferSize] = {};
    int16_t count = 0;
    EPortList(buffer, count);
    if (box->count() == count + 1)
        return;
    box->clear();
    for (int i = 0; i < count; ++i)
        box->addItem(QStringLiteral("COM%1").arg(buffer[i]), int(buffer[i]));
    box->addItem(QStringLiteral("NOPORT"), -1);
    box->setCurrentIndex(0);
    for (int i = box->count() - 1; i >= 0; --i)
        if (box->itemData(i).toInt() == preferred) {
            box->setCurrentIndex(i);
            break;
        }
}

void frmMain::SetPriorityRealTime()
{
}

void frmMain::SetPriorityNormal()
{
}
