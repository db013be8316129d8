/*
 * Composes a report in memory and saves it, borrowing the trend window's chart for the pictures.
 * NuovoDocumento must come before Immagine, which copies whatever Picture1 shows; Salva or
 * FineDocumento ends the loan.
 */
#include "diagnostics/FrmRtf.h"
#include "chart/FrmGraf.h"
#include "chart/clsGraph.h"
#include "platform/ChartPicture.h"

#include <QCoreApplication>
#include <QVBoxLayout>

FrmRtf* FrmRtf::instance()
{
    static FrmRtf* window = new FrmRtf;
    return window;
}

FrmRtf::FrmRtf(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("RtfGenerator"));
    auto* v = new QVBoxLayout(this);
    Picture1 = new ChartPicture(this);
    Picture1->SetBackColor(Qt::white);
    Picture1->setFixedSize(600, 350);
    v->addWidget(Picture1);
    CmdSave = new QPushButton(QStringLiteral("Save"), this);
    Command1 = new QPushButton(QStringLiteral("Command1"), this);
    CmdLoad = new QPushButton(QStringLiteral("Load"), this);
    for (QPushButton* b : {CmdSave, Command1, CmdLoad})
        v->addWidget(b);
    connect(CmdSave, &QPushButton::clicked, this, &FrmRtf::CmdSave_Click);
}

void FrmRtf::NuovoDocumento()
{
    Picture1->setFixedSize(600, 350);
    Picture1->resize(600, 350);
    RText = RtfWriter();
    FrmGraf* g = FrmGraf::instance();
    // Needed before Grafico is dereferenced, as the pointer can be null, which FineDocumento
    // allows for.
    g->AssicuraGrafico();
    // From here on the chart draws into the report picture, until the
    // document ends: a trend window left open would otherwise go on drawing
    // its next recording where nobody sees it.
    g->Grafico->SetPicture(Picture1);
}

void FrmRtf::FineDocumento()
{
    FrmGraf* g = FrmGraf::instance();
    // Acts while the chart still draws into Picture1, so a call without a loan leaves the trend
    // window alone.
    if (g->Grafico && g->Grafico->Picture() == Picture1)
        g->RiprendiGrafico();
}

void FrmRtf::Immagine(bool zoomAll, double spanMinimo)
{
    clsGraph* grafico = FrmGraf::instance()->Grafico;
    if (zoomAll)
        grafico->ZoomAll(spanMinimo);
    // The frame goes over the redrawn chart and the image is taken last, so the document gets
    // both.
    grafico->RefreshView();
    grafico->Cornice(0);
    RText.Immagine(Picture1->image());
}

bool FrmRtf::Salva(const QString& path, QString* errore)
{
    RText.Testo(QStringLiteral("\r\n"));
    const bool ok = RText.Salva(path, errore);
    // Emptied after a failed save too, so a retry means composing the report again.
    RText = RtfWriter();
    FineDocumento();
    return ok;
}

void FrmRtf::CmdSave_Click()
{
    RText.Salva(QStringLiteral("Test.RTF"));
}
