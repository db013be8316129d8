/*
 * Fills a page's grid cell by cell: begin() makes the grid and restarts the count, place() is
 * called once per control, and end() comes last, since it adds a stretch below the rows filled so
 * far.
 */
#include "platform/ControlPlacer.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

void ControlPlacer::begin(QWidget* page)
{
    m_page = page;
    m_grid = new QGridLayout(page);
    m_cell = 0;
}

QLabel* ControlPlacer::place(QWidget* w, const QString& name, const QString& caption)
{
    w->setObjectName(name);
    const int row = m_cell / m_columns;
    // Each pair takes two grid columns: with m_columns 2, cell 3 goes to row 1, caption in column
    // 2 and control in column 3.
    const int col = (m_cell % m_columns) * 2;
    const bool ownCaption = qobject_cast<QCheckBox*>(w) || qobject_cast<QPushButton*>(w) ||
                            qobject_cast<QGroupBox*>(w) || qobject_cast<QRadioButton*>(w);
    QLabel* label = nullptr;
    if (!ownCaption) {
        label = new QLabel(caption.isEmpty() ? name : caption, m_page);
        m_grid->addWidget(label, row, col);
    }
    m_grid->addWidget(w, row, col + 1);
    ++m_cell;
    return label;
}

void ControlPlacer::end()
{
    if (m_grid)
        m_grid->setRowStretch(m_grid->rowCount(), 1);
}
