#include "common/Messages.h"
#include "common/General.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTextStream>
#include <QTimer>
#include <deque>
#include <memory>

namespace {
bool g_testMode = false;
std::deque<int> g_answers;
std::vector<MsgBoxTest::Shown> g_shown;
std::function<void(int)> g_terminate;
QString g_fileLog;
bool g_logFailureShowing = false;

// The one window of the program's own non-modal boxes.
QPointer<QMessageBox> g_frmMsgBox;
// The non-modal box of a long text (below), while it shows.
QPointer<QDialog> g_boxLungo;
// The height of the last box as it was laid out (the test hook reads it).
int g_ultimaAltezza = 0;

// A text of more lines than this (a long line counts as the lines it wraps
// to) is shown in a box whose text scrolls: a list of parameters would
// otherwise make the box taller than a small screen, its OK off the screen.
constexpr int kRigheBox = 20;
constexpr int kCaratteriRiga = 90;

bool TestoLungo(const QString& text)
{
    int righe = 0;
    for (const QString& r : text.split(QLatin1Char('\n')))
        righe += 1 + static_cast<int>(r.size()) / kCaratteriRiga;
    return righe > kRigheBox;
}

QStyle::StandardPixmap PixmapDi(QMessageBox::Icon icon)
{
    switch (icon) {
    case QMessageBox::Warning: return QStyle::SP_MessageBoxWarning;
    case QMessageBox::Critical: return QStyle::SP_MessageBoxCritical;
    case QMessageBox::Question: return QStyle::SP_MessageBoxQuestion;
    default: return QStyle::SP_MessageBoxInformation;
    }
}

// A box with an OK button for a long text: the icon, the head line (the
// date, where the box has one) and the text in a read-only field that
// scrolls, the whole no taller than half the screen it opens on.
QDialog* CreaBoxLungo(const QString& text, QMessageBox::Icon icon, const QString& title, const QString& head,
                      QWidget* parent)
{
    auto* box = new QDialog(parent);
    box->setObjectName(QStringLiteral("BoxTestoLungo"));
    box->setWindowTitle(title);
    auto* grid = new QGridLayout(box);
    auto* simbolo = new QLabel(box);
    const int lato = box->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, box);
    simbolo->setPixmap(box->style()->standardIcon(PixmapDi(icon), nullptr, box).pixmap(lato, lato));
    simbolo->setAlignment(Qt::AlignTop);
    grid->addWidget(simbolo, 0, 0, 2, 1);
    int riga = 0;
    if (!head.isEmpty())
        grid->addWidget(new QLabel(head, box), riga++, 1);
    auto* campo = new QPlainTextEdit(box);
    campo->setObjectName(QStringLiteral("TestoBox"));
    campo->setReadOnly(true);
    campo->setPlainText(text);
    campo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    const QFontMetrics fm(campo->font());
    QScreen* schermo = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int altezzaSchermo = schermo ? schermo->availableGeometry().height() : 720;
    const int righe = static_cast<int>(text.count(QLatin1Char('\n'))) + 2;
    const int margini = 2 * campo->frameWidth() + 8;
    campo->setFixedWidth(fm.averageCharWidth() * kCaratteriRiga + margini + 20);
    campo->setFixedHeight(qMin(fm.lineSpacing() * righe + margini, altezzaSchermo / 2));
    grid->addWidget(campo, riga, 1);
    auto* pulsanti = new QDialogButtonBox(QDialogButtonBox::Ok, box);
    pulsanti->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    QObject::connect(pulsanti, &QDialogButtonBox::accepted, box, &QDialog::accept);
    grid->addWidget(pulsanti, riga + 1, 0, 1, 2);
    grid->setSizeConstraint(QLayout::SetFixedSize);
    box->adjustSize();
    return box;
}

// The height a box takes as laid out, without showing it.
int AltezzaBox(QWidget* box)
{
    if (box->layout())
        box->layout()->activate();
    return box->sizeHint().height();
}

