#include "mainwindow/frmMain.h"

void frmMain::CreaStartup()
{
}
