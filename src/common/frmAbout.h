#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The "Info" window: the program's, the conversion library's and the
// firmware versions.
class frmAbout : public QDialog {
    Q_OBJECT
public:
    static frmAbout* instance();

    QLineEdit* txtYVVersion = nullptr;     // " YV SW Version"
    QLineEdit* txtYVlibVersion = nullptr;  // " YVlib SW Version"
    QLineEdit* TSwDsp = nullptr;           // " DSP SW Version"
    QLineEdit* TSwHc12 = nullptr;          // " HC12 SW Version"
    QLineEdit* TSwPld = nullptr;           // " PLD SW Version"
    QLineEdit* THARTRevision = nullptr;    // " HART Revision"
    QLineEdit* TDeviceRevision = nullptr;  // " Device Revision"
    QLineEdit* txtYVVersionFile = nullptr; // versions a loaded file was written with
    QLineEdit* TSwDspFile = nullptr;
    QLineEdit* TSwHc12File = nullptr;
    QLabel* LbTitle = nullptr;            // the program's title, set as the dialog opens
    QLabel* LbDeviceRevision = nullptr;
    QLabel* LbHARTRevision = nullptr;
    QPushButton* cmdOK = nullptr;

private:
    explicit frmAbout(QWidget* parent = nullptr);
};
