#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QLabel;
class QPushButton;

// "Digital Output Configuration": the three condition masks OpzDigitalOut
// as a grid of check boxes, one row per device condition and one column per
// output, and their send. The window is unloaded by its buttons and built
// afresh from the masks by the next use.
class FrmDigOutCfg : public QDialog {
    Q_OBJECT
public:
    // The window, created (hidden) when there is none.
    static FrmDigOutCfg* instance();
    // The main window's "Digital Outputs Settings": reads the mask of output
    // 1 (high-speed link) and shows the window modally.
    static void Apri();

    // ---- Controls ----
    QPushButton* CmdInvia = nullptr;   // "Send"
    QPushButton* CmdAnnulla = nullptr; // "Abort"
    std::array<QCheckBox*, 21> CkOut1{};
    std::array<QCheckBox*, 21> CkOut2{};
    std::array<QCheckBox*, 21> CkOut3{};
    std::array<QLabel*, 21> LbDigOutCfg{};
    // Why the masks may not be changed now, beside the buttons; hidden
    // while they may.
    QLabel* LbBloccato = nullptr;
    // ---- end of controls ----

    // Shows the three masks in the check boxes.
    void Data2Form();
    // Sets the three masks to 0 and shows them.
    void ClearFormData();
    // The masks the boxes give: the bits of the shown rows from the boxes,
    // every other bit as the mask in memory holds it.
    std::array<int32_t, 3> Form2Data() const;
    void CmdInvia_Click();
    void CmdAnnulla_Click();

    // The word the high-speed send chain writes for output `index`: the one
    // "Send" built while its chain runs, else the mask in memory.
    static int32_t ParolaDaInviare(int index);
    // The reply of the last word ended the chain.
    static void FineInvio();
    // The main window's locking: the window open across a change (the
    // device silent, lost, back, a login) locks or unlocks as one opened
    // then would, with its line.
    static void SeguiBlocco();

protected:
    // Opened at level 0 the window is read-only: no box can change and
    // there is no "Send".
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmDigOutCfg(QWidget* parent = nullptr);
    static bool Scrivibile();
    // Greys the boxes and hides Send while they may not be changed, and
    // says why.
    void ApplicaBlocco();
    QWidget* Griglia = nullptr; // the panel of the boxes and their captions
    void CreaControlli();
    void SistemaFrictionWarning();
    // Unloads the window; the next use creates it again.
    void Scarica();
};
