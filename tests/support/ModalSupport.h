#pragma once
#include <QApplication>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <functional>

// Plays the user's part in the modal windows the program opens while it
// lives: each time a new window becomes the active modal one (a dialog run
// with exec(), a window shown application-modal), `act` runs with it, from
// the window's own event loop, as a person would answer it. The titles of
// the windows met are kept in order.
class UtenteModale {
public:
    explicit UtenteModale(std::function<void(QWidget*)> act) : m_act(std::move(act))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Guarda(); });
        m_timer.start();
    }
    ~UtenteModale() { m_timer.stop(); }
    UtenteModale(const UtenteModale&) = delete;
    UtenteModale& operator=(const UtenteModale&) = delete;

    QStringList Aperte; // titles of the modal windows met

private:
    void Guarda()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || !w->isVisible()) {
            m_ultima = nullptr;
            return;
        }
        if (w == m_ultima)
            return; // still being answered
        m_ultima = w;
        Aperte << w->windowTitle();
        m_act(w);
    }

    std::function<void(QWidget*)> m_act;
    QPointer<QWidget> m_ultima;
    QTimer m_timer;
};
