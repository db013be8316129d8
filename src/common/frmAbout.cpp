/*
 * Builds one window of version boxes and hands that same window to every caller of instance(). The
 * constructor lays out a grid whose rows come from one lambda, each with a label, a read-only box
 * and, for some rows, a second box that starts hidden. The boxes are public pointers, so their
 * text can be filled in from outside; only the HART revision gets its text here.
 */
#include "common/frmAbout.h"

#include <QGridLayout>

frmAbout* frmAbout::instance()
{
    // The window is created at the first call, so the QApplication must exist by then. It has no
    // parent, and its texts last from one showing to the next.
    static frmAbout* window = new frmAbout;
    return window;
}

frmAbout::frmAbout(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("Info"));
    auto* grid = new QGridLayout(this);
    LbTitle = new QLabel(this);
    LbTitle->setObjectName(QStringLiteral("LbTitle"));
    LbTitle->setAlignment(Qt::AlignCenter);
    QFont bold = LbTitle->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    LbTitle->setFont(bold);
    grid->addWidget(LbTitle, 0, 0, 1, 3);
    int row = 1;
    // Creates one grid row and stores the new widgets through the given addresses. A null file
    // leaves column 2 empty. The row counter is captured by reference, so seven calls fill rows 1
    // to 7 and the OK button lands in row 8.
    auto box = [&](const QString& label, QLineEdit** own, QLineEdit** file, QLabel** labelOut = nullptr) {
        auto* l = new QLabel(label, this);
        if (labelOut)
            *labelOut = l;
        *own = new QLineEdit(this);
        (*own)->setReadOnly(true);
        (*own)->setMinimumWidth(120);
        grid->addWidget(l, row, 0);
        grid->addWidget(*own, row, 1);
        if (file) {
            *file = new QLineEdit(this);
            (*file)->setReadOnly(true);
            (*file)->hide();
            grid->addWidget(*file, row, 2);
        }
        ++row;
    };
    box(QStringLiteral(" YV SW Version"), &txtYVVersion, &txtYVVersionFile);
    box(QStringLiteral(" YVlib SW Version"), &txtYVlibVersion, nullptr);
    box(QStringLiteral(" DSP SW Version"), &TSwDsp, &TSwDspFile);
    box(QStringLiteral(" HC12 SW Version"), &TSwHc12, &TSwHc12File);
    box(QStringLiteral(" PLD SW Version"), &TSwPld, nullptr);
    box(QStringLiteral(" HART Revision"), &THARTRevision, nullptr, &LbHARTRevision);
    box(QStringLiteral(" Device Revision"), &TDeviceRevision, nullptr, &LbDeviceRevision);
    THARTRevision->setText(QStringLiteral("6.0"));
    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    grid->addWidget(cmdOK, row, 1);
}
