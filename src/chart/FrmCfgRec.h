#pragma once
#include <QDateTime>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <array>
#include <cstdint>
#include <functional>

// The data-recording window ("Data Recording"): writes the live status into
// a history file, one data record per period while fresh live records come
// from the device, for as long as the user lets it run. Hiding the window
// leaves the recording running.
class FrmCfgRec : public QDialog {
    Q_OBJECT
public:
    static FrmCfgRec* instance();

    // A fresh live record has arrived since the last record was written:
    // set by the decoders, cleared by each record written.
    bool PuntoRecDisponibile = false;

    // ---- Controls ----
    QLabel* LbNomeFile = nullptr;
    QLineEdit* TFreqRec = nullptr;
    QGroupBox* FrStatus = nullptr;
    QLabel* LbDescStatusRec = nullptr;
    QLabel* LbTimeRec = nullptr;
    QLabel* LbNumRec = nullptr;
    QPushButton* CmdSS = nullptr;
    QPushButton* CmdHide = nullptr;
    QTimer* TimerRec = nullptr;

    // ---- State ----
    int16_t StatoRec = 1; // 1 idle, 2 recording, 3 stopped
    QString NomeFileRec;
    QDateTime InizioRec;
    // Timer ticks since the last record, -1 when none was written since the
    // start: the period is counted in ticks, so that a tick that comes a
    // few milliseconds early still writes its record.
    int TickDaUltimoRecord = -1;

    // ---- Handlers ----
    void CmdSS_Click();
    void CmdHide_Click();
    void TimerRec_Timer();

    // The data words of the record written now, from the live values.
    std::array<int16_t, 18> DatiCorrenti() const;
    // The windows show the device's live values, none of them emptied: a
    // record may be written from them.
    bool ValoriDelDispositivo() const;

protected:
    void showEvent(QShowEvent* e) override;

private:
    explicit FrmCfgRec(QWidget* parent = nullptr);
    void CreaControlli();
    void StartRec();
    void StopRec();
    // Ends a running recording when its device's port goes: the file keeps
    // the records written until then, and the next device is not recorded
    // into it. Returns the word of the one box of the loss.
    QString FermaPerPortaPersa();
    void ScriviRecord();
    void AggiornaStato();
    void AggiornaFinestra();
    QString ScegliFile(const QString& proposto);
    int32_t m_NumRecord = 0;
    // Why the recording stopped when the user did not stop it; shown after
    // "Recording stopped" until the next start.
    QString m_motivoStop;
};
