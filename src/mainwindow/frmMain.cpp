#include "mainwindow/frmMain.h"

frmMain* frmMain::instance()
{
    static frmMain* window = new frmMain;
    return window;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Ylvane"));
    resize(1024, 700);
    CreaControlli();
    CreaOperazioni();
    CreaLink();
    CreaHart();
    CreaStartup();
    CreaDisplay();
    CreaConfig();
    CreaUpload();
    CreaBloccoControlli();
}

frmMain::~frmMain() = default;
