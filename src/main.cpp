#include "mainwindow/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    frmMain::instance()->show();
    return app.exec();
}
