#pragma once
#include <functional>
#include <QByteArray>
#include <cstdint>

// The port library: every serial-port operation of both links goes through
// these calls. One port is open at a time; it belongs to the high-speed link
// or to HART depending on which set-up call opened it.

// Size of the buffer handed to EReadPortB: never more is copied.
constexpr int kReadBufferSize = 10001;
// Size of the buffer handed to EPortList.
constexpr int kPortListBufferSize = 101;
// The HART exchange never copies more than this many reply bytes; the reply
// buffer handed to it must hold at least as many.
constexpr int kHartReplyBufferSize = 256;

// Opens port number n for the high-speed link (38400 baud, 8N1).
// 0 = open; any other value = not opened.
int ESetupPortWX3(int port);

// Why the last set-up call (ESetupPortWX3, ESetupPortHart) did not open its
// port: kPortOpened when it did, kPortNoDevice when the number maps to no
// device, kPortNoRights when the device file refuses this user (on Linux the
// serial devices belong to a group, usually dialout), kPortNotOpened for any
// other failure.
constexpr int kPortOpened = 0;
constexpr int kPortNotOpened = 1;
constexpr int kPortNoDevice = 4;
constexpr int kPortNoRights = 5;
int EPortOpenFailure();

// Result of a HART exchange on a port that is not open or has gone.
constexpr int kPortGone = kPortNotOpened;

// Sends the text on the open port. The result is not used by the program.
int EWritePort(const QByteArray& text);

// Copies the bytes received since the previous call into buffer (at most
// kReadBufferSize; the rest waits for the next call) and sets count.
// Result 0, or kPortGone when the open port's line has gone (its other end
// hung up, its device was removed): the port is closed then, after what it
// had received was handed over.
int EReadPortB(unsigned char* buffer, int& count);

// Closes the open port (either link).
int EClosePort();

// Opens port number n for HART (1200 baud, 8 data bits, odd parity, 1 stop
// bit). 0 = open; any other value = not opened.
int ESetupPortHart(int port);

// One HART exchange through the USB modem: sends requestLength bytes, waits
// for the reply frame (complete when its byte count and checksum have
// arrived) and copies it into reply. Result 0 = a reply was received,
// 2 = time-out (reply and replyLength then hold whatever bytes came
// meanwhile: none from a silent device), kPortGone = no port is open, or
// the open one refused the write or the read (its device has gone: a modem
// pulled out, a line whose other end closed; the port is closed then), any
// other value = failure.
// `wait` is the time allowed for the reply to begin, in tens of milliseconds
// (the program passes 100).
//
// `risponde`, when given, tells whether a complete frame answers this
// request: one that does not (the late reply of an earlier request, which a
// slow device sends after that request timed out) is passed over, and the
// exchange waits on for its own reply until its time is up.
using RispostaDellaRichiesta = std::function<bool(const unsigned char* frame, int length)>;
int ESendReceiveCom(const unsigned char* request, uint8_t requestLength,
                    unsigned char* reply, int& replyLength, int wait,
                    const RispostaDellaRichiesta& risponde = {});

// The same exchange through the RS232 modem: RTS is keyed while the request
// is sent (where the line allows it).
int ESendReceiveComHart(const unsigned char* request, uint8_t requestLength,
                        unsigned char* reply, int& replyLength, int wait,
                        const RispostaDellaRichiesta& risponde = {});

// Writes the numbers of the serial ports present, one byte each, and sets
// their count.
int EPortList(unsigned char* buffer, int16_t& count);

// Test and fuzzing seam: the bytes are handed over by the following
// EReadPortB calls as if the open port had received them.
void InjectReceivedForTest(const QByteArray& bytes);

// True while a port is open (for the port object and tests).
bool EPortIsOpen();

// Called from the event loop when the open HART port's line goes while no
// exchange uses it (its other end hangs up, its device is removed): the port
// has been closed by then, so that the dead line is not read over and over.
// An exchange that meets the loss itself reports it by its result instead.
// An empty function stops the calls.
void EOnHartPortGone(std::function<void()> handler);
