/*
 * Polls a fixed table of variables on a timer through the main window; SetReadOk flags the
 * answered ones, and the timer stops once a full cycle finds all flagged.
 */
#include "link/ClsIniPar.h"
#include "common/Conversions.h"
#include "common/cTimerWndLess.h"
#include "mainwindow/frmMain.h"

ClsIniPar::ClsIniPar(QObject* parent)
    : QObject(parent),
      m_entries{{{156, false}, {157, false}, {111, false}, {80, false}, {66, false},
                 {118, false}, {160, false}, {143, false}, {70, false}, {800, false}}},
      m_timer(new cTimerWndLess(this))
{
    connect(m_timer, &cTimerWndLess::Timer, this, &ClsIniPar::Tick);
    m_timer->setInterval(kIntervalMs);
    m_timer->setEnabled(true);
}

ClsIniPar::~ClsIniPar() = default;

void ClsIniPar::SetReadOk(int var)
{
    for (auto& e : m_entries)
        if (e.var == var) {
            e.answered = true;
            return;
        }
}

void ClsIniPar::Tick()
{
    if (m_position < static_cast<int>(m_entries.size()))
        frmMain::instance()->SendChar(HexWord(m_entries[static_cast<size_t>(m_position)].var) +
                                      QStringLiteral("0"));
    ++m_position;
    // Positions 1 to 9 are mid-cycle; 10 means the last entry was requested in this same tick,
    // just before the flags are judged.
    if (m_position <= 9)
        return;
    m_readComplete = true;
    for (const auto& e : m_entries)
        m_readComplete = m_readComplete && e.answered;
    // A new cycle requests answered variables too; their flags stay set, so replies may come
    // cycles apart.
    if (m_readComplete)
        m_timer->setEnabled(false);
    else
        m_position = 0;
}
