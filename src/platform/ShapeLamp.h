#pragma once
#include <QColor>
#include <QWidget>

// A round lamp: a filled circle whose colour the program sets and reads.
// Until the program sets one it shows the unknown look: a lamp nobody has
// told a state is neither on nor off.
class ShapeLamp : public QWidget {
    Q_OBJECT
public:
    explicit ShapeLamp(QWidget* parent = nullptr);
    // The look of a lamp whose state is not known: grey.
    static QColor ColoreIgnoto() { return QColor(0xA0, 0xA0, 0xA0); }
    void setFillColor(const QColor& c);
    QColor fillColor() const { return m_color; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color = ColoreIgnoto();
};
