#include "mainwindow/frmMain.h"

void frmMain::CreaDisplay()
{
}
