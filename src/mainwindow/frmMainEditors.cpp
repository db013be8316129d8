// The double-click editors of the main window's numeric parameter boxes.
#include "common/Conversions.h"
#include "common/General.h"
#include "mainwindow/EditorTable.h"
#include "mainwindow/FrmSendPar.h"
#include "mainwindow/frmMain.h"
#include "platform/DoppioClic.h"

void frmMain::CreaEditoriNumerici()
{
    for (QLineEdit* box : EditorTable::Caselle(this)) {
        const int trip = [&] {
            for (int i = 1; i <= 4; ++i)
                if (TPosTrip[static_cast<size_t>(i)] == box)
                    return i;
            return 0;
        }();
        if (trip)
            SuDoppioClic(box, [this, trip] { TPosTrip_DblClick(trip); });
        else
            SuDoppioClic(box, [this, box] { EditaParametro(box); });
    }
}

void frmMain::TPosTrip_DblClick(int trip)
{
    if (trip >= 1 && trip <= 4)
        EditaParametro(TPosTrip[static_cast<size_t>(trip)]);
}

void frmMain::EditaParametro(QLineEdit* box)
{
    auto e = EditorTable::Per(box);
    if (!e || (e->soloAltaVelocita && General::MCom == 1))
        return;
    // Refused before the dialog opens: the value could not be sent. So with
    // no device, or a silent one, with the one word (a parameter file shown
    // on the high-speed link takes the value without one).
    if (RegistrazioneBloccaModifiche() || ModificaSenzaDispositivo())
        return;
    if (General::MCom == 1) {
        // A HART write carries its whole group, taken from the boxes: the
        // members without a value are read from the device first. A failed
        // read is reported by the link; the dialog opens all the same.
        const auto letture = EditorTable::LettureHart(box);
        for (const auto& [comando, parametro] : letture)
            HARTRunRequest(comando, parametro);
        // Limits and captions that hang on other values follow the reply.
        if (!letture.empty())
            e = EditorTable::Per(box);
    }
    if (e)
        EditaConImpostazioni(box, *e);
}

void frmMain::EditaConImpostazioni(QLineEdit* box, const EditorTable::Impostazioni& e)
{
    FrmSendPar* d = FrmSendPar::instance();
    d->LbErr->setVisible(false);
    d->LbNomePar->setText(e.nome);
    d->LimInf = e.limInf;
    d->LimSup = e.limSup;
    d->FatMolt = e.fatMolt;
    d->FatSlider = e.fatSlider;
    d->FormatStr = e.formato;
    d->lNumPar = e.numPar;
    d->lNumPar2 = e.numPar2;
    if (!e.suggerimento.isEmpty()) {
        d->LbErr->setText(e.suggerimento);
        d->LbErr->setVisible(true);
    }
    d->TParGen->setText(box->text());
    d->HARTsetcmd = e.hartCmd;
    d->HARTparcmd = e.hartPar;
    // The settings the device takes whatever its service state need only a
    // device that told its type and state; the rest an idle valve too.
    d->Richiede = SoloConLogin(box) ? Cancello::Vincolo::Scrittura : Cancello::Vincolo::FuoriServizio;
    d->Mostra();

    // Cancel unloads the dialog: what it left is read from the one in use.
    const FrmSendPar* dopo = FrmSendPar::instance();
    if (dopo->Ok != -1)
        return;
    if (General::OrigineDati == 2) {
        // Nothing went to the device on the high-speed link: the value
        // waits in the box for the next upload.
        box->setText(dopo->TParGen->text());
        return;
    }
    if (General::MCom != 0)
        return; // the HART reply has already filled the group's boxes
    // The box shows the device's value, not the one typed: once the device
    // acknowledges a write, the variable is read back and decoded into it.
    // A write the queue gives up on is forgotten and leaves the box alone.
    for (const int32_t var : {e.numPar, e.numPar2})
        if (var != 0)
            AttendiConferma(var, [this, var] { SendChar(HexWord(var) + QStringLiteral("0")); });
}
