#pragma once
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QDateTime;

// Message types of MsgBoxMessage (the system's codes).
constexpr int kMsgExclamation = 48;
constexpr int kMsgCritical = 16;
constexpr int kMsgQuestion = 4;
constexpr int kMsgInformation = 64;
// Answers of a question.
constexpr int kAnswerYes = 6;
constexpr int kAnswerNo = 7;
// Answers of the system box (MsgBoxAPI) besides Yes and No.
constexpr int kAnswerOK = 1;
constexpr int kAnswerCancel = 2;
constexpr int kAnswerAbort = 3;
constexpr int kAnswerRetry = 4;
constexpr int kAnswerIgnore = 5;

// True in a development run (the program started with the installation's
// developer word): the log is written and the debug controls show.
bool InAmbienteSviluppo();

// The log file: "YV.log" beside the program when that folder is writable,
// else in the per-user data folder. SetFileLog points it elsewhere (an empty
// path restores the default).
QString FileLog();
void SetFileLog(const QString& path);

// The date and time as the log and the message box show them: the short
// date and the time with seconds, in the user's settings.
QString TestoDataOra(const QDateTime& when);

// The text with every device password it carries replaced by asterisks:
// the value of a high-speed request or reply for variable 156 or 157 (the
// frame's four digits "009C" or "009D" at the start of the text or after a
// blank, ENQ or "$"), and the payload of a HART frame for command 237 or
// 238 written as hexadecimal bytes (blank-separated or contiguous, from the
// preambles or the delimiter on). AggiornaLog applies it to every line.
QString MascheraPassword(const QString& text);

// Appends a line to the development log (development runs only); with
// `show` set, shows the text in a modal system box with an OK button titled
// TitoloApplicazione. A log file that cannot be written is reported in an
// exclamation box; nothing is raised to the caller.
void AggiornaLog(const QString& text, bool show = false);

// The program's own message box. A question (type 4) is modal and returns 6
// (Yes) or 7 (No; also when the box is closed without an answer); any other
// box is non-modal and the call returns at once (its result carries no
// answer), unless a modal window is open, when the box is modal and the call
// returns after "OK". A new box replaces the one showing.
int MsgBoxMessage(const QString& text, int type, const QString& title = QString());

// Reports a caught failure of routine `name`: "Error ", the number, " in Sub ",
// the name, a line break and the description, as an exclamation box; then
// puts the default mouse pointer back.
void MsgBoxErrore(const QString& name, int number, const QString& description);

// The system's own modal message box: `type` combines the buttons (0 OK,
// 1 OK/Cancel, 2 Abort/Retry/Ignore, 3 Yes/No/Cancel, 4 Yes/No, 5
// Retry/Cancel) and the icon (16, 32, 48, 64); titled `title`, or the
// application's name when it is empty. Returns the answer (1 OK, 2 Cancel,
// 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No).
int MsgBoxAPI(const QString& text, int type, const QString& title = QString());
// A later event takes the place of a system box still open: the open box
// whose text starts with `inizio` closes as on OK (its call returns once the
// boxes opened over it have). False when none is open.
bool ChiudiMsgBoxAPI(const QString& inizio);

// Reports a text: with `log` appends the log line (in every build), with
// `box` shows it through MsgBoxMessage; `status` has no output.
void SegnalaErrore(const QString& text, int type, const QString& title, bool log, bool status,
                   bool box);

// Ends the program at once. Tests replace what it does.
void TerminaProgramma(int exitCode = 0);
void SetTerminaProgrammaHandler(std::function<void(int)> handler);

// Test hook of every box the program shows: while enabled nothing appears on
// screen; every box is recorded and questions take their answers from a
// queue (a question with no queued answer answers No; a system box with only
// an OK button answers OK without taking one).
namespace MsgBoxTest {
struct Shown {
    QString text;
    int type = 0;
    QString title;
    QString date;       // the date line of the program's own box
    bool modal = false; // the call waited for an answer
    bool closedByProgram = false; // a later event took its place
};
void Enable(bool enabled = true);
bool Enabled();
void QueueAnswer(int answer);
// Every box that waits for an answer returns only after `ms` milliseconds,
// the program's events running meanwhile, as behind a box a user reads
// (0, the default, answers at once); clearing the log and answers keeps it.
void SetReadingTime(int ms);
const std::vector<Shown>& Log();
void Clear();
// Takes the next queued answer, or `fallback` when none is queued (for
// dialogs of their own that go through the hook).
int TakeAnswer(int fallback);
// Records a box shown by a dialog of its own.
void Record(const Shown& shown);
// The height, in pixels, of the last box of MsgBoxMessage or MsgBoxAPI as it
// is laid out on the screen it would open on.
int LastHeight();
} // namespace MsgBoxTest
