#pragma once
#include <QDialog>
#include <array>
#include <cstdint>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "SOV Configuration": which SOVs work in normal running, in each safety
// shut-down and in the test mode, the spool action of each shut-down, the
// zero bleed and the number of SOVs fitted. The settings live in the shared
// words OpzSafetySd, OpzSSDSpool and EvCfg2 and in the two boxes below.
class FrmEVCfg : public QDialog {
    Q_OBJECT
public:
    static FrmEVCfg* instance();

    // ---- Controls ----
    QLineEdit* TxtEvNumber = nullptr; // SOV count, "???" until read
    QLineEdit* txtZBLTime = nullptr;  // zero-bleed time, seconds
    std::array<QCheckBox*, 4> CkRun{}; // 1..3 used, for SOV 1..3
    std::array<QCheckBox*, 4> CkSd1{};
    std::array<QCheckBox*, 4> CkSd2{};
    std::array<QCheckBox*, 4> CkSd3{};
    std::array<QCheckBox*, 4> CkTM{};
    std::array<QCheckBox*, 8> CkZB{};
    std::array<QComboBox*, 3> CmbSsdSpool{};
    QGroupBox* FrameZBL = nullptr;
    QLabel* LbSpool = nullptr;
    QLabel* LbTestMode = nullptr;
    // Row captions the configuration report reads.
    QLabel* LbRunning = nullptr;
    std::array<QLabel*, 3> LbSafetySdCfg{};
    // Why a window that shows the settings lets nothing be changed, beside
    // the buttons (Form_Activate fills it).
    QLabel* LbBloccato = nullptr;
    QPushButton* CmdInvia = nullptr;   // "Send"
    QPushButton* CmdAnnulla = nullptr; // "Abort"
    // ---- end of controls ----

    bool ReadWrite = false; // set before showing: the user may change it
    bool InCaricamento = false;
    bool TestModeVisibile = false;

    // The three words as the boxes show them.
    struct Parole {
        int32_t safetySd = 0;
        int32_t ssdSpool = 0;
        int32_t evCfg2 = 0;
    };
    Parole ParoleDaForm() const;

    // Shows OpzSafetySd, OpzSSDSpool and EvCfg2 in the boxes; the columns
    // open by the SOV count in TxtEvNumber.
    void Data2Form();
    // Rebuilds the three shared words from the boxes.
    void Form2Data();
    // Empties the settings before a file is loaded.
    void ClearFormData();
    // Every showing: test-mode row, boxes, what the user may change.
    void Form_Activate();
    // Whether the settings may be changed now: logged in, and the device's
    // service state told and not In Service.
    static bool Scrivibile();
    // The main window's locking: a window open across a change (the device
    // silent, lost, back) locks or unlocks as one opened then would, with
    // its line; the boxes keep what the user ticked.
    void SeguiBlocco();
    void CmdInvia_Click();
    void CmdAnnulla_Click();
    // The main window's locking routine: the zero-bleed frame enabled when
    // editing is allowed, its SOV boxes and time by the two zero-bleed
    // boxes, the frame shown from DSP version 5.10 on or for file data.
    void AbilitaZeroBleed(bool abilitato);

    // =====================================================================
    // SOV count (FrmEVCfgNumEV.cpp)
    // =====================================================================
    // Double click on the SOV-count box: over HART the count is read first
    // when the box holds none; only a window that allows writing opens the
    // SOV-count chooser.
    void TxtEvNumber_DblClick();
    // The zero-bleed time editor: the numeric edit dialog for variable 272
    // (seconds x 100); the box is locked against typing.
    void txtZBLTime_DblClick();

    // ---- end of SOV count ----

protected:
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmEVCfg(QWidget* parent = nullptr);
    void CreaControlli();
    void Ck_Click();
    // What ReadWrite allows: Send, the count, the lists, the line.
    void ApplicaBlocco();
    // The boxes opened by the SOV count, all greyed in a window shown that
    // lets nothing be changed.
    void AbilitaCaselle();
};
