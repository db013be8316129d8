// Every window as its user sees it: no visible control shows its internal
// name or stands without the caption it needs, no text is cut, no caption
// stands beside a hidden box, dialogs look like dialogs and every window
// fits a 1280 x 720 work area.
#include "ConnectedStartupFixture.h"
#include "SimActuator.h"
#include "SimHart.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmEVCfg.h"
#include "advanced/FrmDigOutCfg.h"
#include "common/Didascalie.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "chart/FrmCfgRec.h"
#include "chart/FrmTest.h"
#include "diagnostics/FrmLegenda.h"
#include "diagnostics/FrmRtf.h"
#include "diagnostics/FrmStepResponse.h"
#include "diagnostics/FrmStepResponseDebug.h"
#include "diagnostics/FrmTestFreq.h"
#include "diagnostics/FrmTestLog.h"
#include "diagnostics/FrmValveSignature.h"
#include "mainwindow/FrmAlertSav.h"
#include "mainwindow/FrmSendStr.h"
#include "records/FrmDiagno.h"
#include "common/FrmAlertAct.h"
#include "chart/FrmGraf.h"
#include "advanced/FrmTable.h"
#include "advanced/FrmCaliPress.h"
#include "advanced/FrmWarMsg.h"
#include "advanced/FrmAlertSetEv.h"
#include "advanced/FrmSendPwd.h"
#include "advanced/FrmDbgFE.h"
#include "advanced/FrmDbgSD.h"
#include "mainwindow/FrmOpzErrMode.h"
#include "mainwindow/FrmOpzEV.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmChPwd.h"
#include "mainwindow/FrmSendPar.h"
#include "common/frmAbout.h"
#include "link/FrmDbgCom.h"
#include "link/FrmSelezione.h"
#include "link/FrmWaitAutoID.h"
#include "mainwindow/FrmAlertCal.h"
#include "mainwindow/FrmVfyUpload.h"
#include "mainwindow/FrmWait.h"
#include "mainwindow/frmMain.h"
#include "mainwindow/frmOK.h"
#include "platform/ChartPicture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScreen>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <tuple>

namespace {

// How a failing control is named: its name, or its text and its frame.
QString NomeControllo(const QWidget* w)
{
    QString n = QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ');
    if (!w->objectName().isEmpty())
        return n + w->objectName();
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    else if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    n += QStringLiteral("\"%1\"").arg(text);
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty() || qobject_cast<const QGroupBox*>(p)) {
            const auto* g = qobject_cast<const QGroupBox*>(p);
            n += QStringLiteral(" in %1").arg(g && !g->title().isEmpty() ? g->title() : p->objectName());
            break;
        }
    return n;
}

int Larghezza(const QFontMetrics& fm, const QString& text)
{
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, fm.horizontalAdvance(line));
    return width;
}

// A button's caption as drawn: "&" marks the shortcut and is not shown.
QString TestoMostrato(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The room a control gives its text, and the room its text needs, both in
// the control's own font; -1 when the control shows no text of its own.
std::pair<int, int> SpazioTesto(QWidget* w)
{
    const QFontMetrics fm(w->font());
    QStyle* st = w->style();
    if (auto* l = qobject_cast<QLabel*>(w)) {
        if (l->text().isEmpty() || l->wordWrap() || Qt::mightBeRichText(l->text()) ||
            !l->pixmap().isNull())
            return {-1, 0};
        const int room = l->contentsRect().width() - 2 * std::max(0, l->margin()) -
                         std::max(0, l->indent());
        // A label with a buddy shows its "&" as an underline.
        return {room, Larghezza(fm, l->buddy() ? TestoMostrato(l->text()) : l->text())};
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (e->displayText().isEmpty())
            return {-1, 0};
        QStyleOptionFrame opt;
        opt.initFrom(e);
        opt.lineWidth = e->hasFrame() ? st->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
        QRect r = st->subElementRect(QStyle::SE_LineEditContents, &opt, e);
        r = r.marginsRemoved(e->textMargins());
        return {r.width() - 4, fm.horizontalAdvance(e->displayText())}; // 2 pixels each side
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        const QString text = TestoMostrato(b->text());
        if (text.isEmpty() || qobject_cast<QToolButton*>(w))
            return {-1, 0};
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        int need = fm.horizontalAdvance(text);
        if (!b->icon().isNull())
            need += b->iconSize().width() + 4;
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QCheckBox*>(w))
            element = QStyle::SE_CheckBoxContents;
        else if (qobject_cast<QRadioButton*>(w))
            element = QStyle::SE_RadioButtonContents;
        else if (!qobject_cast<QPushButton*>(w))
            return {-1, 0};
        return {st->subElementRect(element, &opt, b).width(), need};
    }
    return {-1, 0};
}

// Reaches a list's style option as the list paints itself.
struct OpzioniLista : QComboBox {
    using QComboBox::initStyleOption;
};

