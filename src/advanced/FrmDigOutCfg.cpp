#include "common/DispositivoPerso.h"
#include "advanced/FrmDigOutCfg.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {

FrmDigOutCfg* g_window = nullptr;
std::optional<std::array<int32_t, 3>> g_inInvio; // the words of a running send

constexpr int kRighe = 21;
// Rows 14 to 16 exist on pneumatic actuators only.
bool SoloPneumatico(int bit)
{
    return bit >= 14 && bit <= 16;
}

} // namespace

FrmDigOutCfg* FrmDigOutCfg::instance()
{
    if (!g_window) {
        g_window = new FrmDigOutCfg;
        g_window->Data2Form();
    }
    return g_window;
}

void FrmDigOutCfg::Apri()
{
    if (General::MCom == 0)
        frmMain::instance()->SendChar(HexWord(108) + QLatin1Char('0'));
    QPointer<FrmDigOutCfg> w = instance();
    w->exec();
    // Closed any other way than by its buttons: unloaded all the same.
    if (w && w == g_window)
        w->Scarica();
}

FrmDigOutCfg::FrmDigOutCfg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Digital Output Configuration"));
    setModal(true);
    CreaControlli();
}

void FrmDigOutCfg::CreaControlli()
{
    static const char* const kCaption[kRighe] = {
        " Waiting Ack", " Out Of Service", " Trip 1", " Trip 2", " Trip 3", " Trip 4",
        " Pressure Fail", " Signal Fail (<min)", " Signal Fail (>max)", " Position Excess Error",
        " Position Excess Warning", " Probe Error", " Power Fail", "General Error",
        " Encoder Warning", " Excess Friction Error", " Encoder Index Error",
        " Excess Friction Warning", " Fugitive Emission Warn.", " Fugitive Emission Error",
        " FE Signal Low"};
    static const int kOrdine[kRighe] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 17, 15, 16, 13, 18, 19, 20};
    // The boxes stand on one panel, which a window that may not write
    // disables as a whole (each box keeps its own rule underneath).
    Griglia = new QWidget(this);
    auto* grid = new QGridLayout(Griglia);
    grid->setContentsMargins(0, 0, 0, 0);
    for (int out = 1; out <= 3; ++out) {
        auto* head = new QLabel(QStringLiteral("OUT %1").arg(out), Griglia);
        head->setAlignment(Qt::AlignCenter);
        grid->addWidget(head, 0, out);
    }
    for (int r = 0; r < kRighe; ++r) {
        const int i = kOrdine[r];
        LbDigOutCfg[i] = new QLabel(QString::fromLatin1(kCaption[i]), Griglia);
        CkOut1[i] = new QCheckBox(Griglia);
        CkOut2[i] = new QCheckBox(Griglia);
        CkOut3[i] = new QCheckBox(Griglia);
        grid->addWidget(LbDigOutCfg[i], r + 1, 0);
        grid->addWidget(CkOut1[i], r + 1, 1, Qt::AlignCenter);
        grid->addWidget(CkOut2[i], r + 1, 2, Qt::AlignCenter);
        grid->addWidget(CkOut3[i], r + 1, 3, Qt::AlignCenter);
    }
    for (auto* col : {&CkOut1, &CkOut2, &CkOut3})
        for (int i : {15, 17})
            connect((*col)[i], &QCheckBox::toggled, this, &FrmDigOutCfg::SistemaFrictionWarning);

    CmdInvia = new QPushButton(QStringLiteral("Send"), this);
    CmdAnnulla = new QPushButton(QStringLiteral("Abort"), this);
    CmdInvia->setAutoDefault(false);
    connect(CmdInvia, &QPushButton::clicked, this, &FrmDigOutCfg::CmdInvia_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmDigOutCfg::CmdAnnulla_Click);
    LbBloccato = new QLabel(this);
    LbBloccato->setObjectName(QStringLiteral("LbBloccato"));
    LbBloccato->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LbBloccato, 1);
    buttons->addStretch();
    buttons->addWidget(CmdInvia);
    buttons->addWidget(CmdAnnulla);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Griglia);
    layout->addLayout(buttons);
}

bool FrmDigOutCfg::Scrivibile()
{
    // Level 0 only watches: the masks are shown, never sent.
    return frmMain::PasswordLevel() > 0;
}

void FrmDigOutCfg::showEvent(QShowEvent* event)
{
    ApplicaBlocco();
    QDialog::showEvent(event);
}

void FrmDigOutCfg::SeguiBlocco()
{
    if (g_window && g_window->isVisible())
        g_window->ApplicaBlocco();
}

void FrmDigOutCfg::ApplicaBlocco()
{
    // The masks go to the device whatever its service state; nothing goes
    // to none, or to one that does not answer (a file's masks stay in the
    // file).
    frmMain* m = frmMain::instance();
    QString perche;
    if (!Scrivibile())
        perche = QStringLiteral("Locked: log in (Password > Login) to change these settings.");
    else if (General::OrigineDati != 2 && !m->DispositivoPresente())
        perche = QStringLiteral("Locked: ") + m->MotivoSenzaDispositivo();
    else if (General::OrigineDati != 2 && m->DispositivoMuto())
        perche = m->LbWarning->text();
    Griglia->setEnabled(perche.isEmpty());
    CmdInvia->setVisible(perche.isEmpty());
    LbBloccato->setText(perche);
    LbBloccato->setVisible(!perche.isEmpty());
}

