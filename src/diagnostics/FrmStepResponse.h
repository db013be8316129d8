#pragma once
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/AnalisiStepResponse.h"
#include "diagnostics/StepTable.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <array>

class ucGrid;

// "Step Response Diagnostic": the actuator goes to a start position, then
// through a table of targets, each along its ramp and held for its wait,
// while the trend window records; every step is then analysed and the
// results fill the "Analysis" tab and the report.
class FrmStepResponse : public FrmTestBase {
    Q_OBJECT
public:
    static FrmStepResponse* instance();

    int32_t TipoTest() const override { return 1; }

    // ---- Controls of its own ----
    QPushButton* CmdNew = nullptr;
    QPushButton* CmdHelp = nullptr;
    QPushButton* CmdDebug = nullptr;
    QCheckBox* CkCiclic = nullptr;
    QLabel* LbCycleCounter = nullptr;
    ucGrid* ucGrid1 = nullptr;       // the step table
    ucGrid* ucGrid2 = nullptr;       // results of the analysis
    QPlainTextEdit* TMsgTCurve = nullptr;
    QMenu* MnuFlex = nullptr;
    QAction* MnuRInsert = nullptr;
    QAction* MnuRDelete = nullptr;
    QAction* MnuRAdd = nullptr;
    QMenu* MnuCopyToCli = nullptr;
    QAction* MnuCopy = nullptr;

    // ---- The step table and the run ----
    std::array<DatiStep, StepTable::kMaxRighe> Steps{};
    int16_t NumeroStep = 0;
    int16_t StepCorrente = 0;
    float UltimoTarget = 0;
    float PosizioneInizio = 0;
    bool ModificaAbilitata = true;

    // The generator's settings, as last generated or read from a file.
    StepTable::Generatore Generatore;

    // The table's texts (rows 1.. of ucGrid1, columns 1 to 3).
    std::vector<RigaTesti> RigheTabella() const;
    void ScriviTabella(const std::vector<RigaTesti>& righe);

    void InizializzaTabella();
    void EtichettaRighe();
    bool LeggiTabellaStep();
    void CalcolaTargetAnalisi();
    void LimitaPosizioneInizio();
    bool InPosizioneInizio() const;
    void MuoviAInizio();
    void MuoviAStep(int i);
    // The right button in the label column: which row entries are offered.
    void ApriMenuRiga(int riga, bool mostra = true);

    // ---- Analysis and results ----
    AnalisiStepResponse Analisi;
    void EseguiAnalisi();
    void PulisciAnalisi(bool bMsgTrCurve);
    void MostraRisultati();
    void DeleteResults();
    void CopiaRisultati();

    // ---- Generator, file block, report ----
    void StepGenerate(const StepTable::Generatore& g);
    void CmdNew_Click();
    void CmdHelp_Click();
    void ScriviDatiTest(QTextStream& file) override;
    void CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato) override;
    bool SaveTestReport(const QString& path, QString* errore = nullptr) override;
    void TabellaSteps();
    void TabellaSingoloRisultato(int16_t nstep);
    void TabellaRisultati();
    void ZoomSuStep(int16_t nStepReq);
    // The recorded points of curve set 0, oldest first.
    static std::vector<PuntoStep> PuntiRegistrati();

    // Shows the help viewer (tests close it).
    class FrmLegenda* Legenda = nullptr;

protected:
    bool AvviaTest() override;
    void FermaTest() override;
    void InterrompiTest() override;
    void CicloTest() override;
    bool VerificaParametri() override;
    bool CaricaTest() override;
    void CancellaRisultati() override { DeleteResults(); }
    QString TestoInterrotto() const override { return QStringLiteral("Step Response Aborted"); }
    QString TestoOK() const override { return QStringLiteral("Step Response Test OK"); }
    QString DomandaStop() const override { return QStringLiteral("Stop Step Response Test ?"); }
    QString NomeTest() const override { return QStringLiteral("Step Response"); }
    QString TitoloReport() const override { return QStringLiteral("Step Response Test"); }
    QString PrefissoReport() const override { return QStringLiteral("Step Response "); }
    void AbilitaModificaParametri(bool abilita, bool mostraModifica) override;
    void MostraControlliSviluppo() override;

private:
    explicit FrmStepResponse(QWidget* parent = nullptr);
    void AvviaCiclo();
    void RipetiCiclo();
    void ScriviDebug(const QString& testo);
    void Tabella(const StepTable::Tabella& t);
};
