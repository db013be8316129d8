// Placeholder of the HART read-all sequence that the read-back start calls,
// until it is built: it reads nothing.
#include "mainwindow/frmMain.h"

void frmMain::DownloadParametriHART()
{
}
