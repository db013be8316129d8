#include "device/UploadVars.h"
#include "mainwindow/frmMain.h"

namespace UploadVars {

void Reset()
{
    ListaUpload.clear();
    IndiceUpload = 0;
}

} // namespace UploadVars

void InviaProssimaVarUpload()
{
    using namespace UploadVars;
    if (IndiceUpload < 0 || IndiceUpload >= ListaUpload.size())
        return;
    frmMain::instance()->SendChar(ListaUpload[IndiceUpload++]);
}
