#pragma once
#include <QByteArray>

// What the simulated actuator accepts as a written value, as the device
// checks it before it stores anything: each setting against its own range,
// a list by its item count, a switch 0 or 1. A value it refuses leaves the
// device unchanged.
//
// High-speed link: the ranges are in the device's own units (the word
// written, hundredths of a percent, thousandths of a mA and so on).
// HART: the fields of each write command, bytes and IEEE singles, in the
// units the command carries.
namespace SimRanges {

// A write request's values for `var` (hexadecimal digits as sent): true
// when the device takes them. Variables without a range take any value.
bool HighSpeed(int var, const QByteArray& values, int systemType);

// A HART write command's request data: true when the device takes it;
// otherwise `rc` is the response code of the refusal (3 "Passed Parameter
// Too Large", 4 "Passed Parameter Too Small"). `firmware` is the DSP
// version times 100: a value that came with a later firmware is not a field
// of the command on an older device, so its bytes are not checked.
bool Hart(int command, const QByteArray& data, int systemType, int firmware, int& rc);

} // namespace SimRanges
