#include "common/Collocazione.h"
#include "mainwindow/frmMain.h"

#include <QApplication>
#include <QStringList>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Ylvane"));
    QApplication::setApplicationName(QStringLiteral("Ylvane"));
    CollocaOgniFinestra(app);

    // The whole command line after the program's name, as one text.
    const QStringList args = QCoreApplication::arguments().mid(1);
    frmMain* w = frmMain::instance();
    w->MostraAllAvvio = true;
    w->Form_Load(args.join(QLatin1Char(' ')));
    w->show();
    // The first activation runs its steps even where the window system
    // never activates the window.
    QTimer::singleShot(0, w, [w] { w->Form_Activate(); });
    return app.exec();
}
