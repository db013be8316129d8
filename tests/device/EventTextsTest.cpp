/*
 * Checks the text the main window gives for an event code, normally E, the code in at least two
 * digits and a name. The name can depend on the application type, a global, so each case sets it
 * before asking and resets it afterwards.
 */
#include "common/General.h"
#include "device/EventTexts.h"
#include "mainwindow/frmMain.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    int type;
    int code;
    const char* text;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << "type" << c.type << "_code" << c.code;
}

class EventText : public ::testing::TestWithParam<Case> {};

TEST_P(EventText, IsTheCodeAndItsText)
{
    General::Reset();
    DataDef::InitNomiEventi();
    General::TipoAppli = static_cast<int16_t>(GetParam().type);
    EXPECT_EQ(frmMain::instance()->StringaErrore(GetParam().code, false),
              QString::fromUtf8(GetParam().text));
    General::Reset();
}

// Code 32 reads differently for types 1 and 2. Codes without a name keep the trailing space up to
// 119, whereas 120, 200 and -1 end after the number. 101 and 105 show no number but keep the space
// before the name.
INSTANTIATE_TEST_SUITE_P(
    Codes, EventText,
    ::testing::Values(Case{1, 0, "E00 No Errors"}, Case{1, 5, "E05 Pressure Error"},
                      Case{1, 47, "E47 Fugitive Emission Signal Low"}, Case{1, 27, "E27 "},
                      Case{1, 30, "E30 "}, Case{1, 40, "E40 "}, Case{1, 44, "E44 "},
                      Case{1, 48, "E48 "}, Case{1, 119, "E119 "}, Case{1, 120, "E120"},
                      Case{1, 200, "E200"}, Case{1, -1, "E-01"},
                      Case{1, 100, "E100 Calibration completed successfully"},
                      Case{1, 101, " System is out of service"},
                      Case{1, 105, " System startup"}, Case{1, 106, "E106 EEPROM Global Save"},
                      Case{1, 110, "E110 EEPROM 1 Vfy NOK"},
                      Case{2, 32, "E32 Prop. EV Wrong Type"},
                      Case{2, 33, "E33 Prop. EV Not Connected"}, Case{1, 32, "E32 0-Spool Error"},
                      Case{0, 33, "E33 0-Spool Searching"}));

} // namespace
