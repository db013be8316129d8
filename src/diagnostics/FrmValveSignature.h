#pragma once
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/clsPar.h"

// "Valve Diagnostic": the valve signature test. The actuator goes to the
// start input at full speed, then to the end input and back at the speed of
// the stroke time while the trend window records; the result is shown in
// the valve-signature view, the outward and the return stroke in two
// colours.
class FrmValveSignature : public FrmTestBase {
    Q_OBJECT
public:
    static FrmValveSignature* instance();

    QLineEdit* TIStart = nullptr;
    QLineEdit* TIEnd = nullptr;
    QLineEdit* TVelLimit = nullptr;
    clsPar* ParInizio = nullptr;
    clsPar* ParFine = nullptr;
    clsPar* ParTempoCorsa = nullptr;

    int32_t TipoTest() const override { return 2; }
    void ScriviDatiTest(QTextStream& file) override;
    void CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato) override;
    bool SaveTestReport(const QString& path, QString* errore = nullptr) override;
    void CmdGraph_Click() override;

    // Targets after clamping, nominal speed and the colours of the strokes.
    float PosizioneInizio = 0;
    float PosizioneFine = 0;
    float VelocitaAttesa = 0;
    uint8_t ColoreAndata = 0;
    uint8_t ColoreRitorno = 1;
    void CalcolaPosizioni();
    bool InPosizioneInizio() const { return InPosizione(PosizioneInizio); }
    bool InPosizioneFine() const { return InPosizione(PosizioneFine); }
    bool VerificaParametri() override;

    // Waits beyond which a stroke that has moved but not arrived ends the
    // test (ms, on top of the stroke time for the strokes).
    static inline int64_t AttesaMassimaArrivo = 60000;

protected:
    bool AvviaTest() override;
    void FermaTest() override;
    void InterrompiTest() override;
    void CicloTest() override;
    QString TestoInterrotto() const override { return QStringLiteral("Valve Signature Aborted"); }
    QString TestoOK() const override { return QStringLiteral("Valve Signature Test OK"); }
    QString DomandaStop() const override { return QStringLiteral("Stop Valve Signature ?"); }
    QString NomeTest() const override { return QStringLiteral("Valve Signature"); }
    QString TitoloReport() const override { return QStringLiteral("Valve Signature"); }
    QString PrefissoReport() const override { return QStringLiteral("Valve Signature "); }
    void ImpostaVistaReport() override;

private:
    explicit FrmValveSignature(QWidget* parent = nullptr);
    static bool InPosizione(float target);
    void Muovi(const clsPar* target, bool rampa);
    void Stallo(const QString& testo);
};
