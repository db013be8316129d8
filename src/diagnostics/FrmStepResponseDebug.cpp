/*
 * Builds a panel with buttons that call FrmStepResponse directly and two labels that its run
 * writes to. One panel is shared at a time: g_Pannello points to it, closing the window deletes
 * it, and the destructor clears the pointer so that the next instance() call builds a new one.
 */
#include "diagnostics/FrmStepResponseDebug.h"
#include "common/Conversions.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/FrmStepResponse.h"
#include "common/Collocazione.h"

#include <QGridLayout>
#include <cmath>

namespace {
FrmStepResponseDebug* g_Pannello = nullptr;
}

FrmStepResponseDebug* FrmStepResponseDebug::instance()
{
    if (!g_Pannello)
        g_Pannello = new FrmStepResponseDebug;
    return g_Pannello;
}

FrmStepResponseDebug::~FrmStepResponseDebug()
{
    // Without this reset instance() would hand a deleted panel to the run, which writes its phase
    // there on every pass.
    if (g_Pannello == this)
        g_Pannello = nullptr;
}

FrmStepResponseDebug::FrmStepResponseDebug(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Step Response Debug"));
    auto* g = new QGridLayout(this);
    CmdZStep = new QPushButton(QStringLiteral("Zoom Step"), this);
    TNrStep = new QLineEdit(QStringLiteral("1"), this);
    TNrStep->setToolTip(QStringLiteral("Step number"));
    CmdAnalisi = new QPushButton(QStringLiteral("Analisi"), this);
    CmdDelResult = new QPushButton(QStringLiteral("Del. Results"), this);
    CmdRTF = new QPushButton(QStringLiteral("RTF"), this);
    CmdRTF->setToolTip(QStringLiteral("Debug RTF Creation"));
    CmdShowGrafPanel = new QPushButton(QStringLiteral("Graf Panel"), this);
    LbProcState = new QLabel(QStringLiteral("---"), this);
    Label1 = new QLabel(this);
    g->addWidget(CmdZStep, 0, 0);
    g->addWidget(TNrStep, 0, 1);
    g->addWidget(CmdAnalisi, 1, 0);
    g->addWidget(CmdDelResult, 1, 1);
    g->addWidget(CmdRTF, 2, 0);
    g->addWidget(CmdShowGrafPanel, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Phase"), this), 3, 0);
    g->addWidget(LbProcState, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("Last move"), this), 4, 0);
    g->addWidget(Label1, 4, 1);
    // With the panel as context, these connections end when it is deleted.
    connect(CmdZStep, &QPushButton::clicked, this,
            [this] { FrmStepResponse::instance()->ZoomSuStep(NumeroStepRichiesto()); });
    connect(CmdAnalisi, &QPushButton::clicked, this, [] { FrmStepResponse::instance()->EseguiAnalisi(); });
    connect(CmdDelResult, &QPushButton::clicked, this, [] { FrmStepResponse::instance()->DeleteResults(); });
    connect(CmdRTF, &QPushButton::clicked, this, [] { MostraDavanti(FrmRtf::instance()); });
    resize(312, 217);
}

int16_t FrmStepResponseDebug::NumeroStepRichiesto() const
{
    const QString t = TNrStep->text();
    // ZoomSuStep accepts 0 as the start position, so a text that is not a number zooms there.
    if (!IsNumericText(t))
        return 0;
    // A text of 2.5 gives 2 and 3.5 gives 4. The clamp comes before the cast because converting a
    // value outside the int16_t range is undefined: 40000 becomes 32767.
    const double v = std::nearbyint(ValDouble(t));
    return static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
}
