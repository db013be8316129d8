// The start-up's hand-over to the name table of the parameter-image words.
#include "device/NomiImmagine.h"
#include "mainwindow/frmMain.h"

void frmMain::InitNomiImmagine()
{
    DataDef::InitNomiImmagine();
}
