/*
 * Shows and edits which SOVs act in normal running, in each shut-down and in test mode, with the
 * spool actions and the zero bleed. Each showing runs Form_Activate, which unpacks three shared
 * words of General into the controls through Data2Form and then applies the lock held in
 * ReadWrite. ParoleDaForm packs the controls back into words without touching the shared ones, and
 * CmdInvia_Click chooses their path: the HART request, the words kept for a file, or the SendChar
 * requests. ReadWrite has to be set before the window is shown, because the enabling of the boxes
 * depends on it.
 */
#include "advanced/FrmEVCfg.h"
#include "common/Didascalie.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/ValoreSpunta.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "common/LeggiChiave.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"
#include "platform/DoppioClic.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// SOV count as the enabling reads it: 0 when the box holds no number.
int NumeroEV(const QString& text)
{
    try {
        return IntDaTesto(text);
    } catch (...) {
        // 0 stands for an unknown count: AbilitaCaselle then opens the columns instead of closing
        // them.
        return 0;
    }
}

// Why the settings may not be changed: no device (and how to get one), no
// login, or the device's service state as the main window says it.
QString PercheSoloLettura()
{
    // The order decides which reason wins: a missing device is named before a missing login, and
    // the service state comes last. Data from a file (OrigineDati 2) need no device and skip the
    // first test.
    frmMain* m = frmMain::instance();
    if (!m->DispositivoPresente() && General::OrigineDati != 2)
        return QStringLiteral("Locked: ") + m->MotivoSenzaDispositivo();
    if (frmMain::PasswordLevel() < 1)
        return QStringLiteral("Locked: log in (Password > Login) to change these settings.");
    return m->LbWarning->text();
}

} // namespace

FrmEVCfg* FrmEVCfg::instance()
{
    static FrmEVCfg* window = new FrmEVCfg;
    return window;
}

FrmEVCfg::FrmEVCfg(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("SOV Configuration"));
    setModal(true);
    CreaControlli();
}

