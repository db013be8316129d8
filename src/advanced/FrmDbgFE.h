#pragma once
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <array>

// "Debug Eugitive Emission ": the service panel of the fugitive-emission
// function. It lives for the run as the target of the decoder's values;
// closing it only hides it.
class FrmDbgFE : public QWidget {
    Q_OBJECT
public:
    static FrmDbgFE* instance();

    // ---- Controls ----
    QLineEdit* TxtFEMode = nullptr;
    QComboBox* CmbFEEndErrMode = nullptr;
    QLineEdit* TConvFE4mA = nullptr;
    QLineEdit* TConvFE20mA = nullptr;
    QLabel* LbConv4ma = nullptr;
    QLabel* LbConv20ma = nullptr;
    QLineEdit* TGasInstPerc = nullptr;
    QLineEdit* TGasVal = nullptr;
    QLineEdit* TGasInstVal = nullptr;
    std::array<QLineEdit*, 2> TTemp{};
    QPushButton* CmdForceFE = nullptr;
    // ---- end of controls ----

    void CmdForceFE_Click();
    void CmbFEEndErrMode_Click();
    // Conversion-value editors (high-speed link only).
    void TConvFE_DblClick(QLineEdit* box);
    // The error-mode editor: on the high-speed link the main window's
    // chooser offers the fugitive-emission modes and the chosen one is
    // written to 801; the panel shows it once the device has acknowledged
    // the write. HART has no write for this mode, so the editor is not
    // offered there.
    void TxtFEMode_DblClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    // What the list showed before the change its handler is given (the
    // list reports only its new choice): it goes back there when the
    // change cannot reach a device.
    int m_modoPrima = -1;
    explicit FrmDbgFE(QWidget* parent = nullptr);
    void CreaControlli();
};
