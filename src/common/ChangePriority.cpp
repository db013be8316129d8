/*
 * Sets the process priority by mapping a class to a nice value and trying it on the calling
 * thread. If the system refuses, it steps back towards the current value until one is accepted,
 * then gives that value to the other threads found under /proc/self/task. An unknown class changes
 * nothing.
 */
#include "common/ChangePriority.h"

#include <QDir>
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {
PriorityError Errore(int number, const char* description)
{
    return {number, QStringLiteral("ChangePriority"), QString::fromLatin1(description)};
}

bool NiceDaClasse(uint32_t priorityClass, int& nice)
{
    switch (priorityClass) {
    case kPriorityIdle:
        nice = 19;
        return true;
    case kPriorityBelowNormal:
        nice = 5;
        return true;
    case kPriorityNormal:
        nice = 0;
        return true;
    case kPriorityAboveNormal:
        nice = -5;
        return true;
    case kPriorityHigh:
        nice = -10;
        return true;
    case kPriorityRealTime:
        nice = -20;
        return true;
    default:
        return false;
    }
}

// The nice value belongs to each thread: the others follow the calling one,
// as far as they may.
void ApplicaAgliAltriThread(int nice)
{
    const auto self = static_cast<long>(syscall(SYS_gettid));
    const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& t : tasks) {
        bool ok = false;
        const long tid = t.toLong(&ok);
        if (ok && tid != self)
            setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice);
    }
}
} // namespace

PriorityError SetProcessPriority(uint32_t priorityClass)
{
    // getpriority can return -1 as a real nice value, so only errno, cleared beforehand, tells a
    // failure from it.
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, 0);
    if (current == -1 && errno != 0)
        return Errore(2, "Unable to open the source process");
    int target = 0;
    if (!NiceDaClasse(priorityClass, target))
        return Errore(4, "Unable to set the process priority");
    if (target == current)
        return {};
    // Towards the target from the far end: the first value allowed is as
    // far as the user may go.
    const int step = target < current ? 1 : -1;
    // From 0 towards -10 with -5 as the user's limit, -10 to -6 are refused and -5 is kept. The
    // current value itself is not tried; reaching it means no move was possible.
    for (int nice = target; nice != current; nice += step) {
        if (setpriority(PRIO_PROCESS, 0, nice) == 0) {
            ApplicaAgliAltriThread(nice);
            return {};
        }
    }
    return Errore(4, "Unable to set the process priority");
}

PriorityError SetPriorityRealTime()
{
    return SetProcessPriority(kPriorityRealTime);
}

PriorityError SetPriorityNormal()
{
    return SetProcessPriority(kPriorityNormal);
}
