// Placeholders of the HART link's members that the start-up calls, until
// the HART link is merged: every request fails, nothing is sent.
#include "mainwindow/frmMain.h"

bool frmMain::HARTRunRequest(int16_t&, int16_t&)
{
    return false;
}

void frmMain::CreaPacchettoHart()
{
}

void frmMain::RilasciaPacchettoHart()
{
}

void frmMain::CmdRefresh2_Click()
{
}

void frmMain::DownloadParametriHART()
{
}
