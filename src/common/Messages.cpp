#include "common/Messages.h"
#include "common/General.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QTextStream>
#include <deque>

namespace {
bool g_testMode = false;
std::deque<int> g_answers;
std::vector<MsgBoxTest::Shown> g_shown;
std::function<void(int)> g_terminate;

QString LogPath()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("YV.log"));
}
} // namespace

bool InAmbienteSviluppo()
{
#ifdef YLVANE_DEVELOPMENT
    return true;
#else
    return false;
#endif
}

void AggiornaLog(const QString& text, bool show)
{
    if (InAmbienteSviluppo()) {
        QFile f(LogPath());
        if (f.open(QIODevice::Append | QIODevice::Text)) {
            QTextStream out(&f);
            out << QLocale().toString(QDateTime::currentDateTime(), QLocale::ShortFormat) << ' '
                << text << '\n';
        }
    }
    if (show)
        MsgBoxMessage(text, kMsgInformation, General::TitoloApplicazione);
}

int MsgBoxMessage(const QString& text, int type, const QString& title)
{
    if (g_testMode) {
        g_shown.push_back({text, type, title});
        if (type != kMsgQuestion)
            return 0;
        if (g_answers.empty())
            return kAnswerNo;
        const int a = g_answers.front();
        g_answers.pop_front();
        return a;
    }
    if (type == kMsgQuestion) {
        const auto r = QMessageBox::question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No);
        return r == QMessageBox::Yes ? kAnswerYes : kAnswerNo;
    }
    auto* box = new QMessageBox(type == kMsgCritical      ? QMessageBox::Critical
                                : type == kMsgExclamation ? QMessageBox::Warning
                                                          : QMessageBox::Information,
                                title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return 0;
}

void MsgBoxErrore(const QString& name, int number, const QString& description)
{
    MsgBoxMessage(QStringLiteral("Error %1 in Sub %2\n%3").arg(number).arg(name, description),
                  kMsgExclamation, QString());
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
} // namespace MsgBoxTest
