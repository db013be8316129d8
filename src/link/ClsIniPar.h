#pragma once
#include <QObject>
#include <array>

class cTimerWndLess;

// The start-up read of the high-speed link: asks for ten key variables, one
// every 50 ms, in cycles, until a cycle ends with every one answered.
class ClsIniPar : public QObject {
    Q_OBJECT
public:
    explicit ClsIniPar(QObject* parent = nullptr);
    ~ClsIniPar() override;

    // Marks variable `var` as answered (when it is one of the ten).
    void SetReadOk(int var);
    bool ReadComplete() const { return m_readComplete; }

    static constexpr int kIntervalMs = 50;

private:
    void Tick();

    struct Entry {
        int var;
        bool answered;
    };
    std::array<Entry, 10> m_entries;
    int m_position = 0;
    bool m_readComplete = false;
    cTimerWndLess* m_timer = nullptr;
};
