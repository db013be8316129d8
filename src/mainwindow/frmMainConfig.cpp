#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "mainwindow/ErrModes.h"

void frmMain::CreaConfig()
{
    // The configuration replies need no members of their own yet.
}

frmMain::CatenaScrittura frmMain::CatenaAttiva()
{
    // A send that another operation stopped leaves no chain behind.
    if (!SendingParameters)
        CatenaInCorso = CatenaNessuna;
    return CatenaInCorso;
}
