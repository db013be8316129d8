#pragma once
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>
#include <vector>
#include "chart/HistoryFile.h"
#include "platform/ShapeLamp.h"

// The trend window ("Position Graph"): one instance for the run.
class clsGraph;

class FrmGraf : public QWidget {
    Q_OBJECT
public:
    static FrmGraf* instance();

    // ---- Controls ----
    // x
    QLineEdit* TPosGraf = nullptr;
    QLineEdit* TPassi = nullptr;
    QLabel* LbActPosition = nullptr;
    QLabel* LbReqPosition = nullptr;
    QLabel* LbPI = nullptr;
    QLabel* LbPA = nullptr;
    QLabel* LbPB = nullptr;
    QLabel* LbSMotor = nullptr;
    QLabel* LbEncoder = nullptr;
    QLabel* LbDP = nullptr;
    QLabel* LbErr = nullptr;
    ShapeLamp* ShLed = nullptr;
    std::array<QPushButton*, 2> CmdPassi{};
    QPushButton* DbgCom = nullptr;
    QPushButton* ResDbgCom = nullptr;
    std::array<QCheckBox*, 5> CkT{};
    QLabel* LbGas = nullptr;
    // ---- end of controls ----

    // The trend's own operations are completed by the chart; the link and
    // the decoders call these.
    void SistemaParametriTipoApplicazione();
    void AggiungiPunto(const QString& frame);
    void AggiungiPuntoHart(const std::array<int32_t, 11>& sample);
    void SetMeasSystem(int system);
    void SetFugitiveEmission();
    void SegnalaConfigurazioneTrips();
    void SistemaStatoControlli();

private:
    explicit FrmGraf(QWidget* parent = nullptr);
    void CreaControlli();

public:
    // =====================================================================
    // Snapshot and history files (FrmGrafFiles.cpp): the File-menu entries,
    // the day list of large history files, the values the reference lines
    // take from a snapshot's parameter image. Grafico and the travel-control
    // members are the window's own: where the window declares them, this
    // group's declarations go.
    // =====================================================================
    clsGraph* Grafico = nullptr;
    std::array<double, 2> m_GrafDeadBand{}; // hundredths of %, by curve set
    float m_LimInf = 0;
    float m_LimSup = 0;
    int16_t m_optionInf = -1;
    int16_t m_optionSup = -1;

    QAction* MnuSaveValues = nullptr;    // "Save SnapShot File"
    QAction* MnuLoadSnapShot = nullptr;  // "Load SnapShot File"
    QAction* MnuConvertSnFile = nullptr; // "Convert SnapShot File"
    QAction* MnuLoadHistory = nullptr;   // "Load History File"
    QAction* MnuConvertHFile = nullptr;  // "Convert History File"
    QComboBox* CmbDate = nullptr;        // the days of a large history file
    QPushButton* CmdLoadHis = nullptr;   // "Load"
    QString m_FileStorico;
    std::vector<HistoryFile::GiornoStorico> m_GiorniStorico;

    void CreaVociFile();
    void CopiaParametriGrafico();
    void SalvaSnapShot();
    bool CaricaSnapShot(const QString& path, int16_t nSet);
    void ConvertiFileSnapShot();
    void MnuLoadSnapShot_Click();
    void MnuLoadHistory_Click();
    bool CaricaFileStorico(const QString& path);
    bool CaricaStoricoGiorno(const QString& path, int giorno, int mese, int anno, int16_t nSet);
    void CmdLoadHis_Click();
    void ConvertiFileStorico();
    // The window's file dialog; the test hook takes its place (save, filter,
    // proposed name).
    QString DialogoFile(bool save, const QString& filter, const QString& proposto);
    static inline std::function<QString(bool, const QString&, const QString&)> SceltaFilePerTest;

private:
    clsGraph& AssicuraGrafico();
    void ImpostaParametriImmagine(const std::vector<int16_t>& immagine);
    // ---- end of snapshot and history files ----
};
