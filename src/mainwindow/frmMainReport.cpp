// The File menu's "&Report": the RTF report of the whole configuration.
#include "mainwindow/frmMain.h"
#include "records/ReportDiagnostico.h"

void frmMain::mnuReport_Click()
{
    ScriviFileReport();
}
