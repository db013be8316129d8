/*
 * Checks how values reach the main window: positions on two progress bars, the pressure number
 * format and the position in percent. The tests work on the one shared frmMain instance and on
 * General, so values that could affect later tests are put back.
 */
#include "common/General.h"
#include "common/MainWindowDisplay.h"
#include "mainwindow/frmMain.h"

#include <gtest/gtest.h>

namespace {

TEST(MainWindowDisplay, PositionBarsHoldTheValueWithinTheirRange)
{
    auto* m = frmMain::instance();
    m->ProgBarActPos->setRange(0, 100);
    m->ProgBarReqPos->setRange(0, 100);
    // Values are rounded (42.6 shows 43) and held within 0 to 100.
    const std::pair<double, int> cases[] = {{123.4, 100}, {-5, 0}, {42.6, 43}, {100, 100}};
    for (const auto& [value, shown] : cases) {
        SetBarPosAttuale(value);
        SetBarPosRichiesta(value);
        EXPECT_EQ(m->ProgBarActPos->value(), shown) << value;
        EXPECT_EQ(m->ProgBarReqPos->value(), shown) << value;
    }
    // The last case above left the bar at 100, which is why 100 is expected here.
    SetBarPosAttuale(std::nan(""));
    EXPECT_EQ(m->ProgBarActPos->value(), 100) << "a value the bar refuses leaves it";
}

TEST(MainWindowDisplay, PressureFormatByUnitsAndType)
{
    auto* m = frmMain::instance();
    m->CmbSistemaMisura->clear();
    m->CmbSistemaMisura->addItems({"Metric", "Imperial"});
    struct Case {
        int units;
        int type;
        const char* format;
    };
    // With no unit selected (-1) the format is that of index 0.
    const Case cases[] = {{1, 1, "0.0"}, {1, 2, "0"}, {0, 1, "0.00"}, {0, 2, "0.0"}, {-1, 1, "0.00"}};
    for (const Case& c : cases) {
        m->CmbSistemaMisura->setCurrentIndex(c.units);
        General::TipoAppli = static_cast<int16_t>(c.type);
        EXPECT_EQ(FormatoPressione(), c.format) << c.units << " " << c.type;
    }
    General::Reset();
}

TEST(MainWindowDisplay, PositionInPercent)
{
    // The field counts hundredths of a percent: 4250 means 42.5.
    frmMain::instance()->PosPerc = 4250;
    EXPECT_FLOAT_EQ(PosPercUnitaria(), 42.5f);
    frmMain::instance()->PosPerc = 0;
}

} // namespace
