/*
 * Drops layout requests to a tab set when nothing its layout depends on has changed. The filter
 * compares a fresh set of measurements with those of the last request it let through; returning
 * true swallows the event, returning false passes it on. The filter is a child of the tab set and
 * is destroyed with it.
 */
#include "platform/SchedeQuiete.h"

#include <QEvent>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>

namespace SchedeQuiete {
namespace {

// What the tab set's own layout reads: a request that finds it unchanged
// has nothing to lay out.
struct Misure {
    QSize schede, barra, barraMinima, pagine, pagineMinime;
    // No real tab count is -1, so the first request always differs and gets through.
    int numero = -1;
    int corrente = -1;
    bool operator==(const Misure&) const = default;
};

class Filtro : public QObject {
public:
    explicit Filtro(QTabWidget* schede) : QObject(schede), schede_(schede) {}

    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o != schede_ || e->type() != QEvent::LayoutRequest)
            return false;
        const Misure ora = Leggi();
        if (ora == ultime_)
            return true;
        ultime_ = ora;
        return false;
    }

private:
    Misure Leggi() const
    {
        Misure m;
        m.schede = schede_->size();
        m.barra = schede_->tabBar()->sizeHint();
        m.barraMinima = schede_->tabBar()->minimumSizeHint();
        // Direct children only, so that a stacked widget inside a page is not taken for the tab
        // set's own.
        if (auto* pile = schede_->findChild<QStackedWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            m.pagine = pile->sizeHint();
            m.pagineMinime = pile->minimumSizeHint();
        }
        m.numero = schede_->count();
        m.corrente = schede_->currentIndex();
        return m;
    }

    QTabWidget* schede_;
    Misure ultime_;
};

} // namespace

void Installa(QTabWidget* schede)
{
    if (schede)
        schede->installEventFilter(new Filtro(schede));
}

} // namespace SchedeQuiete
