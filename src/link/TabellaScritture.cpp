// What each write needs of the device, on both links: the one table the
// links ask as a write leaves. A write it does not name needs an idle valve:
// whatever changes how a valve In Service behaves waits until it is Out Of
// Service, and a variable added later is held back until someone has said
// that it is safe on a running valve.
#include "link/Cancello.h"
#include "common/Conversions.h"
#include "mainwindow/frmMain.h"

#include <map>
#include <set>

namespace {

using Vincolo = Cancello::Vincolo;

// High-speed link: the writes a device In Service takes. The state itself,
// and the settings a login alone unlocks (they change what the user reads,
// not how the valve moves): analog output options, display, language and
// units, the device clock, the data recorder's times, the digital outputs,
// the device password, the wave generator's set-up (not its start), the
// records written on demand and the developer's counters.
const std::map<int, Vincolo> kAltaVelocita = {
    {66, Vincolo::Libero},     // service state
    {5001, Vincolo::Libero},   // where the event log is read from
    {6001, Vincolo::Libero},   // the upload's closing marker: the device leaves its upload mode
    {92, Vincolo::Scrittura},  {93, Vincolo::Scrittura},  // analog output options
    {96, Vincolo::Scrittura},  {97, Vincolo::Scrittura},  // language, unit system
    {98, Vincolo::Scrittura},                             // display contrast
    {105, Vincolo::Scrittura},                            // device clock
    {108, Vincolo::Scrittura}, {109, Vincolo::Scrittura}, {110, Vincolo::Scrittura}, // digital outputs
    {156, Vincolo::Scrittura}, {157, Vincolo::Scrittura}, // device password
    {159, Vincolo::Scrittura},                            // SPI checksum counter
    {186, Vincolo::Scrittura}, {187, Vincolo::Scrittura}, // data recorder times
    {610, Vincolo::Scrittura}, {611, Vincolo::Scrittura}, {614, Vincolo::Scrittura}, // watchdog counters
    {612, Vincolo::Scrittura}, {613, Vincolo::Scrittura}, // write record, snapshot
    {620, Vincolo::Scrittura}, {621, Vincolo::Scrittura}, {622, Vincolo::Scrittura}, {623, Vincolo::Scrittura},
    {806, Vincolo::Scrittura},                            // fugitive-emission end mode
};

// Reads the device takes as commands.
const std::map<int, Vincolo> kLettureComando = {
    {212, Vincolo::Libero},        // Ack
    {221, Vincolo::FuoriServizio}, // reset encoder
    {222, Vincolo::FuoriServizio}, // align encoder
    {231, Vincolo::FuoriServizio}, // calibrate the input at 4 mA
    {232, Vincolo::FuoriServizio}, // and at 20 mA
    {235, Vincolo::Scrittura},     // set as default
    {236, Vincolo::FuoriServizio}, // reset to default
};

// Writes whose value 0 stops what the others start: the analog outputs'
// calibrations, the wave generator. Stopping goes whatever the state.
bool Arresto(int var)
{
    return var == 258 || var == 259 || var == 299;
}

// The stroke calibration's one command starts a calibration, or stops the
// one running, whatever its value.
constexpr int kVarCalibrazione = 223;

bool GeneratoreOnde(int var)
{
    return (var >= 300 && var <= 303) || (var >= 310 && var <= 313) || (var >= 320 && var <= 323) ||
           (var >= 330 && var <= 333) || (var >= 340 && var <= 343) || (var >= 350 && var <= 353) ||
           (var >= 360 && var <= 363) || (var >= 370 && var <= 373);
}

// HART: the commands that write, with what they need.
const std::map<int, Vincolo> kHart = {
    {129, Vincolo::Libero}, {130, Vincolo::Libero}, {145, Vincolo::Libero}, // service state
    {141, Vincolo::Libero},                                                 // write-all aborted
    {38, Vincolo::Scrittura},                                               // configuration-changed flag
    {51, Vincolo::Scrittura},                                               // dynamic variables
    {155, Vincolo::Scrittura},                                              // set as default
    {166, Vincolo::Scrittura},                                              // digital outputs
    {169, Vincolo::Scrittura},                                              // device clock
    {171, Vincolo::Scrittura}, {173, Vincolo::Scrittura},                   // units, language
    {229, Vincolo::Scrittura},                                              // display contrast
    {237, Vincolo::Scrittura},                                              // device password
    {245, Vincolo::Scrittura},                                              // analog output options
    // The rest needs an idle valve, as does a command named nowhere here.
    {6, Vincolo::FuoriServizio},   {17, Vincolo::FuoriServizio},  {18, Vincolo::FuoriServizio},
    {128, Vincolo::FuoriServizio}, {131, Vincolo::FuoriServizio}, {137, Vincolo::FuoriServizio},
    {140, Vincolo::FuoriServizio}, {142, Vincolo::FuoriServizio}, {144, Vincolo::FuoriServizio},
    {146, Vincolo::FuoriServizio}, {147, Vincolo::FuoriServizio}, {149, Vincolo::FuoriServizio},
    {153, Vincolo::FuoriServizio}, {163, Vincolo::FuoriServizio}, {175, Vincolo::FuoriServizio},
    {176, Vincolo::FuoriServizio}, {180, Vincolo::FuoriServizio}, {181, Vincolo::FuoriServizio},
    {182, Vincolo::FuoriServizio}, {183, Vincolo::FuoriServizio}, {186, Vincolo::FuoriServizio},
    {189, Vincolo::FuoriServizio}, {193, Vincolo::FuoriServizio}, {194, Vincolo::FuoriServizio},
    {195, Vincolo::FuoriServizio}, {199, Vincolo::FuoriServizio}, {203, Vincolo::FuoriServizio},
    {220, Vincolo::FuoriServizio}, {223, Vincolo::FuoriServizio}, {225, Vincolo::FuoriServizio},
    {227, Vincolo::FuoriServizio}, {231, Vincolo::FuoriServizio}, {233, Vincolo::FuoriServizio},
    {239, Vincolo::FuoriServizio}, {240, Vincolo::FuoriServizio}, {241, Vincolo::FuoriServizio},
    {242, Vincolo::FuoriServizio}, {243, Vincolo::FuoriServizio}, {246, Vincolo::FuoriServizio},
    {247, Vincolo::FuoriServizio}, {248, Vincolo::FuoriServizio}, {250, Vincolo::FuoriServizio},
    {251, Vincolo::FuoriServizio}, {252, Vincolo::FuoriServizio}, {253, Vincolo::FuoriServizio},
};

// HART commands that only read (some with a selector: a device variable, a
// sensor, a trip, a counter, an event, a curve point, a trend block).
const std::set<int> kHartLetture = {
    0,   1,   2,   3,   11,  12,  13,  15,  16,  20,  21,  33,  48,  50,  132, 134, 135, 136, 139, 143, 148,
    150, 151, 152, 154, 159, 160, 161, 165, 167, 168, 170, 172, 174, 177, 187, 188, 192, 197, 198, 200, 201, 202,
    204, 205, 210, 213, 214, 215, 216, 217, 218, 219, 221, 222, 224, 226, 228, 230, 232, 234, 236, 238, 249,
};

// The HART calibration command starts and stops the calibration alike.
constexpr int kHartCalibrazione = 128;
constexpr int kHartFlussoConMossa = 159;

} // namespace

