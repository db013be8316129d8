#include "mainwindow/frmMain.h"

#if !__has_include("link/clsComDSP.h")
#include "common/Conversions.h"

// Until the request queue is there, requests are only recorded.
void frmMain::SendChar(const QString& text)
{
    RichiesteInviate << text;
}

void frmMain::SendNextVar()
{
    if (ProssimaVar > 0)
        SendChar(HexWord(ProssimaVar) + QStringLiteral("0"));
}
#endif
