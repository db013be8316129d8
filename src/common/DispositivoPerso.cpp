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
bool g_ignoto = false;
int g_statiNotati = 0;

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

QStringList Annuncia(int persa)
{
    Sfoltisci();
    ++g_annunci;
    QStringList parole;
    // A copy: an ending may create a window that registers itself.
    const std::vector<Voce> voci = Voci();
    try {
        for (const bool inFondo : {false, true}) {
            for (const Voce& v : voci) {
                if (v.inFondo != inFondo || v.owner.isNull())
                    continue;
                const QString parola = v.fine(persa);
                if (!parola.isEmpty())
                    parole << parola;
            }
        }
    } catch (...) {
        --g_annunci;
        throw;
    }
    --g_annunci;
    return parole;
}

bool InAnnuncio()
{
    return g_annunci > 0;
}

bool StatoIgnoto()
{
    return g_ignoto;
}

void SegnaStatoIgnoto()
{
    g_ignoto = true;
}

void NotaStatoServizio()
{
    g_ignoto = false;
    ++g_statiNotati;
}

int StatiServizioNotati()
{
    return g_statiNotati;
}

void Reset()
{
    Sfoltisci();
    g_ignoto = false;
    g_annunci = 0;
}

} // namespace DispositivoPerso
