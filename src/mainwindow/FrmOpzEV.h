#pragma once
#include <QDialog>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

class QLineEdit;

// The SOV-count chooser ("SOV Configuration"): 1, 2 or 3 solenoid valves.
// A single instance, hidden after Send and Abort, never unloaded, so its
// selection stays between uses.
class FrmOpzEV : public QDialog {
    Q_OBJECT
public:
    static FrmOpzEV* instance();

    // ---- Controls ----
    std::array<QRadioButton*, 4> OpzEV{}; // 1 to 3: "SOV = 1" to "SOV = 3"
    QPushButton* CmdOK = nullptr;         // "Send"
    QPushButton* CmdCancel = nullptr;     // "Abort"
    // ---- end of controls ----

    int16_t flgAbort = 0; // -1 after Abort or a failed HART write
    int32_t valEV = 0;    // the chosen count, 0 when none is selected
    // Whether the high-speed write went to the request queue.
    bool ScritturaAccodata = false;

    // The lowest selected count, 1 to 3, or 0.
    int16_t GetNumEV() const;
    void DeselezionaTutto();
    void CmdOK_Click();
    void CmdCancel_Click();

    void Esegui();

private:
    explicit FrmOpzEV(QWidget* parent = nullptr);
};

// The SOV-count chooser on the box that shows the count. The box changes
// once the device has taken the count (HART success, high-speed
// acknowledgement); with data loaded from a file at once; after Abort or a
// failed write never.
void ScegliNumEV(QLineEdit* box);
