// The counters and life statistics of the diagnostic window: "Download" on
// either link, the HART sequence and the shared display rules.
#include "advanced/FrmAdvanced.h"
#include "common/Conversions.h"
#include "common/General.h"
#include "device/DisplayFormat.h"
#include "mainwindow/frmMain.h"
#include "records/ArchivioEventi.h"
#include "records/FrmDiagno.h"

void FrmDiagno::CmdDownload_Click()
{
    // The counters shown stay until a download can replace them.
    if (DownloadRifiutato(QStringLiteral("Counter download")))
        return;
    PulisciContatori();
    // Partial until the download reads its last value; the mark waits for
    // its end.
    ContatoriDaLeggere = true;
    SegnaContatoriParziali(false);
    if (General::MCom == 1)
        DownloadContatoriHart();
    else
        frmMain::instance()->SendChar(HexWord(2100) + QStringLiteral("0"));
}

bool FrmDiagno::DownloadRifiutato(const QString& operazione)
{
    // A data recording takes the live values that a download would keep
    // from coming: the recording would have a hole that nothing tells.
    frmMain* m = frmMain::instance();
    return m->RegistrazioneBlocca(frmMain::Rifiuto::Diagnostica)
           || m->RegistrazioneDatiBlocca(frmMain::Rifiuto::Diagnostica)
           || m->FileMostratoBlocca(frmMain::Rifiuto::Diagnostica) || !m->PortaPerOperazione(operazione);
}

void FrmDiagno::PulisciContatori()
{
    for (int k = 1; k <= 42; ++k) {
        txtAllCnt[static_cast<size_t>(k)]->clear();
        txtAllDt[static_cast<size_t>(k)]->clear();
    }
    for (QLineEdit* box : {TTotaldm, TinService, T0_1, T1_25, T25_50, T50_75, T75_99, T99_100, TempMin,
                           TempMax, TempMed, dPMax1, dPMax2, dPMax3, dPMax4, dPMin1, dPMin2, dPMin3,
                           dPMin4})
        box->clear();
    FrmAdvanced::instance()->TKStepsM->clear();
    FrmAdvanced::instance()->TKSteps->clear();
}

void FrmDiagno::DownloadContatoriHart()
{
    frmMain* m = frmMain::instance();
    m->IniziaOperazione(3);
    // Another operation started meanwhile, or "Close", ends the sequence
    // before its next request.
    auto fermato = [this, m] { return FlagExit || !m->DownloadDiagno; };
    bool ok = true;
    const int tipo = General::TipoAppli;
    if (tipo == 1 || tipo == 2) {
        for (int p = 1; p <= 42 && ok && !fermato(); ++p) {
            if (tipo == 2 && p >= 34 && p <= 39)
                continue; // counters a hydraulic actuator does not have
            ok = m->HARTRunRequest(214, p);
        }
    }
    for (int p = 1; p <= 6 && ok && !fermato(); ++p)
        ok = m->HARTRunRequest(215, p);
    if (ok && !fermato())
        ok = m->HARTRunRequest(216, 0) && m->HARTRunRequest(217, 1) && m->HARTRunRequest(217, 2) &&
             m->HARTRunRequest(218, 0);
    // The motor step counts were emptied with the rest: a pneumatic
    // actuator's stepper motor reports them with 219, as the high-speed
    // link does with 2102 and 2103.
    if (ok && !fermato() && tipo == 1)
        ok = m->HARTRunRequest(219, 0);
    if (ok && !fermato())
        ContatoriDaLeggere = false;
    m->FineOperazione(3);
}

void FrmDiagno::MostraContatore(int k, double count, double serial)
{
    if (k < 1 || k > 42)
        return;
    txtAllCnt[static_cast<size_t>(k)]->setText(DisplayFormat::Plain(count));
    // A negative serial: no date was read for this counter.
    if (serial >= 0 && (serial > 0 || count > 0))
        txtAllDt[static_cast<size_t>(k)]->setText(ArchivioEventi::TestoDataOra(serial));
    else
        txtAllDt[static_cast<size_t>(k)]->clear();
}

QLineEdit* FrmDiagno::BoxBanda(int band) const
{
    QLineEdit* const boxes[6] = {T0_1, T1_25, T25_50, T50_75, T75_99, T99_100};
    return band >= 1 && band <= 6 ? boxes[band - 1] : nullptr;
}

QString FrmDiagno::FormatDiagUM(int kind, int unit, double value, bool convert)
{
    const bool pneumatico = General::TipoAppli == 1;
    if (kind == 0) {
        if (unit == 0) {
            LblTemperature->setText(QStringLiteral("TEMPERATURE (C)"));
            return DisplayFormat::Fixed(value, 1);
        }
        if (unit == 1) {
            LblTemperature->setText(QStringLiteral("TEMPERATURE (F)"));
            return DisplayFormat::Fixed(convert ? value * 1.8 + 32 : value, 1);
        }
        LblTemperature->setText(QStringLiteral("TEMPERATURE (?)"));
        return QString();
    }
    if (kind == 1) {
        if (unit == 0) {
            lblDeltaPressure->setText(QStringLiteral("Max Delta Pressure (bar)"));
            return DisplayFormat::Fixed(value, pneumatico ? 2 : 1);
        }
        if (unit == 1) {
            lblDeltaPressure->setText(QStringLiteral("Max Delta Pressure (PSI)"));
            return DisplayFormat::Fixed(convert ? value * 14.503774389728312 : value, pneumatico ? 1 : 0);
        }
        lblDeltaPressure->setText(QStringLiteral("Max Delta Pressure (?)"));
        return QString();
    }
    return QString();
}
