// The paced writing of the upload list over the high-speed link. Each write
// waits for the device's answer to the previous one; every answer is matched
// to its write, so that "Upload ok" means that the device took every value.
#include "device/UploadVars.h"

#include <optional>

#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/StatoDispositivo.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"

#include <QTimer>

#include <algorithm>

namespace UploadVars {

namespace {

// Ticks of the pacing timer after the last entry before the upload ends.
constexpr int kTickChiusura = 12;

// Entries whose answer came damaged; the queue sends them again, and a good
// answer to the repeat still counts.
std::array<bool, kMaxUpload> g_danneggiato{};

uint16_t Numero16(const QString& text, int from)
{
    bool ok = false;
    const uint v = text.mid(from, 4).toUInt(&ok, 16);
    return ok ? static_cast<uint16_t>(v & 0xFFFF) : 0xFFFF;
}

QString Descrizione(Esito e)
{
    switch (e) {
    case Esito::Rifiutato: return QStringLiteral("refused by the device");
    case Esito::Corrotto: return QStringLiteral("acknowledgement damaged");
    case Esito::SenzaRisposta: return QStringLiteral("no answer from the device");
    case Esito::InAttesa: return QStringLiteral("no answer from the device");
    default: return QString();
    }
}

} // namespace

void Reset()
{
    ListaUpload.fill(ElementoUpload{});
    NomiUpload.fill(QString());
    EsitoUpload.fill(Esito::NonInviato);
    g_danneggiato.fill(false);
    NumUpload = 0;
    NumParNonCaricati = 0;
    UploadCompleto = false;
    IndiceUpload = 0;
    InAttesaDi = -1;
    ChiusuraInviata = false;
    ChiusuraDovuta = -1;
    ScritturaHartAperta = false;
    NonCaricatiDelFile.clear();
    ScrittiDelFile.clear();
}

QString RichiestaDi(const ElementoUpload& e)
{
    const QString testa = HexWord(e.NumPar) + QLatin1Char('1');
    switch (e.Tipo) {
    case 1: return testa + HexWord(e.Valore);
    case 2: return testa + HexLong(e.Valore);
    case 3:
        try {
            return testa + HexDouble(e.ValoreReale);
        } catch (const ConversionOverflow&) {
            return QString();
        }
    default: return QString();
    }
}

QStringList ScrittureNonConfermate()
{
    QStringList righe;
    for (int i = 0; i < NumUpload; ++i) {
        const QString cosa = Descrizione(EsitoUpload[static_cast<size_t>(i)]);
        if (cosa.isEmpty())
            continue;
        const QString& nome = NomiUpload[static_cast<size_t>(i)];
        righe << QStringLiteral("%1 (%2): %3")
                     .arg(nome.isEmpty() ? QStringLiteral("Variable") : nome)
                     .arg(ListaUpload[static_cast<size_t>(i)].NumPar)
                     .arg(cosa);
    }
    return righe;
}

} // namespace UploadVars

namespace {

using namespace UploadVars;

int NonInviati()
{
    int n = 0;
    for (int i = 0; i < NumUpload; ++i)
        n += EsitoUpload[static_cast<size_t>(i)] == Esito::NonInviato;
    return n;
}

void InviaChiusura()
{
    frmMain::instance()->SendChar(kRichiestaChiusura);
    ChiusuraInviata = true;
}

// The notice that replaces the wait window; modal unless tests run.
void MostraNotizia(const QString& stato, bool modale, const QString& dettagli = QString())
{
    try {
        frmOK* ok = frmOK::instance();
        ok->AlPostoDellAttesa(stato, false, dettagli);
        ok->Apri(modale);
    } catch (...) {
        // The window steps are a courtesy: the upload state is reset already.
    }
}

// End of an upload whose every entry has gone (or that a missing answer
// stopped): the outcome is what the device answered.
void ConcludiUpload(bool modale)
{
    frmMain* m = frmMain::instance();
    m->FineOperazione(5);
    IndiceUpload = 0;
    InAttesaDi = -1;
    const QStringList mancate = ScrittureNonConfermate();
    const int nonInviati = NonInviati();
    if (mancate.isEmpty() && nonInviati == 0) {
        // The device stores what it was sent in its own resolution: the
        // windows show what it holds once it has been read back, and the
        // read-back's end says "Upload ok".
        m->LeggiDopoUpload();
        return;
    }
    QString testo = QStringLiteral("The device did not take every value of the upload:\n") + mancate.join(QLatin1Char('\n'));
    if (nonInviati > 0)
        testo += QStringLiteral("\nThe upload stopped there: %1 values were not written.").arg(nonInviati);
    m->RiprendiSetDaCaricare();
    // One ending, one notice: the word and what it stands over.
    MostraNotizia(QStringLiteral("Upload failed"), modale, testo);
}

// The upload waits for a sign of the device after a write went unanswered:
// any answer ends it with its own words; the device's silence (or a lost
// port) ends it in its own box.
void AttendiSegnoDiVita(int generazione)
{
    frmMain* m = frmMain::instance();
    if (!m->UploadParameters || StatoNoto().Muto() || StatoNoto().Generazione() != generazione)
        return;
    if (StatoNoto().Abbandonate() == 0) {
        ConcludiUpload(true);
        return;
    }
    QTimer::singleShot(100, m, [generazione] { AttendiSegnoDiVita(generazione); });
}

} // namespace

