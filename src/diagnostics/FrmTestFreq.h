/*
 * Declares the frequency test as one variant of the common test window: overrides supply its
 * start, cycle, stop, file and report behaviour, while the private methods hold the wave and
 * positioning steps. The operator's input lives in five edit boxes, each paired with a clsPar of
 * the same name ending.
 */
#pragma once
#include "diagnostics/FrmTestBase.h"
#include "diagnostics/clsPar.h"

#include <QStringList>

// "Frequency Test": drives the actuator with the device's own wave generator
// (channel 0, wave type 1) around an offset and records the response.
class FrmTestFreq : public FrmTestBase {
    Q_OBJECT
public:
    static FrmTestFreq* instance();

    // All ten pointers start null. The two getters below read the number held by the clsPar, not
    // the text in the box, so they need those objects to exist.
    QLineEdit* TFreq = nullptr;
    QLineEdit* TAmpiezza = nullptr;
    QLineEdit* TNrCicli = nullptr;
    QLineEdit* TOffset = nullptr;
    QLineEdit* TStartTime = nullptr;
    clsPar* ParFreq = nullptr;
    clsPar* ParAmpiezza = nullptr;
    clsPar* ParNrCicli = nullptr;
    clsPar* ParOffset = nullptr;
    clsPar* ParStartTime = nullptr;

    // Must stay distinct from the other tests: a step table is saved as #TESTTYPE= 1 and a valve
    // signature as 2.
    int32_t TipoTest() const override { return 3; }
    void ScriviDatiTest(QTextStream& file) override;
    void CaricaDatiTest(QTextStream& file, int32_t& tipoTrovato) override;
    bool SaveTestReport(const QString& path, QString* errore = nullptr) override;
    bool StartTest();
    void ChiudiForm() override;
    void EvOnStatusRunning(int32_t& evento) override;
    float GetWaveAmplitude() const { return ParAmpiezza->PhValue(); }
    float GetWaveFrequency() const { return ParFreq->PhValue(); }

    bool VerificaParametri() override;
    bool LimitaPosizioneInizio();
    float PosizioneInizio = 0;

    // Static but not const, so one value serves the class and can be changed at run time.
    static inline int64_t AttesaMassimaArrivo = 60000;

protected:
    // Forwards to the public StartTest(), so both ways of starting share one path.
    bool AvviaTest() override { return StartTest(); }
    void FermaTest() override;
    void InterrompiTest() override;
    void CicloTest() override;
    QString TestoInterrotto() const override { return QStringLiteral("Freq. Test Aborted"); }
    QString TestoOK() const override { return QStringLiteral("Freq Test OK"); }
    QString DomandaStop() const override { return QStringLiteral("Stop Frequency Test ?"); }
    QString NomeTest() const override { return QStringLiteral("Frequency"); }
    QString TitoloReport() const override { return QStringLiteral("Wave Test"); }
    QString PrefissoReport() const override { return QStringLiteral("Wave Test "); }
    void SalvaTest() override;

private:
    explicit FrmTestFreq(QWidget* parent = nullptr);
    void InizializzaCampi();
    void MostraCampi();
    void Scrivi(int variabile, int32_t valore);
    bool ImpostazioneInCoda() const;
    void InviaParametriOnda();
    void MuoviAInizio();
    void AvviaOnda();
    void FermaOnda();

    // The requests that set up the generator and move to the start, queued
    // when the test starts.
    QStringList m_Impostazione;
};
