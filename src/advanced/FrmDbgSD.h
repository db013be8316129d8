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

// Service panel of the SD card.
class FrmDbgSD : public QWidget {
    Q_OBJECT
public:
    static FrmDbgSD* instance();

    // ---- Controls ----
    // x
    std::array<QLabel*, 10> LbStati{};
    std::array<QLabel*, 10> LbStatoRes{};
    QPushButton* CmdRefres = nullptr;
    // ---- end of controls ----


private:
    explicit FrmDbgSD(QWidget* parent = nullptr);
    void CreaControlli();
};
