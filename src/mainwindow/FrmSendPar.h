#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include "link/Cancello.h"
#include <cstdint>

// "Parameter Send": the dialog through which one numeric device parameter
// is edited and written. Callers fill the public fields, show it with
// Mostra and read Ok and TParGen afterwards. A Send that passes the checks
// hides it and keeps every field for the next caller; Cancel unloads it,
// so that the next use finds a freshly loaded dialog.
class FrmSendPar : public QDialog {
    Q_OBJECT
public:
    static FrmSendPar* instance();

    // ---- Controls ----
    QLabel* LbNomePar = nullptr;
    QLineEdit* TParGen = nullptr;
    QLabel* LbErr = nullptr;
    QSlider* SliderSendPar = nullptr;
    QLabel* LbMin = nullptr;
    QLabel* LbMax = nullptr;
    QLineEdit* TNumPar = nullptr; // variable number of the general command
    QPushButton* CmdInvia = nullptr;
    QPushButton* CmdAnnulla = nullptr;
    // ---- end of controls ----

    // -1 after a Send that passed the checks and whose write went out (HART:
    // the device took it) or, with data from a file, was accepted; 0 else.
    int16_t Ok = 0;
    double LimInf = 0;
    double LimSup = 0;
    double FatMolt = 0;
    double FatSlider = 0; // slider steps per display unit; 0 or less: no slider
    QString FormatStr;    // "0", "0.0", "0.00"
    int32_t lNumPar = 0;  // 0: general command (developer mode: variable typed in TNumPar)
    int32_t lNumPar2 = 0; // second variable written with the same value
    int16_t HARTsetcmd = 0;
    int16_t HARTparcmd = 0;
    // The value is a setting of the program (where it looks for a device),
    // not the device's: Send takes it also with no device.
    bool SoloProgramma = false;
    // What the write needs of the gate, asked again at the moment of Send
    // (the device may have changed while the dialog was open); the caller
    // sets it for each showing.
    Cancello::Vincolo Richiede = Cancello::Vincolo::FuoriServizio;

    // Shows the dialog modally (activation first).
    void Mostra();
    void CmdInvia_Click();
    void CmdAnnulla_Click();
    void InitSliderSendVar();
    void SetSliderSendVar(double value);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    explicit FrmSendPar(QWidget* parent = nullptr);
    void Attiva();
    void Scarica();
    QString Formatta(double value) const;
    bool m_modoGenerale = false;
    bool m_impostaSlider = false;
};
