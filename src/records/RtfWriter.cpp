#include "records/RtfWriter.h"

#include <QBuffer>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// Escapes one character that is not a line or page break.
void AppendiCarattere(QString& out, QChar c) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
        out += QLatin1Char('\\');
        out += c;
    } else if (u == '\t') {
        out += QStringLiteral("\\tab ");
    } else if (u >= 0x20 && u < 0x7F) {
        out += c;
    } else if (u >= 0xA0 && u <= 0xFF) {
        // Latin-1 and code page 1252 agree on this range.
        out += QStringLiteral("\\'%1").arg(u, 2, 16, QLatin1Char('0'));
    } else if (u >= 0x80) {
        // \u takes a signed 16-bit number; "?" is the fallback that \uc1
        // tells a reader to skip.
        out += QStringLiteral("\\u%1?").arg(static_cast<int16_t>(u));
    }
    // Any other control character carries nothing a report needs.
}

// Walks the text; line and page breaks go to the given callbacks so that
// the writer can open paragraphs where they start.
template <typename FnChar, typename FnBreak, typename FnPage>
void ScorriTesto(const QString& text, FnChar onChar, FnBreak onBreak, FnPage onPage) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r')) {
            if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            onBreak();
        } else if (c == QLatin1Char('\n')) {
            onBreak();
        } else if (c.unicode() == 12) {
            onPage();
        } else {
            onChar(c);
        }
    }
}

} // namespace

QString RtfEscape(const QString& text) {
    QString out;
    out.reserve(text.size() + 16);
    ScorriTesto(
        text, [&](QChar c) { AppendiCarattere(out, c); }, [&] { out += QStringLiteral("\\par "); },
        [&] { out += QStringLiteral("\\page "); });
    return out;
}

QString RtfImmaginePng(const QImage& image) {
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG"))
        return {};
    const int w = image.width();
    const int h = image.height();
    // 15 twips to a pixel at 96 dots per inch.
    QString out = QStringLiteral("{\\pict\\pngblip\\picw%1\\pich%2\\picwgoal%3\\pichgoal%4\n")
                      .arg(w)
                      .arg(h)
                      .arg(w * 15)
                      .arg(h * 15);
    const QByteArray hex = png.toHex();
    for (qsizetype i = 0; i < hex.size(); i += 128) {
        out += QString::fromLatin1(hex.mid(i, 128));
        out += QLatin1Char('\n');
    }
    out += QLatin1Char('}');
    return out;
}

bool SalvaFileIntero(const QString& path, const QByteArray& data, QString* errore) {
    QSaveFile file(path);
    const auto fallito = [&](const QString& perche) {
        if (errore)
            *errore = QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).fileName(), perche);
        file.cancelWriting();
        return false;
    };
    if (path.trimmed().isEmpty()) {
        if (errore)
            *errore = QStringLiteral("No file name");
        return false;
    }
    if (!file.open(QIODevice::WriteOnly))
        return fallito(file.errorString());
    if (file.write(data) != data.size())
        return fallito(file.errorString());
    if (!file.commit()) {
        if (errore)
            *errore = QStringLiteral("Cannot write %1: %2").arg(QFileInfo(path).fileName(), file.errorString());
        return false;
    }
    return true;
}

RtfWriter::RtfWriter() {
    corpo_ = QStringLiteral(
        "\\plain\\f0\\fs20 ");
}

void RtfWriter::Formato(Allinea allinea, bool grassetto, int puntiCarattere) {
    Allineamento(allinea);
    Grassetto(grassetto);
    Dimensione(puntiCarattere);
}

void RtfWriter::Allineamento(Allinea allinea) {
    allinea_ = allinea;
    // Mid-paragraph the alignment still belongs to the paragraph being
    // written, as a rich text box applies it to the caret's paragraph.
    if (!inizioParagrafo_)
        corpo_ += allinea_ == Allinea::Centro ? QStringLiteral("\\qc ") : QStringLiteral("\\ql ");
}

void RtfWriter::Grassetto(bool grassetto) {
    grassetto_ = grassetto;
    ScriviFormatoCarattere();
}

void RtfWriter::Dimensione(int puntiCarattere) {
    punti_ = puntiCarattere > 0 ? puntiCarattere : 1;
    ScriviFormatoCarattere();
}

void RtfWriter::Monospazio(bool attivo) {
    monospazio_ = attivo;
    ScriviFormatoCarattere();
}

