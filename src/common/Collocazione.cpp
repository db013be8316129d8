#include "common/Collocazione.h"

#include <QApplication>
#include <QEvent>
#include <QMargins>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QScreen* SchermoDi(const QWidget* w)
{
    if (const QWidget* p = w->parentWidget(); p && p->window()->isVisible())
        return p->window()->screen();
    if (QScreen* s = w->screen())
        return s;
    return QGuiApplication::primaryScreen();
}

// What the window system has put around the window so far: nothing before
// it has framed the window.
QMargins CorniceNota(const QWidget* w)
{
    const QRect f = w->frameGeometry();
    const QRect g = w->geometry();
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

// What the window system adds around the window; before it has framed the
// window, a title bar is assumed.
QMargins Cornice(const QWidget* w)
{
    QMargins m = CorniceNota(w);
    if (m.top() <= 0)
        m.setTop(kBarraTitolo);
    return m;
}

bool DaCollocare(const QWidget* w)
{
    if (!w->isWindow())
        return false;
    const Qt::WindowType t = w->windowType();
    return t == Qt::Window || t == Qt::Dialog || t == Qt::Tool;
}

class Collocatore : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Show && !e->spontaneous() && o->isWidgetType()) {
            auto* w = static_cast<QWidget*>(o);
            if (DaCollocare(w))
                ApriIntera(w);
        }
        return false;
    }
};

} // namespace

QRect AreaDiLavoro(const QWidget* w)
{
    const QScreen* s = SchermoDi(w);
    return s ? s->availableGeometry() : QRect();
}

QSize MisuraInArea(const QWidget* w, QSize want)
{
    const QRect area = AreaDiLavoro(w);
    if (area.isEmpty())
        return want;
    return want.boundedTo(area.size() - QSize(0, kBarraTitolo));
}

void ApriIntera(QWidget* w)
{
    const QRect area = AreaDiLavoro(w);
    if (area.isEmpty())
        return;
    const QMargins m = Cornice(w);
    const QSize room = area.size().shrunkBy(m);
    const QSize size = w->size().boundedTo(room).expandedTo(w->minimumSize());
    if (size != w->size())
        w->resize(size);
    // Once the window exists, pos() and move() stand for its frame only as
    // far as the window system has drawn it: before it has framed the
    // window they stand for the window itself, and the frame will be drawn
    // around it where it stands. The part of the frame not drawn yet lies
    // beyond pos() and is counted here, or the title bar would end up above
    // the screen the first time the window opens.
    const QMargins nota = CorniceNota(w);
    const QPoint attesa = w->testAttribute(Qt::WA_WState_Created)
                              ? QPoint(m.left() - nota.left(), m.top() - nota.top())
                              : QPoint();
    QRect outer(w->pos() - attesa, w->size().grownBy(m));
    if (!w->testAttribute(Qt::WA_Moved)) {
        const QWidget* p = w->parentWidget() ? w->parentWidget()->window() : nullptr;
        outer.moveCenter(p && p->isVisible() ? p->frameGeometry().center() : area.center());
    }
    const int x = std::clamp(outer.left(), area.left(), std::max(area.left(), area.right() + 1 - outer.width()));
    const int y = std::clamp(outer.top(), area.top(), std::max(area.top(), area.bottom() + 1 - outer.height()));
    const QPoint pos = QPoint(x, y) + attesa;
    if (pos != w->pos() || !w->testAttribute(Qt::WA_Moved))
        w->move(pos);
}

void CollocaOgniFinestra(QApplication& app)
{
    app.installEventFilter(new Collocatore(&app));
}

void MostraDavanti(QWidget* w)
{
    if (!w)
        return;
    if (w->isMinimized())
        w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
    w->show();
    w->raise();
    w->activateWindow();
}
