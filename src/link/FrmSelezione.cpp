#include "link/FrmSelezione.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "link/SerialWrapper.h"
#include "link/SystemType.h"
#include "platform/PortRegistry.h"
#include "platform/Settings.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <cmath>

namespace {

// A stored choice: the setting read as a number (leading numeric part, ","
// taken as decimal separator), 0 when it does not fit the list.
int IndiceMemorizzato(const QString& key, int count)
{
    const double v = std::nearbyint(
        ValSingle(GetSetting(QStringLiteral("Config"), key, QStringLiteral("0"))));
    return v >= 0 && v < count ? static_cast<int>(v) : 0;
}

// The link in use as the link list names it. A HART link named on the
// command line has no modem kind of its own and is served as the RS232
// modem.
int CollegamentoInUso()
{
    if (General::MCom == 0)
        return 0;
    return General::ModCom == 1 ? 1 : 2;
}

} // namespace

FrmSelezione::FrmSelezione(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setWindowTitle(QStringLiteral("Select Communication"));
    auto* layout = new QVBoxLayout(this);

    FrameComunicaz = new QGroupBox(QStringLiteral("Communication Port"), this);
    FrameComunicaz->setObjectName(QStringLiteral("FrameComunicaz"));
    auto* g1 = new QGridLayout(FrameComunicaz);
    CmbSelezione = new QComboBox(FrameComunicaz);
    CmbSelezione->setObjectName(QStringLiteral("CmbSelezione"));
    CmbPorta = new QComboBox(FrameComunicaz);
    CmbPorta->setObjectName(QStringLiteral("CmbPorta"));
    g1->addWidget(new QLabel(QStringLiteral("Link"), FrameComunicaz), 0, 0);
    g1->addWidget(CmbSelezione, 0, 1);
    g1->addWidget(new QLabel(QStringLiteral("Port"), FrameComunicaz), 1, 0);
    g1->addWidget(CmbPorta, 1, 1);
    g1->setColumnStretch(1, 1);
    layout->addWidget(FrameComunicaz);

    FrameSistema = new QGroupBox(QStringLiteral("System"), this);
    FrameSistema->setObjectName(QStringLiteral("FrameSistema"));
    auto* g2 = new QGridLayout(FrameSistema);
    CmbSistema = new QComboBox(FrameSistema);
    CmbSistema->setObjectName(QStringLiteral("CmbSistema"));
    g2->addWidget(new QLabel(QStringLiteral("System Type"), FrameSistema), 0, 0);
    g2->addWidget(CmbSistema, 0, 1);
    g2->setColumnStretch(1, 1);
    layout->addWidget(FrameSistema);

    lbOSVersion = new QLabel(QStringLiteral("Operating System"), this);
    lbOSVersion->setObjectName(QStringLiteral("lbOSVersion"));
    layout->addWidget(lbOSVersion);
    // Cancel leaves the choice as the close box does: Abort stays set.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    CmdConferma = new QPushButton(QStringLiteral("OK"), this);
    CmdConferma->setObjectName(QStringLiteral("CmdConferma"));
    CmdConferma->setDefault(true);
    CmdAnnulla = new QPushButton(QStringLiteral("Cancel"), this);
    CmdAnnulla->setObjectName(QStringLiteral("CmdAnnulla"));
    buttons->addWidget(CmdConferma);
    buttons->addWidget(CmdAnnulla);
    layout->addLayout(buttons);
    connect(CmdConferma, &QPushButton::clicked, this, &FrmSelezione::CmdConferma_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    // Wide enough for the longer of its two titles in the title bar.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("Select Communication")) + 160);

    // The list follows the machine's ports within 100 ms of a change, and
    // costs nothing while none changes: Timer1 runs once after each change
    // (a burst of them is one refill), not every 100 ms over a whole scan.
    Timer1 = new QTimer(this);
    Timer1->setInterval(100);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &FrmSelezione::Timer1_Timer);
    m_osservaPorte = new QFileSystemWatcher(this);
    connect(m_osservaPorte, &QFileSystemWatcher::directoryChanged, this, &FrmSelezione::CartellaCambiata);
    connect(m_osservaPorte, &QFileSystemWatcher::fileChanged, this, &FrmSelezione::ImpostazioniCambiate);

    // Load.
    lbOSVersion->clear();
    Abort = true;
    CmbSelezione->addItems({QStringLiteral("HIGH SPEED LINK"), QStringLiteral("HART MODEM (USB)"),
                            QStringLiteral("HART MODEM (RS232)")});
    CmbSistema->addItems({QStringLiteral("PNEUMATIC"), QStringLiteral("HYDRAULIC")});
    CmbSelezione->setVisible(true);
    CmbSistema->setCurrentIndex(IndiceMemorizzato(QStringLiteral("SysMod"), CmbSistema->count()));
    CmbSelezione->setCurrentIndex(
        IndiceMemorizzato(QStringLiteral("ModCom"), CmbSelezione->count()));
    const QString porta = GetSetting(QStringLiteral("Config"), QStringLiteral("PortCom"),
                                     QStringLiteral("0"));
    const double preferita = std::nearbyint(ValSingle(porta));
    SerialWrapper::CaricaListaPorte(
        CmbPorta, static_cast<int16_t>(preferita >= -1 && preferita <= 32767 ? preferita : 0));
    const QString impostazioni = AppSettings()->fileName();
    m_osservaPorte->addPaths({QStringLiteral("/dev"), QStringLiteral("/dev/pts"),
                              QFileInfo(impostazioni).absolutePath()});
    ImpostazioniCambiate();
}

