#pragma once
#include "diagnostics/StepTable.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <functional>

class clsPar;

// "Automatic Step Generation": evenly spaced steps between a start and an
// end point. Its boxes are edited through the parameter dialog (double
// click); "Generate" hands them to the step response window.
class FrmStepGen : public QDialog {
    Q_OBJECT
public:
    // Shows the texts of `valori` (the generator as last used or loaded).
    explicit FrmStepGen(const StepTable::Generatore& valori, QWidget* parent = nullptr);

    QLineEdit* TStartPos = nullptr;
    QLineEdit* TNSteps = nullptr;
    QLineEdit* TEndPos = nullptr;
    QLineEdit* TTRamp = nullptr;
    QLineEdit* TCollTime = nullptr;
    QCheckBox* CkAndeRit = nullptr;
    QPushButton* CmdStepGenerate = nullptr;

    // The boxes as texts.
    StepTable::Generatore Valori() const;
    // Called by "Generate" before the window hides.
    std::function<void(const StepTable::Generatore&)> Genera;

    void CmdStepGenerate_Click();

private:
    void InizializzaCampi();
    void MostraCampi(const StepTable::Generatore& valori);
    std::array<clsPar*, 5> m_Campi{};
};
