#pragma once
#include <QString>
#include <vector>

// The program names serial ports by number ("COM3"). The settings section
// "Ports" maps a number to a device path ("3=/dev/ttyUSB0"). Devices that
// QSerialPortInfo finds and that have no number yet get the next free number
// from 1 and keep it.
namespace PortRegistry {

// The device path of port number n, empty when the number maps to nothing.
QString DevicePath(int n);

// Gives `path` the number n (replacing what n mapped to before).
void Register(int n, const QString& path);
void Unregister(int n);

// The device paths the numbers map to, whether their device exists or not.
std::vector<QString> RegisteredPaths();

// Numbers every present serial device that has none yet, then returns the
// numbers (1 to 255) whose device exists, ascending.
std::vector<int> PresentPorts();

} // namespace PortRegistry
