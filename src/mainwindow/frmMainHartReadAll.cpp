// The HART read-all of the read-back start. The sequence is not built yet:
// it reads nothing.
#include "mainwindow/frmMain.h"

void frmMain::DownloadParametriHART()
{
}
