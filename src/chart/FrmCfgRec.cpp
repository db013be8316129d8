#include "chart/FrmCfgRec.h"
#include "advanced/FrmAdvanced.h"
#include "chart/HistoryFile.h"
#include "common/Conversions.h"
#include "common/DispositivoPerso.h"
#include "common/FileMng.h"
#include "common/FileSicuro.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int kActivityRecording = 10;

// A live value as a record word: to the nearest integer (halves to even),
// held within the 16-bit range.
int16_t Parola(double v)
{
    if (!(v == v))
        return 0;
    return static_cast<int16_t>(std::clamp(RoundHalfEven(v), -32768.0, 32767.0));
}

} // namespace

FrmCfgRec* FrmCfgRec::instance()
{
    static FrmCfgRec* window = new FrmCfgRec;
    return window;
}

FrmCfgRec::FrmCfgRec(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data Recording"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    CreaControlli();
    // Window load.
    StatoRec = 1;
    TFreqRec->setText(QStringLiteral("10"));
    InizioRec = QDateTime::currentDateTime();
    // The window lives for the run, and a recording runs only once it
    // exists: its ending is known before any recording can start.
    DispositivoPerso::Registra(this, [this](int) { return FermaPerPortaPersa(); });
}

void FrmCfgRec::CreaControlli()
{
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("File :"), this), 0, 0);
    LbNomeFile = new QLabel(this);
    LbNomeFile->setObjectName(QStringLiteral("LbNomeFile"));
    LbNomeFile->setMinimumWidth(260);
    grid->addWidget(LbNomeFile, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Freq.:"), this), 1, 0);
    TFreqRec = new QLineEdit(this);
    TFreqRec->setObjectName(QStringLiteral("TFreqRec"));
    TFreqRec->setMaximumWidth(80);
    grid->addWidget(TFreqRec, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("[sec]"), this), 1, 2);

    FrStatus = new QGroupBox(QStringLiteral("Status"), this);
    FrStatus->setObjectName(QStringLiteral("FrStatus"));
    auto* st = new QGridLayout(FrStatus);
    st->addWidget(new QLabel(QStringLiteral("Status:"), FrStatus), 0, 0);
    LbDescStatusRec = new QLabel(FrStatus);
    LbDescStatusRec->setObjectName(QStringLiteral("LbDescStatusRec"));
    st->addWidget(LbDescStatusRec, 0, 1);
    st->addWidget(new QLabel(QStringLiteral("Recording Time:"), FrStatus), 1, 0);
    LbTimeRec = new QLabel(FrStatus);
    LbTimeRec->setObjectName(QStringLiteral("LbTimeRec"));
    st->addWidget(LbTimeRec, 1, 1);
    st->addWidget(new QLabel(QStringLiteral("Records Number:"), FrStatus), 2, 0);
    LbNumRec = new QLabel(FrStatus);
    LbNumRec->setObjectName(QStringLiteral("LbNumRec"));
    st->addWidget(LbNumRec, 2, 1);
    st->setColumnStretch(1, 1);

    CmdSS = new QPushButton(QStringLiteral("Start"), this);
    CmdSS->setObjectName(QStringLiteral("CmdSS"));
    CmdHide = new QPushButton(QStringLiteral("Hide"), this);
    CmdHide->setObjectName(QStringLiteral("CmdHide"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CmdSS);
    buttons->addWidget(CmdHide);

    auto* v = new QVBoxLayout(this);
    v->addLayout(grid);
    v->addWidget(FrStatus);
    v->addLayout(buttons);

    TimerRec = new QTimer(this);
    TimerRec->setInterval(1000);
    // Records of a 1 s period stand a second apart in their file.
    TimerRec->setTimerType(Qt::PreciseTimer);
    connect(TimerRec, &QTimer::timeout, this, &FrmCfgRec::TimerRec_Timer);
    connect(CmdSS, &QPushButton::clicked, this, &FrmCfgRec::CmdSS_Click);
    connect(CmdHide, &QPushButton::clicked, this, &FrmCfgRec::CmdHide_Click);
}

void FrmCfgRec::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    AggiornaFinestra();
}

void FrmCfgRec::AggiornaFinestra()
{
    AggiornaStato();
    CmdSS->setText(StatoRec == 2 ? QStringLiteral("Stop") : QStringLiteral("Start"));
    CmdHide->setFocus();
}