std::optional<Cancello::Vincolo> Cancello::RichiestaAltaVelocita(const QString& testo)
{
    if (testo.size() < 5)
        return std::nullopt;
    bool ok = false;
    const int var = static_cast<int>(testo.left(4).toUInt(&ok, 16));
    if (!ok)
        return Vincolo::FuoriServizio;
    const QChar op = testo.at(4);
    if (op == QLatin1Char('0')) {
        const auto it = kLettureComando.find(var);
        return it == kLettureComando.end() ? std::nullopt : std::optional<Vincolo>(it->second);
    }
    // The sample stream alone (228 with 2, 4 or 5) writes nothing; with a
    // target (3) it moves the valve, as the ramp move of 225 does.
    if (var == 228 && op != QLatin1Char('3'))
        return std::nullopt;
    if (op != QLatin1Char('1'))
        return Vincolo::FuoriServizio;
    if (var == kVarCalibrazione)
        return frmMain::instance()->CalibrazioneInCorso() ? Vincolo::Libero : Vincolo::FuoriServizio;
    if (Arresto(var) && testo.size() >= 9 && testo.mid(5, 4).toUInt(&ok, 16) == 0 && ok)
        return Vincolo::Libero;
    if (GeneratoreOnde(var))
        return Vincolo::Scrittura;
    const auto it = kAltaVelocita.find(var);
    return it == kAltaVelocita.end() ? Vincolo::FuoriServizio : it->second;
}

std::optional<Cancello::Vincolo> Cancello::ComandoHart(int comando, int parametro, bool calibrazioneInCorso)
{
    // The trend stream started with a move to the trend window's target.
    if (comando == kHartFlussoConMossa && parametro == 1)
        return Vincolo::FuoriServizio;
    if (comando == kHartCalibrazione && calibrazioneInCorso)
        return Vincolo::Libero;
    if (kHartLetture.count(comando))
        return std::nullopt;
    const auto it = kHart.find(comando);
    return it == kHart.end() ? Vincolo::FuoriServizio : it->second;
}

std::vector<Cancello::Voce> Cancello::Voci()
{
    std::vector<Voce> voci;
    for (const auto& [var, v] : kAltaVelocita)
        voci.push_back({HexWord(var) + QLatin1Char('1') + HexWord(1), -1, 0, v});
    for (const auto& [var, v] : kLettureComando)
        voci.push_back({HexWord(var) + QLatin1Char('0'), -1, 0, v});
    voci.push_back({HexWord(kVarCalibrazione) + QLatin1Char('1') + HexWord(0), -1, 0, Vincolo::FuoriServizio});
    for (const int var : {258, 259, 299}) {
        voci.push_back({HexWord(var) + QLatin1Char('1') + HexWord(0), -1, 0, Vincolo::Libero});
        voci.push_back({HexWord(var) + QLatin1Char('1') + HexWord(1), -1, 0, Vincolo::FuoriServizio});
    }
    voci.push_back({HexWord(300) + QLatin1Char('1') + HexWord(50), -1, 0, Vincolo::Scrittura});
    voci.push_back({HexWord(225) + QLatin1Char('2') + HexWord(5000) + HexWord(10), -1, 0, Vincolo::FuoriServizio});
    voci.push_back({HexWord(228) + QLatin1Char('3') + HexWord(5000), -1, 0, Vincolo::FuoriServizio});
    for (const auto& [cmd, v] : kHart)
        voci.push_back({QString(), cmd, 0, v});
    voci.push_back({QString(), kHartFlussoConMossa, 1, Vincolo::FuoriServizio});
    return voci;
}