// The widest item of a list that does not fit its edit field, as the list
// draws its current item there (one pixel kept free on either side), in the
// list's own font: the room, the need and the item; room -1 when all fit.
std::tuple<int, int, QString> VoceTagliata(QComboBox* c)
{
    if (c->count() == 0 && c->placeholderText().isEmpty())
        return {-1, 0, QString()};
    QStyleOptionComboBox opt;
    (c->*(&OpzioniLista::initStyleOption))(&opt);
    const int room =
        c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width() - 2;
    const QFontMetrics fm(c->font());
    // The text shown while nothing is chosen stands in the same field.
    int need = c->placeholderText().isEmpty() ? 0 : fm.horizontalAdvance(c->placeholderText());
    QString widest = c->placeholderText();
    for (int i = 0; i < c->count(); ++i) {
        int w = fm.horizontalAdvance(c->itemText(i));
        if (!c->itemIcon(i).isNull())
            w += c->iconSize().width() + 4;
        if (w > need) {
            need = w;
            widest = c->itemText(i);
        }
    }
    if (need <= room)
        return {-1, 0, QString()};
    return {room, need, widest};
}

// Every visible control of the window whose text does not fit it, on every
// page of every tab set, at the size the window is shown with.
// Runs `esamina` on the window as it shows, then once on each visible page
// of every tab set; each tab set is left on the page it showed.
void OgniPagina(QWidget* window, const std::function<void()>& esamina)
{
    esamina();
    for (QTabWidget* t : window->findChildren<QTabWidget*>()) {
        const int keep = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (t->isTabVisible(i)) {
                t->setCurrentIndex(i);
                esamina();
            }
        }
        t->setCurrentIndex(keep);
    }
}

QStringList TestiTagliati(QWidget* window, const QString& windowName)
{
    QStringList found;
    auto esamina = [&] {
        if (window->layout())
            window->layout()->activate();
        QCoreApplication::processEvents();
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window) || w->window() != window)
                continue;
            const auto [room, need] = SpazioTesto(w);
            if (room >= 0 && need > room)
                found << QStringLiteral("%1: %2 needs %3 pixels for its text, has %4")
                             .arg(windowName, NomeControllo(w))
                             .arg(need)
                             .arg(room);
            if (auto* c = qobject_cast<QComboBox*>(w)) {
                const auto [spazio, serve, voce] = VoceTagliata(c);
                if (spazio >= 0)
                    found << QStringLiteral("%1: %2 needs %3 pixels for its item \"%4\", has %5")
                                 .arg(windowName, NomeControllo(c))
                                 .arg(serve)
                                 .arg(voce)
                                 .arg(spazio);
            }
        }
    };
    OgniPagina(window, esamina);
    found.removeDuplicates();
    return found;
}

bool Casella(const QWidget* w)
{
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w);
}

// Captions left beside nothing: a label tied to a hidden box, or a row of a
// frame whose boxes are all hidden while a label of it still shows.
QStringList DidascalieOrfane(QWidget* window, const QString& windowName)
{
    QStringList found;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        if (l->isVisibleTo(window) && l->buddy() && !l->buddy()->isVisibleTo(window))
            found << QStringLiteral("%1: %2 stands beside the hidden %3")
                         .arg(windowName, NomeControllo(l), NomeControllo(l->buddy()));
    }
    for (QGridLayout* g : window->findChildren<QGridLayout*>()) {
        for (int r = 0; r < g->rowCount(); ++r) {
            bool boxes = false, shown = false;
            QLabel* caption = nullptr;
            for (int c = 0; c < g->columnCount(); ++c) {
                QLayoutItem* item = g->itemAtPosition(r, c);
                QWidget* w = item ? item->widget() : nullptr;
                if (!w)
                    continue;
                int row, col, rs, cs;
                g->getItemPosition(g->indexOf(w), &row, &col, &rs, &cs);
                if (row != r || rs != 1)
                    continue; // a control that spans rows belongs to none of them
                if (!qobject_cast<QLabel*>(w)) {
                    boxes = boxes || Casella(w);
                    shown = shown || w->isVisibleTo(window);
                } else if (auto* l = qobject_cast<QLabel*>(w); l && l->isVisibleTo(window) && !caption) {
                    caption = l;
                }
            }
            // Boxes sharing a cell count too: one of them shown is enough.
            for (int i = 0; i < g->count(); ++i) {
                int row, col, rs, cs;
                g->getItemPosition(i, &row, &col, &rs, &cs);
                QWidget* w = g->itemAt(i)->widget();
                if (row == r && rs == 1 && w && Casella(w)) {
                    boxes = true;
                    shown = shown || w->isVisibleTo(window);
                }
            }
            if (boxes && !shown && caption)
                found << QStringLiteral("%1: %2 stands in a row whose boxes are all hidden")
                             .arg(windowName, NomeControllo(caption));
        }
    }
    found.removeDuplicates();
    return found;
}

// The smallest outer size the window can be given: shrunk as far as it
// lets itself be, its frame counted as far as the platform tells it (not at
// all offscreen, so at least a title bar is added).
QSize MinimoConCornice(QWidget* w)
{
    if (w->layout())
        w->layout()->activate();
    const QSize keep = w->size();
    w->resize(1, 1);
    QSize inner = w->size();
    if (w->minimumSize().isNull())
        inner = inner.expandedTo(w->minimumSizeHint());
    const QRect outer = w->frameGeometry();
    const QRect in = w->geometry();
    w->resize(keep);
    return inner + QSize(std::max(0, outer.width() - in.width()),
                         std::max(30, outer.height() - in.height()));
}

