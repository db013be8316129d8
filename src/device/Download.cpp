/*
 * Runs the full read-back one variable at a time. StartDownload puts 118 in entry 0 and asks for
 * it; its answer makes DownloadNextVar rebuild the list from General::VersioneDSP. After that, an
 * answer marks its entry and RichiediProssima asks for the first unread one, until none is left.
 * SaltaVariabile marks an entry that got no usable answer, so that it does not hold up the rest.
 * The list and its counters are shared by the whole namespace, so only one read-back can run at a
 * time.
 */
#include "device/Download.h"

#include "chart/FrmGraf.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"
#include "link/StatoDispositivo.h"

#include <algorithm>
#include <cmath>

namespace Download {

namespace {

void Richiedi(int32_t var)
{
    const QString text = HexWord(var) + QStringLiteral("0");
    if (InviaRichiesta)
        InviaRichiesta(text);
    else
        frmMain::instance()->SendChar(text);
}

void Aggiungi(std::vector<int32_t>& list, int32_t from, int32_t to)
{
    for (int32_t v = from; v <= to; ++v)
        list.push_back(v);
}

// Position of an entry as a share of the list, to the nearest whole number
// (a half to the even one).
int16_t Percento(int index)
{
    if (NumDownload <= 0)
        return 0;
    return static_cast<int16_t>(std::nearbyint(index * 100.0 / NumDownload));
}

} // namespace

// The version tests rise and add to what lower versions read. For example 5271 becomes 527, which
// passes the test for 525 and gets 194, but stops before 195 to 197, with 175 entries in all.
std::vector<int32_t> ListaPerVersione(int32_t v)
{
    // A raw version of 1000 or more carries a revision digit: 5271 is 5.27a.
    if (v >= 1000)
        v /= 10;
    std::vector<int32_t> list;
    if (v < 401)
        return list;
    list.push_back(0);   // the version entry, empty once the list is built
    list.push_back(111);
    Aggiungi(list, 51, 110);
    Aggiungi(list, 113, 117);
    Aggiungi(list, 119, 153);
    Aggiungi(list, 156, 193);
    Aggiungi(list, 251, 257);
    Aggiungi(list, 260, v >= 410 ? 266 : 262);
    Aggiungi(list, 509, 512);
    if (v < 420)
        return list;
    list.push_back(267);
    if (v < 429)
        return list;
    if (v < 450) {
        list.push_back(268);
        return list;
    }
    list.push_back(0); // 268 is not read by these versions
    Aggiungi(list, 801, 808);
    if (v < 500)
        return list;
    Aggiungi(list, 268, 270);
    if (v < 510)
        return list;
    Aggiungi(list, 271, 272);
    if (v < 518)
        return list;
    list.push_back(273);
    if (v < 525)
        return list;
    list.push_back(194);
    if (v < 528)
        return list;
    Aggiungi(list, 195, 197);
    return list;
}

void CostruisciListaDownload()
{
    const std::vector<int32_t> list = ListaPerVersione(General::VersioneDSP);
    // Below 401 the old entries and their marks stay. If entry 0 is the only one, it is already
    // read and the read-back ends there.
    if (list.empty())
        return;
    for (auto& e : ListaDownload)
        e.NumPar = 0;
    for (size_t i = 0; i < list.size() && i < ListaDownload.size(); ++i)
        ListaDownload[i].NumPar = list[i];
    NumDownload = static_cast<int16_t>(list.size());
    // Empty entries must count as read, or RichiediProssima would ask for variable 0.
    for (auto& e : ListaDownload)
        e.Letto = e.NumPar == 0;
}

void StartDownload()
{
    for (auto& e : ListaDownload)
        e.Letto = false;
    ListaDownload[0].NumPar = 118;
    // With a count of 0 the search in DownloadNextVar would never reach entry 0, and the answer to
    // 118 would not build the list.
    if (NumDownload < 1)
        NumDownload = 1;
    VariabiliSaltate.clear();
    Risposte = 0;
    SenzaRispostaDiFila = 0;
    Richiedi(118);
    StatoNoto().LetturaIniziata();
}

std::vector<int32_t> NonLette()
{
    std::vector<int32_t> vars;
    for (int i = 0; i < NumDownload; ++i) {
        const int32_t v = ListaDownload[i].NumPar;
        // Skipped entries are marked as read, so Letto alone would hide them. One answered late is
        // still reported, because its number stays in VariabiliSaltate until the next start.
        const bool saltata = std::find(VariabiliSaltate.begin(), VariabiliSaltate.end(), v) != VariabiliSaltate.end();
        if (v != 0 && (!ListaDownload[i].Letto || saltata))
            vars.push_back(v);
    }
    return vars;
}

bool RichiediProssima()
{
    for (int i = 0; i < NumDownload; ++i) {
        if (!ListaDownload[i].Letto) {
            // The entry stays unread here, so another call before it is answered or skipped
            // repeats the same request.
            Richiedi(ListaDownload[i].NumPar);
            return true;
        }
    }
    return false;
}

bool DownloadNextVar(int32_t& numPar, int16_t& percent)
{
    bool ricostruisci = false;
    // An empty entry never matches: a number of 0 is no variable.
    if (numPar != 0) {
        for (int i = 0; i < NumDownload; ++i) {
            if (ListaDownload[i].NumPar == numPar) {
                // A repeated or late answer finds the entry already marked and is not counted
                // again.
                if (!ListaDownload[i].Letto)
                    ++Risposte;
                SenzaRispostaDiFila = 0;
                ListaDownload[i].Letto = true;
                if (i == 0) {
                    percent = 0;
                    ricostruisci = true;
                } else {
                    percent = Percento(i);
                }
                break;
            }
        }
    }
    // Done after the loop, because it rewrites the entries being searched. VersioneDSP must
    // already hold the version just received.
    if (ricostruisci)
        CostruisciListaDownload();
    return RichiediProssima();
}

bool SaltaVariabile(int32_t var, int16_t& percent, bool danneggiata)
{
    if (var == 0)
        return false;
    for (int i = 0; i < NumDownload; ++i) {
        if (ListaDownload[i].NumPar == var && !ListaDownload[i].Letto) {
            ListaDownload[i].Letto = true;
            percent = i == 0 ? 0 : Percento(i);
            VariabiliSaltate.push_back(var);
            if (danneggiata)
                SenzaRispostaDiFila = 0;
            else
                ++SenzaRispostaDiFila;
            return true;
        }
    }
    return false;
}

void AggiungiPuntoDSP()
{
    const int n = static_cast<int>(General::BufferRx.size());
    if (n != 48 && n != 40)
        return;
    General::MsgGrafico = General::BufferRx;
    General::MsgGraficoPronto = true;
    try {
        FrmGraf::instance()->AggiungiPunto(General::MsgGrafico);
    } catch (...) {
        // A sample the trend cannot take is lost; the stream goes on.
    }
}

void Reset()
{
    ListaDownload = {};
    NumDownload = 0;
    VariabiliSaltate.clear();
    Risposte = 0;
    SenzaRispostaDiFila = 0;
    // Later requests go through frmMain again.
    InviaRichiesta = nullptr;
}

} // namespace Download
