#include "link/StatoDispositivo.h"
#include "link/Cancello.h"
#include "link/TempiLink.h"

#include <algorithm>
#include <utility>

StatoDispositivo& StatoDispositivo::instance()
{
    static StatoDispositivo stato;
    return stato;
}

void StatoDispositivo::setOrologio(Orologio clock)
{
    m_orologio = std::move(clock);
}

void StatoDispositivo::Ridecidi()
{
    Cancello::instance().Ridecidi();
}

qint64 StatoDispositivo::Adesso() const
{
    if (m_orologio)
        return m_orologio();
    if (!m_clock.isValid())
        const_cast<QElapsedTimer&>(m_clock).start();
    return m_clock.elapsed();
}

void StatoDispositivo::Reset(Collegamento link)
{
    m_link = link;
    ++m_generazione;
    m_sentito = m_muto = m_flusso = false;
    m_tipoDaLeggere = m_insiemeDaLeggere = m_tipoTaciuto = m_vitaDopoTaciuto = false;
    m_ultimaVitaMs = m_inizioFlussoMs = 0;
    m_ultimaVita = QDateTime();
    m_abbandonate.clear();
    m_lette.clear();
    m_ultimaNonTipo = 0;
    m_boxSilenzio = m_vitaDuranteBox = false;
    m_statoSenzaLettura = m_occupatoDetto = m_rifiutoTipoDetto = false;
    m_tentativiMuti = 0;
    Ridecidi();
}

void StatoDispositivo::Azzera()
{
    const Orologio orologio = m_orologio;
    const int generazione = m_generazione;
    *this = StatoDispositivo();
    m_orologio = orologio;
    m_generazione = generazione;
    Reset(Collegamento::AltaVelocita);
}

void StatoDispositivo::CollegamentoNuovo()
{
    m_collegamentoAvuto = m_perditaInCorso = false;
    PortaDaOffrire(-1, false);
    Ridecidi();
}

void StatoDispositivo::Avvio()
{
    m_statoIgnoto = true;
    Ridecidi();
}

void StatoDispositivo::PortaAperta()
{
    m_collegamentoAvuto = true;
    Ridecidi();
}

void StatoDispositivo::PerditaIniziata()
{
    m_perditaInCorso = true;
    // The port may be closed already: what may be written follows it.
    Ridecidi();
}

void StatoDispositivo::PerditaFinita(int daOffrire, bool maiAperta)
{
    PortaDaOffrire(daOffrire, maiAperta);
    m_perditaInCorso = false;
    Ridecidi();
}

void StatoDispositivo::PortaNonAperta(int porta)
{
    if (m_portaDaOffrire == -1)
        PortaDaOffrire(porta, true);
    Ridecidi();
}

std::pair<int, bool> StatoDispositivo::OffriPorta()
{
    const std::pair<int, bool> offerta{m_portaDaOffrire, m_portaMaiAperta};
    PortaDaOffrire(-1, false);
    return offerta;
}

void StatoDispositivo::PortaNonScelta(int porta, bool maiAperta)
{
    PortaDaOffrire(porta, maiAperta);
    Ridecidi();
}

void StatoDispositivo::TipoAltro(int porta)
{
    PortaDaOffrire(porta, false);
    // Nothing of it is read any more: no type, no set.
    m_tipoDaLeggere = m_insiemeDaLeggere = m_tipoTaciuto = m_vitaDopoTaciuto = false;
    m_perditaInCorso = false;
    Andato();
}

void StatoDispositivo::PortaDaOffrire(int porta, bool maiAperta)
{
    m_portaDaOffrire = porta;
    m_portaMaiAperta = porta != -1 && maiAperta;
}

void StatoDispositivo::Andato()
{
    m_statoIgnoto = true;
    m_statoServizio = -1;
    m_statoSenzaLettura = false;
    m_parametriNoti = false;
    Ridecidi();
}

void StatoDispositivo::StatoServizioDetto(int stato)
{
    const bool eraIgnoto = std::exchange(m_statoIgnoto, false);
    const int prima = std::exchange(m_statoServizio, stato);
    ++m_statiDetti;
    // A valve put In Service elsewhere is locked the moment it says so.
    if (eraIgnoto || prima != stato)
        Ridecidi();
}

bool StatoDispositivo::BoxSilenzioChiuso()
{
    m_boxSilenzio = false;
    return std::exchange(m_vitaDuranteBox, false);
}

