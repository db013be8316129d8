#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "mainwindow/ErrModes.h"

void frmMain::CreaConfig()
{
    // The live decoder words the fugitive-emission mode with the mode texts.
    TestoErrModeHook = [](int32_t mode, int kind) { return TestoErrMode(mode, kind, true); };
}

frmMain::CatenaScrittura frmMain::CatenaAttiva()
{
    // A send that another operation stopped leaves no chain behind.
    if (!SendingParameters)
        CatenaInCorso = CatenaNessuna;
    return CatenaInCorso;
}
