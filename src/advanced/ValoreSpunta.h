#pragma once
#include <QCheckBox>

// The value of a check box as the device takes it: 1 ticked, 0 otherwise.
// A box greyed by a snapshot (which held 2, a value the device reads as off)
// goes out as 0, never as a check-state number.
inline int ValoreSpunta(const QCheckBox* box)
{
    return box && box->checkState() == Qt::Checked ? 1 : 0;
}