// What a window takes of the screen: its frame, and a title bar above it
// where the window system has not framed it (offscreen).
QRect Ingombro(const QWidget* w)
{
    QRect r = w->frameGeometry();
    if (r.top() == w->geometry().top())
        r.setTop(r.top() - 30);
    return r;
}

std::string Testo(const QRect& r)
{
    return QStringLiteral("%1 x %2 at %3, %4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

// What a person would read as a fault: a text that is the control's internal
// name, or a caption that is missing.
QStringList DifettiVisibili(QWidget* window)
{
    QStringList found;
    auto esamina = [&] {
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(window))
                continue;
            const QString name = w->objectName();
            auto difetto = [&](const QString& text) {
                found << QStringLiteral("%1 %2 shows \"%3\"")
                             .arg(QString::fromLatin1(w->metaObject()->className()),
                                  name.isEmpty() ? QStringLiteral("(unnamed)") : name, text);
            };
            if (auto* l = qobject_cast<QLabel*>(w)) {
                if (!name.isEmpty() && l->text() == name)
                    difetto(l->text());
            } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
                // The arrows of a tab bar or a tool bar carry a picture.
                auto* tb = qobject_cast<QToolButton*>(w);
                const bool picture = !b->icon().isNull() || (tb && tb->arrowType() != Qt::NoArrow);
                if ((b->text().trimmed().isEmpty() && !picture) || b->text() == name)
                    difetto(b->text());
            } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
                if (g->title().trimmed().isEmpty() || g->title() == name)
                    difetto(g->title());
            } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
                for (int i = 0; i < t->count(); ++i) {
                    const QString text = t->tabText(i);
                    if (t->isTabVisible(i) &&
                        ((text.trimmed().isEmpty() && t->tabIcon(i).isNull()) ||
                         text == t->widget(i)->objectName()))
                        difetto(text);
                }
            }
        }
    };
    OgniPagina(window, esamina);
    found.removeDuplicates();
    return found;
}

TEST(WindowWalk, FindsAControlShowingItsNameOrLackingItsCaption)
{
    // The check itself must see the faults it is there for.
    QWidget w;
    auto* ok = new QLabel(QStringLiteral("Position"), &w);
    ok->setObjectName(QStringLiteral("LbPos"));
    auto* named = new QLabel(QStringLiteral("TPos"), &w);
    named->setObjectName(QStringLiteral("TPos"));
    auto* frame = new QGroupBox(&w);
    frame->setObjectName(QStringLiteral("FrTuning"));
    auto* tabs = new QTabWidget(&w);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("PageCfg"));
    tabs->addTab(new QWidget, QStringLiteral("GRAPH"));
    tabs->addTab(page, QStringLiteral("PageCfg"));
    // A fault on a page that is not the current one is found all the same.
    auto* hidden = new QCheckBox(QString(), page);
    hidden->setObjectName(QStringLiteral("CkHidden"));
    auto* gone = new QPushButton(QStringLiteral("CmdGone"), &w);
    gone->setObjectName(QStringLiteral("CmdGone"));
    gone->hide();
    const QStringList d = DifettiVisibili(&w);
    EXPECT_EQ(d.size(), 4) << d.join('\n').toStdString();
    for (const char* n : {"TPos", "FrTuning", "PageCfg", "CkHidden"})
        EXPECT_EQ(d.filter(QString::fromLatin1(n)).size(), 1) << n;
    EXPECT_TRUE(d.filter("CmdGone").isEmpty()) << "a hidden control is nobody's sight";
    EXPECT_TRUE(d.filter("LbPos").isEmpty());
}

// The program's windows. A window laid out by its own module joins this list
// with one line.
struct Finestra {
    const char* name;
    std::function<QWidget*()> make;
};