void RtfWriter::ScriviFormatoCarattere() {
    corpo_ += QStringLiteral("%1%2\\fs%3 ")
                  .arg(monospazio_ ? QStringLiteral("\\f1") : QStringLiteral("\\f0"),
                       grassetto_ ? QStringLiteral("\\b") : QStringLiteral("\\b0"))
                  .arg(punti_ * 2);
}

void RtfWriter::ApriParagrafoSeServe() {
    if (!inizioParagrafo_)
        return;
    corpo_ += allinea_ == Allinea::Centro ? QStringLiteral("\\pard\\qc") : QStringLiteral("\\pard\\ql");
    corpo_ += interruzioneInAttesa_ ? QStringLiteral("\\pagebb ") : QStringLiteral(" ");
    interruzioneInAttesa_ = false;
    inizioParagrafo_ = false;
}

void RtfWriter::Testo(const QString& testo) {
    ScorriTesto(
        testo,
        [&](QChar c) {
            ApriParagrafoSeServe();
            AppendiCarattere(corpo_, c);
        },
        [&] {
            ApriParagrafoSeServe();
            corpo_ += QStringLiteral("\\par\n");
            inizioParagrafo_ = true;
        },
        [&] { InterruzionePagina(); });
}

void RtfWriter::InterruzionePagina() {
    if (!inizioParagrafo_) {
        corpo_ += QStringLiteral("\\par\n");
        inizioParagrafo_ = true;
    }
    // A second break in a row leaves an empty page: an empty paragraph
    // carries the first one.
    if (interruzioneInAttesa_)
        corpo_ += QStringLiteral("\\pard\\ql\\pagebb \\par\n");
    interruzioneInAttesa_ = true;
}

void RtfWriter::Immagine(const QImage& immagine) {
    ApriParagrafoSeServe();
    corpo_ += RtfImmaginePng(immagine);
    corpo_ += QLatin1Char('\n');
}

void RtfWriter::RigaTabella(const QStringList& celle, const QVector<int>& larghezze, bool grassetto,
                            GeometriaRigaRtf geometria) {
    // A row stands in its own paragraphs: close the text paragraph first.
    if (!inizioParagrafo_) {
        corpo_ += QStringLiteral("\\par\n");
        inizioParagrafo_ = true;
    }
    QString riga = QStringLiteral("\\trowd\\trgaph%1\\trleft%2").arg(geometria.spazio).arg(geometria.sinistra);
    int destra = 0;
    for (qsizetype i = 0; i < celle.size(); ++i) {
        destra += i < larghezze.size() && larghezze.at(i) > 0 ? larghezze.at(i) : 1440;
        riga += QStringLiteral("\\clbrdrt\\brdrs\\brdrw10\\clbrdrl\\brdrs\\brdrw10"
                               "\\clbrdrb\\brdrs\\brdrw10\\clbrdrr\\brdrs\\brdrw10\\cellx%1")
                    .arg(destra);
    }
    riga += interruzioneInAttesa_ ? QStringLiteral("\n\\pard\\intbl\\pagebb\\ql ")
                                  : QStringLiteral("\n\\pard\\intbl\\ql ");
    interruzioneInAttesa_ = false;
    riga += grassetto ? QStringLiteral("\\b ") : QStringLiteral("\\b0 ");
    for (const QString& cella : celle) {
        QString testo;
        ScorriTesto(
            cella, [&](QChar c) { AppendiCarattere(testo, c); }, [&] { testo += QStringLiteral("\\line "); },
            [] {});
        riga += testo + QStringLiteral("\\cell ");
    }
    riga += QStringLiteral("\\row\n\\pard ");
    corpo_ += riga;
    // Back to the caller's character formatting after the row.
    ScriviFormatoCarattere();
}

QByteArray RtfWriter::Rtf() const {
    QString doc = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\uc1\\deff0\n"
        "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}}\n"
        "{\\colortbl;\\red0\\green0\\blue0;}\n"
        "\\paperw11906\\paperh16838\\margl1134\\margr1134\\margt1134\\margb1134\n");
    doc += corpo_;
    // A break with nothing after it still ends its page.
    if (interruzioneInAttesa_)
        doc += QStringLiteral("\\pard\\ql\\pagebb \\par");
    doc += QStringLiteral("\n}\n");
    // Everything above is ASCII: RtfEscape wrote every other character as a
    // control word.
    return doc.toLatin1();
}

bool RtfWriter::Salva(const QString& path, QString* errore) const {
    return SalvaFileIntero(path, Rtf(), errore);
}
