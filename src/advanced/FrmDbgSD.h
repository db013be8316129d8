#pragma once
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <array>

// "Debug SD": the states and state results that the device's SD-card
// logic reports on request (variables 633 and 634), ten of each.
class FrmDbgSD : public QDialog {
    Q_OBJECT
public:
    static FrmDbgSD* instance();

    // ---- Controls ----
    std::array<QLabel*, 10> LbStati{};
    std::array<QLabel*, 10> LbStatoRes{};
    QPushButton* CmdRefres = nullptr;
    // ---- end of controls ----

    // Opens the panel modally with every row at "0", as a freshly loaded
    // panel shows them.
    void Apri();
    void CmdRefres_Click();

private:
    explicit FrmDbgSD(QWidget* parent = nullptr);
    void CreaControlli();
};
