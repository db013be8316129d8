#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// "Alert": the text of a warning the device reports by number (mostly about
// a calibration of the 4-20 mA input).
class FrmWarMsg : public QDialog {
    Q_OBJECT
public:
    static FrmWarMsg* instance();

    QLabel* LbWarMsg = nullptr;
    QPushButton* CmdOk = nullptr; // "Ok"

    int NumWarning = 0;

    // The text shown for a warning number: the text of 1..9 (empty for 5 to
    // 9), the number itself for any other.
    static QString TestoWarning(int number);
    // Every activation shows NumWarning.
    void Form_Activate();

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmWarMsg(QWidget* parent = nullptr);
};
