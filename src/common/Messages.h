#pragma once
#include <QString>
#include <functional>
#include <vector>

// Message types of MsgBoxMessage (the system's codes).
constexpr int kMsgExclamation = 48;
constexpr int kMsgCritical = 16;
constexpr int kMsgQuestion = 4;
constexpr int kMsgInformation = 64;
// Answers of a question.
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;

// True in a development build: the log is written and debug controls show.
bool InAmbienteSviluppo();

// Appends a line to the development log (development builds only); with
// `show` set, shows the text in a box with an OK button titled
// TitoloApplicazione.
void AggiornaLog(const QString& text, bool show = false);

// The program's own message box. A question (type 4) is modal and returns 6
// (Yes) or 7 (No); any other box is non-modal and the call returns at once
// (its result carries no answer).
int MsgBoxMessage(const QString& text, int type, const QString& title = QString());

// Reports a caught failure of routine `name`: "Error ", the number, " in Sub ",
// the name, a line break and the description, as an exclamation box.
void MsgBoxErrore(const QString& name, int number, const QString& description);

// Ends the program at once. Tests replace what it does.
void TerminaProgramma(int exitCode = 0);
void SetTerminaProgrammaHandler(std::function<void(int)> handler);

// Test hook of every box the program shows: while enabled nothing appears on
// screen; every box is recorded and questions take their answers from a
// queue (a question with no queued answer answers No).
namespace MsgBoxTest {
struct Shown {
    QString text;
    int type = 0;
    QString title;
};
void Enable(bool enabled = true);
bool Enabled();
void QueueAnswer(int answer);
const std::vector<Shown>& Log();
void Clear();
} // namespace MsgBoxTest
