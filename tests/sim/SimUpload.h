#pragma once
#include "SimActuator.h"

#include <QByteArray>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

class SimHart;

// How the simulated actuator takes a whole-set upload.
//
// High-speed link: the write of 6000 with 6000 puts the device into upload
// mode and the write of 6001 with 6001 takes it out; every write is stored
// (and acknowledged) as usual, and the writes taken in upload mode are kept
// in order. A write can be refused on demand: the device then answers
// with the variable and the value it keeps, instead of an acknowledgement.
//
// HART: command 140 opens the write-all, 142 closes it, 141 cancels it; each
// write command of the write-all is kept by
// command (and, for the commands that carry an index, by index); the answer
// carries the response code and the device status alone.
class SimUpload {
public:
    explicit SimUpload(SimActuator& sim);
    // Chains onto the write handler already in place.
    void install();
    void installHart(SimHart& hart);
    // Forgets what it has seen and every refusal still pending.
    void clear();

    // ---- High-speed link ----
    void refuseWrite(int var, int times = 1);
    bool inUploadMode() const;
    int closings() const; // closing markers received
    std::vector<std::pair<int, QByteArray>> uploadWrites() const; // taken in upload mode, in order

    // ---- HART ----
    // The next `times` requests of a command of the write-all are refused
    // with the response code (nothing is taken).
    void refuseHart(int command, int responseCode, int times = 1);
    bool hartWriteAllOpen() const;
    int hartCommits() const; // 142 received while open
    int hartCancels() const; // 141 received
    // The data last written with a command (index: the first data byte of
    // 137, 225 and 243, else -1); empty when never written.
    QByteArray hartHeld(int command, int index = -1) const;

private:
    SimActuator& m_sim;
    mutable std::mutex m_mutex;
    std::map<int, int> m_refuse;
    bool m_mode = false;
    int m_closings = 0;
    std::vector<std::pair<int, QByteArray>> m_writes;
    bool m_hartOpen = false;
    int m_hartCommits = 0;
    int m_hartCancels = 0;
    std::map<std::pair<int, int>, QByteArray> m_hartHeld;
    std::map<int, std::pair<int, int>> m_hartRefuse; // command -> (code, times)
};
