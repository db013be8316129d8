#pragma once
#include <QMainWindow>

// The main window: it lives for the whole run and owns the link objects.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    static frmMain* instance();

    // ---- Start-up and shut-down ----

    // ---- High-speed link ----

    // ---- HART link ----

    // ---- Live display ----

    // ---- Long operations ----

private:
    explicit frmMain(QWidget* parent = nullptr);
};
