#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

// "Parameter Edit": a text field and a slider within a parameter's limits.
// One instance: the opener unloads it after a confirmation, so the next
// edit starts afresh; after a cancel it stays, hidden.
class FrmEditPar : public QDialog {
    Q_OBJECT
public:
    static FrmEditPar* instance(QWidget* owner = nullptr);
    static void Scarica();

    double LimInf = 0;
    double LimSup = 0;
    double FatMolt = 1;
    double FatSlider = 10;
    QString FormatStr;
    bool bConferma = false;
    float Valore = 0;

    QLabel* LbErr = nullptr;
    QLabel* LbNomePar = nullptr;
    QLineEdit* TParGen = nullptr;
    QLabel* LbMin = nullptr;
    QLabel* LbMax = nullptr;
    QSlider* SliderSendPar = nullptr;
    QPushButton* CmdInvia = nullptr;
    QPushButton* CmdAnnulla = nullptr;

    void InitSliderSendVar();
    void SetSliderSendVar(double v);
    void CmdInvia_Click();
    void CmdAnnulla_Click();
    void SliderSendPar_Scroll();
    void TParGen_LostFocus();
    // Shows the dialog modally (every showing sets the slider up afresh).
    void Mostra();

protected:
    void showEvent(QShowEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit FrmEditPar(QWidget* owner);
    void Attivazione();
};
