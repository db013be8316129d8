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

// The characterization curve editor.
class FrmTable : public QWidget {
    Q_OBJECT
public:
    static FrmTable* instance();

    // ---- Controls ----
    // x
    std::array<QLineEdit*, 10> TX{};
    std::array<QLineEdit*, 11> TY{};
    QLabel* LbDialog = nullptr;
    QPushButton* CmdSend = nullptr;
    // ---- end of controls ----


private:
    explicit FrmTable(QWidget* parent = nullptr);
    void CreaControlli();
};
