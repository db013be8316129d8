#pragma once
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QWidget>

// "Tests Log": the time-stamped lines of every test since the program
// started. One instance for the run; closing it hides it.
class FrmTestLog : public QWidget {
    Q_OBJECT
public:
    static FrmTestLog* instance();

    QLabel* LbListEvents = nullptr;
    QListWidget* ListEvents = nullptr;
    QPushButton* CmdClear = nullptr;
    QPushButton* CmdOk = nullptr;

    void CmdClear_Click();
    void CmdOk_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    explicit FrmTestLog(QWidget* parent = nullptr);
};
