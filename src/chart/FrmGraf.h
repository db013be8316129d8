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
#include <array>
#include "platform/ShapeLamp.h"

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

private:
    explicit FrmGraf(QWidget* parent = nullptr);
    void CreaControlli();
};