const Finestra kFinestre[] = {
    {"frmMain", [] { return static_cast<QWidget*>(frmMain::instance()); }},
    {"FrmSelezione", [] { return static_cast<QWidget*>(new FrmSelezione); }},
    {"FrmSelezioneType",
     [] {
         auto* d = new FrmSelezione;
         d->FrameSistema->show();
         return static_cast<QWidget*>(d);
     }},
    {"FrmWait", [] { return static_cast<QWidget*>(FrmWait::instance()); }},
    {"frmOK", [] { return static_cast<QWidget*>(frmOK::instance()); }},
    {"frmAbout", [] { return static_cast<QWidget*>(frmAbout::instance()); }},
    {"FrmDbgCom", [] { return static_cast<QWidget*>(FrmDbgCom::instance()); }},
    {"FrmAlertAct", [] { return static_cast<QWidget*>(FrmAlertAct::instance()); }},
    {"FrmAlertCal", [] { return static_cast<QWidget*>(FrmAlertCal::instance()); }},
    {"FrmVfyUpload", [] { return static_cast<QWidget*>(FrmVfyUpload::instance()); }},
    {"FrmTable", [] { return static_cast<QWidget*>(FrmTable::instance()); }},
    {"FrmCaliPress", [] { return static_cast<QWidget*>(FrmCaliPress::instance()); }},
    {"FrmWarMsg", [] { return static_cast<QWidget*>(FrmWarMsg::instance()); }},
    {"FrmAlertSetEv", [] { return static_cast<QWidget*>(FrmAlertSetEv::instance()); }},
    {"FrmSendPwd", [] { return static_cast<QWidget*>(FrmSendPwd::instance()); }},
    {"FrmDbgFE", [] { return static_cast<QWidget*>(FrmDbgFE::instance()); }},
    {"FrmDbgSD", [] { return static_cast<QWidget*>(FrmDbgSD::instance()); }},
    {"FrmOpzErrMode", [] { return static_cast<QWidget*>(FrmOpzErrMode::instance()); }},
    {"FrmOpzEV", [] { return static_cast<QWidget*>(FrmOpzEV::instance()); }},
    {"frmLogin", [] { return static_cast<QWidget*>(frmLogin::instance()); }},
    {"frmChPwd", [] { return static_cast<QWidget*>(frmChPwd::instance()); }},
    {"FrmSendPar", [] { return static_cast<QWidget*>(FrmSendPar::instance()); }},
    {"FrmGraf", [] { return static_cast<QWidget*>(FrmGraf::instance()); }},
    {"FrmWaitMsg",
     [] {
         auto* d = new FrmWaitMsg;
         d->lblAttivita->setText(QStringLiteral("System Auto Identification"));
         return static_cast<QWidget*>(d);
     }},
};

// Windows that the checks of size and text walk besides those above.
const Finestra kAltreFinestre[] = {
    {"FrmAdvanced", [] { return static_cast<QWidget*>(FrmAdvanced::instance()); }},
    {"FrmEVCfg", [] { return static_cast<QWidget*>(FrmEVCfg::instance()); }},
    {"FrmDigOutCfg", [] { return static_cast<QWidget*>(FrmDigOutCfg::instance()); }},
    {"FrmAlertSav", [] { return static_cast<QWidget*>(FrmAlertSav::instance()); }},
    {"FrmCfgRec", [] { return static_cast<QWidget*>(FrmCfgRec::instance()); }},
    {"FrmDiagno", [] { return static_cast<QWidget*>(FrmDiagno::instance()); }},
    {"FrmRtf", [] { return static_cast<QWidget*>(FrmRtf::instance()); }},
    {"FrmSendStr", [] { return static_cast<QWidget*>(FrmSendStr::instance()); }},
    {"FrmTest", [] { return static_cast<QWidget*>(FrmTest::instance()); }},
    {"FrmTestLog", [] { return static_cast<QWidget*>(FrmTestLog::instance()); }},
    {"FrmStepResponse", [] { return static_cast<QWidget*>(FrmStepResponse::instance()); }},
    {"FrmStepResponseDebug", [] { return static_cast<QWidget*>(FrmStepResponseDebug::instance()); }},
    {"FrmValveSignature", [] { return static_cast<QWidget*>(FrmValveSignature::instance()); }},
    {"FrmTestFreq", [] { return static_cast<QWidget*>(FrmTestFreq::instance()); }},
    {"FrmLegenda", [] { return static_cast<QWidget*>(new FrmLegenda); }},
};

// Names the case in the test's output.
void PrintTo(const Finestra& f, std::ostream* os)
{
    *os << f.name;
}

class EveryWindow : public ::testing::TestWithParam<Finestra> {};

TEST_P(EveryWindow, ShowsNoInternalNameAndNoMissingCaption)
{
    QWidget* w = GetParam().make();
    EXPECT_FALSE(w->windowTitle().trimmed().isEmpty());
    EXPECT_TRUE(DifettiVisibili(w).isEmpty()) << DifettiVisibili(w).join('\n').toStdString();
}

TEST_P(EveryWindow, DialogHasNoMinimiseOrMaximiseAndItsTitleFits)
{
    auto* d = qobject_cast<QDialog*>(GetParam().make());
    if (!d)
        GTEST_SKIP() << "not a dialog";
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(d->windowFlags() & Qt::WindowMaximizeButtonHint);
    // The title bar holds the title beside its icon and close button.
    const int width = std::max({d->width(), d->minimumWidth(), d->sizeHint().width()});
    EXPECT_GE(width, d->fontMetrics().horizontalAdvance(d->windowTitle()) + 100)
        << d->windowTitle().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindow, ::testing::ValuesIn(kFinestre),
                         [](const ::testing::TestParamInfo<Finestra>& i) {
                             return std::string(i.param.name);
                         });

// Size and text: every window of the program, shown as it opens.
class EveryWindowShown : public ::testing::TestWithParam<Finestra> {
protected:
    QWidget* Mostrata()
    {
        QWidget* w = GetParam().make();
        w->show();
        QCoreApplication::processEvents();
        return w;
    }
    void TearDown() override
    {
        GetParam().make()->hide();
        QCoreApplication::processEvents();
    }
};

TEST_P(EveryWindowShown, FitsA1280By720WorkArea)
{
    QWidget* w = Mostrata();
    const QSize least = MinimoConCornice(w);
    EXPECT_LE(least.width(), 1280) << GetParam().name;
    EXPECT_LE(least.height(), 720) << GetParam().name;
}

