#include "platform/DoppioClic.h"

#include <QEvent>
#include <QObject>
#include <QWidget>

namespace {

class FiltroDoppioClic : public QObject {
public:
    FiltroDoppioClic(QWidget* widget, std::function<void()> handler)
        : QObject(widget), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::MouseButtonDblClick) {
            // A filter sees the events of a disabled widget too: a locked
            // box must not open its editor.
            auto* w = qobject_cast<QWidget*>(watched);
            if (w && !w->isEnabled())
                return true;
            if (m_handler)
                m_handler();
            return true;
        }
        return QObject::eventFilter(watched, e);
    }

private:
    std::function<void()> m_handler;
};

} // namespace

void SuDoppioClic(QWidget* widget, std::function<void()> handler)
{
    if (!widget)
        return;
    widget->installEventFilter(new FiltroDoppioClic(widget, std::move(handler)));
}
