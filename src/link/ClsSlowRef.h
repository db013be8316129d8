#pragma once
#include <QObject>
#include <QString>
#include <array>

// The slow refresh of the high-speed link: nine live variables read in
// turn, one per tick of the main window's TimerSlowRef.
class ClsSlowRef : public QObject {
    Q_OBJECT
public:
    // Builds the texts for the system type in use and sends the first one.
    explicit ClsSlowRef(QObject* parent = nullptr);
    ~ClsSlowRef() override;

    // Sends the text at the position and moves on (8 wraps to 0).
    void RefreshVar();

    int Position() const { return m_position; }
    const std::array<QString, 9>& Texts() const { return m_texts; }

private:
    std::array<QString, 9> m_texts;
    int m_position = 0;
};
