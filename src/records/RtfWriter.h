#pragma once
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

// The program's one RTF writer. Every report (the test reports, the
// configuration and diagnostic reports, the screenshot report) is composed
// here as RTF text: no rich-text control and no clipboard are involved.
//
// Everything that is not the writer's own markup goes through RtfEscape, so
// text from the device, from a loaded file or typed by the user can never
// start a control word or open or close a group.

// Text made safe for an RTF document in code page 1252: "\", "{" and "}" are
// escaped, characters U+00A0..U+00FF are written as \'hh, any other
// character outside printable ASCII as \uN? (the "?" is what a reader that
// does not know \u shows). A tab becomes \tab; CR LF, a lone CR or a lone LF
// become \par; a form feed becomes \page; other control characters are
// dropped.
QString RtfEscape(const QString& text);

// A PNG picture group ({\pict\pngblip ...}) of the image, shown at its size
// in pixels at 96 dots per inch. An empty image gives an empty text.
QString RtfImmaginePng(const QImage& image);

// Writes the document whole or not at all: the bytes go to a temporary file
// beside the target, which replaces the target only once every byte was
// written. On failure the target is untouched and the error text (naming
// the file) is returned through errore.
bool SalvaFileIntero(const QString& path, const QByteArray& data, QString* errore = nullptr);

// Where a table row stands, in twips: the gap between a cell's text and each
// of its edges (\trgaph) and the row's left edge from the margin (\trleft).
// A narrow cell needs a small gap, or its text wraps.
struct GeometriaRigaRtf {
    int spazio = 70;
    int sinistra = 0;
};

class RtfWriter {
public:
    enum class Allinea { Sinistra, Centro };

    // A new empty document: code page 1252, fonts Arial (f0) and Courier New
    // (f1), body text left, not bold, 10 points.
    RtfWriter();

    // The formatting of the text that follows, as a rich text box's
    // selection would take it: the alignment applies to the paragraph being
    // written, bold and size to the characters after it.
    void Formato(Allinea allinea, bool grassetto, int puntiCarattere);
    void Allineamento(Allinea allinea);
    void Grassetto(bool grassetto);
    void Dimensione(int puntiCarattere);
    // Fixed-pitch font (Courier New) on or off, for text laid out in columns.
    void Monospazio(bool attivo);

    // Text at the caret; newlines end paragraphs, a form feed is a page break.
    void Testo(const QString& testo);
    // A page break at the caret. It ends the paragraph being written and the
    // next paragraph or table row starts the new page (\pagebb): a bare
    // \page inside a paragraph, above all one holding a picture, is dropped
    // or moved by some word processors.
    void InterruzionePagina();

    // A picture at the caret, in its own paragraph-free run.
    void Immagine(const QImage& immagine);

    // One table row with single borders; larghezze are the cell widths in
    // twips (1/1440 inch), one per cell, the first counted from the margin.
    // Texts are escaped; a newline inside a cell is a line break in that
    // cell.
    void RigaTabella(const QStringList& celle, const QVector<int>& larghezze, bool grassetto = false,
                     GeometriaRigaRtf geometria = {});

    // The document so far, closed: a complete RTF file in ASCII.
    QByteArray Rtf() const;
    bool Salva(const QString& path, QString* errore = nullptr) const;

private:
    void ApriParagrafoSeServe();
    void ScriviFormatoCarattere();

    QString corpo_;
    Allinea allinea_ = Allinea::Sinistra;
    bool grassetto_ = false;
    int punti_ = 10;
    bool monospazio_ = false;
    bool inizioParagrafo_ = true;
    bool interruzioneInAttesa_ = false; // the next paragraph starts a page
};
