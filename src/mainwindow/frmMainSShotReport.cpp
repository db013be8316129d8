// The File menu's "&ScreenShot Report": the configuration as pictures of
// the program's windows. Every picture is taken from the window itself
// (QWidget::grab); neither the screen nor the clipboard is involved.
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmDigOutCfg.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmTable.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/frmAbout.h"
#include "mainwindow/frmMain.h"
#include "link/SystemType.h"
#include "mainwindow/frmOK.h"
#include "records/RtfWriter.h"
#include "records/SceltaFileRtf.h"
#include "records/UtilRtf.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

namespace {

// Puts one picture of each visible tab of `tabs` from `primo` to `ultimo`
// into the report, each followed by `dopo`; the tab shown before comes back.
void CatturaSchede(QTabWidget* tabs, int primo, int ultimo, RtfWriter& report, const QString& dopo,
                   QWidget* finestra)
{
    const int mostrata = tabs->currentIndex();
    for (int i = primo; i <= ultimo; ++i) {
        if (!tabs->isTabVisible(i))
            continue;
        tabs->setCurrentIndex(i);
        QCoreApplication::processEvents();
        report.Immagine((finestra ? finestra : tabs)->grab().toImage());
        report.Testo(dopo);
        QCoreApplication::processEvents();
    }
    tabs->setCurrentIndex(mostrata);
    QCoreApplication::processEvents();
}

} // namespace

void frmMain::CatturaFormNelReport(QWidget* finestra)
{
    if (!finestra || !m_reportImmagini)
        return;
    finestra->show();
    QCoreApplication::processEvents();
    m_reportImmagini->Immagine(finestra->grab().toImage());
    m_reportImmagini->Testo(QStringLiteral("\r\n\r\n"));
    QCoreApplication::processEvents();
    finestra->hide();
    QCoreApplication::processEvents();
}

bool frmMain::GraphicReport(const QString& nome, QString* errore)
{
    RtfWriter report;
    m_reportImmagini = &report;

    report.Formato(RtfWriter::Allinea::Centro, true, 12);
    report.Testo(QStringLiteral("Report"));
    report.Grassetto(false);
    report.Dimensione(8);
    report.Testo(QStringLiteral("\r\n\r\n\r\n"));
    const QDateTime ora = UtilRtf::OraReport();
    const QLocale locale;
    report.Testo(QStringLiteral("Date:  ") + ora.toString(QStringLiteral("dd-MMM-yy")) + QStringLiteral("  ") +
                 locale.toString(ora.time(), QLocale::LongFormat) + QStringLiteral("\r\n\r\n"));

    TitoloForm();
    frmAbout::instance()->LbTitle->setText(General::TitoloApplicazione);
    CatturaFormNelReport(frmAbout::instance());

    // The two tab sets of the main window: each visible tab of the upper
    // one, then those of the lower one but its first, each on its own page.
    CatturaSchede(SSTab1, 0, SSTab1->count() - 1, report, QStringLiteral("  "), nullptr);
    CatturaSchede(SSTabMain, 1, SSTabMain->count() - 1, report, QStringLiteral("\f"), nullptr);

    CatturaFormNelReport(FrmTable::instance());
    PreparaConfigEV();
    CatturaFormNelReport(FrmEVCfg::instance());
    CatturaFormNelReport(FrmDigOutCfg::instance());

    // The advanced window's tabs but its last (the wave generator).
    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->setWindowTitle(DidascaliaAvanzata());
    adv->bAdvancedRefreshCompleto = true;
    adv->show();
    CatturaSchede(adv->SSTab1, 0, adv->SSTab1->count() - 2, report, QStringLiteral("\r\n\r\n"), adv);
    adv->CmdChiudi_Click();
    QCoreApplication::processEvents();

    m_reportImmagini = nullptr;
    return report.Salva(nome, errore);
}

void frmMain::MnuSShotReport_Click()
{
    const QString nome = SceltaFileRtf(this);
    // A cancelled dialog gives no name: nothing to do, nothing to say.
    if (nome.trimmed().isEmpty() || !ConfermaSovrascrittura(nome))
        return;
    QCoreApplication::processEvents();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QString errore;
    if (!GraphicReport(nome, &errore)) {
        ErroreReport(QStringLiteral("MnuSShotReport_Click"), kErroreScrittura, errore);
        return;
    }
    frmOK* ok = frmOK::instance();
    ok->UscitaATempo = true;
    ok->LblStato->setText(QStringLiteral("Report ok"));
    ok->show();
    QGuiApplication::restoreOverrideCursor();
}
