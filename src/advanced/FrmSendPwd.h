#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Password Change": replaces the device password. The user types the
// current password (checked against the one read from the device) and the
// new one twice; no box is ever filled in by the program and every box shows
// only asterisks. "Send" writes the new password on the link in use.
class FrmSendPwd : public QDialog {
    Q_OBJECT
public:
    static FrmSendPwd* instance();
    // Shows the dialog modally with empty boxes (the advanced window's
    // double click on its password box).
    static void Apri();

    QLineEdit* TPwdAttuale = nullptr;
    QLineEdit* TPwd = nullptr;
    QLineEdit* TPwdConferma = nullptr;
    QLabel* LbNomePar = nullptr;
    QLabel* LbErr = nullptr;
    QLabel* LbBloccato = nullptr;      // why Send is greyed
    QPushButton* CmdInvia = nullptr;   // "Send"
    QPushButton* CmdAnnulla = nullptr; // "Abort"

    void CmdInvia_Click();
    void CmdAnnulla_Click();
    // Why the typed texts cannot be sent, empty when they can.
    QString Verifica() const;
    // The new password box as it was when the dialog last closed.
    QString TestoLasciato() const;
    // Send follows the gate while the dialog is open, with its reason line.
    void ApplicaBlocco();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    QString m_testoLasciato;
    explicit FrmSendPwd(QWidget* parent = nullptr);
    void Svuota();
};
