#pragma once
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
#include <QDateTime>
#include <array>
#include <functional>
#include "platform/ShapeLamp.h"

class clsGraph;

// The trend window ("Position Graph"): one instance for the run.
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

    // ---- What the diagnostic tests use of the trend window ----
    // (FrmGrafTestHooks.cpp: the least the tests need; the window's own
    // acquisition, views and graph files take these over.)
    clsGraph* Grafico = nullptr;          // created by InizializzaCurve
    QComboBox* CmbYDxUmGraph = nullptr;   // right-axis unit, entry 1 "Delta Press"
    bool m_bGrafRunning = false;
    bool GraficoTerminato = false;
    QDateTime m_StartDateTime;            // null stands for 0
    QDateTime m_EndDateTime;
    int32_t m_GrafTestType = 0;
    QString m_Tag, m_Serial, m_Desc, m_Msg, m_Description;
    void InizializzaCurve();
    void StartGrafico();
    void ContinuaGrafico();
    void StopGrafico();
    void SetNormalView();
    void SetVSView();
    void CmdNormalView_Click() { SetNormalView(); }
    int VistaCorrente() const;
    void EnableInterface(bool bEnable);
    float GetGrafDeadBand(int nSet) const;
    void CmbUmDeltaReload();
    // A sample frame of variable 228 into curve set 0 while a graph runs.
    void AggiungiPuntoTest(const QString& frame);
    // Graph text files with the test block of the test type.
    bool SalvaGrafico(int32_t tipoTest);
    int32_t ScegliFile(QString& nome, int32_t tipoTest);
    bool CaricaGraficoTesto(const QString& nome, int nSet, int32_t tipoTest);
    static inline std::function<QString(bool salva, int32_t tipoTest)> SceltaFileGrafico;

private:
    explicit FrmGraf(QWidget* parent = nullptr);
    void CreaControlli();
};
