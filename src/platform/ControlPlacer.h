#pragma once
#include <QGridLayout>
#include <QLabel>
#include <QString>
#include <QWidget>

// Lays controls out on a page in a grid of `columns` caption and control
// pairs, row by row. Check boxes, options, buttons and frames carry their
// own caption; every other control gets a caption label on its left.
class ControlPlacer {
public:
    explicit ControlPlacer(int columns) : m_columns(columns) {}

    // Starts a new page: the following controls go into its grid.
    void begin(QWidget* page);
    // Places `w` (named `name`) in the next cell of the current page, with
    // `caption` (the name when empty) on its left; returns that caption label,
    // or nullptr for a control that carries its own caption.
    QLabel* place(QWidget* w, const QString& name, const QString& caption = QString());
    // Ends the page: the rows keep to the top.
    void end();
    // The current page's grid, for controls laid out by hand.
    QGridLayout* grid() const { return m_grid; }

private:
    int m_columns;
    QWidget* m_page = nullptr;
    QGridLayout* m_grid = nullptr;
    int m_cell = 0;
};
