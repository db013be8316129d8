/*
 * Queues request texts for the high-speed link and keeps at most one in flight until a reply, a
 * time-out or a refusal ends it. Nuovo_CmdOUT fills a slot; each Gestione_CmdOUT call then either
 * supervises the request in flight or passes the oldest eligible one through Ammessa to Invia.
 * Replies enter by Gestione_CmdOUT_su_CmdIN, which matches them against m_trasmissioni, the list
 * of frames still open to an answer. That list outlives the slots, so a late reply is not mistaken
 * for the answer to a newer request.
 */
#include "link/clsComDSP.h"
#include "link/Cancello.h"
#include <utility>
#include <vector>
#include "common/Conversions.h"
#include "common/General.h"
#include "common/Messages.h"
#include "link/SystemType.h"
#include "link/TempiLink.h"
#include "link/clsDNetCom.h"
#include "mainwindow/frmMain.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

// Characters 1-4 read as a 16-bit hexadecimal value: "8000" to "FFFF" are
// negative, and a text that is no number gives 0 (never sent).
int16_t VariabileDiTesto(const QString& text, int from)
{
    bool ok = false;
    const uint v = text.mid(from, 4).toUInt(&ok, 16);
    // A text too short to reach `from` gives an empty piece, which also converts to 0.
    return ok ? static_cast<int16_t>(v & 0xFFFF) : 0;
}

// The shortest decimal text of a single-precision value.
QString TestoBreve(float v)
{
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return QString::fromLatin1(buf, static_cast<int>(r.ptr - buf));
}

} // namespace

clsComDSP::clsComDSP(frmMain* owner, QObject* parent) : QObject(parent), m_owner(owner)
{
    // Started first because elapsed() means nothing on a timer that was never started.
    m_clock.start();
    Reset();
}

clsComDSP::~clsComDSP() = default;

void clsComDSP::setOrologio(Orologio clock)
{
    // An empty function brings back the built-in clock. Stamps of two clocks cannot be compared,
    // so the clock belongs in place before anything is queued.
    m_orologio = std::move(clock);
}

qint64 clsComDSP::Adesso() const
{
    return m_orologio ? m_orologio() : m_clock.elapsed();
}

QString clsComDSP::Frame(const QString& text)
{
    uint sum = 0;
    for (QChar c : text)
        sum += c.unicode();
    // Only the low byte of the sum is kept: "004210001" adds up to 440 (hexadecimal 1B8), so B8
    // goes out.
    return QChar(5) + text + HexByte(static_cast<int32_t>(sum & 0xFF)) + QChar(13);
}

// The transmissions of the requests in flight before stay remembered: their
// replies may still come, and belong to no request sent after the reset.
void clsComDSP::Reset()
{
    for (auto& s : m_slots)
        s = Slot{};
    m_current = 0;
    m_varInVolo = 0;
    m_testoInVolo.clear();
    m_resend = 0;
    m_danneggiata = false;
    // m_ultimaRichiesta is left running, so no later request gets the number of a transmission
    // still remembered.
    m_richiestaInVolo = 0;
    m_lastVar = 0;
    m_lastFrame.clear();
}

void clsComDSP::ScartaScadute()
{
    const qint64 ora = Adesso();
    std::erase_if(m_trasmissioni,
                  [ora](const Trasmissione& t) { return std::llabs(ora - t.stamp) > TempiLink::RispostaTardivaMs; });
}

int clsComDSP::Attese() const
{
    int n = 0;
    for (const auto& s : m_slots)
        n += s.var > 0;
    return n;
}

// Looks at the variable only, not at the age: entries too old count until ScartaScadute removes
// them.
bool clsComDSP::AttendeRisposta(int16_t var) const
{
    return std::any_of(m_trasmissioni.begin(), m_trasmissioni.end(),
                       [var](const Trasmissione& t) { return t.var == var; });
}

bool clsComDSP::Trattenuta() const
{
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[static_cast<size_t>(i)];
        // The request in flight has its own transmission in the list and would otherwise seem to
        // hold itself back.
        const bool inVolo = m_varInVolo != 0 && i == m_current;
        if (s.var > 0 && !inVolo && AttendeRisposta(s.var))
            return true;
    }
    return false;
}

bool clsComDSP::InCoda(const QString& text) const
{
    for (const auto& s : m_slots)
        if (s.var > 0 && s.text == text)
            return true;
    return false;
}

bool clsComDSP::AltraVariabileInCoda(int32_t var) const
{
    return std::any_of(m_slots.begin(), m_slots.end(), [var](const Slot& s) { return s.var > 0 && s.var != var; });
}

