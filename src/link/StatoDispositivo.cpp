#include "link/StatoDispositivo.h"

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
    m_ultimaLetta = 0;
}

void StatoDispositivo::Letta(int32_t variabile)
{
    m_lette.insert(variabile);
    m_ultimaLetta = variabile;
}

int32_t StatoDispositivo::VariabileSonda(int32_t tranne) const
{
    constexpr int32_t kTipo = 153;
    if (tranne != kTipo && m_lette.contains(kTipo))
        return kTipo;
    return m_ultimaLetta != tranne ? m_ultimaLetta : 0;
}

bool StatoDispositivo::Vita()
{
    m_sentito = true;
    m_ultimaVitaMs = Adesso();
    m_ultimaVita = QDateTime::currentDateTime();
    m_abbandonate.clear();
    if (m_tipoTaciuto)
        m_vitaDopoTaciuto = true;
    return std::exchange(m_muto, false);
}

void StatoDispositivo::Abbandonata(int32_t variabile)
{
    m_abbandonate.insert(variabile);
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
    return kSilenzioFlussoMs - (Adesso() - da);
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

void StatoDispositivo::Silenzio()
{
    m_muto = true;
    m_abbandonate.clear();
}

void StatoDispositivo::Dimentica()
{
    m_abbandonate.clear();
    m_muto = false;
}

void StatoDispositivo::Incontrato(bool leggiInsieme)
{
    m_tipoDaLeggere = true;
    m_insiemeDaLeggere = leggiInsieme;
    m_tipoTaciuto = m_vitaDopoTaciuto = false;
}

bool StatoDispositivo::TipoDetto()
{
    m_tipoDaLeggere = false;
    m_tipoTaciuto = m_vitaDopoTaciuto = false;
    return std::exchange(m_insiemeDaLeggere, false);
}

void StatoDispositivo::TipoTaciuto()
{
    if (!m_tipoDaLeggere || m_tipoTaciuto)
        return;
    m_tipoTaciuto = true;
    m_vitaDopoTaciuto = false;
}
