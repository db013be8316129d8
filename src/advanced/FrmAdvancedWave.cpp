/*
 * Drives a four-channel wave generator from the advanced window and keeps its set-up in a text
 * file. Clicks on the wave pictures, the enable boxes and the start button each send one numbered
 * word through Scrivi, while the window's boxes and m_WaveType hold the state that a save writes
 * out. A load parses the whole file into one Canale per channel, then stops the generator, copies
 * the parsed values to the window and sends all four channels from what the window then holds.
 */
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/FileMng.h"
#include "common/General.h"
#include "common/Messages.h"
#include "mainwindow/frmMain.h"

#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QTextStream>
#include <cmath>

namespace {

// The message is the word number, a 1 and the value, in that order. Channel words are a base plus
// the channel, so the frequency of channel 2 goes to word 312.
void Scrivi(int var, int value)
{
    frmMain::instance()->SendChar(HexWord(var) + QStringLiteral("1") + HexWord(value));
}

// What a wave file holds for one channel.
struct Canale {
    bool enabledSet = false;
    int enabled = 0;
    // Stays false when the file has no readable type for the channel; the load then keeps the type
    // already in m_WaveType.
    bool typeSet = false;
    int type = 0;
    // An entry without a value leaves its box as it was when the file is applied.
    std::array<std::optional<QString>, 6> boxes; // amplitude .. step duration
};

// The order must match the box table in CaricaTestCfg, and the spelling must match what
// SalvaTestCfg writes, "Freqency" included, or saved values would not be found again.
const std::array<QString, 6> kChiavi{QStringLiteral("Amplitude = "), QStringLiteral("Freqency = "),
                                     QStringLiteral("Offset = "),    QStringLiteral("CycleNr = "),
                                     QStringLiteral("StepsNr = "),   QStringLiteral("StepDuration = ")};

// A value of the file read as a number; a text that is not one gives 0.
double NumeroFile(const QString& text)
{
    // A decimal comma is read as a point, so "12,5" gives 12.5.
    bool ok = false;
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? v : 0;
}

std::optional<int> Intero(const QString& text)
{
    bool ok = false;
    const double v = text.trimmed().replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    // The range is tested before the cast, because converting a double that an int cannot hold is
    // undefined. In the default rounding mode ties go to the even number, so "2,5" gives 2.
    if (!ok || !std::isfinite(v) || std::fabs(v) > 2147483647.0)
        return std::nullopt;
    return static_cast<int>(std::nearbyint(v));
}

// The text a box shows for a number read from the file.
QString TestoNumero(double v)
{
    return QString::number(v, 'g', 15);
}

} // namespace