void clsComDSP::Nuovo_CmdOUT(const QString& text, bool unaVolta)
{
    // The whole text is compared, so two writes of one variable with different values both get a
    // slot.
    for (const auto& s : m_slots)
        if (s.var > 0 && s.text == text)
            return;
    // A slot whose number is not positive is never sent: it counts as free.
    for (auto& s : m_slots) {
        if (s.var > 0)
            continue;
        // The queuing time sets the sending order; Invia later replaces it with the sending time,
        // from which the time-out runs.
        s.stamp = Adesso();
        s.var = VariabileDiTesto(text, 0);
        s.text = text;
        s.unaVolta = unaVolta;
        return;
    }
    AggiornaLog(QStringLiteral("ERROR : CMD ") + text +
                QStringLiteral(" FAILED IN OUT [ Command List is FULL ]"));
}

void clsComDSP::Gestione_CmdOUT()
{
    if (m_varInVolo != 0) {
        ControlloTimeout();
        return;
    }
    // Expired transmissions go first, or they would still hold back requests of their variable
    // below.
    ScartaScadute();
    int best = -1;
    for (int i = 0; i < kSlots; ++i) {
        const Slot& s = m_slots[static_cast<size_t>(i)];
        if (s.var <= 0 || AttendeRisposta(s.var))
            continue;
        // The strict comparison lets the lower slot win when two stamps are equal.
        if (best < 0 || s.stamp < m_slots[static_cast<size_t>(best)].stamp)
            best = i;
    }
    if (best >= 0 && Ammessa(best))
        Invia(best);
}

bool clsComDSP::Ammessa(int slot)
{
    Cancello& gate = Cancello::instance();
    const auto rifiutata = [&gate](const Slot& s) {
        // A request that needs nothing of the gate, such as a plain read, yields no value and is
        // never refused.
        const auto v = Cancello::RichiestaAltaVelocita(s.text);
        return v && !gate.Permette(*v);
    };
    const Slot& s = m_slots[static_cast<size_t>(slot)];
    if (!rifiutata(s))
        return true;
    gate.LasciaPartire(*Cancello::RichiestaAltaVelocita(s.text));
    std::vector<int16_t> tolte;
    for (int i = 0; i < kSlots; ++i) {
        Slot& w = m_slots[static_cast<size_t>(i)];
        if (w.var <= 0 || !rifiutata(w))
            continue;
        AggiornaLog(QStringLiteral("ERROR : CMD %1 NOT SENT [ %2 ]").arg(w.text, gate.Motivo(*Cancello::RichiestaAltaVelocita(w.text))));
        tolte.push_back(w.var);
        // A retry is checked here too, so the refused slot may be the one in flight. Its state
        // must go with it, or Gestione_CmdOUT would go on supervising an empty slot.
        if (m_varInVolo != 0 && i == m_current) {
            m_varInVolo = 0;
            m_testoInVolo.clear();
            m_resend = 0;
            m_richiestaInVolo = 0;
            m_danneggiata = false;
        }
        w = Slot{};
    }
    // Told once the queue is consistent: what waited on them lets go.
    for (const int16_t var : tolte)
        m_owner->RichiestaRifiutata(var);
    return false;
}

void clsComDSP::Invia(int slot)
{
    try {
        Slot& s = m_slots[static_cast<size_t>(slot)];
        m_current = static_cast<int16_t>(slot);
        m_owner->comEnabled = false;
        const QString frame = Frame(s.text);
        // False: the program is ending, or the port was lost under a
        // download, which has emptied the queue.
        if (!m_owner->VerificaComPortOK())
            return;
        m_owner->MSComDSP->Output(frame);
        m_owner->comEnabled = true;
        s.stamp = Adesso();
        // Retries keep the number drawn at the first transmission, so a reply to any of them is
        // known to belong to this request.
        if (m_resend == 0)
            m_richiestaInVolo = ++m_ultimaRichiesta;
        m_varInVolo = s.var;
        m_testoInVolo = s.text;
        // The stream's frames are no replies to count: any of them answers
        // the request that starts it.
        if (s.var != kVarFlusso) {
            ScartaScadute();
            m_trasmissioni.push_back({s.stamp, s.var, m_richiestaInVolo});
        }
        if (m_resend > 0)
            AggiornaLog(QStringLiteral("WARNING : CMD %1 SENT AGAIN [ RETRY %2 x %3 %4 ]")
                            .arg(s.text)
                            .arg(m_resend)
                            .arg(m_varInVolo)
                            .arg(m_lastVar));
    } catch (...) {
        TerminaProgramma(1);
    }
}

