// Every window as its user sees it: no visible control shows its internal
// name or stands without the caption it needs, dialogs look like dialogs and
// the main window fits the screen it is made for.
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

#include <QAbstractButton>
#include <QCheckBox>
#include <QPushButton>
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

namespace {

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
    // Each page of every tab set is looked at once.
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

TEST(WindowWalk, SelectionDialogIsTitledForTheLongerOfItsTwoCaptions)
{
    // The caption is set as the dialog appears; both must fit its width.
    for (bool type : {false, true}) {
        FrmSelezione d;
        d.FrameSistema->setVisible(type);
        FrmSelezione::SceltaPerTest = [](FrmSelezione&) {};
        d.Mostra();
        FrmSelezione::SceltaPerTest = nullptr;
        EXPECT_EQ(d.windowTitle(), type ? "Select System Type" : "Select Communication");
        const int width = std::max({d.width(), d.minimumWidth(), d.sizeHint().width()});
        EXPECT_GE(width, d.fontMetrics().horizontalAdvance(d.windowTitle()) + 100);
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