void FrmDigOutCfg::Data2Form()
{
    LbDigOutCfg[13]->setText(General::VersioneDSP < 420 ? QStringLiteral("Hardware Error")
                                                        : QStringLiteral("General Error"));
    const std::array<std::array<QCheckBox*, 21>*, 3> columns{&CkOut1, &CkOut2, &CkOut3};
    for (int out = 0; out < 3; ++out) {
        const uint32_t word = static_cast<uint32_t>(General::OpzDigitalOut[static_cast<size_t>(out)]);
        for (int i = 0; i < kRighe; ++i)
            (*columns[out])[i]->setChecked((word >> i) & 1u);
    }
    const bool pneumatic = General::TipoAppli == 1;
    for (int i = 14; i <= 16; ++i) {
        // setHidden keeps the rows out of sight while the window is closed
        // and brings them back when it opens.
        LbDigOutCfg[i]->setHidden(!pneumatic);
        LbDigOutCfg[i]->setEnabled(pneumatic);
        for (auto* col : columns) {
            (*col)[i]->setHidden(!pneumatic);
            (*col)[i]->setEnabled(pneumatic);
        }
    }
    SistemaFrictionWarning();
}

void FrmDigOutCfg::SistemaFrictionWarning()
{
    const std::array<std::array<QCheckBox*, 21>*, 3> columns{&CkOut1, &CkOut2, &CkOut3};
    const bool follows = General::VersioneDSP < 430;
    for (auto* col : columns) {
        if (follows)
            (*col)[17]->setChecked((*col)[15]->isChecked());
        (*col)[17]->setEnabled(!follows);
    }
}

void FrmDigOutCfg::ClearFormData()
{
    General::OpzDigitalOut = {0, 0, 0};
    Data2Form();
}

std::array<int32_t, 3> FrmDigOutCfg::Form2Data() const
{
    const std::array<const std::array<QCheckBox*, 21>*, 3> columns{&CkOut1, &CkOut2, &CkOut3};
    const bool pneumatic = General::TipoAppli == 1;
    std::array<int32_t, 3> words{};
    for (int out = 0; out < 3; ++out) {
        uint32_t w = static_cast<uint32_t>(General::OpzDigitalOut[static_cast<size_t>(out)]);
        for (int i = 0; i < kRighe; ++i) {
            // A row that is not shown keeps the device's bit.
            if (SoloPneumatico(i) && !pneumatic)
                continue;
            if ((*columns[out])[i]->isChecked())
                w |= 1u << i;
            else
                w &= ~(1u << i);
        }
        words[static_cast<size_t>(out)] = static_cast<int32_t>(w);
    }
    return words;
}

void FrmDigOutCfg::CmdInvia_Click()
{
    if (!Scrivibile()) {
        Scarica();
        return;
    }
    auto* m = frmMain::instance();
    // With no device the window stays as the user left it: nothing is lost
    // of what was ticked, and nothing pretends to be sent.
    if (m->ModificaSenzaDispositivo())
        return;
    const std::array<int32_t, 3> words = Form2Data();
    if (General::MCom == 1) {
        // The request carries the masks in memory: they hold the new ones
        // only for the exchange, and the reply stores what the device took.
        const auto prima = General::OpzDigitalOut;
        General::OpzDigitalOut = words;
        if (!m->HARTRunRequest(166, 0))
            General::OpzDigitalOut = prima;
    } else if (General::OrigineDati == 2) {
        // Data from a file go to no device: the masks are the file's to keep.
        General::OpzDigitalOut = words;
        m->DiciTenutoNelFile();
    } else if (m->RegistrazioneBloccaModifiche()) {
        // Nothing is sent: the masks stay as the device holds them.
    } else {
        // Each reply of the chain stores the word the device holds.
        m->IniziaOperazione(7, m, [m](int) {
            // Each word is written from the reply to the one before: none
            // comes now, and the words built for the send go with it.
            m->CatenaInCorso = frmMain::CatenaNessuna;
            FineInvio();
            return QStringLiteral("The digital outputs' send stopped: %1.\nThe device may hold part of the new "
                                  "settings: send them again (DIG. OUT Settings) %2.")
                .arg(DispositivoPerso::Motivo(), DispositivoPerso::QuandoDiNuovo());
        });
        m->CatenaInCorso = frmMain::CatenaUsciteDigitali;
        g_inInvio = words;
        m->SendChar(HexWord(108) + QLatin1Char('1') + HexLong(words[0]));
    }
    Scarica();
}

void FrmDigOutCfg::CmdAnnulla_Click()
{
    Scarica();
}

void FrmDigOutCfg::Scarica()
{
    if (g_window == this)
        g_window = nullptr;
    hide(); // also ends a modal showing
    deleteLater();
}

int32_t FrmDigOutCfg::ParolaDaInviare(int index)
{
    if (index < 0 || index > 2)
        return 0;
    if (g_inInvio && frmMain::instance()->SendingParameters)
        return (*g_inInvio)[static_cast<size_t>(index)];
    return General::OpzDigitalOut[static_cast<size_t>(index)];
}

void FrmDigOutCfg::FineInvio()
{
    g_inInvio.reset();
}
