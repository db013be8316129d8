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

    // Curve value at device index 0..20: 0..8 the X of points 1..9, 9..19
    // the Y of points 0..10; any other index 0.
    float GetValPunto(int index) const;
    // Shows a curve value ("0.00") at its device index and redraws.
    void SetValPunto(int index, float value);
    // Sends the curve value of `index` (0..20); index 20 and any index
    // above end the table send (activity 2).
    bool InviaValore(int index);
    void DisegnaTabella();


private:
    explicit FrmTable(QWidget* parent = nullptr);
    void CreaControlli();
};
