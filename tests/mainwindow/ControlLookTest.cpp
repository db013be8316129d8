// What a control looks like and what it says, by the device's state and
// the link, against the simulated actuator: a control greyed because it is
// locked says why where the user looks, and a box looks like one to type in
// (white) only when a double click edits it. A value the device finds, and
// a box the link does not carry, never looks editable.
#include "ConnectedStartupFixture.h"
#include "LoginSupport.h"
#include "ModalSupport.h"
#include "advanced/FrmAdvanced.h"
#include "advanced/FrmTable.h"
#include "common/Messages.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>

#include <functional>

namespace {

// White to type in, or the window's grey: read from the box as it is drawn,
// at its right end where no text stands.
bool PareModificabile(QLineEdit* b)
{
    const QImage img = b->grab().toImage();
    const QColor c = img.pixelColor(img.width() - 6, img.height() / 2);
    return c == QApplication::palette().color(QPalette::Active, QPalette::Base);
}

const QString kFuoriServizio = QStringLiteral("Changing Parameters The System Can MOVE!");
const QString kInServizio = QStringLiteral("To Change Parameters The System has to be OUT OF SERVICE");

class ControlLook : public ConnectedStartupFixture {
protected:
    void TearDown() override
    {
        FrmTable::instance()->hide();
        ConnectedStartupFixture::TearDown();
    }

    // `stato`: the device's service state as the program starts (over HART
    // it is read once, at the start).
    void Avvia(int link, int porta, int stato = 1)
    {
        ASSERT_NO_FATAL_FAILURE(AvviaFinoAiValori(link, porta, stato));
        MsgBoxTest::Clear();
    }

    // The device's service state (0 Out Of Service, 1 In Service, 2 Manual)
    // as the main window shows it, with its warning line.
    ::testing::AssertionResult Stato(int stato)
    {
        sim->setWord(66, stato);
        const QString riga = stato == 1 ? kInServizio : kFuoriServizio;
        if (!WaitFor([&] { return m->CmbStatoServ->currentIndex() == stato && m->LbWarning->text() == riga; },
                     60000))
            return ::testing::AssertionFailure()
                   << "state " << m->CmbStatoServ->currentIndex() << ", " << m->LbWarning->text().toStdString();
        return ::testing::AssertionSuccess();
    }

    // The Customer Table opened from the main window, as the user reads it.
    struct VistaTabella {
        bool aperta = false;
        bool invio = false;
        QString riga;
    };
    VistaTabella ApriTabella()
    {
        VistaTabella v;
        nellaFinestra = [&](QWidget* w) {
            auto* t = qobject_cast<FrmTable*>(w);
            if (!t)
                return;
            v = {true, t->CmdInvia->isEnabled(), t->LbDialog->text()};
            t->CmdEsc->click();
        };
        m->CmdTable->click();
        EXPECT_TRUE(WaitFor([&] { return v.aperta; }, 10000)) << "the table did not open";
        nellaFinestra = nullptr;
        return v;
    }
};

// High-speed link, the service engineer logged in: the Motor tab's found
// values, the wave generator's Start and the Customer Table, by state.
TEST_F(ControlLook, GreyedControlsSayWhyAndOnlyBoxesThatEditLookEditable)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(0, 81));
    ASSERT_TRUE(Accedi(2));
    FrmAdvanced* adv = FrmAdvanced::instance();
    m->CmdAdvanced->click();
    ASSERT_TRUE(adv->isVisible());
    const QString kZeroSpola = QStringLiteral("Start greyed until the device reports \"0-Sp. OK\".");
    struct Caso {
        const char* nome;
        int stato;     // the service state
        int parola;    // the device's status word (80 and the live record)
        bool modifica; // the parameters may be changed
        bool start;    // the generator may be started
        const char* perche; // beside Start; empty none
    };
    const Caso casi[] = {
        {"Out Of Service, no zero-spool origin", 0, 0x0101, true, false, "origin"},
        {"Out Of Service, zero-spool origin found", 0, 0x0111, true, true, ""},
        {"In Service", 1, 0x0111, false, false, "Start greyed: see the line below."},
        {"Manual", 2, 0x0111, true, true, ""},
    };
    for (const Caso& c : casi) {
        SCOPED_TRACE(c.nome);
        sim->setWord(80, c.parola);
        ASSERT_TRUE(Stato(c.stato));
        ASSERT_TRUE(WaitFor([&] { return m->OrigineOK() == ((c.parola & 0x10) != 0); }, 30000));
        adv->SSTab1->setCurrentIndex(1); // Motor
        QCoreApplication::processEvents();
        // Found by the device, never edited: greyed when locked, a value
        // (not a white box) when not.
        for (QLineEdit* b : {adv->TStep0N, adv->TStep0P}) {
            EXPECT_EQ(b->isEnabled(), c.modifica);
            EXPECT_FALSE(PareModificabile(b));
        }
        // Step0 beside them edits: white exactly when it does.
        EXPECT_EQ(adv->TStep0->isEnabled(), c.modifica);
        EXPECT_EQ(PareModificabile(adv->TStep0), c.modifica);
        EXPECT_EQ(adv->LbBloccato->text(), c.modifica ? QString() : kInServizio);
        // The ADV. SETUP boxes edit over this link.
        EXPECT_EQ(PareModificabile(m->TSogliaRall), c.modifica);
        EXPECT_TRUE(m->TSogliaRall->placeholderText().isEmpty());

        adv->SSTab1->setCurrentIndex(8); // the wave generator
        EXPECT_EQ(adv->CmdStartStop->isEnabled(), c.start);
        EXPECT_EQ(adv->LbPercheStart->text(),
                  c.perche == std::string("origin") ? kZeroSpola : QString::fromLatin1(c.perche));

        const VistaTabella t = ApriTabella();
        EXPECT_EQ(t.invio, c.modifica);
        if (!c.modifica)
            EXPECT_EQ(t.riga, kInServizio);
        else
            EXPECT_NE(t.riga, kInServizio);
    }
    adv->CmdChiudi->click();
}

// Over HART the ADV. SETUP boxes are neither read nor changed: in Manual,
// where the boxes of the link turn editable, they stay greyed and say so.
TEST_F(ControlLook, OverHartTheAdvSetupBoxesSayHartDoesNotCarryThem)
{
    ASSERT_NO_FATAL_FAILURE(Avvia(1, 82, 2));
    ASSERT_TRUE(Accedi(1));
    ASSERT_TRUE(WaitFor([&] { return m->CmbStatoServ->currentIndex() == 2 && m->LbWarning->text() == kFuoriServizio; },
                        30000))
        << m->LbWarning->text().toStdString();
    m->SSTab1->setCurrentIndex(1); // ADV. SETUP
    QCoreApplication::processEvents();
    for (QLineEdit* b : {m->TSogliaRall, m->TSogliaRallCF, m->TFattIntegrale, m->TTargetFECTInf, m->TTargetFECTSup}) {
        SCOPED_TRACE(b->objectName().toStdString());
        EXPECT_FALSE(b->isEnabled());
        EXPECT_FALSE(PareModificabile(b));
        EXPECT_TRUE(b->text().isEmpty()) << b->text().toStdString();
        EXPECT_EQ(b->placeholderText(), QStringLiteral("n.a. over HART"));
        // The words fit the box.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->placeholderText()),
                  b->contentsRect().width() - 2 * b->textMargins().left() - 4);
    }
    // A box HART carries edits in Manual and looks it.
    m->SSTab1->setCurrentIndex(0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m->TKp2P->isEnabled());
    EXPECT_TRUE(PareModificabile(m->TKp2P));
}

} // namespace