void clsComDSP::ControlloTimeout()
{
    if (m_varInVolo <= 0)
        return;
    const qint64 elapsedMs = std::llabs(Adesso() - m_slots[static_cast<size_t>(m_current)].stamp);
    if (elapsedMs <= TempiLink::TimeoutMs)
        return;
    // m_resend counts expired waits: after the first and second (1, 2) the request is sent again,
    // after the third (3) it is given up. A wait of exactly TimeoutMs has not yet expired.
    m_owner->RiapriSeriale();
    ++m_resend;
    if (m_slots[static_cast<size_t>(m_current)].unaVolta) {
        // The device may have acted on it: never sent a second time.
        const QString text = m_testoInVolo;
        // Finish clears m_testoInVolo, hence the copy for the notice. The slot is freed before the
        // notice, so the request is no longer in flight when the user is told.
        Finish(m_current, false, QStringLiteral("NO REPLY, NOT SENT AGAIN"));
        MsgBoxMessage(QStringLiteral("The device did not answer the command ") + text +
                          QStringLiteral(".\nIt was not sent again: check the device before repeating it."),
                      48, General::TitoloApplicazione);
        return;
    }
    if (m_resend < kTransmissions) {
        // Sent again only while the gate still lets it go.
        if (Ammessa(m_current))
            Invia(m_current);
    }
    else
        Finish(m_current, false,
               QStringLiteral("MAX RETRY ") + TestoBreve(static_cast<float>(elapsedMs) / 1000.0f));
}

clsComDSP::Esito clsComDSP::Gestione_CmdOUT_su_CmdIN(int32_t numPar, const QString& frame)
{
    // Kept before any matching, because Finish reads the system type out of m_lastFrame.
    m_lastVar = static_cast<int16_t>(numPar);
    m_lastFrame = frame;
    // An acknowledgement arrives as variable 0 and names the written variable in the four
    // characters from index 5.
    const int32_t acked = numPar == 0 ? VariabileDiTesto(frame, 5) : -1;
    const int32_t var = numPar == 0 ? acked : numPar;
    ScartaScadute();
    const auto it = std::find_if(m_trasmissioni.begin(), m_trasmissioni.end(),
                                 [var](const Trasmissione& t) { return t.var == var; });
    if (it != m_trasmissioni.end()) {
        // Copied because the erase below invalidates the iterator. Example: request 7 is sent
        // twice, leaving two entries numbered 7. The first reply removes one and finishes the
        // request; the second finds the other with nothing in flight and is Tardiva.
        const uint64_t richiesta = it->richiesta;
        const bool inVolo = m_varInVolo > 0 && richiesta == m_richiestaInVolo;
        // Answered in order: the transmissions before this one never will be.
        m_trasmissioni.erase(m_trasmissioni.begin(), std::next(it));
        if (inVolo) {
            Finish(m_current, true, QString());
            return Esito::Risposta;
        }
        ++m_tardive;
        AggiornaLog(QStringLiteral("WARNING : LATE REPLY %1 SET ASIDE [ %2 ]").arg(frame).arg(m_varInVolo));
        // A reply to something else does not renew the stamp, so the request in flight can still
        // expire here.
        ControlloTimeout();
        return Esito::Tardiva;
    }
    if (m_varInVolo < 1)
        return Esito::Estranea;
    // Reached when no transmission is remembered, as for the stream's request, which Invia does
    // not record: here the variable alone decides.
    if (numPar == m_varInVolo || (numPar == 0 && acked == m_varInVolo)) {
        Finish(m_current, true, QString());
        return Esito::Risposta;
    }
    ControlloTimeout();
    return Esito::Estranea;
}

void clsComDSP::Finish(int slot, bool ok, const QString& reason)
{
    // Only the slot is emptied yet; the log and the checks below still need m_varInVolo and
    // m_testoInVolo.
    m_slots[static_cast<size_t>(slot)] = Slot{};
    if (!ok)
        AggiornaLog(QStringLiteral("ERROR : CMD %1 %2 FAILED IN OUT [ %3 ]")
                        .arg(m_testoInVolo)
                        .arg(m_varInVolo)
                        .arg(reason));
    // While the type is unknown, a reply for 153 carrying "0001" or "0002" sets it and other
    // values leave it open. The acknowledgement of a write to 153 has "0099" in that place, which
    // is 153, and so changes nothing.
    if (General::TipoAppli == 0 && m_varInVolo == 153 && ok) {
        const int tipo = VariabileDiTesto(m_lastFrame, 5);
        if (tipo == 1 || tipo == 2)
            ImpostaTipoSistema(tipo);
    }
    // Both values are taken before the state is cleared, so that the owner is told last, with the
    // queue ready for another request.
    const int32_t failed = ok ? 0 : m_varInVolo;
    const bool danneggiata = std::exchange(m_danneggiata, false);
    m_varInVolo = 0;
    m_testoInVolo.clear();
    m_resend = 0;
    m_richiestaInVolo = 0;
    // A read-back must not wait for ever on a variable the device never
    // answers: the main window skips it (after this step has finished).
    if (failed > 0)
        m_owner->RichiestaFallita(failed, danneggiata);
}

void clsComDSP::RispostaDanneggiata()
{
    // With nothing in flight the mark stays down and cannot be charged to the next request. Once
    // set it lasts through the retries, and the time-out goes on as before.
    if (m_varInVolo > 0)
        m_danneggiata = true;
}
