#include "chart/FrmCfgRec.h"

FrmCfgRec* FrmCfgRec::instance()
{
    static FrmCfgRec* window = new FrmCfgRec;
    return window;
}

FrmCfgRec::FrmCfgRec(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Data Recording"));
}
