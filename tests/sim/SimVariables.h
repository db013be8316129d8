#pragma once
#include <QByteArray>
#include <map>

// Plausible values of every configuration and live variable of the
// high-speed link, as the data text of a reply (hexadecimal digits), for a
// pneumatic (1) or hydraulic (2) actuator. Pressures are raw: bar times 100
// on a pneumatic system, times 10 on a hydraulic one.
namespace SimVariables {
std::map<int, QByteArray> Defaults(int systemType);
// Puts the defaults into `table`, leaving values already there alone.
void Carica(std::map<int, QByteArray>& table, int systemType);
} // namespace SimVariables
