#include "mainwindow/frmMain.h"

void frmMain::CreaLink()
{
}