TEST_P(EveryWindowShown, OpensWholeOnItsScreen)
{
    QWidget* w = Mostrata();
    const QRect area = w->screen()->availableGeometry();
    EXPECT_TRUE(area.contains(Ingombro(w)))
        << GetParam().name << " takes " << Testo(Ingombro(w)) << " of " << Testo(area);
}

TEST_P(EveryWindowShown, EveryTextFitsItsControl)
{
    QWidget* w = Mostrata();
    const QStringList cut = TestiTagliati(w, QString::fromLatin1(GetParam().name));
    EXPECT_TRUE(cut.isEmpty()) << cut.join('\n').toStdString();
}

TEST_P(EveryWindowShown, NoCaptionStandsBesideAHiddenBox)
{
    QWidget* w = Mostrata();
    const QStringList orphans = DidascalieOrfane(w, QString::fromLatin1(GetParam().name));
    EXPECT_TRUE(orphans.isEmpty()) << orphans.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Program, EveryWindowShown,
                         ::testing::ValuesIn(std::begin(kFinestre), std::end(kFinestre)),
                         [](const ::testing::TestParamInfo<Finestra>& i) {
                             return std::string(i.param.name);
                         });
INSTANTIATE_TEST_SUITE_P(Others, EveryWindowShown, ::testing::ValuesIn(kAltreFinestre),
                         [](const ::testing::TestParamInfo<Finestra>& i) {
                             return std::string(i.param.name);
                         });

TEST(WindowWalk, TheTextAndCaptionChecksSeeTheirFaults)
{
    // A cut label, a cut button, a cut list item, password bullets in a
    // narrow box; a caption tied to a hidden box, and a row whose only box is
    // hidden while its untied caption shows.
    QWidget w;
    w.setObjectName(QStringLiteral("Probe"));
    auto* g = new QGridLayout(&w);
    auto* cut = new QLabel(QStringLiteral("Modulat. Valve"), &w);
    cut->setObjectName(QStringLiteral("LbCut"));
    cut->setFixedWidth(20);
    auto* fits = new QLabel(QStringLiteral("Ok"), &w);
    fits->setObjectName(QStringLiteral("LbFits"));
    auto* button = new QPushButton(QStringLiteral("Start Calibration"), &w);
    button->setObjectName(QStringLiteral("CmdCut"));
    button->setFixedWidth(30);
    auto* list = new QComboBox(&w);
    list->setObjectName(QStringLiteral("CmbCut"));
    list->addItems({QStringLiteral("Off"), QStringLiteral("Modulating Valve Unknown")});
    list->setFixedWidth(60);
    // A list sized to its items shows each of them whole.
    auto* whole = new QComboBox(&w);
    whole->setObjectName(QStringLiteral("CmbWhole"));
    whole->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    whole->addItems({QStringLiteral("Off"), QStringLiteral("Wait No Err")});
    auto* pwd = new QLineEdit(&w);
    pwd->setObjectName(QStringLiteral("TPwd"));
    pwd->setEchoMode(QLineEdit::Password);
    pwd->setText(QStringLiteral("secretsecretsecret"));
    pwd->setFixedWidth(40);
    auto* tied = new QLabel(QStringLiteral("Time"), &w);
    tied->setObjectName(QStringLiteral("LbTied"));
    auto* box = new QLineEdit(&w);
    box->setObjectName(QStringLiteral("TTime"));
    Affianca(box, tied);
    auto* untied = new QLabel(QStringLiteral("Limit"), &w);
    untied->setObjectName(QStringLiteral("LbUntied"));
    auto* box2 = new QLineEdit(&w);
    g->addWidget(cut, 0, 0);
    g->addWidget(fits, 0, 1);
    g->addWidget(button, 1, 0);
    g->addWidget(list, 1, 1);
    g->addWidget(whole, 2, 1);
    g->addWidget(pwd, 2, 0);
    g->addWidget(tied, 3, 0);
    g->addWidget(box, 3, 1);
    g->addWidget(untied, 4, 0);
    g->addWidget(box2, 4, 1);
    w.show();
    box->hide();
    box2->hide();
    QCoreApplication::processEvents();
    const QStringList t = TestiTagliati(&w, QStringLiteral("Probe"));
    EXPECT_EQ(t.size(), 4) << t.join('\n').toStdString();
    for (const char* n : {"LbCut", "CmdCut", "CmbCut", "TPwd"})
        EXPECT_EQ(t.filter(QString::fromLatin1(n)).size(), 1) << n;
    // A list is named with the item that does not fit it.
    EXPECT_EQ(t.filter("CmbCut").filter("\"Modulating Valve Unknown\"").size(), 1)
        << t.join('\n').toStdString();
    EXPECT_TRUE(t.filter("Probe:").size() == t.size()) << "each failure names its window";
    const QStringList o = DidascalieOrfane(&w, QStringLiteral("Probe"));
    EXPECT_GE(o.filter("LbTied").size(), 1) << o.join('\n').toStdString();
    EXPECT_EQ(o.filter("LbUntied").size(), 1) << o.join('\n').toStdString();
    // The helper takes the caption with its box, and brings it back.
    MostraCasella(box, false);
    EXPECT_FALSE(tied->isVisibleTo(&w));
    MostraCasella(box, true);
    EXPECT_TRUE(tied->isVisibleTo(&w));
    EXPECT_TRUE(DidascalieOrfane(&w, QStringLiteral("Probe")).filter("LbTied").isEmpty());
}

