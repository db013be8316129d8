#include "mainwindow/frmMain.h"
#include "device/DecoderBranches.h"
#include "common/General.h"

void frmMain::DecodificaRisposta(int32_t)
{
}