void FrmCfgRec::AggiornaStato()
{
    if (StatoRec == 2)
        LbTimeRec->setText(FormatDurata(static_cast<double>(InizioRec.secsTo(QDateTime::currentDateTime()))));
    switch (StatoRec) {
    case 2: LbDescStatusRec->setText(QStringLiteral("Recording in progress")); break;
    case 3:
        LbDescStatusRec->setText(m_motivoStop.isEmpty() ? QStringLiteral("Recording stopped")
                                                        : QStringLiteral("Recording stopped: ") + m_motivoStop);
        break;
    default: LbDescStatusRec->clear(); break;
    }
}

void FrmCfgRec::CmdSS_Click()
{
    if (StatoRec == 2) {
        StopRec();
    } else {
        StartRec();
        if (StatoRec == 2)
            TimerRec_Timer(); // the first record without waiting for the period
    }
    AggiornaFinestra();
}

void FrmCfgRec::CmdHide_Click()
{
    hide();
}

QString FrmCfgRec::ScegliFile(const QString& proposto)
{
    QFileDialog d(this, QString(), proposto, QStringLiteral("Bin Format (*.bin)"));
    PreparaSalvataggio(d, QStringLiteral("bin")); // the overwrite question is asked below, once
    d.selectFile(proposto);
    if (d.exec() != QDialog::Accepted || d.selectedFiles().isEmpty())
        return QStringLiteral("\x01"); // cancelled
    return d.selectedFiles().constFirst();
}

void FrmCfgRec::StartRec()
{
    auto errore = [](int numero, const QString& descrizione) {
        MsgBoxMessage(QStringLiteral("Error %1 in Sub 'StartRec'").arg(numero) + QStringLiteral("\r\n")
                          + descrizione,
                      kMsgExclamation, General::TitoloApplicazione);
    };
    // Over HART no live record reaches the recorder: there would be nothing
    // to write but the header.
    if (General::MCom != 0) {
        MsgBoxMessage(QStringLiteral("Data recording needs the high-speed link: over HART no live "
                                     "records arrive to be recorded."),
                      kMsgExclamation, General::TitoloApplicazione);
        return;
    }
    // The live values it records are not polled while the trend window
    // records, and starting would end the trend's hold on the link.
    // With a parameter file shown nothing polls the device: no record would
    // ever be written. Nor with no device: no file is written for records
    // that would only come from a device chosen later.
    if (frmMain::instance()->RegistrazioneBlocca(frmMain::Rifiuto::Registrazione)
        || frmMain::instance()->FileMostratoBlocca(frmMain::Rifiuto::Registrazione)
        || frmMain::instance()->SenzaDispositivo())
        return;
    const QString proposto =
        QStringLiteral("Diag") + QDate::currentDate().toString(QStringLiteral("yyMM")) + QStringLiteral(".bin");
    const QString scelto = ScegliFile(proposto);
    if (scelto == QStringLiteral("\x01")) {
        errore(32755, QStringLiteral("Cancel was selected."));
        return;
    }
    if (scelto.isEmpty())
        return;
    // An existing file is replaced only after the user agreed and the new
    // one has been written whole.
    if (!VerificaFileSalvataggio(scelto))
        return;
    FileSicuro f(scelto);
    if (!f.Apri() || !f.Scrivi(HistoryFile::Header(General::TipoAppli)) || !f.Conferma()) {
        errore(75, f.Errore());
        return;
    }
    NomeFileRec = scelto;
    LbNomeFile->setText(scelto);
    frmMain::instance()->IniziaOperazione(kActivityRecording);
    TickDaUltimoRecord = -1;
    TimerRec->start();
    InizioRec = QDateTime::currentDateTime();
    m_NumRecord = 0;
    LbNumRec->setText(QStringLiteral("0"));
    m_motivoStop.clear();
    StatoRec = 2;
}

void FrmCfgRec::StopRec()
{
    TimerRec->stop();
    StatoRec = 3;
    m_motivoStop.clear();
    frmMain::instance()->FineOperazione(kActivityRecording);
}