void FrmEVCfg::CreaControlli()
{
    auto* uso = new QGroupBox(QStringLiteral("SOV Usage"), this);
    auto* g = new QGridLayout(uso);
    for (int i = 1; i <= 3; ++i) {
        auto* col = new QLabel(QStringLiteral("SOV %1").arg(i), uso);
        col->setAlignment(Qt::AlignCenter);
        g->addWidget(col, 0, i);
    }
    LbSpool = new QLabel(QStringLiteral("Spool"), uso);
    LbSpool->setAlignment(Qt::AlignCenter);
    g->addWidget(LbSpool, 0, 4);
    struct Riga {
        std::array<QCheckBox*, 4>* boxes;
        const char* caption;
    };
    // Each row points at the member array it fills, so one loop builds all five. Element 0 of
    // those arrays stays null: the boxes are indexed by SOV number, 1 to 3.
    const Riga righe[5] = {{&CkRun, " Running"},
                           {&CkSd1, " Safety Shut Down 1"},
                           {&CkSd2, " Safety Shut Down 2"},
                           {&CkSd3, " Safety Shut Down 3"},
                           {&CkTM, " Test  Mode"}};
    for (int r = 0; r < 5; ++r) {
        auto* label = new QLabel(QString::fromLatin1(righe[r].caption), uso);
        g->addWidget(label, r + 1, 0);
        if (r == 4)
            LbTestMode = label;
        else if (r == 0)
            LbRunning = label;
        else
            LbSafetySdCfg[static_cast<size_t>(r - 1)] = label;
        for (int i = 1; i <= 3; ++i) {
            auto* box = new QCheckBox(uso);
            (*righe[r].boxes)[static_cast<size_t>(i)] = box;
            g->addWidget(box, r + 1, i, Qt::AlignCenter);
            // toggled also fires when the program calls setChecked, which is why Data2Form raises
            // InCaricamento while it fills the boxes.
            connect(box, &QCheckBox::toggled, this, &FrmEVCfg::Ck_Click);
        }
    }
    for (int k = 0; k < 3; ++k) {
        CmbSsdSpool[k] = new QComboBox(uso);
        CmbSsdSpool[k]->addItems({QStringLiteral("0"), QStringLiteral("Stem In"), QStringLiteral("Stem Out")});
        // Adding items selects the first one; going back to -1 lets the "Unknown" placeholder show
        // until Data2Form sets a value.
        CmbSsdSpool[k]->setCurrentIndex(-1);
        CmbSsdSpool[k]->setPlaceholderText(QStringLiteral("Unknown"));
        g->addWidget(CmbSsdSpool[k], k + 2, 4);
    }

    FrameZBL = new QGroupBox(QStringLiteral("Zero Bleed"), this);
    auto* z = new QGridLayout(FrameZBL);
    // Index 0 is the low box and 1 to 3 its SOVs; index 4 is the high box and 5 to 7 its SOVs. The
    // index is also the bit number in EvCfg2.
    for (int i = 0; i < 8; ++i)
        CkZB[i] = new QCheckBox(FrameZBL);
    CkZB[0]->setText(QStringLiteral(" Low (0%)"));
    CkZB[4]->setText(QStringLiteral(" High  (100%)"));
    for (int i = 1; i <= 3; ++i) {
        auto* col = new QLabel(QStringLiteral("SOV %1").arg(i), FrameZBL);
        col->setAlignment(Qt::AlignCenter);
        z->addWidget(col, 0, i);
    }
    z->addWidget(CkZB[0], 1, 0);
    z->addWidget(CkZB[4], 2, 0);
    for (int i = 1; i <= 3; ++i) {
        z->addWidget(CkZB[i], 1, i, Qt::AlignCenter);
        z->addWidget(CkZB[i + 4], 2, i, Qt::AlignCenter);
    }
    txtZBLTime = new QLineEdit(FrameZBL);
    txtZBLTime->setReadOnly(true);
    txtZBLTime->setMaximumWidth(80);
    SuDoppioClic(txtZBLTime, [this] { txtZBLTime_DblClick(); });
    auto* tempo = new QLabel(QStringLiteral(" Time (sec)"), FrameZBL);
    auto* secondi = new QLabel(QStringLiteral("s"), FrameZBL);
    z->addWidget(tempo, 3, 0);
    z->addWidget(txtZBLTime, 3, 1, 1, 2);
    z->addWidget(secondi, 3, 3);
    Affianca(txtZBLTime, tempo, secondi);

    TxtEvNumber = new QLineEdit(QStringLiteral("???"), this);
    TxtEvNumber->setReadOnly(true);
    TxtEvNumber->setMaximumWidth(60);
    auto* numero = new QHBoxLayout;
    numero->addWidget(new QLabel(QStringLiteral("SOV Number"), this));
    numero->addWidget(TxtEvNumber);
    numero->addStretch();

    CmdInvia = new QPushButton(QStringLiteral("Send"), this);
    CmdAnnulla = new QPushButton(QStringLiteral("Abort"), this);
    CmdInvia->setAutoDefault(false);
    connect(CmdInvia, &QPushButton::clicked, this, &FrmEVCfg::CmdInvia_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmEVCfg::CmdAnnulla_Click);
    LbBloccato = new QLabel(this);
    LbBloccato->setObjectName(QStringLiteral("LbBloccato"));
    LbBloccato->setWordWrap(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(LbBloccato, 1);
    buttons->addWidget(CmdInvia);
    buttons->addWidget(CmdAnnulla);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(uso);
    layout->addWidget(FrameZBL);
    layout->addLayout(numero);
    layout->addLayout(buttons);
}

void FrmEVCfg::showEvent(QShowEvent* event)
{
    Form_Activate();
    QDialog::showEvent(event);
}

void FrmEVCfg::Form_Activate()
{
    // ParoleDaForm reads this flag too: with the row hidden (version 427 or lower) it leaves bits
    // 12 to 14 clear whatever the hidden boxes hold.
    TestModeVisibile = General::VersioneDSP > 427;
    LbTestMode->setVisible(TestModeVisibile);
    for (int i = 1; i <= 3; ++i)
        CkTM[i]->setVisible(TestModeVisibile);
    // Reloading from the shared words drops ticks left over from an earlier showing that was
    // aborted.
    Data2Form();
    ApplicaBlocco();
}

bool FrmEVCfg::Scrivibile()
{
    frmMain* m = frmMain::instance();
    return frmMain::PasswordLevel() > 0 && m->CmbStatoServ->currentIndex() != 1 && !m->StatoServizioDaLeggere();
}

void FrmEVCfg::SeguiBlocco()
{
    // A hidden window needs no update here, since its next showing runs Form_Activate.
    if (!isVisible())
        return;
    const bool rw = Scrivibile();
    if (rw != ReadWrite) {
        ReadWrite = rw;
        AbilitaCaselle();
    }
    // Runs even when the lock did not change, because the reason shown for it may have.
    ApplicaBlocco();
}

void FrmEVCfg::ApplicaBlocco()
{
    CmdInvia->setVisible(ReadWrite);
    TxtEvNumber->setEnabled(ReadWrite);
    LbBloccato->setText(ReadWrite ? QString() : PercheSoloLettura());
    // The same level guards the sending of the spool word in CmdInvia_Click, so a user who cannot
    // see the lists does not send them.
    const bool spool = frmMain::PasswordLevel() > 1;
    LbSpool->setVisible(spool);
    for (QComboBox* c : CmbSsdSpool) {
        c->setVisible(spool);
        c->setEnabled(ReadWrite);
    }
}

void FrmEVCfg::Data2Form()
{
    // Without this flag, each box changed below in a read-only window would reach Ck_Click, which
    // would call this method again from inside itself.
    InCaricamento = true;
    const uint32_t sd = static_cast<uint32_t>(General::OpzSafetySd);
    const std::array<std::array<QCheckBox*, 4>*, 5> rows{&CkRun, &CkSd1, &CkSd2, &CkSd3, &CkTM};
    // Each row takes three bits, SOV 1 lowest. A word of 0x0B has bits 0, 1 and 3 set: Running for
    // SOV 1 and 2, and Safety Shut Down 1 for SOV 1.
    for (int r = 0; r < 5; ++r)
        for (int i = 1; i <= 3; ++i)
            (*rows[r])[i]->setChecked((sd >> (3 * r + i - 1)) & 1u);
    for (int i = 0; i < 8; ++i)
        CkZB[i]->setChecked((static_cast<uint32_t>(General::EvCfg2) >> i) & 1u);

    AbilitaCaselle();
    // Two bits for each shut-down, used directly as the list index. A word of 9 (binary 1001)
    // gives Stem In for the first, Stem Out for the second and "0" for the third.
    for (int k = 0; k < 3; ++k)
        ImpostaListIndex(CmbSsdSpool[k], static_cast<int16_t>((General::OpzSSDSpool >> (2 * k)) & 3));
    InCaricamento = false;
}

void FrmEVCfg::AbilitaCaselle()
{
    // Shut-down 2 needs at least two SOVs and shut-down 3 needs three. With a count of 2, columns
    // 1 and 2 open for Running and shut-downs 1 and 2, and the whole shut-down 3 row stays closed.
    const int n = NumeroEV(TxtEvNumber->text());
    for (int i = 1; i <= 3; ++i) {
        const bool open1 = n == 0 || (n >= i && n >= 1);
        CkRun[i]->setEnabled(open1);
        CkSd1[i]->setEnabled(open1);
        CkSd2[i]->setEnabled(n == 0 || (n >= i && n >= 2));
        CkSd3[i]->setEnabled(n == 0 || (n >= i && n >= 3));
        CkTM[i]->setEnabled(true); // the count does not close the test-mode row
    }
    // A window shown that lets nothing be changed greys its boxes (its line
    // says why) instead of taking clicks it would undo.
    if (!ReadWrite && isVisible())
        for (const auto* riga : {&CkRun, &CkSd1, &CkSd2, &CkSd3, &CkTM})
            for (int i = 1; i <= 3; ++i)
                (*riga)[i]->setEnabled(false);
}

FrmEVCfg::Parole FrmEVCfg::ParoleDaForm() const
{
    Parole w;
    const std::array<const std::array<QCheckBox*, 4>*, 4> rows{&CkRun, &CkSd1, &CkSd2, &CkSd3};
    for (int r = 0; r < 4; ++r)
        for (int i = 1; i <= 3; ++i)
            if ((*rows[r])[i]->isChecked())
                w.safetySd |= 1 << (3 * r + i - 1);
    if (TestModeVisibile)
        for (int i = 1; i <= 3; ++i)
            if (CkTM[i]->isChecked())
                w.safetySd |= 1 << (12 + i - 1);
    // Index 1 sets the low bit of the pair and index 2 the high one, matching the values Data2Form
    // reads. Index 0 and an unchosen list (-1) both add no bits.
    for (int k = 0; k < 3; ++k) {
        const int index = CmbSsdSpool[k]->currentIndex();
        if (index == 1)
            w.ssdSpool |= 1 << (2 * k);
        else if (index == 2)
            w.ssdSpool |= 1 << (2 * k + 1);
    }
    for (int i = 0; i < 8; ++i)
        if (CkZB[i]->isChecked())
            w.evCfg2 |= 1 << i;
    return w;
}

void FrmEVCfg::Form2Data()
{
    const Parole w = ParoleDaForm();
    General::OpzSafetySd = w.safetySd;
    General::OpzSSDSpool = w.ssdSpool;
    General::EvCfg2 = w.evCfg2;
}

void FrmEVCfg::ClearFormData()
{
    General::OpzSafetySd = 0;
    General::OpzSSDSpool = 0;
    General::EvCfg2 = 0;
    txtZBLTime->clear();
    Data2Form();
    TxtEvNumber->clear();
}

void FrmEVCfg::Ck_Click()
{
    // A read-only window undoes the click.
    if (!InCaricamento && !ReadWrite)
        Data2Form();
}

void FrmEVCfg::CmdInvia_Click()
{
    auto* m = frmMain::instance();
    // With no device the window stays as the user left it.
    if (m->ModificaSenzaDispositivo())
        return;
    // Taken before any branch changes a shared word, so every path below works from the same
    // snapshot of the boxes.
    const Parole w = ParoleDaForm();
    if (General::MCom == 1) {
        // The request carries the shared word: it holds the new one only for
        // the exchange, and the reply stores what the device took.
        const int32_t prima = General::OpzSafetySd;
        General::OpzSafetySd = w.safetySd;
        const int p = ValoreSpunta(FrmAdvanced::instance()->CkFeedBackEV);
        const bool ok = m->HARTRunRequest(189, p);
        if (!ok)
            General::OpzSafetySd = prima;
        // The words left out of this request are compared with the shared ones, so the user hears
        // just of real changes. Mask 0x7000 covers bits 12 to 14, the test-mode row, and is tested
        // against the word saved before the exchange.
        QStringList nonInviati;
        if ((w.safetySd & 0x7000) != (prima & 0x7000))
            nonInviati << QStringLiteral("Test Mode");
        if (w.ssdSpool != General::OpzSSDSpool)
            nonInviati << QStringLiteral("Spool");
        if (w.evCfg2 != General::EvCfg2)
            nonInviati << QStringLiteral("Zero Bleed");
        if (ok && !nonInviati.isEmpty())
            MsgBoxMessage(QStringLiteral("Not sent: the HART link does not carry these settings: ") +
                              nonInviati.join(QStringLiteral(", ")),
                          kMsgInformation, General::TitoloApplicazione);
    } else if (General::OrigineDati == 2) {
        // Data from a file go to no device: the words are the file's to keep.
        Form2Data();
        m->DiciTenutoNelFile();
    } else if (m->RegistrazioneBloccaModifiche()) {
        // Nothing is sent: the words stay as the device holds them.
    } else {
        // The words change when the device's own values are read back.
        if (frmMain::PasswordLevel() > 1)
            m->SendChar(HexWord(191) + QLatin1Char('1') + HexWord(w.ssdSpool));
        m->SendChar(HexWord(251) + QLatin1Char('1') + HexWord(w.safetySd));
        m->SendChar(HexWord(271) + QLatin1Char('1') + HexWord(w.evCfg2));
        if (frmMain::PasswordLevel() > 1)
            m->SendChar(HexWord(191) + QLatin1Char('0'));
        // The requests ending in '0' carry no value and ask for the words again. They follow the
        // writes so that the replies tell what the device holds afterwards.
        m->SendChar(HexWord(251) + QLatin1Char('0'));
        m->SendChar(HexWord(271) + QLatin1Char('0'));
    }
    // The window closes on each path that gets here, also after a failed HART request; the early
    // return above is the one way Send leaves it open.
    accept();
}

void FrmEVCfg::CmdAnnulla_Click()
{
    // Nothing has to be restored: edits live in the controls until Send, and the next showing
    // reloads them.
    reject();
}

void FrmEVCfg::AbilitaZeroBleed(bool abilitato)
{
    // Everything is first set alike and then narrowed, so the order matters. With the low box
    // ticked and the high one clear, boxes 1 to 3 keep the given state, 5 to 7 are greyed, and the
    // time follows the given state because one of the two is ticked.
    FrameZBL->setEnabled(abilitato);
    for (QCheckBox* c : CkZB)
        c->setEnabled(abilitato);
    txtZBLTime->setEnabled(abilitato);
    for (int i = 1; i <= 3; ++i) {
        if (!CkZB[0]->isChecked())
            CkZB[i]->setEnabled(false);
        if (!CkZB[4]->isChecked())
            CkZB[i + 4]->setEnabled(false);
    }
    if (!CkZB[0]->isChecked() && !CkZB[4]->isChecked())
        txtZBLTime->setEnabled(false);
    FrameZBL->setVisible(General::VersioneDSP > 509 || General::OrigineDati == 2);
}