void FrmSelezione::CartellaCambiata(const QString& cartella)
{
    if (cartella == QLatin1String("/dev/pts")) {
        if (PresenzeCambiate() && !m_listaFissa && !Timer1->isActive())
            Timer1->start();
        return;
    }
    // A device in /dev, or the settings' folder (a port numbered anew).
    ImpostazioniCambiate();
}

void FrmSelezione::ImpostazioniCambiate()
{
    // The settings file is written anew (a rename): its watch goes with
    // the old file and is taken again on the new one.
    const QString impostazioni = AppSettings()->fileName();
    if (!m_osservaPorte->files().contains(impostazioni) && QFileInfo::exists(impostazioni))
        m_osservaPorte->addPath(impostazioni);
    m_percorsi = PortRegistry::RegisteredPaths();
    PresenzeCambiate();
    if (!m_listaFissa && !Timer1->isActive())
        Timer1->start();
}

bool FrmSelezione::PresenzeCambiate()
{
    std::vector<bool> presenti;
    for (const QString& p : m_percorsi)
        presenti.push_back(QFileInfo::exists(p));
    const bool cambiate = presenti != m_presenti;
    m_presenti = std::move(presenti);
    return cambiate;
}

void FrmSelezione::Form_Activate()
{
    setWindowTitle(FrameSistema->isVisibleTo(this) ? QStringLiteral("Select System Type")
                                                   : QStringLiteral("Select Communication"));
}

void FrmSelezione::Timer1_Timer()
{
    if (m_listaFissa)
        return;
    if (CmbPorta->currentIndex() >= 0)
        SerialWrapper::CaricaListaPorte(CmbPorta, static_cast<int16_t>(CmbPorta->currentData().toInt()),
                                        m_portaTenuta);
}

