#include "SimCalibration.h"
#include "SimActuator.h"
#include "SimHart.h"

#include <QDate>
#include <QDateTime>
#include <mutex>

struct SimCalibration::Stato {
    // The bits of the status word this behaviour owns.
    static constexpr int kCalibrata = 0x0001;
    static constexpr int kAvvio = 0x0002;
    static constexpr int kInCorso = 0x0004;
    static constexpr int kParametriOk = 0x0100;
    static constexpr int kMaschera = kCalibrata | kAvvio | kInCorso | kParametriOk;

    mutable std::mutex mutex;
    enum Fase { Ferma, Avvio, Corsa } fase = Ferma;
    bool toccato = false; // a calibration was started, stopped or erased: the status word is ours
    int stato = kCalibrata | kParametriOk;
    int trascorsoMs = 0;
    int avvioMs = 500;
    int corsaMs = 2000;
    int cancellazioneMs = 0; // what is left of an erase of the calibration
    int avvii = 0;
    int arresti = 0;
    int cancellazioni = 0;
    int ultimoTipo = -1;
    int calib4 = 0;
    int calib20 = 0;
    bool orologio = false;
    qint64 scartoOrologio = 0; // clock written minus the PC's clock, seconds

    // Start or stop, as the one command does. While a calibration runs the
    // parameter set is being rewritten, so "Param. ok" drops with the start
    // and comes back when the calibration ends or is stopped.
    void Comando(int tipo)
    {
        std::lock_guard l(mutex);
        toccato = true;
        if (fase != Ferma) {
            fase = Ferma;
            stato = kParametriOk;
            ++arresti;
            return;
        }
        fase = Avvio;
        trascorsoMs = 0;
        stato = kAvvio;
        ultimoTipo = tipo;
        ++avvii;
    }

    // Erase of the calibration: the device is no longer calibrated, and its
    // parameter set is not valid until the erase has been written.
    void Cancella()
    {
        std::lock_guard l(mutex);
        toccato = true;
        fase = Ferma;
        stato = 0;
        cancellazioneMs = 300;
        ++cancellazioni;
    }

    void Avanza(int ms)
    {
        std::lock_guard l(mutex);
        if (cancellazioneMs > 0) {
            cancellazioneMs -= ms;
            if (cancellazioneMs <= 0) {
                cancellazioneMs = 0;
                stato = kParametriOk;
            }
        }
        if (fase == Ferma)
            return;
        trascorsoMs += ms;
        if (fase == Avvio && trascorsoMs >= avvioMs) {
            fase = Corsa;
            stato = kInCorso;
        } else if (fase == Corsa && trascorsoMs >= avvioMs + corsaMs) {
            fase = Ferma;
            stato = kCalibrata | kParametriOk;
        }
    }

    // Where the running calibration drives the valve: closed for the first
    // half of its run, open for the second; -1 while none runs.
    int Guida() const
    {
        if (fase != Corsa)
            return -1;
        return trascorsoMs - avvioMs < corsaMs / 2 ? 0 : 10000;
    }
};

namespace {

qint64 SerialeAdesso()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDate(2000, 1, 1).daysTo(now.date()) * 86400LL + now.time().msecsSinceStartOfDay() / 1000;
}

// Puts the calibration's bits of `stato` into the first word of a reply's
// data; the other bits stay as they are.
void Parola(QByteArray& data, int stato)
{
    constexpr int maschera = SimCalibration::Stato::kMaschera;
    const int prima = data.size() >= 4 ? data.left(4).toInt(nullptr, 16) : 0;
    const QByteArray w = SimActuator::Hex((prima & ~maschera) | (stato & maschera), 4);
    data = data.size() > 4 ? w + data.mid(4) : w;
}

} // namespace

SimCalibration::SimCalibration(SimActuator& sim) : m_sim(sim), m_st(std::make_shared<Stato>()) {}

