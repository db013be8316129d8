#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

// The error-mode chooser ("Error Mode"): one option per reaction mode. A
// single instance, hidden after Send and Abort, never unloaded; each mode
// box sets the write's variable and HART command before it opens it.
class FrmOpzErrMode : public QDialog {
    Q_OBJECT
public:
    static FrmOpzErrMode* instance();

    // ---- Controls ----
    std::array<QRadioButton*, 12> OpzErrMode{}; // one per mode code 0 to 11
    QLabel* LbWarnEv = nullptr;                 // "Verify SOV Number !"
    QPushButton* CmdOk = nullptr;               // "Send"
    QPushButton* CmdCancel = nullptr;           // "Abort"
    // ---- end of controls ----

    int16_t flgAbort = 0;    // -1 after Abort or a failed HART write
    int16_t valErrMode = -1; // the chosen code, -1 when none was chosen
    int32_t DSPsetcmd = 0;   // high-speed variable that receives the mode
    int16_t HARTsetcmd = 0;  // HART command and parameter of the write
    int16_t HARTparcmd = 0;
    // Whether the high-speed write went to the request queue.
    bool ScritturaAccodata = false;

    void CmdOk_Click();
    void CmdCancel_Click();
    // Every option unchecked.
    void DeselezionaTutto();
    // The lowest checked option, -1 when none.
    int16_t OpzioneScelta() const;

    void Esegui();

private:
    explicit FrmOpzErrMode(QWidget* parent = nullptr);
    void CreaControlli();
};
