// Placeholders of the high-speed link's members that the start-up calls,
// until the link itself is merged. They do the least that lets the start-up
// run: the port counts as set up, nothing is sent, nothing is received.
#include "mainwindow/frmMain.h"
#include "common/General.h"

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
