/*
 * Turns device words and wave settings into what the window shows. The two word setters spread
 * bits over check boxes, the reverse of GetValCutOffMode and GetValFullSpeed. Wave types are
 * stored per channel, indexes 0 to 3, and SetWImage draws from the stored type, so the type has to
 * be set before it is called. It ends in CalcolaDurata, which picks its formula by the same stored
 * type.
 */
#include "advanced/FrmAdvanced.h"
#include "mainwindow/frmMain.h"

#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <cmath>

namespace {

// A box's text as a number, "," or "." as decimal separator; 0 when it is
// not a number.
double NumeroDaTesto(const QLineEdit* box)
{
    if (!box)
        return 0;
    bool ok = false;
    const double v = box->text().trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

// The picture of wave type 1 (a sine period), 2 (a square pulse) or
// 3 (a staircase).
QPixmap ImmagineOnda(int type)
{
    QPixmap pm(48, 24);
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::blue, 2));
    QPainterPath path;
    switch (type) {
    case 1:
        path.moveTo(2, 12);
        // The period spans 44 pixels. y grows downward, so the minus makes the first half wave
        // rise: x = 13 gives a sine of 1 and y = 3.
        for (int x = 2; x <= 46; ++x)
            path.lineTo(x, 12 - 9 * std::sin((x - 2) * 2 * M_PI / 44));
        break;
    case 2:
        path.moveTo(2, 20);
        path.lineTo(12, 20);
        path.lineTo(12, 4);
        path.lineTo(36, 4);
        path.lineTo(36, 20);
        path.lineTo(46, 20);
        break;
    default:
        path.moveTo(2, 21);
        // A pass draws a tread 11 wide and a riser 5 high: k = 0 goes to (13, 21) and (13, 16), k
        // = 3 ends at (46, 1).
        for (int k = 0; k < 4; ++k) {
            path.lineTo(2 + 11 * (k + 1), 21 - 5 * k);
            path.lineTo(2 + 11 * (k + 1), 21 - 5 * (k + 1));
        }
        break;
    }
    p.drawPath(path);
    return pm;
}

} // namespace

void FrmAdvanced::CreaConfig()
{
    // The duration labels stand under the channel boxes (FrmAdvanced.cpp).
}

void FrmAdvanced::SetValFullSpeed(int32_t word)
{
    CkFullSpeed[0]->setChecked(word & 1);
    CkFullSpeed[1]->setChecked(word & 2);
}

// Word 0x85 checks boxes 0 and 2 and keeps 0x80 aside. Bits 4 and 5 belong to boxes of the main
// window.
void FrmAdvanced::SetValCutOffMode(int32_t word)
{
    for (int i = 0; i < 4; ++i)
        CkCutoffMode[i]->setChecked(word & (1 << i));
    auto* m = frmMain::instance();
    m->CkCutoffMode[4]->setChecked(word & (1 << 4));
    m->CkCutoffMode[5]->setChecked(word & (1 << 5));
    // Bits no box shows are kept for the next time the word is built.
    m_bitCutOffNascosti = word & ~0x3F;
}

void FrmAdvanced::WaveType(int i, int32_t type)
{
    if (i >= 0 && i < 4)
        m_WaveType[i] = type;
}

int32_t FrmAdvanced::WaveType(int i) const
{
    return (i >= 0 && i < 4) ? m_WaveType[i] : 0;
}

void FrmAdvanced::SetWImage(int i)
{
    if (i < 0 || i >= 4)
        return;
    const int32_t type = m_WaveType[i];
    // An unknown type leaves the previous picture and the visible boxes as they are.
    if (type < 1 || type > 3)
        return;
    WImage[i]->setPixmap(ImmagineOnda(type));
    const bool steps = type == 3;
    TAmplitude[i]->setVisible(!steps);
    TFrequency[i]->setVisible(!steps);
    TNrSteps[i]->setVisible(steps);
    TStepDuration[i]->setVisible(steps);
    CalcolaDurata(i);
}

void FrmAdvanced::CalcolaDurata(int i)
{
    if (i < 0 || i >= 4 || !LbCalcTime[i])
        return;
    const double cycles = NumeroDaTesto(TNrCicli[i]);
    double seconds = 0;
    // A staircase cycle counts its steps twice: 5 steps of 1.5 s over 10 cycles give 5 * 2 * 1.5 *
    // 10 = 150 s, shown as "2m 30s".
    if (m_WaveType[i] == 3) {
        seconds = std::nearbyint(NumeroDaTesto(TNrSteps[i]) * 2 * NumeroDaTesto(TStepDuration[i]) * cycles);
    } else {
        const double f = NumeroDaTesto(TFrequency[i]);
        // Written as a negation so that NaN is refused along with zero and negative values before
        // the division.
        if (!(f > 0)) {
            LbCalcTime[i]->clear();
            return;
        }
        seconds = std::floor(cycles / f);
    }
    // A wave shorter than one second was floored to 0 and clears the label here.
    if (!(seconds > 0) || seconds > 2147483647.0) {
        LbCalcTime[i]->clear();
        return;
    }
    const qint64 s = static_cast<qint64>(seconds);
    const qint64 hours = s / 3600, rest = s % 3600;
    QString text;
    if (hours > 0)
        text += QString::number(hours) + QStringLiteral("h ");
    // Once hours are written the minutes follow even when zero: 3605 s gives "1h 0m 5s".
    if (hours > 0 || rest / 60 > 0)
        text += QString::number(rest / 60) + QStringLiteral("m ");
    text += QString::number(rest % 60) + QStringLiteral("s");
    LbCalcTime[i]->setText(text);
}
