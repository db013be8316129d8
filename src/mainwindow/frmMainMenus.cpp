// The main window's menu bar: the entries that the other concerns do not
// create, the order of the menus, and the handlers of the File and "?"
// menus with the parameter files behind them.
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "chart/FrmCfgRec.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/frmAbout.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/frmMain.h"
#include "records/ParametriWX.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>

namespace {

const QString kSuffissoWxp = QStringLiteral(".wxp");
const QString kFiltroWxp = QStringLiteral("WXP Format (*") + kSuffissoWxp + QLatin1Char(')');

// The Load command's dialog. Saving goes through the program's save dialog,
// which gives a name typed without a suffix ".wxp".
QString DialogoApri(QWidget* parent)
{
    QFileDialog dialog(parent);
    dialog.setNameFilter(kFiltroWxp);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Opening takes a typed name too (a snapshot ".E??" among them).
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void frmMain::CreaMenu()
{
    // File: "&Load", "&Save", "&Report" before the entries of the start-up.
    QAction* primo = MnuSShotReport;
    MnuLoad = new QAction(QStringLiteral("&Load"), MnuFile);
    MnuLoad->setObjectName(QStringLiteral("MnuLoad"));
    MnuSave = new QAction(QStringLiteral("&Save"), MnuFile);
    MnuSave->setObjectName(QStringLiteral("MnuSave"));
    mnuReport = new QAction(QStringLiteral("&Report"), MnuFile);
    mnuReport->setObjectName(QStringLiteral("mnuReport"));
    MnuFile->insertActions(primo, {MnuLoad, MnuSave, mnuReport});
    connect(MnuLoad, &QAction::triggered, this, &frmMain::MnuLoad_Click);
    connect(MnuSave, &QAction::triggered, this, &frmMain::MnuSave_Click);
    connect(mnuReport, &QAction::triggered, this, &frmMain::mnuReport_Click);
    connect(MnuSShotReport, &QAction::triggered, this, &frmMain::MnuSShotReport_Click);
    connect(MnuStatusRec, &QAction::triggered, this, &frmMain::MnuStatusRec_Click);
    MnuLogin->setObjectName(QStringLiteral("MnuLogin"));
    MnuCambio->setObjectName(QStringLiteral("MnuCambio"));

    // The bar: File, Device, Password, Data Recording, "?".
    QMenuBar* bar = menuBar();
    bar->removeAction(MnuPassword->menuAction());
    bar->insertAction(MnuDataRec->menuAction(), MnuPassword->menuAction());
    MnuAbout = bar->addMenu(QStringLiteral("&?"));
    MnuAbout->setObjectName(QStringLiteral("MnuAbout"));
    MnuInfo = MnuAbout->addAction(QStringLiteral("&Info"));
    MnuInfo->setObjectName(QStringLiteral("MnuInfo"));
    connect(MnuInfo, &QAction::triggered, this, &frmMain::MnuInfo_Click);
}

void frmMain::MnuLoad_Click()
{
    // A file shown stops the device's replies from being taken in: a
    // running data recording would go on counting time and write nothing.
    if (RegistrazioneBlocca(Rifiuto::File) || RegistrazioneDatiBlocca(Rifiuto::File))
        return;
    const QString path = DialogoApri(this);
    if (path.isEmpty())
        return;
    // The reader checks the whole file before it clears anything, and marks
    // the data as coming from a file only once it fills the windows.
    if (CaricaParametriWX(path))
        MenuDaFile();
    ShowStatus();
}

void frmMain::MenuDaFile()
{
    const int16_t livello = PasswordLevel();
    const int16_t stato = static_cast<int16_t>(CmbStatoServ->currentIndex());
    const bool abilita = livello > 0 && stato != 1;
    mnuUpload->setEnabled(abilita);
    mnuUpload->setVisible(true);
    mnuUploadCompleto->setEnabled(abilita);
    mnuUploadCompleto->setVisible(livello > 1);
    TimerSlowRef->stop();
    FrmEVCfg::instance()->Data2Form();
    FrmDigOutCfg::instance()->Data2Form();
    BloccaAttivaControlli(stato, livello);
}

void frmMain::MnuSave_Click()
{
    FrmAlertSav* scelta = FrmAlertSav::instance();
    scelta->Mostra();
    if (scelta->FlagDownload) {
        MnuDownload->trigger();
        return;
    }
    if (!scelta->FlagSave)
        return;
    const QString path = ScegliFileSalvataggio(this, kFiltroWxp, kSuffissoWxp.mid(1));
    if (path.isEmpty() || !ConfermaSovrascrittura(path))
        return;
    SalvaParametriWX(path);
}

void frmMain::MnuStatusRec_Click()
{
    FrmCfgRec::instance()->exec();
}

void frmMain::MnuInfo_Click()
{
    TitoloForm();
    frmAbout* about = frmAbout::instance();
    about->setWindowTitle(QStringLiteral("Info"));
    about->LbTitle->setText(General::TitoloApplicazione);
    about->exec();
}
