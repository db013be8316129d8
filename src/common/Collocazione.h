#pragma once
#include <QRect>
#include <QSize>

class QApplication;
class QWidget;

// Every top-level window opens whole on the screen it opens on: on a laptop
// a window centred over a taller one, or remembered from a larger screen,
// would otherwise run below the task bar with its buttons out of reach.

// The title bar a window system adds above a window whose frame it has not
// drawn yet.
inline constexpr int kBarraTitolo = 30;

// The work area of the screen the window opens on: its parent window's
// screen, else its own.
QRect AreaDiLavoro(const QWidget* w);

// The outer size `want` bounded to that work area, its title bar counted.
QSize MisuraInArea(const QWidget* w, QSize want);

// Places the window whole inside the work area: a window no one has placed
// stands centred over the window it belongs to (or in the work area), one
// larger than the area is shrunk to it as far as its smallest size lets it,
// and then it is moved in until its frame and title bar are inside.
void ApriIntera(QWidget* w);

// From now on every top-level window of the application goes through
// ApriIntera as it is shown.
void CollocaOgniFinestra(QApplication& app);

// Shows a modeless window; one already open is restored when minimised and
// brought to the front as the active window, so a button that shows it
// never leaves it hidden behind another.
void MostraDavanti(QWidget* w);