namespace {

// The entry whose answer the upload awaits, when it is the write of `var`.
std::optional<size_t> InAttesaPer(int32_t var)
{
    if (InAttesaDi < 0)
        return std::nullopt;
    const auto i = static_cast<size_t>(InAttesaDi);
    if (EsitoUpload[i] != Esito::InAttesa || (ListaUpload[i].NumPar & 0xFFFF) != (var & 0xFFFF))
        return std::nullopt;
    return i;
}

} // namespace

void AvviaUpload()
{
    frmMain* m = frmMain::instance();
    m->IniziaOperazione(5);
    // A new upload opens and closes the device's upload mode itself.
    ChiusuraDovuta = -1;
    IndiceUpload = 0;
    InAttesaDi = -1;
    ChiusuraInviata = false;
    EsitoUpload.fill(Esito::NonInviato);
    g_danneggiato.fill(false);
    InviaProssimaVarUpload();
}

void InviaProssimaVarUpload()
{
    frmMain* m = frmMain::instance();
    if (!m->UploadParameters)
        return; // a late tick of an upload that has ended
    if (!m->RefreshAllParameters) {
        // "Abort": once every entry has gone the upload is complete and ends
        // as such; otherwise the device leaves its upload mode at once.
        if (IndiceUpload >= NumUpload && ChiusuraInviata) {
            ConcludiUpload(true);
            return;
        }
        InviaChiusura();
        m->FineOperazione(5);
        IndiceUpload = 0;
        InAttesaDi = -1;
        m->RiprendiSetDaCaricare();
        MostraNotizia(QStringLiteral("Upload aborted"), true);
        return;
    }

    bool inviato = false;
    if (IndiceUpload < NumUpload) {
        const auto i = static_cast<size_t>(IndiceUpload);
        const QString richiesta = RichiestaDi(ListaUpload[i]);
        if (!richiesta.isEmpty()) {
            inviato = true;
            EsitoUpload[i] = Esito::InAttesa;
            InAttesaDi = IndiceUpload;
            m->SendChar(richiesta);
            if (ListaUpload[i].NumPar == kMarcatoreChiusura)
                ChiusuraInviata = true;
        }
    }
    ++IndiceUpload;
    const double percento = IndiceUpload * 100.0 / (NumUpload + kTickChiusura);
    FrmWait::instance()->ProgressBarWait->setValue(static_cast<int>(percento));
    if (IndiceUpload >= NumUpload && IndiceUpload < NumUpload + kTickChiusura)
        m->TimerUpload->start();
    if (IndiceUpload < NumUpload + kTickChiusura) {
        // An entry that sends nothing awaits no answer: the next goes at once.
        if (!inviato && IndiceUpload < NumUpload)
            m->TimerUpload->start();
        return;
    }
    ConcludiUpload(true);
}

bool RispostaUpload(const QString& frame, bool checksumOk)
{
    if (InAttesaDi < 0)
        return false;
    const auto i = static_cast<size_t>(InAttesaDi);
    if (EsitoUpload[i] != Esito::InAttesa)
        return false;
    if (!checksumOk) {
        // The queue sends the write again; its answer decides.
        g_danneggiato[i] = true;
        return false;
    }
    const ElementoUpload& e = ListaUpload[i];
    const uint16_t var = static_cast<uint16_t>(e.NumPar & 0xFFFF);
    const uint16_t numPar = Numero16(frame, 1);
    if (numPar == 0 && Numero16(frame, 5) == var) {
        EsitoUpload[i] = Esito::Confermato;
    } else if (numPar == var) {
        // Some writes are answered with the variable itself: the device
        // took the value when it echoes the one written.
        const QString scritto = RichiestaDi(e).mid(5);
        const QString dati = frame.mid(5, frame.size() - 8);
        EsitoUpload[i] = dati.startsWith(scritto, Qt::CaseInsensitive) ? Esito::Confermato : Esito::Rifiutato;
    } else {
        return false; // an answer to some other request
    }
    if (e.NumPar == kMarcatoreChiusura)
        InAttesaDi = -1;
    // During the closing ticks the timer runs by itself.
    return IndiceUpload < NumUpload;
}

