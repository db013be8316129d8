#pragma once

class QTabWidget;

// A tab set lays out its tab bar and its pages again, and repaints itself
// whole, at every layout request that reaches it. A value label whose text
// changes asks for one up its whole chain of layouts even when no size
// changes, so a window whose tabs show values refreshed several times a
// second would repaint every tab page each time. Once installed, a layout
// request that finds the tab set's size and the size hints of its tab bar
// and pages as they were at the last layout is dropped: only a change of
// size lays it out again (a resize does so by itself).
namespace SchedeQuiete {

void Installa(QTabWidget* schede);

} // namespace SchedeQuiete
