// The main window's entries into the diagnostic tests.
#include "diagnostics/Test.h"
#include "mainwindow/frmMain.h"

void frmMain::ApriFormTest(int tipo)
{
    // The Test:: prefix picks the free function; without it the member would call itself.
    Test::ApriFormTest(tipo);
}

// Call it once: each call adds connections, and one click would then open twice.
void frmMain::CollegaPulsantiTest()
{
    connect(CmdStepTest, &QPushButton::clicked, this, [this] { ApriFormTest(Test::kStepResponse); });
    connect(CmdVS, &QPushButton::clicked, this, [this] { ApriFormTest(Test::kValveSignature); });
    connect(CmdTestFreq, &QPushButton::clicked, this, [this] { ApriFormTest(Test::kFrequenza); });
}
