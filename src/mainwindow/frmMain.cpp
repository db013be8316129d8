#include "mainwindow/frmMain.h"
#include "common/Collocazione.h"

#include <QScrollArea>
#include <QStyle>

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
    CreaCalibrazioni();
    CreaLink();
    CreaHart();
    CreaStartup();
    CreaDisplay();
    CreaConfig();
    CreaUpload();
    CreaBloccoControlli();
    CreaEditoriNumerici();
    CreaMenu();
    CreaComandiParametri();
    CreaEditoriTesto();
    CollegaPulsantiTest();
    // Opens showing its pages whole where the screen's work area allows
    // (title bar counted); on a smaller screen its pages scroll.
    QSize want = sizeHint();
    if (auto* scroll = findChild<QScrollArea*>(QStringLiteral("ScrollMain")); scroll && scroll->widget())
        want += scroll->widget()->sizeHint() - scroll->sizeHint() +
                QSize(style()->pixelMetric(QStyle::PM_ScrollBarExtent), 0);
    resize(MisuraInArea(this, want));
}

frmMain::~frmMain() = default;
