/*
 * Shows the problems found before an upload and turns the user's decision into UploadOpt. The
 * caller fills ListPar and sets bUploadEnabled before Mostra; showing the window runs Attivazione,
 * which clears the choice and sets the buttons to suit the list. A button stores its number and
 * hides the window, which ends exec. Closing by the title bar or Escape leaves the 0 set at
 * activation. Under the test hook the window is not shown, so Mostra activates it by hand and
 * clicks a button itself.
 */
#include "mainwindow/FrmVfyUpload.h"
#include "common/Messages.h"
#include "device/UploadVars.h"

#include <QHBoxLayout>
#include <QStyle>
#include <algorithm>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

// Each line of the list as tall as its text wrapped at the list's width:
// a line reads whole, however long, without a sideways scroll.
class RigaACapo : public QStyledItemDelegate {
public:
    // The list is also the parent, so it deletes the delegate.
    explicit RigaACapo(QListWidget* lista) : QStyledItemDelegate(lista), m_lista(lista) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // The option passed in does not yet hold the item's text; initStyleOption fills it from
        // the index.
        QStyleOptionViewItem o = option;
        initStyleOption(&o, index);
        // The room a line has: the viewport less the item's own margins.
        const int margine = 2 * (m_lista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, &o, m_lista) + 1);
        // A viewport of 600 with a style margin of 2 leaves 600 - 2 * (2 + 1) = 594. The floor of
        // 40 keeps a usable width while the list is very narrow.
        const int larghezza = std::max(40, m_lista->viewport()->width() - margine);
        // The height of 100000 is only room to wrap in; the rectangle returned has the height the
        // text really takes.
        const QRect r = o.fontMetrics.boundingRect(QRect(0, 0, larghezza, 100000),
                                                   Qt::TextWordWrap | Qt::AlignLeft, o.text);
        return {larghezza, r.height() + 4};
    }

private:
    QListWidget* m_lista;
};

} // namespace

FrmVfyUpload* FrmVfyUpload::instance()
{
    static FrmVfyUpload* window = new FrmVfyUpload;
    return window;
}

FrmVfyUpload::FrmVfyUpload(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Upload"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);

    Label2 = new QLabel(QStringLiteral("Error List:"), this);
    ListPar = new QListWidget(this);
    ListPar->setObjectName(QStringLiteral("ListPar"));
    ListPar->setMinimumSize(620, 220);
    ListPar->setWordWrap(true);
    ListPar->setTextElideMode(Qt::ElideNone);
    ListPar->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lays the lines out again at each resize, so their heights follow the new width.
    ListPar->setResizeMode(QListView::Adjust);
    ListPar->setItemDelegate(new RigaACapo(ListPar));
    Label2->setBuddy(ListPar);
    CmdUpload1 = new QPushButton(QStringLiteral("Upload only valid parameters"), this);
    CmdUpload2 = new QPushButton(QStringLiteral("Set invalid parameters to default values and retry"), this);
    CmdCancel = new QPushButton(QStringLiteral("Exit and correct errors"), this);
    CmdUpload1->setObjectName(QStringLiteral("CmdUpload1"));
    CmdUpload2->setObjectName(QStringLiteral("CmdUpload2"));
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(CmdUpload1);
    buttons->addWidget(CmdUpload2);
    buttons->addWidget(CmdCancel);
    buttons->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(ListPar, 1);
    body->addLayout(buttons);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Label2);
    top->addLayout(body);

    connect(CmdUpload1, &QPushButton::clicked, this, &FrmVfyUpload::CmdUpload1_Click);
    connect(CmdUpload2, &QPushButton::clicked, this, &FrmVfyUpload::CmdUpload2_Click);
    connect(CmdCancel, &QPushButton::clicked, this, &FrmVfyUpload::CmdCancel_Click);
}

void FrmVfyUpload::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    Attivazione();
}

void FrmVfyUpload::Attivazione()
{
    // Reset before anything else, so an earlier choice cannot pass for the answer to this list.
    UploadOpt = 0;
    // Each check opens on its first line, from its left edge.
    ListPar->doItemsLayout();
    // Scrolling follows the layout above, as line heights depend on the viewport's present width.
    ListPar->horizontalScrollBar()->setValue(0);
    ListPar->scrollToTop();
    // Uploading is ruled out whatever the list holds, so only the exit stays enabled.
    if (!bUploadEnabled) {
        CmdUpload1->setText(QStringLiteral("Upload only valid parameters"));
        CmdUpload1->setEnabled(false);
        CmdUpload2->setEnabled(false);
        CmdCancel->setText(QStringLiteral("Exit"));
    } else if (ListPar->count() > UploadVars::NumParNonCaricati) {
        // Some lines go beyond those NumParNonCaricati accounts for: with 5 lines and a count of
        // 3, two are left, and both uploads are offered. With 3 and 3 the last branch applies.
        CmdUpload1->setText(QStringLiteral("Upload only valid parameters"));
        CmdUpload1->setEnabled(true);
        CmdUpload2->setEnabled(true);
        CmdCancel->setText(QStringLiteral("Exit and correct errors"));
    } else {
        // An empty list ends here too: nothing is left to set to defaults, so the second button is
        // off.
        CmdUpload1->setText(QStringLiteral("Upload"));
        CmdUpload1->setEnabled(true);
        CmdUpload2->setEnabled(false);
        CmdCancel->setText(QStringLiteral("Exit"));
    }
    CmdUpload2->setText(QStringLiteral("Set invalid parameters to default values and retry"));
    CmdCancel->setEnabled(true);
}

int FrmVfyUpload::Mostra()
{
    // exec reaches Attivazione through showEvent, so it is not called here.
    if (!MsgBoxTest::Enabled()) {
        exec();
        return UploadOpt;
    }
    Attivazione();
    // The first line stands for the whole list in the record; an empty list has no item 0 to read.
    MsgBoxTest::Record({ListPar->count() ? ListPar->item(0)->text() : QString(), 0, windowTitle(), QString(), true});
    const int answer = MsgBoxTest::TakeAnswer(0);
    // Answers other than 1 and 2 mean the exit.
    QPushButton* button = answer == 1 ? CmdUpload1 : answer == 2 ? CmdUpload2 : CmdCancel;
    // click() does nothing on a disabled button, so the exit is pressed in its place.
    if (!button->isEnabled())
        button = CmdCancel;
    button->click();
    return UploadOpt;
}

void FrmVfyUpload::CmdUpload1_Click()
{
    // Stored before hide(), which ends exec and lets Mostra return the value; the other two
    // handlers keep this order.
    UploadOpt = 1;
    hide();
}

void FrmVfyUpload::CmdUpload2_Click()
{
    UploadOpt = 2;
    hide();
}

void FrmVfyUpload::CmdCancel_Click()
{
    UploadOpt = 0;
    hide();
}
