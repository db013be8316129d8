#pragma once
#include <functional>

class QWidget;

// Runs `handler` on every double click on `widget` (the double-click event
// of the original controls). A disabled widget receives no clicks, so the
// locking decides whether it can be double-clicked at all.
void SuDoppioClic(QWidget* widget, std::function<void()> handler);