// The windows as a link and a system type leave them: the main window, the
// advanced window and the trend window after a start-up against the
// simulated actuator.
struct Configurazione {
    const char* name;
    int link; // 0 high-speed, 1 HART
    int type; // 1 pneumatic, 2 hydraulic
    int port;
};

// The parts of the main window a user must see whole at once: none cut by
// the window's edge or squeezed below its size, and no scroll bar of the
// window's own.
QStringList PartiTagliate(frmMain* m, const QString& where)
{
    QStringList found;
    auto* scroll = m->findChild<QScrollArea*>(QStringLiteral("ScrollMain"));
    if (scroll->verticalScrollBar()->maximum() > 0 || scroll->horizontalScrollBar()->maximum() > 0)
        found << QStringLiteral("%1: the pages need %2 x %3, the window gives %4 x %5")
                     .arg(where)
                     .arg(scroll->widget()->minimumSizeHint().width())
                     .arg(scroll->widget()->minimumSizeHint().height())
                     .arg(scroll->viewport()->width())
                     .arg(scroll->viewport()->height());
    const QRect seen = scroll->viewport()->rect();
    const std::pair<QWidget*, const char*> parts[] = {
        {m->menuBar(), "menu"},          {m->ToolbarMain, "toolbar"},     {m->SSTab1, "upper pages"},
        {m->LivePanel, "live panel"},    {m->SSTabMain, "lower pages"},   {m->statusBar(), "status line"}};
    for (const auto& [w, name] : parts) {
        const QRect r(w->mapTo(m, QPoint(0, 0)), w->size());
        const bool inScroll = scroll->viewport()->isAncestorOf(w);
        const QRect inView = inScroll ? QRect(w->mapTo(scroll->viewport(), QPoint(0, 0)), w->size()) : seen;
        if (!w->isVisible() || !m->rect().contains(r) || !seen.contains(inView) ||
            w->height() < w->minimumSizeHint().height() || w->width() < w->minimumSizeHint().width())
            found << QStringLiteral("%1: the %2 is not whole (%3 x %4, needs %5 x %6)")
                         .arg(where, QString::fromLatin1(name))
                         .arg(w->width())
                         .arg(w->height())
                         .arg(w->minimumSizeHint().width())
                         .arg(w->minimumSizeHint().height());
    }
    return found;
}

class WalkAfterStartup : public ConnectedStartupFixture, public ::testing::WithParamInterface<Configurazione> {};

