// Every list of the main window, the advanced window and the trend window
// opens with all its entries in sight, whole: no scroll arrow, no row cut
// by the popup's edge, no entry elided. Setting the service state is an
// everyday action; a popup that hides "Manual" behind an arrow is a fault.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "chart/FrmGraf.h"
#include "mainwindow/frmLogin.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

namespace {

QString Nome(const QComboBox* c)
{
    return c->objectName().isEmpty() ? QStringLiteral("an unnamed list") : c->objectName();
}

// Brings forward every tab page that holds `w`.
void MostraPagina(QWidget* w)
{
    for (QWidget* p = w; p && !p->isWindow(); p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (tabs && tabs->indexOf(p) >= 0)
            tabs->setCurrentWidget(p);
    }
}

// The width of the view a bare list of the same entries, in the same font,
// opens with: Qt makes that popup wide enough for every entry whole.
int LarghezzaNaturale(const QComboBox* c)
{
    QComboBox bare;
    bare.setFont(c->font());
    bare.setSizeAdjustPolicy(QComboBox::AdjustToContents);
    for (int i = 0; i < c->count(); ++i)
        bare.addItem(c->itemIcon(i), c->itemText(i));
    bare.show();
    QCoreApplication::processEvents();
    bare.showPopup();
    QCoreApplication::processEvents();
    const int width = bare.view()->viewport()->width();
    bare.hidePopup();
    QCoreApplication::processEvents();
    return width;
}

// What the open popup of `c` fails to show: rows out of its view, a scroll
// arrow or bar, a view narrower than the entries need.
QStringList DifettiPopup(QComboBox* c, const QString& where, int need)
{
    QStringList found;
    QAbstractItemView* v = c->view();
    QWidget* popup = v->window();
    if (!popup->isVisible())
        return {QStringLiteral("%1: %2 did not open").arg(where, Nome(c))};
    const QString list = QStringLiteral("%1: %2 (%3 entries)").arg(where, Nome(c)).arg(c->count());
    if (v->verticalScrollBar()->maximum() > 0)
        found << QStringLiteral("%1 scrolls by %2").arg(list).arg(v->verticalScrollBar()->maximum());
    // The arrows a popup menu shows above and below a list that scrolls.
    for (QWidget* child : popup->findChildren<QWidget*>()) {
        if (child->isVisible() && child->parentWidget() == popup && child != v &&
            QByteArray(child->metaObject()->className()).contains("Scroller"))
            found << QStringLiteral("%1 shows a scroll arrow").arg(list);
    }
    const QRect seen = v->viewport()->rect();
    for (int i = 0; i < c->count(); ++i) {
        const QModelIndex idx = c->model()->index(i, c->modelColumn(), c->rootModelIndex());
        const QRect row = v->visualRect(idx);
        if (row.isEmpty() || row.top() < seen.top() || row.bottom() > seen.bottom())
            found << QStringLiteral("%1: \"%2\" is not whole in the view (row %3 to %4, view %5 tall)")
                         .arg(list, c->itemText(i))
                         .arg(row.top())
                         .arg(row.bottom())
                         .arg(seen.height());
    }
    if (seen.width() < need)
        found << QStringLiteral("%1: the entries need a view %2 pixels wide, the popup gives %3")
                     .arg(list)
                     .arg(need)
                     .arg(seen.width());
    return found;
}

// Opens every list of `window` that the user can see on any of its pages,
// and reads what its popup shows.
QStringList OgniLista(QWidget* window, const QString& where)
{
    QStringList found;
    int opened = 0;
    for (QComboBox* c : window->findChildren<QComboBox*>()) {
        if (c->window() != window)
            continue;
        MostraPagina(c);
        QCoreApplication::processEvents();
        if (!c->isVisibleTo(window) || c->count() == 0)
            continue;
        const int need = LarghezzaNaturale(c);
        c->showPopup();
        QCoreApplication::processEvents();
        found << DifettiPopup(c, where, need);
        ++opened;
        c->hidePopup();
        QCoreApplication::processEvents();
    }
    if (opened == 0)
        found << QStringLiteral("%1: no list to open").arg(where);
    return found;
}

TEST(ListPopups, TheCheckSeesAShortOrNarrowPopup)
{
    // A popup one row short, and one narrower than its entries.
    QWidget w;
    auto* list = new QComboBox(&w);
    list->setObjectName(QStringLiteral("CmbProbe"));
    list->addItems({QStringLiteral("Out Of Service"), QStringLiteral("In Service"), QStringLiteral("Manual")});
    w.show();
    QCoreApplication::processEvents();
    const int need = LarghezzaNaturale(list);
    QAbstractItemView* v = list->view();

    list->showPopup();
    QCoreApplication::processEvents();
    v->window()->resize(v->window()->width(), v->window()->height() - v->sizeHintForRow(0));
    QCoreApplication::processEvents();
    const QStringList s = DifettiPopup(list, QStringLiteral("Probe"), need);
    list->hidePopup();
    EXPECT_EQ(s.filter("\"Manual\" is not whole").size(), 1) << s.join('\n').toStdString();

    list->showPopup();
    QCoreApplication::processEvents();
    v->window()->resize(need / 2, v->window()->height());
    QCoreApplication::processEvents();
    const QStringList n = DifettiPopup(list, QStringLiteral("Probe"), need);
    list->hidePopup();
    EXPECT_EQ(n.filter("the entries need").size(), 1) << n.join('\n').toStdString();

    // Untouched, the same list opens whole.
    list->showPopup();
    QCoreApplication::processEvents();
    const QStringList whole = DifettiPopup(list, QStringLiteral("Probe"), need);
    list->hidePopup();
    EXPECT_TRUE(whole.isEmpty()) << whole.join('\n').toStdString();
}

struct Collegamento {
    const char* name;
    int link; // 0 high-speed, 1 HART
    int type; // 1 pneumatic, 2 hydraulic
    int port;
};

void PrintTo(const Collegamento& c, std::ostream* os)
{
    *os << c.name;
}

class EveryListOpensWhole : public ConnectedStartupFixture, public ::testing::WithParamInterface<Collegamento> {};

TEST_P(EveryListOpensWhole, AfterTheStartUp)
{
    const Collegamento c = GetParam();
    ASSERT_TRUE(AvviaCollegato(c.link, c.type, c.port));
    ASSERT_EQ(General::MCom, c.link);
    ASSERT_TRUE(Accedi(2));
    // The lists are opened once the start-up is over: a modal wait window
    // of the start-up's read-back would close the one that is open.
    ASSERT_TRUE(MostraFinoAFineAvvio()) << "the start-up did not end";
    // The lists the start-up filled carry their entries.
    ASSERT_EQ(m->CmbStatoServ->count(), 3);
    ASSERT_EQ(m->CmbSistemaMisura->count(), 2);

    QStringList faults = OgniLista(m, QStringLiteral("frmMain"));
    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->show();
    QCoreApplication::processEvents();
    faults << OgniLista(adv, QStringLiteral("FrmAdvanced"));
    adv->hide();
    FrmGraf* graf = FrmGraf::instance();
    graf->show();
    QCoreApplication::processEvents();
    faults << OgniLista(graf, QStringLiteral("FrmGraf"));
    graf->hide();
    EXPECT_TRUE(faults.isEmpty()) << c.name << "\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(LinksAndTypes, EveryListOpensWhole,
                         ::testing::Values(Collegamento{"HighSpeedPneumatic", 0, 1, 71},
                                           Collegamento{"HighSpeedHydraulic", 0, 2, 73},
                                           Collegamento{"HartPneumatic", 1, 1, 74},
                                           Collegamento{"HartHydraulic", 1, 2, 72}),
                         [](const ::testing::TestParamInfo<Collegamento>& i) {
                             return std::string(i.param.name);
                         });

} // namespace
