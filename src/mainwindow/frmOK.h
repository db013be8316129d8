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

// The end-of-operation notice.
class frmOK : public QDialog {
    Q_OBJECT
public:
    static frmOK* instance();

    // ---- Controls ----
    // x
    QLabel* LblStato = nullptr;
    QPushButton* CmdOK = nullptr;
    // ---- end of controls ----

    bool UscitaATempo = false;

private:
    explicit frmOK(QWidget* parent = nullptr);
    void CreaControlli();
};
