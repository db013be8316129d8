#include "SimConfig.h"
#include "SimActuator.h"

namespace {

QByteArray W(int value)
{
    return SimActuator::Hex(value, 4);
}

// Writes the device confirms by sending the stored value back.
bool EchoedWrite(int var)
{
    return (var >= 108 && var <= 110) || (var >= 121 && var <= 141) || var == 156 || var == 157;
}

} // namespace

void LoadConfigVariables(SimActuator& sim)
{
    const bool pneumatic = sim.systemType() == 1;
    const int barRaw = pneumatic ? 100 : 10; // raw pressure per bar
    std::map<int, QByteArray> v;

    // Travel control, gains and limits (hundredths, tenths or thousandths as
    // the device keeps them).
    v[51] = W(0);      // on mode
    v[52] = W(1000);   // calibrated spool range
    v[53] = W(123);    // Kp stem out, tenths
    v[54] = W(110);    // Kp stem in
    v[55] = W(0x0003); // full speed both ways
    v[56] = W(10000);  // travel high, 100.00 %
    v[57] = W(0);      // travel low
    v[58] = W(1500);   // probe constant
    v[59] = W(100);
    v[60] = W(200);
    v[61] = W(300);
    v[62] = W(500);    // probe active limits
    v[63] = W(3500);
    v[64] = W(800);    // input conversion at 4 mA and 20 mA
    v[65] = W(40000);
    v[66] = W(1);      // in service
    v[67] = W(400);
    v[68] = W(0);
    v[69] = W(50);     // dead band 0.50 %
    v[70] = W(0);      // LVDT
    v[71] = W(0);      // no trip
    for (int n = 72; n <= 75; ++n)
        v[n] = W(2);   // trips off
    v[76] = W(0);
    v[77] = W(2500);
    v[78] = W(5000);
    v[79] = W(10000);
    v[81] = W(0);      // signal fail: freeze
    v[82] = W(3800);   // 3.8 mA
    v[83] = W(20500);
    v[84] = W(0);
    v[85] = W(3);      // position excess: SSD1
    v[86] = W(500);
    v[87] = W(20);
    v[88] = W(1800);   // 18.00 V
    v[89] = W(3 * barRaw);
    v[90] = W(0x0011);
    v[91] = W(0);
    v[92] = W(0);
    v[93] = W(1);
    v[94] = W(8);      // power fail: warning
    v[95] = W(8);      // pressure fail: warning
    v[96] = W(0);
    v[97] = W(0);
    v[98] = W(50);
    v[99] = W(4000);
    v[100] = W(20000);
    v[101] = W(0);
    v[102] = W(0);
    v[103] = W(0);
    v[104] = W(0);
    // 7 March 2011, 15:04:09 as seconds since 1 January 2000.
    v[105] = SimActuator::Hex(4083LL * 86400 + 15 * 3600 + 4 * 60 + 9, 8);
    v[106] = W(300);
    v[107] = W(30);
    v[108] = SimActuator::Hex(0x00000005, 8);
    v[109] = SimActuator::Hex(0x00001000, 8);
    v[110] = SimActuator::Hex(0x00100000, 8);
    v[111] = W(2);
    for (int n = 113; n <= 117; ++n)
        v[n] = W(0);
    v[119] = W(1);
    v[120] = W(1);
    // Curve: X of points 1..9 at 10 % steps, Y of points 0..10 the same.
    for (int k = 0; k <= 8; ++k)
        v[121 + k] = W((k + 1) * 1000);
    for (int k = 0; k <= 10; ++k)
        v[130 + k] = W(k * 1000);
    v[141] = W(0);
    v[142] = W(0x0005);
    v[143] = W(312);
    v[144] = W(100);
    v[145] = W(1234);
    v[146] = W(3100);  // spool maximum limit, 0..4200
    v[147] = W(0);
    v[148] = W(-3100); // spool minimum limit, -4200..0
    v[149] = W(50);
    v[150] = W(60);
    v[151] = W(105);   // 10.5 s
    v[152] = W(98);
    v[153] = W(sim.systemType());

    // Device password "KORB" + "ANE1": the lowest-numbered byte last.
    auto half = [](const char* four) {
        QByteArray w;
        for (int i = 3; i >= 0; --i)
            w += SimActuator::Hex(static_cast<unsigned char>(four[i]), 2);
        return w;
    };
    v[156] = half("KORB");
    v[157] = half("ANE1");
    v[158] = W(10);
    v[159] = W(0);
    v[160] = W(0x0102);
    v[161] = W(60);  // initial step delay, above the final one as a device requires
    v[162] = W(30);
    v[163] = W(100);
    // Pressure calibration, per sensor: three AD conversions, then three
    // target pressures (raw).
    for (int s = 0; s < 3; ++s) {
        const int base = 164 + 6 * s;
        v[base + 0] = W(500 + 10 * s);
        v[base + 1] = W(2000 + 10 * s);
        v[base + 2] = W(3500 + 10 * s);
        v[base + 3] = W(0);
        v[base + 4] = W(3 * barRaw);
        v[base + 5] = W(6 * barRaw);
    }
    v[182] = W(800);
    v[183] = W(820);
    v[184] = W(4000);
    v[185] = W(4020);
    v[186] = W(60);
    v[187] = W(250);
    v[188] = W(100);
    v[189] = W(2);
    v[190] = W(0);
    v[191] = W(0x05);
    v[192] = W(100);
    v[193] = W(0);
    v[194] = W(500);
    v[195] = W(1000);
    v[196] = W(20);
    v[197] = W(30);
    v[207] = W(1000);
    v[208] = W(2000);
    v[209] = W(0);
    v[211] = W(5);
    v[214] = W(235);
    v[215] = W(2405);
    v[216] = W(5000);
    v[217] = W(1234);
    v[218] = W(1500);
    v[219] = W(2100);
    v[224] = W(0);
    v[226] = W(2);
    v[227] = W(10);
    v[251] = W(0x0009);
    v[252] = W(2800);
    v[253] = W(10);
    v[254] = W(20);
    v[255] = W(30);
    v[256] = W(40);
    v[257] = W(6);
    v[260] = W(1);
    v[261] = W(0);
    v[262] = W(100);
    v[263] = W(512);
    v[264] = W(25);
    v[265] = W(300);
    v[266] = W(200);
    v[267] = W(2);
    v[268] = W(150);
    v[269] = W(100);
    v[270] = W(9900);
    v[271] = W(0x11);
    v[272] = W(150);
    v[273] = W(4);

    // Wave generator: elapsed time (ms, 8 digits), run state, four channels.
    v[298] = SimActuator::Hex(59560, 8);
    v[299] = W(0);
    for (int c = 0; c < 4; ++c) {
        v[300 + c] = W(1000);
        v[310 + c] = W(50);
        v[320 + c] = W(5000);
        v[330 + c] = W(10);
        v[340 + c] = W(c % 3 + 1);
        v[350 + c] = W(c % 2 == 0 ? 1 : 0);
        v[360 + c] = W(5);
        v[370 + c] = W(100);
    }
    v[400] = W(0); // no device warning
    v[503] = W(291);
    v[504] = W(3);
    v[505] = W(1000);
    v[507] = W(2048);
    v[508] = W(2047);
    v[509] = W(300);
    v[510] = W(310);
    v[511] = W(100);
    v[512] = W(900);
    v[520] = W(400);
    v[521] = W(2000);
    v[600] = W(0);
    v[609] = SimActuator::Hex(1, 2) + W(0x0123) + SimActuator::Hex(0, 2);
    v[610] = W(5);
    v[611] = W(0);
    v[614] = W(35);
    v[615] = W(12);
    v[616] = W(100);
    for (int k = 0; k <= 12; ++k)
        v[620 + k] = W(k);
    QByteArray states, results;
    for (int k = 0; k < 10; ++k) {
        states += W(k);
        results += W(100 + k);
    }
    v[633] = states;
    v[634] = results;

    for (const auto& [var, data] : v)
        if (!sim.hasVar(var))
            sim.setData(var, data);

    sim.setWriteHandler([](SimActuator& s, int var, const QByteArray& values) -> QByteArray {
        if (!EchoedWrite(var) || values.isEmpty())
            return {};
        s.rawData(var) = values;
        return SimActuator::ReplyFrame(var, values);
    });
}
