#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "device/HSReply.h"

void frmMain::CreaLink()
{
}

void frmMain::GestioneCmdIN()
{
    const int32_t numPar = HSReply(General::BufferRx).numPar();
    ConsegnaRispostaAllaCoda(numPar);
    DecodificaRisposta(numPar);
}

void frmMain::ConsegnaRispostaAllaCoda(int32_t)
{
}
