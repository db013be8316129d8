#pragma once
#include <QDialog>

// The data-recording window ("Data Recording"). Its recording controls and
// timer come with the recording's own work; the decoders already raise the
// flag that tells it a fresh live record has arrived.
class FrmCfgRec : public QDialog {
    Q_OBJECT
public:
    static FrmCfgRec* instance();

    // A fresh live record has arrived since the last record was written:
    // set by the decoders, cleared by each record written.
    bool PuntoRecDisponibile = false;

private:
    explicit FrmCfgRec(QWidget* parent = nullptr);
};
