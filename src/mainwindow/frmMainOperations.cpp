#include "mainwindow/frmMain.h"

void frmMain::CreaOperazioni()
{
}

void frmMain::IniziaOperazione(int kind)
{
    RefreshAllParameters = SendingTable = DownloadDiagno = DownloadCaliPress = false;
    UploadParameters = GrafInCorso = SendingParameters = DownloadEventLog = false;
    AdvancedRefresh = RecordingData = false;
    switch (kind) {
    case 1: RefreshAllParameters = true; break;
    case 2: SendingTable = true; break;
    case 3: DownloadDiagno = true; break;
    case 4: DownloadCaliPress = true; break;
    case 5: UploadParameters = RefreshAllParameters = true; break;
    case 6: GrafInCorso = true; break;
    case 7: SendingParameters = true; break;
    case 8: DownloadEventLog = true; break;
    case 9: AdvancedRefresh = true; break;
    case 10: RecordingData = true; break;
    default: break;
    }
}

void frmMain::FineOperazione(int kind)
{
    switch (kind) {
    case 1: RefreshAllParameters = false; break;
    case 2: SendingTable = false; break;
    case 3: DownloadDiagno = false; break;
    case 4: DownloadCaliPress = false; break;
    case 5: UploadParameters = RefreshAllParameters = false; break;
    case 6: GrafInCorso = false; break;
    case 7: SendingParameters = false; break;
    case 8: DownloadEventLog = false; break;
    case 9: AdvancedRefresh = false; break;
    case 10: RecordingData = false; break;
    default: break;
    }
}
