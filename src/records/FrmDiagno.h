#pragma once
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <cstdint>

// The diagnostic window ("Diagnostic"): the device's alarm and system
// counters with the date of their last occurrence, its life statistics and
// its event log. Created once, shown modally by the main window and hidden
// by "Close"; its title bar has no close box.
class FrmDiagno : public QDialog {
    Q_OBJECT
public:
    static FrmDiagno* instance();

    // ---- Controls (FrmDiagno.cpp) ----
    // Counters 1 to 42 (index 0 unused): caption, count, date.
    std::array<QLabel*, 43> LbAll{};
    std::array<QLineEdit*, 43> txtAllCnt{};
    std::array<QLineEdit*, 43> txtAllDt{};
    QGroupBox* FrameAlarm1 = nullptr;
    QGroupBox* FrameAlarm2 = nullptr;
    QGroupBox* FrameSystem = nullptr;
    // Position data from the first start-up.
    QGroupBox* FramePosition = nullptr;
    QLineEdit* TTotaldm = nullptr;
    QLineEdit* T0_1 = nullptr;
    QLineEdit* T1_25 = nullptr;
    QLineEdit* T25_50 = nullptr;
    QLineEdit* T50_75 = nullptr;
    QLineEdit* T75_99 = nullptr;
    QLineEdit* T99_100 = nullptr;
    QGroupBox* FrameInService = nullptr;
    QLineEdit* TinService = nullptr;
    // Temperature and delta-pressure blocks; their titles carry the unit.
    QGroupBox* FrameTemperature = nullptr;
    QLabel* LblTemperature = nullptr;
    QLineEdit* TempMin = nullptr;
    QLineEdit* TempMax = nullptr;
    QLineEdit* TempMed = nullptr;
    QGroupBox* FrameDeltaPressure = nullptr;
    QLabel* lblDeltaPressure = nullptr;
    QLineEdit* dPMax1 = nullptr;
    QLineEdit* dPMax2 = nullptr;
    QLineEdit* dPMax3 = nullptr;
    QLineEdit* dPMax4 = nullptr;
    QLineEdit* dPMin1 = nullptr;
    QLineEdit* dPMin2 = nullptr;
    QLineEdit* dPMin3 = nullptr;
    QLineEdit* dPMin4 = nullptr;
    // Event log.
    QLabel* LbListEvents = nullptr;
    QListWidget* ListEvents = nullptr;
    QPushButton* CmdStartReadEvents = nullptr;
    QPushButton* CmdStopReadEvents = nullptr;
    QPushButton* CmdStartReReadEvents = nullptr;
    QGroupBox* FrameListEvents = nullptr;
    std::array<QRadioButton*, 4> OptListEvents{};
    // Under the list while it lacks events of the device's log.
    QLabel* LbEventiParziali = nullptr;
    // Window buttons.
    QPushButton* CmdReport = nullptr;
    QPushButton* CmdDownload = nullptr;
    QPushButton* CmdChiudi = nullptr;
    // Beside the window's buttons once a counter download has ended
    // without reading every box.
    QLabel* LbContatoriParziali = nullptr;
    // ---- end of controls ----

    // True asks a running event-log download (both links) and a running
    // HART counter download to stop at their next step; set by "Close",
    // cleared by every activation.
    bool FlagExit = false;
    // A counter download emptied the boxes and has not yet read them all.
    bool ContatoriDaLeggere = false;

    // ---- Window (FrmDiagno.cpp) ----
    void Form_Activate();
    void CmdChiudi_Click();
    // What the mark of a partial event list says, and a report of that
    // list with it.
    static QString EventiParziali();
    // What the counters' mark and the report say of a counter download that
    // stopped short.
    static QString ContatoriParziali();
    // Shows or hides the marks of an event list or of counters that a
    // download left partial.
    void SegnaEventiParziali(bool parziali);
    void SegnaContatoriParziali(bool parziali);
    // A counter download ended, completed or not: the counters are marked
    // partial unless it read them all. While it runs they carry no mark,
    // which would say that it stopped.
    void FineDownloadContatori();
    // An event-log download ended before the device told its newest event:
    // the list keeps what earlier downloads read, and is marked partial
    // unless they read the device's whole log.
    void DownloadEventiMancato();
    // What a user reads when the device's answers do not lead an event-log
    // download on (a slot outside its log, a reply that cannot be read).
    static QString EventiNonComeAtteso();

    // ---- Event log (FrmDiagnoEvents.cpp) ----
    void CmdStartReadEvents_Click();
    void CmdStopReadEvents_Click();
    void CmdStartReReadEvents_Click();
    void OptListEvents_Click(int index);
    // The whole HART download: one synchronous loop of command 148.
    void LeggiEventiHart();

    // ---- Counters and statistics (FrmDiagnoCounters.cpp) ----
    void CmdDownload_Click();
    // Empties every counter and statistics box (and the advanced window's
    // motor-step boxes).
    void PulisciContatori();
    // A download of the device's events or counters may not start now (the
    // trend window or a data recording holds the link, a file is shown, no
    // port is open): the user has been told why.
    static bool DownloadRifiutato(const QString& operazione);
    // The whole HART counter download: one synchronous loop.
    void DownloadContatoriHart();
    // Counter k: its count and, when count or date is above 0, its date.
    void MostraContatore(int k, double count, double serial);
    // The box of position band b (1 to 6), or nullptr.
    QLineEdit* BoxBanda(int band) const;
    // Temperature (kind 0, degrees Celsius) or delta pressure (kind 1, bar)
    // for a unit system (0 metric, 1 imperial, other unknown); sets the
    // block's title to the unit and returns the box text.
    QString FormatDiagUM(int kind, int unit, double value, bool convert);

    // ---- Report (FrmDiagnoReport.cpp) ----
    // "Report": the counters, statistics and event list as an RTF file the
    // user names; written whole or not at all.
    void CmdReport_Click();
    // The document of the report, from what the window shows now.
    QByteArray TestoReport() const;

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override; // Esc acts as "Close"

private:
    explicit FrmDiagno(QWidget* parent = nullptr);
    void CreaControlli();
};
