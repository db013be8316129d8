#include "mainwindow/frmMain.h"

frmMain* frmMain::instance()
{
    static frmMain* window = new frmMain;
    return window;
}

frmMain::frmMain(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Ylvane"));
    CreaControlli();
    CreaSlowTrend();
    CreaOperazioni();
    CreaLink();
    CreaHart();
    CreaStartup();
    CreaDisplay();
    CreaConfig();
    CreaUpload();
    CreaBloccoControlli();
    CreaEditoriNumerici();
    CollegaPulsantiTest();
    // Fits a 1280 x 800 screen with its taskbar, never below what its first
    // pages need.
    resize(QSize(1260, 740).expandedTo(minimumSizeHint()));
}

frmMain::~frmMain() = default;
