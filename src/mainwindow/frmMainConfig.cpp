#include "mainwindow/frmMain.h"
#include "common/General.h"
#include "mainwindow/ErrModes.h"

void frmMain::CreaConfig()
{
    // The lists whose entries are fixed: filled here unless another concern
    // already did.
    if (CmbStatoServ->count() == 0)
        CmbStatoServ->addItems({QStringLiteral("Out Of Service"), QStringLiteral("In Service"),
                                QStringLiteral("Manual")});
    if (CmbSistemaMisura->count() == 0)
        CmbSistemaMisura->addItems({QStringLiteral("Metric"), QStringLiteral("Imperial")});
    for (int n = 1; n <= 4; ++n)
        if (CmbTripOnStatus[n]->count() == 0)
            CmbTripOnStatus[n]->addItems({QStringLiteral("nE"), QStringLiteral("E")});
#if __has_include("device/Download.h")
    // The live decoder words the fugitive-emission mode with the mode texts.
    TestoErrModeHook = [](int32_t mode, int kind) { return TestoErrMode(mode, kind, true); };
#endif
}

frmMain::CatenaScrittura frmMain::CatenaAttiva()
{
    // A send that another operation stopped leaves no chain behind.
    if (!SendingParameters)
        CatenaInCorso = CatenaNessuna;
    return CatenaInCorso;
}
