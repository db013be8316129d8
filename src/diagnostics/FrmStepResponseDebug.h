#pragma once
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

// "Step Response Debug": single operations of the step analysis and report
// by hand, and the state of the run. Development runs only.
class FrmStepResponseDebug : public QWidget {
    Q_OBJECT
public:
    // The panel, created hidden on first use; closing it deletes it.
    static FrmStepResponseDebug* instance();

    QPushButton* CmdZStep = nullptr;
    QLineEdit* TNrStep = nullptr;
    QPushButton* CmdAnalisi = nullptr;
    QPushButton* CmdDelResult = nullptr;
    QPushButton* CmdRTF = nullptr;
    QPushButton* CmdShowGrafPanel = nullptr;
    QLabel* LbProcState = nullptr;
    QLabel* Label1 = nullptr;

    // The step typed for "Zoom Step": rounded, halves to even; 0 when not a
    // number.
    int16_t NumeroStepRichiesto() const;

private:
    explicit FrmStepResponseDebug(QWidget* parent = nullptr);
    ~FrmStepResponseDebug() override;
};