void UploadRichiestaFallita(int32_t var)
{
    const auto attesa = InAttesaPer(var);
    if (!attesa)
        return;
    const size_t i = *attesa;
    EsitoUpload[i] = g_danneggiato[i] ? Esito::Corrotto : Esito::SenzaRisposta;
    InAttesaDi = -1;
    // A device that does not answer ends the upload; it is still asked to
    // leave its upload mode.
    if (ListaUpload[i].NumPar != kMarcatoreChiusura)
        InviaChiusura();
    // Nothing at all came since the write went out: the device may have
    // gone silent. Its answer to the closing marker (or to anything) says
    // it is there, and the upload's end is its own; a closing marker given
    // up as well is the device's silence, whose one box ends the upload.
    if (EsitoUpload[i] == Esito::SenzaRisposta && ListaUpload[i].NumPar != kMarcatoreChiusura &&
        frmMain::instance()->SilenzioAmmesso() && StatoNoto().Abbandonate() > 0) {
        AttendiSegnoDiVita(StatoNoto().Generazione());
        return;
    }
    ConcludiUpload(true);
}

void UploadRichiestaRifiutata(int32_t var)
{
    const auto attesa = InAttesaPer(var);
    if (!attesa)
        return;
    const size_t i = *attesa;
    EsitoUpload[i] = Esito::NonInviato;
    InAttesaDi = -1;
    if (ListaUpload[i].NumPar != kMarcatoreChiusura)
        InviaChiusura();
    ConcludiUpload(true);
}

bool UploadPortaPersa(int porta)
{
    const bool hart = General::MCom == 1;
    const bool aperto = hart ? ScritturaHartAperta : NumUpload > 0 && EsitoUpload[0] != Esito::NonInviato;
    const auto ultimo = static_cast<size_t>(std::max(0, NumUpload - 1));
    const bool chiuso = !hart && NumUpload > 1 && ListaUpload[ultimo].NumPar == kMarcatoreChiusura &&
                        EsitoUpload[ultimo] == Esito::Confermato;
    const bool completo = chiuso && IndiceUpload >= NumUpload && ScrittureNonConfermate().isEmpty();
    frmMain::instance()->FineOperazione(5);
    IndiceUpload = 0;
    InAttesaDi = -1;
    // The opening marker may have reached the device and the closing one
    // not: the device stays in its upload mode until it is sent.
    if (aperto && !chiuso)
        ChiusuraDovuta = porta;
    return completo;
}

bool ChiudiUploadInSospeso()
{
    if (ChiusuraDovuta < 0 || ChiusuraDovuta != General::PortCom)
        return false;
    ChiusuraDovuta = -1;
    frmMain* m = frmMain::instance();
    if (General::MCom == 0) {
        m->InviaAlDispositivo(kRichiestaChiusura);
        AggiornaLog(QStringLiteral("The upload cut off on COM%1 is closed: its closing marker was sent to the device")
                        .arg(General::PortCom),
                    false);
        return true;
    }
    // Over HART the write-all is cancelled; from the event loop, not from
    // inside the exchange that found the device back.
    const int porta = General::PortCom;
    QTimer::singleShot(0, m, [m, porta] {
        if (General::PortCom != porta || General::MCom != 1 || StatoNoto().Muto())
            return;
        if (m->HARTRunRequest(141)) {
            ScritturaHartAperta = false;
            AggiornaLog(QStringLiteral("The write-all cut off on COM%1 is cancelled on the device").arg(porta), false);
        } else if (StatoNoto().Muto() || General::PortCom != porta) {
            ChiusuraDovuta = porta; // gone again before it took it: once more when it is back
        }
    });
    return true;
}

void InterrompiUpload()
{
    frmMain* m = frmMain::instance();
    if (!m->UploadParameters)
        return;
    const bool completo = IndiceUpload >= NumUpload && ChiusuraInviata;
    if (!completo)
        InviaChiusura();
    IndiceUpload = 0;
    InAttesaDi = -1;
    const bool ok = completo && ScrittureNonConfermate().isEmpty();
    // Not read back: what of the file it did not write is said as the
    // check knew it.
    const QString rimasti = ok ? TestoFineUpload({}, RimastiIndietro(false)) : QString();
    if (ok)
        General::OrigineDati = 1;
    else
        m->RiprendiSetDaCaricare();
    MostraNotizia(ok ? QStringLiteral("Upload ok") : QStringLiteral("Upload aborted"), false, rimasti);
}
