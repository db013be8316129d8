#include "mainwindow/FrmSendStr.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "link/HartServizi.h"
#include "mainwindow/frmMain.h"
#include "platform/diruv400.h"

#include <QDate>
#include <QHBoxLayout>
#include <QTime>
#include <QVBoxLayout>

namespace {

// "&&" in the system's texts is one "&" on the screen.
QString Visibile(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return t;
}

// Characters from..to (counted from 1) read as a whole number; -1 when they
// are not all digits.
int Cifre(const QString& text, int from, int to)
{
    const QString part = text.mid(from - 1, to - from + 1);
    for (QChar c : part)
        if (!c.isDigit())
            return -1;
    bool ok = false;
    const int v = part.toInt(&ok);
    return ok ? v : -1;
}

} // namespace

FrmSendStr* FrmSendStr::instance()
{
    static FrmSendStr* window = new FrmSendStr;
    return window;
}

FrmSendStr::FrmSendStr(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Parameter Send"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    LbErr = new QLabel(QStringLiteral("Err"), this);
    QFont bold = LbErr->font();
    bold.setBold(true);
    LbErr->setFont(bold);
    LbErr->setStyleSheet(QStringLiteral("color: red"));
    LbErr->setVisible(false);
    layout->addWidget(LbErr);

    auto* row = new QHBoxLayout;
    LbNomePar = new QLabel(QStringLiteral("Nome"), this);
    TStrGen = new QLineEdit(this);
    TStrGen->setMinimumWidth(TStrGen->fontMetrics().horizontalAdvance(QLatin1Char('W')) * 20);
    LbNomePar->setBuddy(TStrGen);
    row->addWidget(LbNomePar);
    row->addWidget(TStrGen, 1);
    layout->addLayout(row);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    CmdInvia = new QPushButton(QStringLiteral("Send"), this);
    CmdAnnulla = new QPushButton(QStringLiteral("Abort"), this);
    for (QPushButton* b : {CmdInvia, CmdAnnulla}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    CmdInvia->setDefault(true);
    layout->addLayout(buttons);

    connect(CmdInvia, &QPushButton::clicked, this, &FrmSendStr::CmdInvia_Click);
    connect(CmdAnnulla, &QPushButton::clicked, this, &FrmSendStr::CmdAnnulla_Click);
    connect(TStrGen, &QLineEdit::returnPressed, this, &FrmSendStr::CmdInvia_Click);

    // The HART request builder reads the text being sent from this box.
    HartServizi::TestoFrmSendStr = [] { return FrmSendStr::instance()->TStrGen->text(); };
}

void FrmSendStr::SetNomePar(const QString& text)
{
    // The label has a buddy, so a single "&" would be taken as a mnemonic:
    // the text keeps its doubled "&", which shows as one.
    LbNomePar->setText(text);
}

void FrmSendStr::SetErrore(const QString& text)
{
    LbErr->setText(Visibile(text));
    LbErr->setVisible(true);
}

void FrmSendStr::Mostra()
{
    Attiva();
    exec();
}

void FrmSendStr::Attiva()
{
    Ok = 0;
    TStrGen->selectAll();
    if (isVisible())
        TStrGen->setFocus();
}

bool FrmSendStr::LeggiData(const QString& text, int16_t kind, double& serial, QString& errore)
{
    serial = 0;
    if (kind == 1) {
        if (text.size() != 10) {
            errore = QStringLiteral("Valid date format is mm/dd/yyyy");
            return false;
        }
        const int month = Cifre(text, 1, 2), day = Cifre(text, 4, 5), year = Cifre(text, 7, 10);
        if (text[2] != QLatin1Char('/') || text[5] != QLatin1Char('/') || !QDate::isValid(year, month, day)) {
            errore = QStringLiteral("Date is not valid (mm/dd/yyyy)");
            return false;
        }
        DT2DTSerial(day, month, year, 0, 0, 0, serial);
        return true;
    }
    if (kind == 3) {
        if (text.size() != 19) {
            errore = QStringLiteral("Valid date && time format is mm/dd/yyyy hh:mm:ss");
            return false;
        }
        const int month = Cifre(text, 1, 2), day = Cifre(text, 4, 5), year = Cifre(text, 7, 10);
        const int hour = Cifre(text, 12, 13), minute = Cifre(text, 15, 16), second = Cifre(text, 18, 19);
        const bool separatori = text[2] == QLatin1Char('/') && text[5] == QLatin1Char('/') &&
                                text[10] == QLatin1Char(' ') && text[13] == QLatin1Char(':') &&
                                text[16] == QLatin1Char(':');
        if (!separatori || !QDate::isValid(year, month, day) || !QTime::isValid(hour, minute, second)) {
            errore = QStringLiteral("Date && time is not valid (mm/dd/yyyy hh:mm:ss)");
            return false;
        }
        DT2DTSerial(day, month, year, hour, minute, second, serial);
        return true;
    }
    return true;
}

void FrmSendStr::CmdInvia_Click()
{
    Ok = 0;
    const QString text = TStrGen->text();
    if (text.isEmpty()) {
        SetErrore(QStringLiteral("Parameter is not defined"));
        return;
    }
    double serial = 0;
    QString errore;
    if (!LeggiData(text, StrType, serial, errore)) {
        SetErrore(errore);
        return;
    }
    LbErr->setVisible(false);

    frmMain* m = frmMain::instance();
    // The device clock is the device's, never a file's: it goes to the
    // device also while a parameter file is shown.
    const bool alDispositivo = General::MCom == 1 || (General::MCom == 0 && lNumPar > 0 && StrType != 0);
    if (alDispositivo && m->SenzaDispositivo()) {
        // Said once; nothing was sent and the box keeps what it showed.
    } else if (General::MCom == 1) {
        // A refused request is reported by the HART link; the dialog closes
        // all the same, and the box shows only what the device answered.
        if (m->HARTRunRequest(HARTsetcmd, HARTparcmd))
            Ok = -1;
    } else if (General::MCom == 0 && lNumPar > 0 && StrType != 0) {
        if (General::StatoPorta >= 0 && m->m_ComDSP && !m->GrafInCorso) {
            QString valore;
            try {
                valore = HexDouble(serial);
            } catch (const ConversionOverflow&) {
                valore = HexLong(static_cast<int32_t>(static_cast<uint32_t>(serial)));
            }
            const int32_t var = lNumPar;
            m->InviaAlDispositivo(HexWord(var) + QLatin1Char('1') + valore);
            // Once the device has taken the value it is read back, and the
            // box shows what the device holds.
            m->AttendiConferma(var, [m, var] { m->InviaAlDispositivo(HexWord(var) + QLatin1Char('0')); });
            Ok = -1;
        }
    }
    if (isVisible())
        accept();
    else
        hide();
}

void FrmSendStr::CmdAnnulla_Click()
{
    Ok = 0;
    if (isVisible())
        QDialog::reject();
    else
        hide();
}

void FrmSendStr::reject()
{
    CmdAnnulla_Click();
}
