/*
 * Collects the settings for a generated series of steps and passes them on as texts. The
 * constructor builds the boxes, ties each to a clsPar holding its limits, format and start value,
 * then fills in the texts it was given. Pressing the button gathers the boxes into a
 * StepTable::Generatore and hands it to the Genera callback; the steps themselves are not computed
 * here.
 */
#include "diagnostics/FrmStepGen.h"
#include "diagnostics/clsPar.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

FrmStepGen::FrmStepGen(const StepTable::Generatore& valori, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Automatic Step Generation"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint & ~Qt::WindowMinMaxButtonsHint);
    auto* v = new QVBoxLayout(this);
    auto* g = new QGridLayout;
    v->addLayout(g);
    auto riga = [&](int r, const QString& testo, const QString& unita) {
        auto* box = new QLineEdit(this);
        // Read-only stops direct typing, so a change goes through the parameter dialog and its
        // limits.
        box->setReadOnly(true);
        box->setAlignment(Qt::AlignRight);
        box->setToolTip(QStringLiteral("Double click to edit"));
        g->addWidget(new QLabel(testo, this), r, 0);
        g->addWidget(box, r, 1);
        g->addWidget(new QLabel(unita, this), r, 2);
        return box;
    };
    TStartPos = riga(0, QStringLiteral("Start Point"), QStringLiteral("%"));
    TNSteps = riga(1, QStringLiteral("Number of Steps"), QString());
    TEndPos = riga(2, QStringLiteral("End Point"), QStringLiteral("%"));
    TTRamp = riga(3, QStringLiteral("Step Ramp Time [sec]"), QStringLiteral("s"));
    TCollTime = riga(4, QStringLiteral("Wait Time [sec]"), QStringLiteral("s"));
    CkAndeRit = new QCheckBox(QStringLiteral("Up and Down"), this);
    v->addWidget(CkAndeRit);
    CmdStepGenerate = new QPushButton(QStringLiteral("Generate"), this);
    v->addWidget(CmdStepGenerate);
    connect(CmdStepGenerate, &QPushButton::clicked, this, &FrmStepGen::CmdStepGenerate_Click);
    // The boxes must exist by now, since their pointers are copied into the table there;
    // MostraCampi in turn needs m_Campi filled.
    InizializzaCampi();
    MostraCampi(valori);
    resize(371, 225);
}

void FrmStepGen::InizializzaCampi()
{
    struct Def {
        const char* nome;
        QLineEdit* box;
        float inf, sup, inizio;
        const char* formato;
    };
    // One row for each slot of m_Campi, in the same order. The loop runs to the size of m_Campi,
    // so a new field needs both a row here and a larger array.
    const Def defs[] = {{"Start Point", TStartPos, 0, 100, 0, "0.00"},
                        {"Number Of Steps", TNSteps, 1, 100, 10, "0"},
                        {"End Point", TEndPos, 0, 100, 100, "0.00"},
                        {"Step Ramp Time [sec]", TTRamp, 0, 100, 0, "0.00"},
                        {"Wait Time [sec]", TCollTime, 0, 100, 5, "0.00"}};
    for (size_t i = 0; i < m_Campi.size(); ++i) {
        // The dialog is the parent and deletes these objects; m_Campi just points to them.
        auto* p = new clsPar(this);
        p->SetVarName(QLatin1String(defs[i].nome));
        p->SetTextBox(defs[i].box);
        p->SetLimInf(defs[i].inf);
        p->SetLimSup(defs[i].sup);
        p->SetPhValue(defs[i].inizio);
        p->SetVarFormat(QLatin1String(defs[i].formato));
        p->SetFattConv(1);
        m_Campi[i] = p;
    }
}

void FrmStepGen::MostraCampi(const StepTable::Generatore& valori)
{
    // WriteVal runs before the texts are set, so the given texts are what the boxes end up
    // showing. They are not checked against the limits here.
    for (clsPar* p : m_Campi)
        p->WriteVal();
    // The texts as last used or as read from a file, which may differ from
    // the start values.
    TStartPos->setText(valori.Inizio);
    TNSteps->setText(valori.NSteps);
    TEndPos->setText(valori.Fine);
    TTRamp->setText(valori.Rampa);
    TCollTime->setText(valori.Attesa);
    CkAndeRit->setChecked(valori.AndataRitorno);
}

StepTable::Generatore FrmStepGen::Valori() const
{
    StepTable::Generatore g;
    // Texts go out as they stand, so turning them into numbers is left to the receiver.
    g.Inizio = TStartPos->text();
    g.NSteps = TNSteps->text();
    g.Fine = TEndPos->text();
    g.Rampa = TTRamp->text();
    g.Attesa = TCollTime->text();
    g.AndataRitorno = CkAndeRit->isChecked();
    return g;
}

void FrmStepGen::CmdStepGenerate_Click()
{
    // Calling an empty std::function would throw, so without a receiver the button just closes the
    // dialog.
    if (Genera)
        Genera(Valori());
    hide();
    // Sets the result to Accepted, which tells this way out from a plain close.
    accept();
}