TEST_P(WalkAfterStartup, TextsFitAndNoCaptionStandsAlone)
{
    const Configurazione c = GetParam();
    ASSERT_TRUE(AvviaCollegato(c.link, c.type, c.port));
    ASSERT_EQ(General::TipoAppli, c.type);
    ASSERT_EQ(General::MCom, c.link);
    // The service password's level 2 shows every control the engineer can
    // reach; the engineer logs in through the menu.
    ASSERT_TRUE(Accedi(2));
    // In a 1280 x 720 work area below its title bar, as on a small laptop,
    // and in a 1366 x 768 one below a task bar: every part whole, and the
    // window itself never scrolls.
    m->show();
    QStringList faults;
    const QSize least = MinimoConCornice(m);
    if (least.width() > 1280 || least.height() > 720)
        faults << QStringLiteral("frmMain: needs %1 x %2 with its title bar").arg(least.width()).arg(least.height());
    for (const QSize size : {QSize(1280, 720 - 30), QSize(1366, 705)}) {
        m->resize(size);
        QCoreApplication::processEvents();
        faults << TestiTagliati(m, QStringLiteral("frmMain"));
        faults << PartiTagliate(m, QStringLiteral("frmMain at %1 x %2").arg(size.width()).arg(size.height()));
    }
    faults << DidascalieOrfane(m, QStringLiteral("frmMain"));
    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->show();
    QCoreApplication::processEvents();
    faults << TestiTagliati(adv, QStringLiteral("FrmAdvanced"));
    faults << DidascalieOrfane(adv, QStringLiteral("FrmAdvanced"));
    adv->hide();
    // The trend window at its smallest fits the same work area; what it is
    // given beyond that does not go to the curves frame.
    FrmGraf* graf = FrmGraf::instance();
    graf->show();
    const QSize grafLeast = MinimoConCornice(graf);
    if (grafLeast.width() > 1280 || grafLeast.height() > 720)
        faults << QStringLiteral("FrmGraf: needs %1 x %2 with its title bar")
                      .arg(grafLeast.width())
                      .arg(grafLeast.height());
    graf->resize(graf->minimumSizeHint());
    QCoreApplication::processEvents();
    faults << TestiTagliati(graf, QStringLiteral("FrmGraf"));
    graf->resize(graf->width(), graf->height() + 150);
    QCoreApplication::processEvents();
    if (graf->FrGrCfg->height() != graf->FrGrCfg->sizeHint().height())
        faults << QStringLiteral("FrmGraf: the curves frame is %1 tall, its rows %2")
                      .arg(graf->FrGrCfg->height())
                      .arg(graf->FrGrCfg->sizeHint().height());
    faults << TestiTagliati(graf, QStringLiteral("FrmGraf"));
    faults << DidascalieOrfane(graf, QStringLiteral("FrmGraf"));
    graf->hide();
    // The windows whose lists the start-up fills.
    for (QWidget* w : {static_cast<QWidget*>(FrmDbgFE::instance()), static_cast<QWidget*>(FrmEVCfg::instance())}) {
        w->show();
        QCoreApplication::processEvents();
        faults << TestiTagliati(w, QString::fromLatin1(w->metaObject()->className()));
        w->hide();
    }
    EXPECT_TRUE(faults.isEmpty()) << c.name << "\n" << faults.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(LinksAndTypes, WalkAfterStartup,
                         ::testing::Values(Configurazione{"HighSpeedPneumatic", 0, 1, 61},
                                           Configurazione{"HighSpeedHydraulic", 0, 2, 62},
                                           Configurazione{"HartPneumatic", 1, 1, 63},
                                           Configurazione{"HartHydraulic", 1, 2, 64}),
                         [](const ::testing::TestParamInfo<Configurazione>& i) {
                             return std::string(i.param.name);
                         });

TEST(WindowWalk, SelectionDialogIsTitledForTheLongerOfItsTwoCaptions)
{
    // The caption is set as the dialog appears; both must fit its width.
    for (bool type : {false, true}) {
        FrmSelezione d;
        d.FrameSistema->setVisible(type);
        // Looked at as it shows, then closed.
        int width = 0;
        int needed = 0;
        UtenteModale utente(GuardaEChiude([&](QWidget*) {
            width = std::max({d.width(), d.minimumWidth(), d.sizeHint().width()});
            needed = d.fontMetrics().horizontalAdvance(d.windowTitle()) + 100;
        }));
        d.Mostra();
        EXPECT_EQ(utente.Aperte, QStringList{type ? "Select System Type" : "Select Communication"});
        EXPECT_GE(width, needed);
    }
}

TEST(WindowWalk, MainWindowOpensWholeOnA1280By800Screen)
{
    frmMain* m = frmMain::instance();
    const QSize screen(1280, 800);
    EXPECT_LE(m->width(), screen.width());
    EXPECT_LE(m->height(), screen.height());
    // Its opening size shows the first pages of both tab sets whole.
    EXPECT_GE(m->width(), m->minimumSizeHint().width());
    EXPECT_GE(m->height(), m->minimumSizeHint().height());
    EXPECT_EQ(m->SSTab1->tabText(0), "STD. SETUP");
    EXPECT_EQ(m->SSTab1->tabText(1), "ADV. SETUP");
}

TEST(WindowWalk, ATestWindowOpensWholeWhereverItWasLeft)
{
    // "Valve Diagnostic" opens whole beside a main window that stands low on
    // the screen, and again after it was left hanging off the screen's edge.
    frmMain* m = frmMain::instance();
    m->show();
    const QRect area = m->screen()->availableGeometry();
    m->move(area.left(), area.bottom() - 200);
    FrmValveSignature* vs = FrmValveSignature::instance();
    ASSERT_EQ(vs->windowTitle(), "Valve Diagnostic");
    for (const QPoint left : {QPoint(-1, -1), QPoint(area.right() - 50, area.bottom() - 50), QPoint(-300, -300)}) {
        if (left.x() != -1)
            vs->move(left);
        vs->show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(area.contains(Ingombro(vs))) << Testo(Ingombro(vs));
        vs->hide();
    }
    m->hide();
}

TEST(WindowWalk, BoxesStandInTheFramesThatHoldThem)
{
    // Other code finds a box by its frame (locking, hiding in HART mode).
    frmMain* m = frmMain::instance();
    const std::pair<QWidget*, QGroupBox*> table[] = {
        {m->TSoftLimInf, m->FrTravelControl}, {m->TBandaMorta, m->FrTuning},
        {m->TPosTrip[3], m->FrTrips},         {m->TSogliaRallCF, m->FrAdvancedTuning},
        {m->TTargetFECTSup, m->FrameFECutOff}, {m->TInpRangeH, m->FrInputs},
        {m->TLCDContrast, m->FrGeneralSettings}, {m->TSDLTime, m->FrameSD},
        {m->TPosErrTime, m->FrPositionExcessFail}, {m->TPressLimInf, m->FrPressureFail},
        {m->TPowerLimSup, m->FrPowerFail},    {m->TSerrTime, m->FrSignalFail},
        {m->CmbProbeErrEndMode, m->FrameProbeFail}, {m->txtHARTTag, m->FrmHART},
        {m->CmdEVConfig, m->FrSOV},           {m->CmdDOSetting, m->FrDigOut},
        {m->CmdDiagnostic, m->FrErrors},      {m->CmdTable, m->FrInputChar},
    };
    for (const auto& [box, frame] : table) {
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(frame->isAncestorOf(box)) << box->objectName().toStdString();
    }
    // The frames stand on the pages their tab sets name.
    EXPECT_TRUE(m->SSTab1->widget(0)->isAncestorOf(m->FrTuning));
    EXPECT_TRUE(m->SSTab1->widget(1)->isAncestorOf(m->FrameFECutOff));
    EXPECT_TRUE(m->SSTabMain->widget(1)->isAncestorOf(m->FrameSD));
    EXPECT_TRUE(m->SSTabMain->widget(2)->isAncestorOf(m->FrmHART));
    EXPECT_TRUE(m->SSTabMain->widget(3)->isAncestorOf(m->FrSignalFail));
    EXPECT_TRUE(m->SSTabMain->widget(0)->isAncestorOf(m->CkDraw[8]));
}

TEST(WindowWalk, ButtonsOpeningOtherWindowsCarryTheirTips)
{
    frmMain* m = frmMain::instance();
    const std::pair<QPushButton*, const char*> table[] = {
        {m->CmdDownload, "Download"},
        {m->CmdGraph, "Graph"},
        {m->CmdLogin, "Login"},
        {m->CmdAdvanced, "Reserved Parameters"},
        {m->CmdVS, "Valve Signature Test"},
        {m->CmdStepTest, "Step Response Test"},
        {m->CmdTestFreq, "Frequency Response Test"},
        {m->CmdEVConfig, "SOV Settings"},
        {m->CmdDOSetting, "Digital Outputs Settings"},
        {m->CmdZallVert, "Zoom All Vertical"},
    };
    for (const auto& [b, tip] : table) {
        ASSERT_NE(b, nullptr) << tip;
        EXPECT_EQ(b->toolTip(), tip);
    }
    EXPECT_EQ(m->CmdAdvanced->text(), "Korbane");
    EXPECT_EQ(m->CmdDiagnostic->text(), "History And Diagnostic");
    EXPECT_EQ(m->CmdTable->text(), "Table");
}

} // namespace

