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

// Service panel of the fugitive-emission function.
class FrmDbgFE : public QWidget {
    Q_OBJECT
public:
    static FrmDbgFE* instance();

    // ---- Controls ----
    // x
    QLineEdit* TxtFEMode = nullptr;
    QLineEdit* TConvFE4mA = nullptr;
    QLineEdit* TConvFE20mA = nullptr;
    QLineEdit* TGasInstPerc = nullptr;
    QLineEdit* TGasVal = nullptr;
    QLineEdit* TGasInstVal = nullptr;
    std::array<QLineEdit*, 2> TTemp{};
    QComboBox* CmbFEEndErrMode = nullptr;
    // ---- end of controls ----


private:
    explicit FrmDbgFE(QWidget* parent = nullptr);
    void CreaControlli();
};
