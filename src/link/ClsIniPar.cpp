#include "link/ClsIniPar.h"
#include "common/cTimerWndLess.h"

ClsIniPar::ClsIniPar(QObject* parent)
    : QObject(parent),
      m_entries{{{156, false}, {157, false}, {111, false}, {80, false}, {66, false},
                 {118, false}, {160, false}, {143, false}, {70, false}, {800, false}}}
{
}

ClsIniPar::~ClsIniPar() = default;

void ClsIniPar::SetReadOk(int var)
{
    for (auto& e : m_entries)
        if (e.var == var)
            e.answered = true;
}

void ClsIniPar::Tick()
{
}
