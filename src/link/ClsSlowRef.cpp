#include "link/ClsSlowRef.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/frmMain.h"

#include <QLabel>

ClsSlowRef::ClsSlowRef(QObject* parent) : QObject(parent)
{
    const bool pneumatic = General::TipoAppli == 1;
    const std::array<int, 9> vars{700, 701, 705, 105, 216, pneumatic ? 207 : 507,
                                  pneumatic ? 208 : 508, 609, 850};
    for (size_t i = 0; i < vars.size(); ++i)
        m_texts[i] = HexWord(vars[i]) + QStringLiteral("0");
    RefreshVar();
}

ClsSlowRef::~ClsSlowRef() = default;

void ClsSlowRef::RefreshVar()
{
    frmMain* main = frmMain::instance();
    main->SendChar(m_texts[static_cast<size_t>(m_position)]);
    if (main->LbDebug)
        main->LbDebug->setText(QString::number(m_position));
    m_position = m_position >= 8 ? 0 : m_position + 1;
}
