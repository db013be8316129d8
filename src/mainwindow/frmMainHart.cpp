#include "mainwindow/frmMain.h"

void frmMain::CreaHart()
{
}