void FrmSelezione::CmdConferma_Click()
{
    Abort = false;
    Timer1->stop();
    if (FrameSistema->isVisibleTo(this)) {
        // The device's word outweighs the engineer's guess: a type it told
        // while the dialog was open stays.
        const int riportato = TipoRiportato();
        ImpostaTipoSistema(riportato != 0 ? riportato : CmbSistema->currentIndex() + 1);
    } else {
        // A port chosen for a link that runs already leaves the link, in
        // the program and in the settings, as the user started it.
        const int i = CmbSelezione->currentIndex();
        if (!m_soloPorta) {
            if (i == 0) {
                General::MCom = 0;
            } else {
                General::MCom = 1;
                General::ModCom = static_cast<int16_t>(i);
            }
            SaveSetting(QStringLiteral("Config"), QStringLiteral("ModCom"), QString::number(i));
        }
        const QString testo = CmbPorta->currentText();
        if (testo != QLatin1String("NOPORT")) {
            // The number that follows "COM"; anything else is no port.
            bool ok = false;
            const int n = testo.startsWith(QLatin1String("COM")) ? testo.mid(3).toInt(&ok) : 0;
            General::PortCom = static_cast<int16_t>(ok && n > 0 && n <= 32767 ? n : -1);
        } else {
            General::PortCom = -1;
        }
        SaveSetting(QStringLiteral("Config"), QStringLiteral("PortCom"),
                    QString::number(General::PortCom));
    }
    accept();
    hide();
}

void FrmSelezione::Mostra()
{
    Form_Activate();
    exec();
    Timer1->stop();
}

bool FrmSelezione::ScegliComunicazione()
{
    FrmSelezione dialog;
    dialog.FrameSistema->hide();
    dialog.Mostra();
    return dialog.Abort;
}

bool FrmSelezione::ScegliSoloPorta()
{
    FrmSelezione dialog;
    dialog.FrameSistema->hide();
    // The link runs already: it shows as it runs, and only the port (or
    // none) can change.
    dialog.m_soloPorta = true;
    dialog.CmbSelezione->setCurrentIndex(CollegamentoInUso());
    dialog.CmbSelezione->setEnabled(false);
    // The port that was lost comes first to mind: its device may be back
    // in a moment, and Enter takes it again. It stays listed meanwhile.
    if (General::PortCom > 0) {
        dialog.m_portaTenuta = General::PortCom;
        SerialWrapper::CaricaListaPorte(dialog.CmbPorta, General::PortCom, General::PortCom);
        dialog.CmbPorta->setCurrentIndex(dialog.CmbPorta->findData(static_cast<int>(General::PortCom)));
    }
    dialog.Mostra();
    return dialog.Abort;
}

void FrmSelezione::ScegliTipoSistema()
{
    FrmSelezione dialog;
    dialog.FrameSistema->show();
    // Link and port cannot change here; once chosen they show as the
    // program runs them, whatever the settings hold from an earlier run.
    if (General::MCom == 0 || General::MCom == 1)
        dialog.MostraCollegamentoInUso();
    dialog.CmbSelezione->setEnabled(false);
    dialog.CmbPorta->setEnabled(false);
    // A device that answers late, while the engineer reads the question,
    // settles it: the dialog closes on the device's type as the wait
    // window would have.
    QTimer risposta;
    risposta.setInterval(100);
    QObject::connect(&risposta, &QTimer::timeout, &dialog, [&dialog] {
        const int t = TipoRiportato();
        if (t == 0 || !dialog.isVisible())
            return;
        dialog.CmbSistema->setCurrentIndex(t - 1);
        dialog.CmdConferma_Click();
    });
    risposta.start();
    dialog.Mostra();
}

void FrmSelezione::MostraCollegamentoInUso()
{
    CmbSelezione->setCurrentIndex(CollegamentoInUso());
    // The list stays as it is now: a port the program names but the machine
    // no longer lists is shown all the same.
    m_listaFissa = true;
    Timer1->stop();
    int i = CmbPorta->findData(static_cast<int>(General::PortCom));
    if (i < 0) {
        CmbPorta->addItem(QStringLiteral("COM%1").arg(General::PortCom), static_cast<int>(General::PortCom));
        i = CmbPorta->count() - 1;
    }
    CmbPorta->setCurrentIndex(i);
}
