#pragma once
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>

// "Parameter Send" for texts, dates and the device clock. Callers fill the
// public fields and show it with Mostra; Send checks the text against its
// kind and writes it to the device. One instance, hidden after Send and
// after Abort, that keeps its fields.
class FrmSendStr : public QDialog {
    Q_OBJECT
public:
    static FrmSendStr* instance();

    // ---- Controls ----
    QLabel* LbNomePar = nullptr; // what is edited
    QLineEdit* TStrGen = nullptr;
    QLabel* LbErr = nullptr;
    QPushButton* CmdInvia = nullptr;   // "Send"
    QPushButton* CmdAnnulla = nullptr; // "Abort"
    // ---- end of controls ----

    int32_t lNumPar = 0;    // high-speed variable written (105, the clock); 0 none
    int16_t HARTsetcmd = 0; // HART command and parameter sent in HART mode
    int16_t HARTparcmd = 0;
    int16_t StrType = 0;    // 0 free text, 1 date "mm/dd/yyyy", 3 date and time
    // -1 after a Send whose write went out (over HART: the device took it);
    // 0 after Abort, a refused text, or a write that could not go out.
    int16_t Ok = 0;

    // Texts are given as the system writes them, a doubled "&" standing for
    // one; these show them.
    void SetNomePar(const QString& text);
    void SetErrore(const QString& text);

    // Shows the dialog modally (activation first).
    void Mostra();
    void CmdInvia_Click();
    void CmdAnnulla_Click();

    // The date-time serial of a checked text of kind 1 or 3 (exactly as
    // Send reads it); false, with the message for LbErr, when the text is
    // refused.
    static bool LeggiData(const QString& text, int16_t kind, double& serial, QString& errore);

protected:
    void reject() override;

private:
    explicit FrmSendStr(QWidget* parent = nullptr);
    void Attiva();
};