bool FrmAdvanced::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonRelease) {
        for (int c = 0; c < 4; ++c)
            if (watched == WImage[c]) {
                WImage_Click(c);
                return true;
            }
    }
    if (e->type() == QEvent::MouseButtonDblClick) {
        if (auto* w = qobject_cast<QWidget*>(watched)) {
            if (w == TPassword)
                TPassword_DblClick();
            else
                ApriEditore(w);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

void FrmAdvanced::WImage_Click(int channel)
{
    // The wave's type lives in the generator: with no device it stays.
    if (frmMain::instance()->SenzaDispositivo())
        return;
    // A click steps through types 1, 2 and 3 and then starts again: 3 becomes 4, which wraps to 1.
    int32_t type = m_WaveType[static_cast<size_t>(channel)] + 1;
    if (type > 3)
        type = 1;
    m_WaveType[static_cast<size_t>(channel)] = type;
    Scrivi(340 + channel, type);
}

void FrmAdvanced::WCkEn_Click(int channel)
{
    // The user's tick, or a loaded file's change of the box: a reply that
    // ticks it is only shown.
    Scrivi(350 + channel, WCkEn[static_cast<size_t>(channel)]->isChecked() ? 1 : 0);
}

void FrmAdvanced::CmdStartStop_Click()
{
    // The button's caption serves as the state: "Start" sends 1, any other caption sends 0.
    Scrivi(299, CmdStartStop->text() == QStringLiteral("Start") ? 1 : 0);
}

void FrmAdvanced::CmdSaveCfg_Click()
{
    const QString path =
        ScegliFileSalvataggio(FrmAdvanced::instance(), QStringLiteral("WXT Format (*.wxt)"), QStringLiteral("wxt"));
    if (!path.isEmpty())
        SalvaTestCfg(path);
}

void FrmAdvanced::CmdLoadCfg_Click()
{
    const QString path = QFileDialog::getOpenFileName(FrmAdvanced::instance(), QString(), QString(),
                                                      QStringLiteral("WX Test Format (*.wxt)"));
    if (!path.isEmpty())
        CaricaTestCfg(path);
}

bool FrmAdvanced::SalvaTestCfg(const QString& path)
{
    QString text;
    for (int c = 0; c < 4; ++c) {
        const auto i = static_cast<size_t>(c);
        text += QStringLiteral("[Wave %1]\r\n").arg(c);
        text += QStringLiteral("Enabled = %1\r\n").arg(WCkEn[i]->isChecked() ? 1 : 0);
        text += QStringLiteral("Type = %1\r\n").arg(m_WaveType[i]);
        text += QStringLiteral("Amplitude = ") + TAmplitude[i]->text() + QStringLiteral("\r\n");
        text += QStringLiteral("Freqency = ") + TFrequency[i]->text() + QStringLiteral("\r\n");
        text += QStringLiteral("Offset = ") + TOffset[i]->text() + QStringLiteral("\r\n");
        text += QStringLiteral("CycleNr = ") + TNrCicli[i]->text() + QStringLiteral("\r\n");
        text += QStringLiteral("StepsNr = ") + TNrSteps[i]->text() + QStringLiteral("\r\n");
        text += QStringLiteral("StepDuration = ") + TStepDuration[i]->text() + QStringLiteral("\r\n");
        text += QStringLiteral("\r\n");
    }
    // QSaveFile writes to a temporary file and replaces the target at commit, so a failed save
    // leaves an earlier file of that name intact.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text.toLatin1()) < 0 || !f.commit()) {
        MsgBoxMessage(QStringLiteral("The test configuration could not be saved to ") + path + QStringLiteral("."),
                      48, General::TitoloApplicazione);
        return false;
    }
    return true;
}

bool FrmAdvanced::CaricaTestCfg(const QString& path)
{
    // Returns false so that a failed check can show its reason and leave the load in one
    // statement.
    auto refuse = [&path](const QString& why) {
        MsgBoxMessage(QStringLiteral("The test configuration ") + path + QStringLiteral(" was not loaded: ") + why,
                      48, General::TitoloApplicazione);
        return false;
    };
    // The generator speaks the high-speed link only.
    if (General::MCom != 0)
        return false;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return refuse(QStringLiteral("the file cannot be read."));

    // The whole file is checked before anything is sent or shown.
    std::array<Canale, 4> canali;
    // Lines ahead of the first "[Wave" header count for channel 0.
    int c = 0;
    int lineNo = 0;
    QTextStream in(&f);
    while (!in.atEnd()) {
        QString line = in.readLine();
        ++lineNo;
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.startsWith(QStringLiteral("[Wave "))) {
            // One character is read as the channel, so "[Wave 2]" selects 2; a header without a
            // digit there selects 0.
            const QChar d = line.size() > 6 ? line.at(6) : QChar();
            c = d.isDigit() ? d.digitValue() : 0;
            if (c > 3)
                return refuse(QStringLiteral("line %1 names a channel other than 0 to 3.").arg(lineNo));
            continue;
        }
        Canale& ch = canali[static_cast<size_t>(c)];
        if (line.startsWith(QStringLiteral("Enabled = "))) {
            const auto v = Intero(line.mid(10));
            if (!v)
                continue;
            if (*v < 0 || *v > 2)
                return refuse(QStringLiteral("line %1 holds an enable value other than 0, 1 or 2.").arg(lineNo));
            ch.enabledSet = true;
            ch.enabled = *v;
        } else if (line.startsWith(QStringLiteral("Type = "))) {
            if (const auto v = Intero(line.mid(7))) {
                ch.typeSet = true;
                ch.type = *v;
            }
        } else {
            for (size_t k = 0; k < kChiavi.size(); ++k)
                if (line.startsWith(kChiavi[k])) {
                    // A key with unreadable text puts 0 in its box, unlike a missing key, which
                    // leaves the box alone.
                    ch.boxes[k] = TestoNumero(NumeroFile(line.mid(kChiavi[k].size())));
                    break;
                }
        }
    }
    f.close();

    // Stop the generator, then apply and send the channels.
    Scrivi(299, 0);
    const std::array<std::array<QLineEdit*, 4>*, 6> boxes{&TAmplitude, &TFrequency, &TOffset,
                                                          &TNrCicli,   &TNrSteps,   &TStepDuration};
    for (size_t i = 0; i < 4; ++i) {
        const Canale& ch = canali[i];
        if (ch.typeSet)
            m_WaveType[i] = ch.type;
        for (size_t k = 0; k < boxes.size(); ++k)
            if (ch.boxes[k])
                (*boxes[k])[i]->setText(*ch.boxes[k]);
    }
    for (int i = 0; i < 4; ++i) {
        // The file's enable goes to the generator where it changes the box;
        // a box already so sends nothing.
        QCheckBox* box = WCkEn[static_cast<size_t>(i)];
        const bool on = canali[static_cast<size_t>(i)].enabled != 0;
        if (box->isChecked() != on) {
            // setChecked does not emit clicked, so the send is called explicitly.
            box->setChecked(on);
            WCkEn_Click(i);
        }
        SetWImage(i);
    }
    // The limits apply to the number sent, not to the text in the box. A frequency of 0 is raised
    // to 0.01 and goes out as 1; an amplitude of 12.5 goes out as 1250.
    auto valore = [](QLineEdit* b, double lo, double hi, double factor) {
        double v = NumeroFile(b->text());
        v = std::clamp(v, lo, hi);
        return static_cast<int>(RoundHalfEven(v * factor));
    };
    // The values are read back from the boxes, so a channel or key absent from the file is sent as
    // the window shows it. The generator stays stopped afterwards; CmdStartStop_Click starts it.
    for (int i = 0; i < 4; ++i) {
        const auto k = static_cast<size_t>(i);
        Scrivi(340 + i, m_WaveType[k]);
        Scrivi(300 + i, valore(TAmplitude[k], 0, 100, 100));
        Scrivi(310 + i, valore(TFrequency[k], 0.01, 10, 100));
        Scrivi(320 + i, valore(TOffset[k], 0, 100, 100));
        Scrivi(330 + i, valore(TNrCicli[k], 0, 30000, 1));
        Scrivi(360 + i, valore(TNrSteps[k], 0, 1000, 1));
        Scrivi(370 + i, valore(TStepDuration[k], 0.01, 300, 100));
    }
    return true;
}