QString FrmCfgRec::FermaPerPortaPersa()
{
    if (StatoRec != 2)
        return {};
    // Counting time on would hide the loss, and a device chosen next would
    // be written into this file as if it were the same actuator. Every
    // record was closed as it was written: the file is whole as it stands.
    StopRec();
    m_motivoStop = DispositivoPerso::Motivo() + QLatin1Char('.');
    PuntoRecDisponibile = false;
    AggiornaFinestra();
    const QString record = m_NumRecord == 1 ? QStringLiteral("the 1 record") : QStringLiteral("the %1 records").arg(m_NumRecord);
    return QStringLiteral("Data Recording stopped: %1.\n%2 keeps %3 written until then. "
                          "Start a new recording (Data Recording > Status) %4.")
        .arg(DispositivoPerso::Motivo(), QDir::toNativeSeparators(NomeFileRec), record,
             DispositivoPerso::QuandoDiNuovo());
}

void FrmCfgRec::TimerRec_Timer()
{
    if (!IsNumericText(TFreqRec->text()))
        TFreqRec->setText(QStringLiteral("10"));
    if (ValDouble(TFreqRec->text()) < 0)
        TFreqRec->setText(QStringLiteral("0"));
    const double periodo = RoundHalfEven(std::min(ValDouble(TFreqRec->text()) * 1000, 1e15));
    // The ticks a period spans, at least one: a period of 2.5 s is written
    // at the third tick, as the time it asks for has passed by then.
    const double tickPeriodo = std::max(1.0, std::ceil(periodo / TimerRec->interval()));
    if (TickDaUltimoRecord >= 0 && TickDaUltimoRecord < std::numeric_limits<int>::max())
        ++TickDaUltimoRecord;
    if ((TickDaUltimoRecord < 0 || TickDaUltimoRecord >= tickPeriodo) && PuntoRecDisponibile
        && ValoriDelDispositivo()) {
        ScriviRecord();
        TickDaUltimoRecord = 0;
        PuntoRecDisponibile = false;
    }
    if (isVisible())
        AggiornaStato();
}

bool FrmCfgRec::ValoriDelDispositivo() const
{
    // A parameter file shown empties the live boxes, and a trend sample
    // carries no input current and empties its box: a record takes the
    // values of the device's last live status or waits for the next one,
    // rather than writing an emptied box as 0.
    return General::OrigineDati != 2 && IsNumericText(frmMain::instance()->TmA->text());
}

std::array<int16_t, 18> FrmCfgRec::DatiCorrenti() const
{
    const frmMain* m = frmMain::instance();
    const FrmAdvanced* adv = FrmAdvanced::instance();
    std::array<int16_t, 18> d{};
    d[0] = Parola(m->PosPerc);
    d[1] = Parola(m->PosReq);
    d[2] = Parola(m->PressA);
    d[3] = Parola(m->PressB);
    d[4] = Parola(m->PressI);
    // The advanced window's two labels hold numbers only on a pneumatic
    // actuator once the device sent them; otherwise 0.
    d[5] = Parola(LeadingNumber(adv->TStepMotor->text()));
    d[6] = Parola(LeadingNumber(adv->TEncoder->text()));
    d[7] = static_cast<int16_t>(m->StatoTripErr * 16 | m->StatoTripHw);
    // The input current in hundredths of mA, its two decimals kept.
    d[8] = Parola(ValDouble(m->TmA->text()) * 100);
    d[9] = m->ActualErr;
    d[10] = m->LastErr;
    d[12] = m->Stato;
    return d;
}

void FrmCfgRec::ScriviRecord()
{
    const QDateTime now = QDateTime::currentDateTime();
    double seriale = 0;
    DT2DTSerial(now.date().day(), now.date().month(), now.date().year(), now.time().hour(),
                now.time().minute(), now.time().second(), seriale);
    const QByteArray rec =
        HistoryFile::RecordDati(static_cast<uint32_t>(RoundHalfEven(seriale)), DatiCorrenti());
    QFile f(NomeFileRec);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append) || f.write(rec) != rec.size() || !f.flush()) {
        // The file went away or the medium is full: the recording stops and
        // says why, rather than counting records it no longer writes.
        const QString motivo = f.errorString();
        StopRec();
        m_motivoStop = QStringLiteral("the file could not be written.");
        AggiornaFinestra();
        MsgBoxMessage(QStringLiteral("Error writing ") + NomeFileRec + QStringLiteral(": ") + motivo
                          + QStringLiteral("\r\nThe recording is stopped."),
                      kMsgExclamation, General::TitoloApplicazione);
        return;
    }
    f.close();
    ++m_NumRecord;
    LbNumRec->setText(QString::number(m_NumRecord));
}
