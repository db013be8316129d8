#include "mainwindow/frmMain.h"

void frmMain::CreaConfig()
{
}
