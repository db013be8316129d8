#pragma once
#include "records/RtfWriter.h"

#include <QPushButton>
#include <QWidget>

class ChartPicture;

// "RtfGenerator": the hidden window in which every test report is composed.
// The document is written directly as RTF (no rich text control, no
// clipboard); the chart is drawn into Picture1 at 600 x 350 pixels and
// placed in the document as a PNG picture.
class FrmRtf : public QWidget {
    Q_OBJECT
public:
    static FrmRtf* instance();

    RtfWriter RText;               // the document under composition
    ChartPicture* Picture1 = nullptr;
    // Developer buttons (shown only from the step response's debug panel).
    QPushButton* CmdSave = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* CmdLoad = nullptr;

    // An empty document; the chart of the trend window drawn into Picture1
    // until the document is saved (or FineDocumento gives the chart back).
    void NuovoDocumento();
    // The chart goes back to the trend window's own picture, redrawn there.
    void FineDocumento();
    // Formatting and text at the caret.
    void Formato(RtfWriter::Allinea allinea, bool grassetto, int punti) { RText.Formato(allinea, grassetto, punti); }
    void Testo(const QString& testo) { RText.Testo(testo); }
    // The picture step: optionally every point in view (at least the span in
    // ms), a black frame, then the picture at the caret.
    void Immagine(bool zoomAll, double spanMinimo = 30000);
    // Saves whole or not at all; the document is emptied and the chart
    // given back either way.
    bool Salva(const QString& path, QString* errore);

    void CmdSave_Click();

private:
    explicit FrmRtf(QWidget* parent = nullptr);
};
