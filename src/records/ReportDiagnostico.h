#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The RTF report of the whole configuration ("&Report" of the main
// window's File menu): one table with a row for every group of settings,
// read from the windows as they show them now. It sends nothing to the
// device.
//
// The document is composed whole in memory and saved whole or not at all:
// a failure while composing or writing leaves no partial file.
class ReportDiagnostico {
public:
    // The pieces of the document in order (each is written followed by
    // CR LF). Throws on a run-time failure (an overflow reading a box, a
    // row builder's failure); Stadio() then tells the section reached.
    QStringList Componi();
    // The document's bytes: every piece and CR LF, in code page 1252.
    static QByteArray Documento(const QStringList& pezzi);

    int16_t Stadio() const { return stadio_; }

private:
    void Scrivi(const QString& pezzo) { pezzi_ << pezzo; }
    // Stages 0 to 17: versions, main window settings, SOV and fail rows.
    void Intestazione();
    void Regolazione();
    void IngressiUscite();
    void UsciteDigitali();
    void ConfigurazioneEV();
    void Guasti();
    void Trip();
    void Generale();
    // Stages 18 to 22 and the end: the advanced window's data.
    void Sonda();
    void Motore();
    void Uscite420();
    void Pressione();
    void GeneraleAvanzato();
    void ControlloMoto();
    void ValvolaProporzionale();
    void Fine();

    QStringList pezzi_;
    int16_t stadio_ = 0;
};

// The whole command: file choice, overwrite question, composing, saving,
// the end notice or the failure message (frmMain::mnuReport_Click).
void ScriviFileReport();
