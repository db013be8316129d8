#include "SimVariables.h"

namespace SimVariables {

namespace {

QByteArray Hex(long long value, int digits)
{
    const unsigned long long mask = (1ULL << (4 * digits)) - 1;
    return QByteArray::number(static_cast<unsigned long long>(value) & mask, 16)
        .toUpper()
        .rightJustified(digits, '0');
}

QByteArray W(int value)
{
    return Hex(value, 4);
}

// Four bytes of text, the lowest-numbered byte in the last two digits.
QByteArray Bytes4(const char* four)
{
    QByteArray w;
    for (int i = 3; i >= 0; --i)
        w += Hex(static_cast<unsigned char>(four[i]), 2);
    return w;
}

} // namespace

std::map<int, QByteArray> Defaults(int systemType)
{
    const bool pneumatic = systemType != 2;
    const int factor = pneumatic ? 100 : 10; // raw pressure per bar
    std::map<int, QByteArray> t;
    auto set = [&t](int var, int value) { t[var] = W(value); };

    // Probe, control loop and travel control.
    set(51, 0);      // on mode: first entry
    set(52, 1000);   // calibrated spool range
    set(53, 25);     // Kp stem out, tenths
    set(54, 25);     // Kp stem in, tenths
    set(55, 0);      // full-speed word
    set(56, 10000);  // travel control high, hundredths of %
    set(57, 0);      // travel control low
    set(58, 100);    // probe constant
    set(59, pneumatic ? 1200 : 200); // Step0, or PWM minimum of P1
    set(60, pneumatic ? 1100 : 800); // Step0N, or PWM maximum of P1
    set(61, pneumatic ? 1300 : 200); // Step0P, or PWM minimum of P2
    set(62, 500);    // probe active limit low
    set(63, 3500);   // probe active limit high
    set(64, 800);    // input conversion at 4 mA
    set(65, 4000);   // input conversion at 20 mA
    set(66, 1);      // "In Service"
    set(67, pneumatic ? 150 : 800); // PosIndex0, or PWM maximum of P2
    set(68, 0);
    set(69, 50);     // dead band, hundredths of %
    set(70, 0);      // probe type "LVDT"
    set(71, 0);      // trip error bits
    // Trip modes a device takes: freeze, warning, off, spool.
    const int tripModes[5] = {0, 0, 8, 2, 1};
    for (int n = 1; n <= 4; ++n) {
        set(71 + n, tripModes[n]);   // trip mode
        set(75 + n, 2500 * (n - 1)); // trip position, hundredths of %
        set(112 + n, 0);             // trip acknowledge mode
    }
    set(80, 0x0101); // calibrated, parameters OK
    set(81, 1);      // signal-fail mode
    set(82, 3800);   // signal-fail limit low, thousandths of mA
    set(83, 20500);  // signal-fail limit high
    set(84, 0);      // signal-fail position
    set(85, 3);      // position-excess mode: shut down through SOV 1
    set(86, 500);    // position-excess tolerance, hundredths of %
    set(87, 5);      // position-excess time, s
    set(88, 1800);   // power-fail limit low, hundredths of V
    set(89, 2 * factor * (pneumatic ? 1 : 25)); // pressure limit: 2 bar or 50 bar
    set(90, 0);      // cut-off mode word
    set(91, 0);
    set(92, 0);
    set(93, 0);
    set(94, 8);      // power-fail mode: warning
    set(95, 8);      // pressure-fail mode: warning
    set(96, 0);      // language
    set(97, 0);      // "Metric"
    set(98, 50);     // display contrast
    set(99, 4000);   // input range low, thousandths of mA
    set(100, 20000); // input range high
    set(101, 0);     // proportional valve type
    set(102, 0);
    set(103, 0);
    set(104, 0);     // input characteristic
    t[105] = Hex(851990400LL, 8); // device clock: 2027-01-01, seconds since 2000
    set(106, 300);   // position-excess warning tolerance
    set(107, 10);    // position-excess warning time, s
    t[108] = Hex(0x00000001, 8); // digital output words
    t[109] = Hex(0x00000002, 8);
    t[110] = Hex(0x00000004, 8);
    set(111, 2);     // two SOVs
    set(117, 0);
    set(118, 527);   // DSP firmware 5.27
    set(119, 0);
    set(120, 0);
    // Characterization curve, hundredths of %: X of points 1 to 9, then Y of
    // points 0 to 10 (a straight line), then the unused index 20.
    for (int k = 0; k <= 8; ++k)
        set(121 + k, 1000 * (k + 1));
    for (int k = 0; k <= 10; ++k)
        set(130 + k, 1000 * k);
    set(141, 0);
    set(142, 0x5);   // trips 1 and 3 act when energized
    set(143, 312);   // HC12 firmware 3.12
    set(144, 100);
    set(145, 1234);  // part number
    set(146, 3100);  // spool maximum limit, 0..4200
    set(147, 0);     // chamber mode
    set(148, -3100); // spool minimum limit
    set(149, 10);
    set(150, 10);
    set(151, 50);    // stroke time stem out, tenths of s
    set(152, 50);
    set(153, systemType);
    t[156] = Bytes4("KORB"); // device password
    t[157] = Bytes4("ANE1");
    set(158, 150);
    set(159, 0);     // SPI failures
    set(160, 0x0102); // PLD firmware code
    set(161, 60);    // initial step delay (14 <= final <= initial <= 100)
    set(162, 30);    // final step delay
    set(163, 50);    // acceleration time
    // Pressure-sensor calibration: for PI, PA, PB three AD conversions, then
    // the three target pressures (0, half and full scale).
    const int fullScale = pneumatic ? 10 : 200; // bar
    for (int s = 0; s < 3; ++s) {
        set(164 + 6 * s + 0, 100);
        set(164 + 6 * s + 1, 2000);
        set(164 + 6 * s + 2, 3900);
        set(164 + 6 * s + 3, 0);
        set(164 + 6 * s + 4, fullScale * factor / 2);
        set(164 + 6 * s + 5, fullScale * factor);
    }
    set(182, 800);   // 4-20 mA outputs at 4 mA
    set(183, 800);
    set(184, 4000);  // and at 20 mA
    set(185, 4000);
    set(186, 60);    // SD-card log time, min
    set(187, 500);   // pre-trigger, hundredths of s
    set(188, 100);   // trips detection time, ms
    set(189, 3);     // probe-fail mode: shut down through SOV 1
    set(190, 0);
    set(191, 0);
    set(192, 100);   // user-position gain, hundredths
    set(193, 0);
    set(194, 10);    // signal-fail time
    set(195, 2000);  // pressure-fail time, ms
    set(196, 50);    // position-excess error time, tenths of s
    set(197, 100);   // position-excess warning time, tenths of s
    set(251, 0x0003); // SOV configuration word: SOVs 1 and 2 in running
    set(252, 3000);  // power-fail limit high, hundredths of V
    set(253, 512);   // probe feedback level
    set(254, 0);
    set(255, 0);
    set(256, 0);
    set(257, 5);     // HART revision
    set(260, 1);     // SOV feedback on
    set(261, 0);     // calibration type
    set(263, 1);     // pressure sensor position
    set(262, 10);    // integral factor
    set(263, 0);
    set(264, 30);    // best dead band
    set(265, 200);   // slow-down bands
    set(266, 200);
    set(267, 8);     // friction-fail mode: warning
    set(268, 150);   // soft cut-off factor
    set(269, 100);   // fast-exit cut-off targets
    set(270, 9900);
    set(271, 0);     // zero-bleed configuration
    set(272, 50);    // zero-bleed time, hundredths
    set(273, 4);     // input filter samples
    set(509, 500);   // PWM for 1 A on the proportional valves
    set(510, 500);
    set(511, 100);   // measured spool minimum and maximum
    set(512, 3900);
    // Fugitive emission.
    set(800, 1);
    set(801, 1);     // error mode
    set(802, 500);   // error tolerance, hundredths of %
    set(803, 300);   // warning tolerance
    set(804, 10);    // error time, s
    set(805, 5);     // warning time, s
    set(806, 0);     // acknowledge mode
    set(807, 800);   // sensor conversion at 4 mA
    set(808, 4000);  // and at 20 mA
    // Live records at rest: mid-stroke, in service, 12 mA, SOV 1 and 2 on.
    t[700] = W(0x0101) + W(1) + W(5000) + W(5000) + W(12000) + W(0) + W(0) + W(0) + W(0) + W(3);
    t[701] = W(6 * factor) + W(3 * factor) + W(3 * factor) + W(1);
    for (int s = 0; s < 3; ++s)
        t[702 + s] = W(100) + W(2000) + W(3900) + W(0) + W(fullScale * factor / 2) +
                     W(fullScale * factor) + W(2000) + W(3 * factor);
    t[705] = W(1200) + W(1180) + W(0) + W(235) + W(2400);
    t[850] = W(120) + W(127) + W(350) + W(362) + W(0) + W(1);
    return t;
}

void Carica(std::map<int, QByteArray>& table, int systemType)
{
    for (auto& [var, data] : Defaults(systemType))
        table.emplace(var, data);
}

} // namespace SimVariables