StatoDispositivo::Blocco StatoDispositivo::Decidi(int stato, int livello, bool fileMostrato, bool portaAperta,
                                                  const QString& silenzio) const
{
    // After a start or a lost port the state shown is nobody's until the
    // device on the port has told its own, and a state told by a device not
    // identified yet may be that of one of the other type: nothing is
    // written, edited or moved meanwhile.
    const bool ignoto = TipoOStatoDaLeggere(fileMostrato, portaAperta);
    Blocco b;
    b.scrittura = livello > 0 && !ignoto;
    b.modifica = stato != 1 && b.scrittura;
    b.manuale = stato == 2 && b.scrittura;
    // "The System Can MOVE!" warns one who may change parameters of a
    // device on the port; with no device (a file's set shown after a loss,
    // or none chosen) nothing moves, and at level 0 nothing can be changed.
    if (m_muto)
        b.avviso = silenzio + QStringLiteral(": Parameters Locked");
    else if (fileMostrato && !portaAperta)
        b.avviso = QStringLiteral("Parameters From A File: No Device Connected");
    else if (stato == 1)
        b.avviso = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
    else if (ignoto)
        b.avviso = QStringLiteral("Service State Unknown: Parameters Locked");
    else if (livello <= 0 && (stato == 0 || stato == 2))
        b.avviso = QStringLiteral("To Change Parameters Log In (Password > Login)");
    else if (stato == 0 || stato == 2)
        b.avviso = QStringLiteral("Changing Parameters The System Can MOVE!");
    const QString login = QStringLiteral("To Change Parameters Log In (Password > Login)");
    if (!b.scrittura)
        b.motivoScrittura = m_muto ? silenzio + QStringLiteral(": Parameters Locked")
                            : ignoto ? QStringLiteral("Service State Unknown: Parameters Locked")
                                     : login;
    if (!b.modifica)
        b.motivoModifica = !b.scrittura ? b.motivoScrittura
                                        : QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");
    return b;
}

void StatoDispositivo::Letta(int32_t variabile)
{
    m_lette.insert(variabile);
    if (variabile != kVariabileTipo)
        m_ultimaNonTipo = variabile;
}

int32_t StatoDispositivo::VariabileSonda(int32_t tranne) const
{
    // Its type first: the device that answers is read from it again. A
    // variable given up says nothing of the device, so the other is asked.
    const int32_t tipo = m_lette.contains(kVariabileTipo) ? kVariabileTipo : 0;
    for (const int32_t v : {tipo, m_ultimaNonTipo})
        if (v != 0 && v != tranne && !m_abbandonate.contains(v))
            return v;
    return 0;
}

bool StatoDispositivo::Vita()
{
    m_sentito = true;
    m_ultimaVitaMs = Adesso();
    m_ultimaVita = QDateTime::currentDateTime();
    m_abbandonate.clear();
    if (m_tipoTaciuto)
        m_vitaDopoTaciuto = true;
    m_tentativiMuti = 0;
    const bool eraMuto = std::exchange(m_muto, false);
    // While the silence's box is open the device is met again only once it
    // has closed.
    if (eraMuto && m_boxSilenzio)
        m_vitaDuranteBox = true;
    // Every character counts, but only the end of a silence can change
    // what may be written.
    if (eraMuto)
        Ridecidi();
    return eraMuto;
}

void StatoDispositivo::Abbandonata(int32_t variabile)
{
    m_abbandonate.insert(variabile);
    // A silent device that answered none of the polls: asked again from
    // its type.
    if (m_muto && VariabileSonda() == 0)
        m_abbandonate.clear();
}

void StatoDispositivo::Flusso(bool inCorso)
{
    if (inCorso && !m_flusso)
        m_inizioFlussoMs = Adesso();
    m_flusso = inCorso;
}

qint64 StatoDispositivo::RestoFlussoMs() const
{
    if (!m_flusso)
        return -1;
    // Counted from the later of the stream's start and the last character:
    // a stream just started has its whole time to send its first frame.
    const qint64 da = std::max(m_ultimaVitaMs, m_inizioFlussoMs);
    return TempiLink::SilenzioFlussoMs - (Adesso() - da);
}

bool StatoDispositivo::SilenzioAccertato() const
{
    if (!m_sentito || m_muto)
        return false;
    const int serve = m_link == Collegamento::Hart ? 1 : 2;
    if (m_abbandonate.size() >= serve)
        return true;
    return m_flusso && RestoFlussoMs() <= 0;
}

bool StatoDispositivo::TentativoHart(bool riuscito, bool sentitoOra, bool sentito, int tentativo)
{
    if (riuscito)
        return false;
    if (!sentitoOra)
        ++m_tentativiMuti;
    return !sentito && (tentativo >= kTentativiHart || m_tentativiMuti >= kTentativiHart);
}

void StatoDispositivo::Silenzio()
{
    m_muto = true;
    m_abbandonate.clear();
    m_tentativiMuti = 0;
    m_boxSilenzio = true;
    m_vitaDuranteBox = false;
    // What it told of itself is nobody's until it answers again and tells it.
    Andato();
}

void StatoDispositivo::Tornato()
{
    m_abbandonate.clear();
    m_muto = false;
    Ridecidi();
}

void StatoDispositivo::Incontrato(bool leggiInsieme)
{
    m_tipoDaLeggere = true;
    m_rifiutoTipoDetto = false;
    m_insiemeDaLeggere = leggiInsieme;
    m_tipoTaciuto = m_vitaDopoTaciuto = false;
    m_tipoChiestoMs = Adesso();
    Ridecidi();
}

bool StatoDispositivo::TipoDetto()
{
    const bool eraDaLeggere = std::exchange(m_tipoDaLeggere, false);
    m_tipoTaciuto = m_vitaDopoTaciuto = m_rifiutoTipoDetto = false;
    const bool insieme = std::exchange(m_insiemeDaLeggere, false);
    if (eraDaLeggere)
        Ridecidi();
    return insieme;
}

void StatoDispositivo::TipoTaciuto()
{
    if (!m_tipoDaLeggere || m_tipoTaciuto)
        return;
    m_tipoTaciuto = true;
    m_vitaDopoTaciuto = false;
}
