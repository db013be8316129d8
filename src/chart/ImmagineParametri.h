#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The device's parameter image: a counted block of signed 16-bit words, one
// configuration parameter at each fixed position. The device writes it into
// its snapshot files and, as parameter records, into its history files; this
// program only reads it.
namespace ImmagineParametri {

// Positions of the full layout (N = 102 words, positions 0 to 101).
constexpr int kParoleComplete = 102;
enum Posizione : int {
    kProbeType = 0,
    k0CtrlSignal = 1,
    k0Position = 2,
    kCamMode = 3,
    kNumEV = 4,
    kOpzSafetySd = 5,
    kInput = 6,
    kFullSpeed = 7,
    kOnMode = 8,
    kCutOffMode = 9,
    kSpoolRangeCali = 10,
    kKp2N = 11,
    kKp2P = 12,
    kEvCfg2 = 13,
    kOpzLimInf = 14,
    kOpzLimSup = 15,
    kSoftLimInf = 16,
    kSoftLimSup = 17,
    kBandaMorta = 18,
    kOpzAnalogOutA = 19,
    kOpzAnalogOutB = 20,
    kTripsMode1 = 21, // 21 to 24: trips 1 to 4
    kPosTrip1 = 25,   // 25 to 28
    kTripEndMode1 = 29, // 29 to 32
    kTripDelay = 33,
    kPressLimMode = 34,
    kPressLim = 35,
    kPressErrEndMode = 36,
    kSignErrMode = 37,
    kSerrLimInf = 38,
    kSerrLimSup = 39,
    kSerrPos = 40,
    kSignErrEndMode = 41,
    kPowerErrMode = 42,
    kPowerLimInf = 43,
    kPowerLimSup = 44,
    kPowerErrEndMode = 45,
    kPosErrMode = 46,
    kPosErrToll = 47,
    kPosErrTime = 48,
    kPosWarnToll = 49,
    kPosWarnTime = 50,
    kFeedBackEV = 52,
    kCalibType = 53,
    kFattVP = 54,
    kFattVN = 55,
    kSecCorsaN = 56,
    kSecCorsaP = 57,
    kLanguage = 58,
    kSistemaMisura = 59,
    kLCDContrast = 60,
    kSDLTime = 61,
    kSDPreTrTime = 62,
    kProbeErrMode = 63,
    kProbeErrEndMode = 64,
    kOpzSSDSpool = 65,
    kUsrGain = 66,
    kUsrOffset = 67,
    kFattIntegrale = 68,
    kSensPos = 69,
    kBestDeadB = 70,
    kSogliaRall = 71,
    kSogliaRallCF = 72,
    kSftCutoffFactor = 74,
    kZBLTime = 75,
    kStep0 = 80,
    kStep0N = 81,
    kStep0P = 82, // its own field: it never lands on Step0
    kPosIndex = 83,
    kMinSpola = 84,
    kMaxSpola = 85,
    kStepIniziale = 86,
    kStepRegime = 87,
    kRampa = 88,
    kFrictionErrMode = 89,
    kTargetFECTInf = 97,
    kTargetFECTSup = 98,
    kSerrTime = 100,
    kPressErrTime = 101,
};

// What the trend window takes from an image: its travel-control options and
// values, its dead band (hundredths of %) and which trips are off.
struct ParametriGrafico {
    int16_t optionInf = -1;
    int16_t optionSup = -1;
    float limInf = 0;
    float limSup = 0;
    double bandaMorta = 0;
    std::array<bool, 5> tripSpento{}; // 1 to 4: the trip's mode is "Off" (2)
};

// The trend window's values from an image; none for an image of 24 words or
// fewer, which does not reach them.
std::optional<ParametriGrafico> DaImmagine(const std::vector<int16_t>& parole);

// The trip mode "Off".
constexpr int kTripModeOff = 2;

} // namespace ImmagineParametri