QString DefaultLogPath()
{
    const QString dir = QCoreApplication::applicationDirPath();
    if (!dir.isEmpty() && QFileInfo(dir).isWritable())
        return QDir(dir).filePath(QStringLiteral("YV.log"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QDir().mkpath(data);
    return QDir(data).filePath(QStringLiteral("YV.log"));
}

// Appends one log line; on failure returns false with the error's number and
// description.
bool ScriviRigaLog(const QString& text, int& number, QString& description)
{
    QFile f(FileLog());
    if (!f.open(QIODevice::Append | QIODevice::Text)) {
        number = 75; // path/file access error
        description = f.errorString();
        return false;
    }
    QTextStream out(&f);
    out << TestoDataOra(QDateTime::currentDateTime()) << ' ' << MascheraPassword(text) << '\n';
    out.flush();
    if (out.status() != QTextStream::Ok || f.error() != QFileDevice::NoError) {
        number = 57; // device I/O error
        description = f.errorString();
        return false;
    }
    return true;
}

QMessageBox::Icon IconaDiTipo(int type)
{
    switch (type) {
    case kMsgExclamation:
        return QMessageBox::Warning;
    case kMsgCritical:
        return QMessageBox::Critical;
    case kMsgQuestion:
        return QMessageBox::Question;
    default:
        return QMessageBox::Information;
    }
}

int g_tempoDiLettura = 0;

// The system boxes open now, innermost last: a later event may take the
// place of one (ChiudiMsgBoxAPI). Behind the test hook, its reading wait.
struct BoxAperta {
    QString testo;
    QPointer<QDialog> box;
    QPointer<QEventLoop> attesa;
};
std::vector<BoxAperta> g_aperte;

struct ApertaFinoAllaFine {
    explicit ApertaFinoAllaFine(const QString& testo) { g_aperte.push_back({testo, {}, {}}); }
    ~ApertaFinoAllaFine() { g_aperte.pop_back(); }
    ApertaFinoAllaFine(const ApertaFinoAllaFine&) = delete;
    ApertaFinoAllaFine& operator=(const ApertaFinoAllaFine&) = delete;
};

QMessageBox::Icon IconaApi(int type)
{
    switch (type & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

void Registra(const QString& text, int type, const QString& title, const QString& date, bool modal)
{
    g_shown.push_back({text, type, title, date, modal});
    // A box that waits for its OK lets the program's events run meanwhile,
    // as a real one does while its user reads it.
    if (modal && g_tempoDiLettura > 0) {
        QEventLoop attesa;
        if (!g_aperte.empty() && g_aperte.back().testo == text)
            g_aperte.back().attesa = &attesa;
        QTimer::singleShot(g_tempoDiLettura, &attesa, &QEventLoop::quit);
        attesa.exec();
    }
}

// Answer of a recorded box that waits: the queued one, or `fallback`.
int RispostaInCoda(int fallback)
{
    if (g_answers.empty())
        return fallback;
    const int a = g_answers.front();
    g_answers.pop_front();
    return a;
}

void ImpostaPulsante(QMessageBox& box, QMessageBox::StandardButton which, const QString& caption)
{
    if (QAbstractButton* b = box.button(which))
        b->setText(caption);
}

// Fills the program's box: caption, icon, date line and message.
void PreparaBox(QMessageBox& box, const QString& text, int type, const QString& title,
                const QString& date)
{
    box.setWindowTitle(title);
    box.setIcon(IconaDiTipo(type));
    box.setText(date);
    // The message as it is written: the box's own margin sets it off, and a
    // leading blank would push its first line out of line with the others.
    box.setInformativeText(text);
}
} // namespace

bool InAmbienteSviluppo()
{
    // A development run is one a developer asked for with the
    // installation's developer word, never a property of the build: every
    // delivered run, optimised or not, reads false.
    return General::ModoDebug;
}

QString FileLog()
{
    if (g_fileLog.isEmpty())
        g_fileLog = DefaultLogPath();
    return g_fileLog;
}

void SetFileLog(const QString& path)
{
    g_fileLog = path;
}

QString TestoDataOra(const QDateTime& when)
{
    const QLocale loc;
    QString timeFormat = loc.timeFormat(QLocale::ShortFormat);
    if (!timeFormat.contains(QLatin1Char('s')))
        timeFormat.replace(QStringLiteral("mm"), QStringLiteral("mm:ss"));
    return loc.toString(when.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + loc.toString(when.time(), timeFormat);
}

namespace {
bool IsHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
           || (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// High-speed link: the value of variable 156 or 157 (hexadecimal 009C,
// 009D) in a request (after its operation digit) or a reply (after "$").
void MascheraAltaVelocita(QString& s)
{
    static const QRegularExpression re(QStringLiteral("(^|[^0-9A-Za-z])009[CDcd]"));
    qsizetype from = 0;
    for (;;) {
        const auto m = re.match(s, from);
        if (!m.hasMatch())
            return;
        qsizetype i = m.capturedEnd(0);
        const bool reply = m.capturedLength(1) == 1 && s.at(m.capturedStart(1)) == QLatin1Char('$');
        if (!reply && i < s.size() && s.at(i).isDigit())
            ++i; // the operation digit of a request
        while (i < s.size() && IsHex(s.at(i)))
            s[i++] = QLatin1Char('*');
        from = i;
    }
}

// HART: a frame written as hexadecimal bytes whose command is 237 or 238
// has its data (after the response code and status of a reply) and its
// checksum masked.
void MascheraFrameHart(QString& s, qsizetype start, qsizetype end)
{
    // Positions of the bytes in the run.
    std::vector<qsizetype> pos;
    for (qsizetype i = start; i + 1 < end;) {
        if (IsHex(s.at(i)) && IsHex(s.at(i + 1))) {
            pos.push_back(i);
            i += 2;
        } else {
            ++i;
        }
    }
    auto byteAt = [&](size_t k) { return s.mid(pos[k], 2).toInt(nullptr, 16); };
    size_t k = 0;
    while (k < pos.size() && byteAt(k) == 0xFF)
        ++k;
    if (k >= pos.size())
        return;
    const int delimiter = byteAt(k);
    const int kind = delimiter & 0x07;
    if ((delimiter & 0x78) != 0 || (kind != 1 && kind != 2 && kind != 6))
        return;
    const size_t command = k + 1 + ((delimiter & 0x80) ? 5 : 1);
    if (command + 1 >= pos.size())
        return;
    const int cmd = byteAt(command);
    if (cmd != 237 && cmd != 238)
        return;
    const size_t count = static_cast<size_t>(byteAt(command + 1));
    const size_t data = command + 2;
    const size_t first = data + (kind == 2 ? 0 : 2); // a reply keeps its code and status
    const size_t last = std::min(pos.size(), data + count + 1); // checksum included
    for (size_t j = first; j < last; ++j) {
        s[pos[j]] = QLatin1Char('*');
        s[pos[j] + 1] = QLatin1Char('*');
    }
}

void MascheraHart(QString& s)
{
    static const QRegularExpression run(QStringLiteral(
        "\\b[0-9A-Fa-f]{2}(?: [0-9A-Fa-f]{2}){3,}\\b|\\b(?:[0-9A-Fa-f]{2}){4,}\\b"));
    qsizetype from = 0;
    for (;;) {
        const auto m = run.match(s, from);
        if (!m.hasMatch())
            return;
        MascheraFrameHart(s, m.capturedStart(0), m.capturedEnd(0));
        from = m.capturedEnd(0);
    }
}
} // namespace

QString MascheraPassword(const QString& text)
{
    QString s = text;
    MascheraAltaVelocita(s);
    MascheraHart(s);
    return s;
}

void AggiornaLog(const QString& text, bool show)
{
    if (InAmbienteSviluppo()) {
        int number = 0;
        QString description;
        // One failure box at a time: a log line that fails while the box of
        // an earlier failure waits is not reported again.
        if (!ScriviRigaLog(text, number, description) && !g_logFailureShowing) {
            g_logFailureShowing = true;
            MsgBoxAPI(QStringLiteral("Error %1 in Sub 'AggiornaLog'\n%2").arg(number).arg(description),
                      kMsgExclamation, General::TitoloApplicazione);
            g_logFailureShowing = false;
        }
    }
    if (show) {
        // Titled TitoloApplicazione even while it is empty.
        const QString title = General::TitoloApplicazione;
        const QString shown = MascheraPassword(text);
        if (g_testMode) {
            Registra(shown, kMsgInformation, title, QString(), true);
            return;
        }
        QMessageBox box(QMessageBox::Information, title, shown, QMessageBox::Ok,
                        QApplication::activeWindow());
        ImpostaPulsante(box, QMessageBox::Ok, QStringLiteral("OK"));
        box.exec();
    }
}

int MsgBoxMessage(const QString& text, int type, const QString& title)
{
    const bool question = type == kMsgQuestion;
    const bool known = question || type == kMsgExclamation || type == kMsgCritical;
    const QString date = !known && InAmbienteSviluppo()
                             ? QStringLiteral("Wrong message type!")
                             : TestoDataOra(QDateTime::currentDateTime());
    // A box that cannot be non-modal because a modal window is open waits.
    const bool modal = question || QApplication::activeModalWidget() != nullptr;

    const bool lungo = !question && TestoLungo(text);
    if (g_testMode) {
        if (lungo) {
            std::unique_ptr<QDialog> box(
                CreaBoxLungo(text, IconaDiTipo(type), title, date, QApplication::activeWindow()));
            g_ultimaAltezza = AltezzaBox(box.get());
        } else {
            QMessageBox box;
            PreparaBox(box, text, type, title, date);
            box.setStandardButtons(question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
            g_ultimaAltezza = AltezzaBox(&box);
        }
        Registra(text, type, title, date, modal);
        return question ? RispostaInCoda(kAnswerNo) : 0;
    }

    if (g_frmMsgBox && g_frmMsgBox->isVisible())
        g_frmMsgBox->hide();
    if (g_boxLungo)
        g_boxLungo->close();

    if (lungo) {
        QDialog* box = CreaBoxLungo(text, IconaDiTipo(type), title, date,
                                    QApplication::activeWindow());
        box->setAttribute(Qt::WA_DeleteOnClose);
        if (modal) {
            box->exec();
            return 0;
        }
        g_boxLungo = box;
        box->show();
        box->raise();
        box->activateWindow();
        return 0;
    }

    if (modal) {
        QMessageBox box(QApplication::activeWindow());
        PreparaBox(box, text, type, title, date);
        if (question) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            ImpostaPulsante(box, QMessageBox::Yes, QStringLiteral("Yes"));
            ImpostaPulsante(box, QMessageBox::No, QStringLiteral("No"));
            box.setDefaultButton(QMessageBox::Yes);
            // Closing the box without an answer answers No, which keeps
            // stored data safe.
            box.setEscapeButton(QMessageBox::No);
        } else {
            box.setStandardButtons(QMessageBox::Ok);
            ImpostaPulsante(box, QMessageBox::Ok, QStringLiteral("OK"));
        }
        const int r = box.exec();
        if (!question)
            return 0;
        return r == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    }

    if (!g_frmMsgBox) {
        g_frmMsgBox = new QMessageBox();
        g_frmMsgBox->setStandardButtons(QMessageBox::Ok);
        ImpostaPulsante(*g_frmMsgBox, QMessageBox::Ok, QStringLiteral("OK"));
        g_frmMsgBox->setModal(false);
        g_frmMsgBox->setWindowModality(Qt::NonModal);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_frmMsgBox.data(),
                         &QObject::deleteLater);
    }
    PreparaBox(*g_frmMsgBox, text, type, title, date);
    g_frmMsgBox->show();
    g_frmMsgBox->raise();
    g_frmMsgBox->activateWindow();
    return 0;
}

void MsgBoxErrore(const QString& name, int number, const QString& description)
{
    MsgBoxMessage(QStringLiteral("Error %1 in Sub %2\n%3").arg(number).arg(name, description),
                  kMsgExclamation, QString());
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
}

int MsgBoxAPI(const QString& text, int type, const QString& title)
{
    const QString caption = title.isEmpty() ? QCoreApplication::applicationName() : title;
    const int buttons = type & 0x07;
    const ApertaFinoAllaFine aperta(text);
    // A long text with only OK goes in the box whose text scrolls.
    const bool lungo = buttons == 0 && TestoLungo(text);
    if (g_testMode) {
        if (lungo) {
            std::unique_ptr<QDialog> box(CreaBoxLungo(text, IconaApi(type), caption, QString(),
                                                      QApplication::activeWindow()));
            g_ultimaAltezza = AltezzaBox(box.get());
        } else {
            QMessageBox box(IconaApi(type), caption, text, QMessageBox::Ok);
            g_ultimaAltezza = AltezzaBox(&box);
        }
        Registra(text, type, caption, QString(), true);
        switch (buttons) {
        case 0:
            return kAnswerOK;
        case 1:
        case 5:
            return RispostaInCoda(kAnswerCancel);
        case 2:
            return RispostaInCoda(kAnswerAbort);
        case 3:
            return RispostaInCoda(kAnswerCancel);
        default:
            return RispostaInCoda(kAnswerNo);
        }
    }
    const QMessageBox::Icon icon = IconaApi(type);
    if (lungo) {
        std::unique_ptr<QDialog> box(CreaBoxLungo(text, icon, caption, QString(), QApplication::activeWindow()));
        g_aperte.back().box = box.get();
        box->exec();
        return kAnswerOK;
    }
    QMessageBox::StandardButtons set = QMessageBox::Ok;
    switch (buttons) {
    case 1:
        set = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case 2:
        set = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
        break;
    case 3:
        set = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    case 4:
        set = QMessageBox::Yes | QMessageBox::No;
        break;
    case 5:
        set = QMessageBox::Retry | QMessageBox::Cancel;
        break;
    default:
        break;
    }
    QMessageBox box(icon, caption, text, set, QApplication::activeWindow());
    g_aperte.back().box = &box;
    ImpostaPulsante(box, QMessageBox::Ok, QStringLiteral("OK"));
    ImpostaPulsante(box, QMessageBox::Cancel, QStringLiteral("Cancel"));
    ImpostaPulsante(box, QMessageBox::Yes, QStringLiteral("Yes"));
    ImpostaPulsante(box, QMessageBox::No, QStringLiteral("No"));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return kAnswerOK;
    case QMessageBox::Abort:
        return kAnswerAbort;
    case QMessageBox::Retry:
        return kAnswerRetry;
    case QMessageBox::Ignore:
        return kAnswerIgnore;
    case QMessageBox::Yes:
        return kAnswerYes;
    case QMessageBox::No:
        return kAnswerNo;
    default:
        // Closed by its close box: the box's cancel answer.
        return buttons == 4 ? kAnswerNo : buttons == 0 ? kAnswerOK : kAnswerCancel;
    }
}

bool ChiudiMsgBoxAPI(const QString& inizio)
{
    for (BoxAperta& b : g_aperte) {
        if (!b.testo.startsWith(inizio))
            continue;
        if (b.box)
            b.box->done(QMessageBox::Ok);
        if (b.attesa)
            b.attesa->quit();
        if (g_testMode)
            for (auto it = g_shown.rbegin(); it != g_shown.rend(); ++it)
                if (it->text == b.testo) {
                    it->closedByProgram = true;
                    break;
                }
        return true;
    }
    return false;
}

void SegnalaErrore(const QString& text, int type, const QString& title, bool log, bool status,
                   bool box)
{
    if (log) {
        int number = 0;
        QString description;
        if (!ScriviRigaLog(text, number, description)) {
            MsgBoxAPI(QStringLiteral("Error %1 in Sub 'SegnalaErrore'\n%2").arg(number).arg(description),
                      kMsgExclamation, QStringLiteral("Log Message"));
            return;
        }
    }
    if (box)
        MsgBoxMessage(text, type, title);
    // The status output shows nothing.
    Q_UNUSED(status);
}

void TerminaProgramma(int exitCode)
{
    if (g_terminate) {
        g_terminate(exitCode);
        return;
    }
    std::exit(exitCode);
}

void SetTerminaProgrammaHandler(std::function<void(int)> handler)
{
    g_terminate = std::move(handler);
}

namespace MsgBoxTest {
void Enable(bool enabled)
{
    g_testMode = enabled;
}
bool Enabled()
{
    return g_testMode;
}
void QueueAnswer(int answer)
{
    g_answers.push_back(answer);
}
const std::vector<Shown>& Log()
{
    return g_shown;
}
void Clear()
{
    g_shown.clear();
    g_answers.clear();
}
void SetReadingTime(int ms)
{
    g_tempoDiLettura = ms;
}
int TakeAnswer(int fallback)
{
    return RispostaInCoda(fallback);
}
void Record(const Shown& shown)
{
    // A dialog of its own that waits is read for as long as a box.
    if (shown.modal)
        Registra(shown.text, shown.type, shown.title, shown.date, true);
    else
        g_shown.push_back(shown);
}
int LastHeight()
{
    return g_ultimaAltezza;
}
} // namespace MsgBoxTest
