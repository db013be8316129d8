/*
 * Checks raising the process priority, restoring it and reporting a refusal. RunInChild forks,
 * sets the permitted nice range, performs the raise and the restore in the child, and sends the
 * numbers back through a pipe as one line of text. The tests then compare the parsed Outcome with
 * the nice values expected for that range.
 */
#include "common/ChangePriority.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The defaults lie outside the nice range of -20 to 19, so a child that dies or sends nothing
// fails the comparisons instead of passing by chance.
struct Outcome {
    int number = -1;
    int niceAfterRaise = 99;
    int niceAfterRestore = 99;
    std::string description;
    bool skipped = false;
};

// Exit code for "nothing to test"; it must differ from the 0, 3 and 4 the child also uses.
constexpr int kSkip = 100;

// Runs the raise and the restore in a child process, so the test process
// keeps its priority. With `lowestNice` the child drops root and may go down
// to that nice value; without it the child runs as it is.
Outcome RunInChild(std::optional<int> lowestNice)
{
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (lowestNice) {
            const rlimit lim{static_cast<rlim_t>(20 - *lowestNice), static_cast<rlim_t>(20 - *lowestNice)};
            // A limit that cannot be raised here leaves nothing to test; a
            // limit of 0 already forbids every raise.
            if (setrlimit(RLIMIT_NICE, &lim) != 0 && *lowestNice < 0)
                _exit(kSkip);
            // The limit is set before root is dropped, since raising a hard limit needs privilege.
            // Root must go because it is not bound by RLIMIT_NICE.
            if (geteuid() == 0 && setuid(65534) != 0)
                _exit(3);
        }
        const PriorityError raised = SetPriorityRealTime();
        const int afterRaise = getpriority(PRIO_PROCESS, 0);
        const PriorityError restored = SetPriorityNormal();
        const int afterRestore = getpriority(PRIO_PROCESS, 0);
        char buf[256];
        const int n = std::snprintf(buf, sizeof buf, "%d %d %d %d %s", raised.Number, afterRaise,
                                    afterRestore, restored.Number,
                                    raised.Description.toLatin1().constData());
        if (write(fds[1], buf, static_cast<size_t>(n)) != n)
            _exit(4);
        // _exit skips the exit handlers and stdio buffers inherited from the test process.
        _exit(0);
    }
    // While the parent held a write end open, read would never report the end of the data and the
    // loop below would hang.
    close(fds[1]);
    std::string text;
    char buf[256];
    ssize_t n;
    while ((n = read(fds[0], buf, sizeof buf)) > 0)
        text.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    Outcome o;
    o.skipped = WIFEXITED(status) && WEXITSTATUS(status) == kSkip;
    int restoreNumber = -1;
    int consumed = 0;
    // The description goes last because it contains blanks: %n gives the offset where it starts
    // and is not counted in the result of sscanf.
    if (std::sscanf(text.c_str(), "%d %d %d %d %n", &o.number, &o.niceAfterRaise, &o.niceAfterRestore,
                    &restoreNumber, &consumed)
        >= 4)
        o.description = text.substr(static_cast<size_t>(consumed));
    // A failed restore is folded into the nice value, so the tests notice it without a field of
    // its own.
    if (restoreNumber != 0)
        o.niceAfterRestore = 99;
    return o;
}

class ChangePriorityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (getpriority(PRIO_PROCESS, 0) != 0)
            GTEST_SKIP() << "the test runs at a nice value other than 0";
    }
};

TEST_F(ChangePriorityTest, PrivilegedRaiseReachesTheTopAndRestoreGoesBack)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root";
    const Outcome o = RunInChild(std::nullopt);
    EXPECT_EQ(o.number, 0) << o.description;
    EXPECT_EQ(o.niceAfterRaise, -20);
    EXPECT_EQ(o.niceAfterRestore, 0);
}

TEST_F(ChangePriorityTest, RaiseGoesAsFarAsTheUserMayAndRestoreGoesBack)
{
    const Outcome o = RunInChild(-5);
    if (o.skipped)
        GTEST_SKIP() << "the nice limit cannot be raised here";
    EXPECT_EQ(o.number, 0) << o.description;
    // A raise cut short by the limit still counts as success, with number 0.
    EXPECT_EQ(o.niceAfterRaise, -5);
    EXPECT_EQ(o.niceAfterRestore, 0);
}

TEST_F(ChangePriorityTest, RefusedRaiseIsReportedAndLeavesThePriority)
{
    const Outcome o = RunInChild(0);
    EXPECT_EQ(o.number, 4);
    EXPECT_EQ(o.description, "Unable to set the process priority");
    EXPECT_EQ(o.niceAfterRaise, 0);
    EXPECT_EQ(o.niceAfterRestore, 0);
}

TEST(ChangePriority, UnknownClassIsRefused)
{
    const PriorityError e = SetProcessPriority(0x12345);
    EXPECT_EQ(e.Number, 4);
    EXPECT_EQ(e.Source, QStringLiteral("ChangePriority"));
}

} // namespace
