/*
 * Keeps one process-wide list of callbacks, each bound to the life of a QObject, and runs it in
 * two passes when a device is lost. Registering and announcing first drop the entries whose owner
 * is gone. The cause and the nesting depth are shared state, which callbacks can read through
 * Motivo, QuandoDiNuovo and InAnnuncio while Annuncia runs.
 */
#include "common/DispositivoPerso.h"

#include <QObject>
#include <QPointer>

#include <vector>

namespace DispositivoPerso {
namespace {

struct Voce {
    QPointer<QObject> owner;
    Fine fine;
    bool inFondo = false;
};

std::vector<Voce>& Voci()
{
    static std::vector<Voce> voci;
    return voci;
}

int g_annunci = 0;
Causa g_causa = Causa::PortaPersa;

void Sfoltisci()
{
    auto& v = Voci();
    std::erase_if(v, [](const Voce& x) { return x.owner.isNull(); });
}

} // namespace

void Registra(QObject* owner, Fine fine)
{
    if (!owner || !fine)
        return;
    Sfoltisci();
    Voci().push_back({owner, std::move(fine), false});
}

void RegistraInFondo(QObject* owner, Fine fine)
{
    if (!owner || !fine)
        return;
    Sfoltisci();
    Voci().push_back({owner, std::move(fine), true});
}

QStringList Annuncia(int persa, Causa causa)
{
    Sfoltisci();
    // A loss told inside another keeps the first one's words.
    if (g_annunci == 0)
        g_causa = causa;
    ++g_annunci;
    QStringList parole;
    // A copy: an ending may create a window that registers itself.
    const std::vector<Voce> voci = Voci();
    try {
        for (const bool inFondo : {false, true}) {
            for (const Voce& v : voci) {
                // The owner is tested again because an earlier ending may have destroyed it; the
                // QPointer in the copy turns null by itself.
                if (v.inFondo != inFondo || v.owner.isNull())
                    continue;
                const QString parola = v.fine(persa);
                if (!parola.isEmpty())
                    parole << parola;
            }
        }
    } catch (...) {
        // The depth must come down on an exception too, or InAnnuncio would stay true and later
        // losses would keep the old cause.
        --g_annunci;
        throw;
    }
    --g_annunci;
    return parole;
}

Causa CausaAnnuncio()
{
    return g_causa;
}

QString Motivo()
{
    return g_causa == Causa::Silenzio ? QStringLiteral("the device stopped answering")
                                      : QStringLiteral("the port was lost");
}

QString QuandoDiNuovo()
{
    return g_causa == Causa::Silenzio ? QStringLiteral("once the device answers again")
                                      : QStringLiteral("once a device is on the port");
}

bool InAnnuncio()
{
    return g_annunci > 0;
}

void Reset()
{
    Sfoltisci();
    g_annunci = 0;
    g_causa = Causa::PortaPersa;
}

} // namespace DispositivoPerso