void SimCalibration::install()
{
    auto st = m_st;
    auto previousWrite = m_sim.writeHandler();
    m_sim.setWriteHandler([st, previousWrite](SimActuator& s, int var, const QByteArray& values) -> QByteArray {
        if (var == 223) {
            const int tipo = values.size() >= 4 ? static_cast<qint16>(values.left(4).toUInt(nullptr, 16)) : 0;
            st->Comando(tipo);
            s.rawData(223) = SimActuator::Hex(tipo, 4);
            return SimActuator::ReplyFrame(0, SimActuator::Hex(var, 4));
        }
        bool parola = false;
        if (var == 80 && values.size() >= 4 && values.left(4).toUInt(&parola, 16) == 0 && parola) {
            // Erase of the calibration: the data go with the behaviour in
            // place, the status word is ours.
            st->Cancella();
            if (previousWrite)
                previousWrite(s, var, values);
            return SimActuator::ReplyFrame(0, SimActuator::Hex(var, 4));
        }
        if (var == 105 && values.size() >= 8) {
            bool ok = false;
            const qint64 scritto = values.left(8).toLongLong(&ok, 16);
            if (ok) {
                std::lock_guard l(st->mutex);
                st->orologio = true;
                st->scartoOrologio = scritto - SerialeAdesso();
            }
            s.rawData(105) = values.left(8);
            return SimActuator::ReplyFrame(0, SimActuator::Hex(var, 4));
        }
        return previousWrite ? previousWrite(s, var, values) : QByteArray();
    });

    auto previousRead = m_sim.readHandler();
    m_sim.setReadHandler([st, previousRead](SimActuator& s, int var) {
        if (var == 231 || var == 232) {
            std::lock_guard l(st->mutex);
            ++(var == 231 ? st->calib4 : st->calib20);
        }
        if (previousRead)
            previousRead(s, var);
    });

    auto previousTick = m_sim.tickHandler();
    m_sim.setTickHandler([st, previousTick](SimActuator& s, int ms) {
        if (previousTick)
            previousTick(s, ms);
        st->Avanza(ms);
        std::lock_guard l(st->mutex);
        s.setCalibrationDrive(st->Guida());
        if (st->toccato) {
            Parola(s.rawData(700), st->stato);
            Parola(s.rawData(80), st->stato);
        }
        if (st->orologio)
            s.rawData(105) = SimActuator::Hex(SerialeAdesso() + st->scartoOrologio, 8);
    });
}

void SimCalibration::installHart(SimHart& hart)
{
    auto st = m_st;
    auto previous = hart.commandHandler();
    hart.setCommandHandler([st, previous](int command, const QByteArray& data, QByteArray& payload, int& rc) {
        switch (command) {
        case 128:
            st->Comando(0);
            return true;
        case 195:
            st->Cancella();
            return true;
        case 193:
        case 194: {
            std::lock_guard l(st->mutex);
            ++(command == 193 ? st->calib4 : st->calib20);
            return true;
        }
        default:
            return previous ? previous(command, data, payload, rc) : false;
        }
    });
}

void SimCalibration::setDurations(int startMs, int runMs)
{
    std::lock_guard l(m_st->mutex);
    m_st->avvioMs = startMs;
    m_st->corsaMs = runMs;
}

bool SimCalibration::running() const
{
    std::lock_guard l(m_st->mutex);
    return m_st->fase != Stato::Ferma;
}

int SimCalibration::strokeStarts() const
{
    std::lock_guard l(m_st->mutex);
    return m_st->avvii;
}

int SimCalibration::strokeStops() const
{
    std::lock_guard l(m_st->mutex);
    return m_st->arresti;
}

int SimCalibration::erasures() const
{
    std::lock_guard l(m_st->mutex);
    return m_st->cancellazioni;
}

int SimCalibration::lastType() const
{
    std::lock_guard l(m_st->mutex);
    return m_st->ultimoTipo;
}

int SimCalibration::inputCalibrations(int end) const
{
    std::lock_guard l(m_st->mutex);
    return end == 20 ? m_st->calib20 : m_st->calib4;
}
