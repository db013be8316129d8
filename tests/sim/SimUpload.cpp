/*
 * Records what the simulated actuator receives during an upload and refuses chosen requests on
 * demand. Two handlers feed it, one wrapped around the actuator's existing write handler and one
 * set on the HART side. Both check for a pending refusal before they record anything, so a refused
 * request leaves the upload state as it was. One mutex guards the state that the handlers share
 * with the methods that arm refusals and read the records.
 */
#include "SimUpload.h"
#include "SimHart.h"

#include <set>

namespace {

// The write commands of the HART write-all, the ones the device answers here.
const std::set<int> kScritture = {131, 137, 144, 149, 153, 163, 166, 171, 173, 175, 176, 181, 182, 186, 189,
                                  195, 199, 203, 220, 223, 225, 227, 231, 233, 239, 240, 241, 242, 243, 245,
                                  246, 247, 248, 250, 251, 252};

bool Indicizzato(int command)
{
    return command == 137 || command == 225 || command == 243;
}

} // namespace

SimUpload::SimUpload(SimActuator& sim) : m_sim(sim) {}

void SimUpload::install()
{
    SimActuator::WriteHandler before = m_sim.writeHandler();
    // The handler captures this object's address, so the object must live as long as the handler
    // can be called.
    m_sim.setWriteHandler([this, before](SimActuator& s, int var, const QByteArray& values) -> QByteArray {
        {
            // The lock is released before the earlier handler runs: the mutex is not recursive, so
            // a handler that called back into this object would deadlock.
            std::lock_guard l(m_mutex);
            auto r = m_refuse.find(var);
            if (r != m_refuse.end() && r->second != 0) {
                if (r->second > 0)
                    --r->second;
                QByteArray held = s.rawData(var);
                if (held.isEmpty())
                    held = "0000";
                return SimActuator::ReplyFrame(var, held);
            }
            const bool value = values.size() >= 4;
            const int v = value ? static_cast<int>(values.left(4).toUInt(nullptr, 16)) : -1;
            // Values are hex, so this marker arrives as 1770. The mode opens before the write is
            // kept and closes after it, which puts both markers in the list.
            if (var == 6000 && v == 6000)
                m_mode = true;
            if (m_mode)
                m_writes.emplace_back(var, values);
            if (var == 6001 && v == 6001) {
                m_mode = false;
                ++m_closings;
            }
        }
        return before ? before(s, var, values) : QByteArray();
    });
}

void SimUpload::installHart(SimHart& hart)
{
    hart.setCommandHandler([this](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        std::lock_guard l(m_mutex);
        if (command != 140 && command != 141 && command != 142 && !kScritture.count(command))
            return false;
        auto r = m_hartRefuse.find(command);
        if (r != m_hartRefuse.end() && r->second.second != 0) {
            if (r->second.second > 0)
                --r->second.second;
            rc = r->second.first;
            payload.clear();
            return true;
        }
        rc = 0;
        // A write is answered with its status alone.
        payload.clear();
        switch (command) {
        case 140:
            m_hartOpen = true;
            break;
        case 141:
            m_hartOpen = false;
            ++m_hartCancels;
            break;
        case 142:
            // A 142 with no write-all open is still answered with code 0, but counts as no commit.
            if (m_hartOpen)
                ++m_hartCommits;
            m_hartOpen = false;
            break;
        default:
            // An indexed command keeps one entry per first data byte, so 137 with first bytes 1
            // and 2 fills two; a repeat overwrites. The unsigned cast keeps bytes from 80 hex up
            // clear of the -1 that means no index.
            m_hartHeld[{command, Indicizzato(command) && !data.isEmpty() ? static_cast<uint8_t>(data[0]) : -1}] = data;
            break;
        }
        return true;
    });
}

// The handlers stay installed, so recording goes on from an empty state.
void SimUpload::clear()
{
    std::lock_guard l(m_mutex);
    m_refuse.clear();
    m_mode = false;
    m_closings = 0;
    m_writes.clear();
    m_hartOpen = false;
    m_hartCommits = 0;
    m_hartCancels = 0;
    m_hartHeld.clear();
    m_hartRefuse.clear();
}

// Works only for 140, 141, 142 and the commands in kScritture, because the handler turns others
// away before it looks here.
void SimUpload::refuseHart(int command, int responseCode, int times)
{
    std::lock_guard l(m_mutex);
    m_hartRefuse[command] = {responseCode, times};
}

// Replaces the count rather than adding to it: 0 lifts the refusal, and a negative count never
// runs down, so it lasts until clear or another call.
void SimUpload::refuseWrite(int var, int times)
{
    std::lock_guard l(m_mutex);
    m_refuse[var] = times;
}

bool SimUpload::inUploadMode() const
{
    std::lock_guard l(m_mutex);
    return m_mode;
}

int SimUpload::closings() const
{
    std::lock_guard l(m_mutex);
    return m_closings;
}

std::vector<std::pair<int, QByteArray>> SimUpload::uploadWrites() const
{
    std::lock_guard l(m_mutex);
    return m_writes;
}

bool SimUpload::hartWriteAllOpen() const
{
    std::lock_guard l(m_mutex);
    return m_hartOpen;
}

int SimUpload::hartCommits() const
{
    std::lock_guard l(m_mutex);
    return m_hartCommits;
}

int SimUpload::hartCancels() const
{
    std::lock_guard l(m_mutex);
    return m_hartCancels;
}

QByteArray SimUpload::hartHeld(int command, int index) const
{
    std::lock_guard l(m_mutex);
    auto it = m_hartHeld.find({command, index});
    return it == m_hartHeld.end() ? QByteArray() : it->second;
}
