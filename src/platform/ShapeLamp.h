#pragma once
#include <QColor>
#include <QWidget>

// A round lamp: a filled circle whose colour the program sets and reads.
class ShapeLamp : public QWidget {
    Q_OBJECT
public:
    explicit ShapeLamp(QWidget* parent = nullptr);
    void setFillColor(const QColor& c);
    QColor fillColor() const { return m_color; }
    QSize sizeHint() const override { return {16, 16}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_color = Qt::black;
};