namespace {

// The vertical middle of a control in its window.
int Mezzo(const QWidget* w)
{
    return w->mapTo(w->window(), w->rect().center()).y();
}

TEST(WindowWalk, AdvancedTabsKeepEachControlOnItsOwnRow)
{
    FrmAdvanced* adv = FrmAdvanced::instance();
    adv->show();
    adv->SSTab1->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // Motor: the step count stands above the "+" and "-" buttons, beside
    // its caption, and none of them covers another.
    EXPECT_EQ(Mezzo(adv->LbDoSteps), Mezzo(adv->TPassi));
    EXPECT_LT(adv->TPassi->mapTo(adv, QPoint(0, adv->TPassi->height())).y(),
              adv->CmdPassi[0]->mapTo(adv, QPoint(0, 0)).y());
    adv->SSTab1->setCurrentIndex(4);
    QCoreApplication::processEvents();
    // 4-20 mA: each "Start Calibration" stands on the row of its box.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(Mezzo(adv->CmdCalStart4[i]), Mezzo(adv->TConv4mAOut[i])) << i;
        EXPECT_EQ(Mezzo(adv->CmdCalStart20[i]), Mezzo(adv->TConv20mAOut[i])) << i;
    }
    // P. VALVE: the two valves' calibration boxes stand under their numbers.
    QStringList heads;
    for (QLabel* l : adv->TPVM2min->parentWidget()->findChildren<QLabel*>())
        heads << l->text();
    EXPECT_TRUE(heads.contains("Valve 1") && heads.contains("Valve 2")) << heads.join(',').toStdString();
    adv->hide();
}

// Where a centred caption's text begins and ends in its window.
std::pair<int, int> TestoCentrato(const QLabel* l)
{
    const int w = QFontMetrics(l->font()).horizontalAdvance(l->text());
    const int c = l->mapTo(l->window(), l->rect().center()).x();
    return {c - w / 2, c + w / 2};
}

QLabel* Didascalia(QWidget* frame, const QString& text)
{
    for (QLabel* l : frame->findChildren<QLabel*>())
        if (l->text() == text)
            return l;
    return nullptr;
}

TEST(WindowWalk, NeighbouringCaptionsReadApart)
{
    // Two captions side by side keep a gap a reader sees: the tuning
    // columns' "Stem In" and "Stem Out" at the main window's smallest, and
    // the trend window's "Trip" before its first box "1".
    frmMain* m = frmMain::instance();
    m->show();
    m->resize(1280, 720 - 30);
    m->SSTab1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    QLabel* in = Didascalia(m->FrTuning, QStringLiteral("Stem In"));
    QLabel* out = Didascalia(m->FrTuning, QStringLiteral("Stem Out"));
    ASSERT_TRUE(in && out);
    EXPECT_GE(TestoCentrato(out).first - TestoCentrato(in).second, 6);
    m->hide();
    FrmGraf* graf = FrmGraf::instance();
    graf->show();
    QCoreApplication::processEvents();
    QLabel* trip = Didascalia(graf->FrGrCfg, QStringLiteral("Trip"));
    ASSERT_TRUE(trip);
    const int fine = trip->mapTo(graf, QPoint(0, 0)).x() +
                     QFontMetrics(trip->font()).horizontalAdvance(trip->text());
    EXPECT_GE(graf->CkT[1]->mapTo(graf, QPoint(0, 0)).x() - fine, 6);
    graf->hide();
}

} // namespace
