#pragma once
#include "advanced/CurveGeometry.h"
#include "common/cLogo.h"
#include "platform/PictureBox.h"

#include <QDialog>
#include <QString>
#include <array>
#include <bitset>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;

// The characterization curve editor "Customer Table": 11 points (X the input
// signal in %, Y the requested position in %) typed into two rows of boxes or
// dragged on the drawing, a straight line between two Shift-clicked points,
// the travel-control limits of the main window and the curve as they clip
// it, the curve files, and the send to the device on either link. The boxes
// are the only store of the curve. Definition split over FrmTable.cpp (window,
// drawing, mouse), FrmTableSend.cpp (device values and send) and
// FrmTableFiles.cpp (curve files).
class FrmTable : public QDialog {
    Q_OBJECT
public:
    static FrmTable* instance();

    // ---- Controls ----
    PictureBox* PicCrv = nullptr;   // the drawing, user scale in %
    PictureBox* PicAsseX = nullptr; // caption bar under the drawing
    PictureBox* picAsseY = nullptr; // caption bar left of it
    std::array<QLineEdit*, 11> TX{};
    std::array<QLineEdit*, 11> TY{};
    QLabel* LbX = nullptr;
    QLabel* LbY = nullptr;
    QLabel* LbDialog = nullptr;
    // Says that the curve shown is not the device's, and why; hidden when
    // the device holds what the boxes show.
    QLabel* LbNonConfermata = nullptr;
    QPushButton* CmdInvia = nullptr; // "Send"
    QPushButton* CmdEsc = nullptr;   // "Close"
    QMenu* MnuFile = nullptr;
    QAction* MnuLoad = nullptr;
    QAction* MnuSave = nullptr;
    QAction* MnuTCurve = nullptr;
    // ---- end of controls ----

    // Mouse editing allowed; set by the main window's locking routine, not
    // set counts as not allowed.
    std::optional<bool> MfyPoint;
    QString LabelAsseY;
    int PuntoSelezionato = -1;
    int PuntoRetta1 = -1;
    int PuntoRetta2 = -1;
    std::array<float, 101> TeoricaX{};
    std::array<float, 101> TeoricaY{};
    int16_t NumTeorici = 0;
    CurveGeometry::CurvaLimitata Limitata; // the last clipped curve drawn
    float CorrenteMin = 4;
    float CorrenteMax = 20;

    // Enables editing and sending (the locking routine's rule: service state
    // not "In Service" and a password level above 0).
    void AbilitaModifica(bool enabled);

    // ---- Device values (FrmTableSend.cpp) ----
    // Device index 0..8: X of points 1..9; 9..19: Y of points 0..10; any
    // other index 0 (20 is the end marker).
    float GetValPunto(int index) const;
    // Shows a value ("0.00") at its index, then redraws. A value that does
    // not come from the device (a parameter file, a snapshot) makes the
    // curve shown one that no device confirmed.
    void SetValPunto(int index, float value);
    // A value the device told (its read-back, or its answer to a value
    // read): shown as SetValPunto shows it. Once the device has told every
    // value of the curve, the curve shown is the device's.
    void ValoreLetto(int index, float value);

    // Why the curve shown may not be the one the device holds; Nessuna once
    // the device confirmed it (its whole curve read, or a send ended).
    enum class NonConfermata {
        Nessuna,
        MaiLetta,          // not read from any device yet
        DaFile,            // loaded from a file
        Modificata,        // changed by the user and not sent
        InvioInCorso,      // being sent
        InvioInterrotto,   // a send that did not end
        DispositivoAndato, // read from a device that went
    };
    NonConfermata CurvaNonConfermata() const { return m_nonConfermata; }
    // Sends the value of index 0..20. Over HART the result is the request's
    // success. On the high-speed link the reply of each value sends the next;
    // index 21 is the acknowledgement of the last one: "OK" and the end of
    // the send (nothing is sent, the result is false).
    bool InviaValore(int index);
    // "Send": checks the curve, then sends it.
    void CmdInvia_Click();
    // The reason the curve may not be sent, empty when it may: every value
    // from 0 to 100 % and X increasing from point 0 to point 10.
    QString VerificaCurva() const;

    // ---- Editing ----
    void GeneraRetta(int& first, int& last);
    void DisegnaTabella();
    // Every activation: labels, currents and marks from the main window.
    void Form_Activate();
    // Mouse on the drawing, in user units (% of both axes).
    void SelezionaPunto(double x, double y, Qt::KeyboardModifiers modifiers);
    void MuoviMouse(double x, double y, Qt::MouseButtons buttons);
    // A box of row X or Y lost the focus.
    void TX_LostFocus(int i);
    void TY_LostFocus(int i);
    // The curve as the boxes hold it.
    CurveGeometry::Curva Punti() const;

    // ---- Curve files (FrmTableFiles.cpp) ----
    void SalvaCurvaWX(const QString& path);
    void CaricaCurvaWX(const QString& path);
    void CaricaCurvaTeorica(const QString& path);
    void MnuLoad_Click();
    void MnuSave_Click();
    void MnuTCurve_Click();

    // Greyed: the status line says why (no device, a silent one, its
    // service state, no login), unless it tells something else the user
    // has not read yet (how a send ended). Also when the port goes and none
    // is chosen.
    void DiciSenzaDispositivo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    explicit FrmTable(QWidget* parent = nullptr);
    void CreaControlli();
    void DisegnaAssi(QPainter& p, const QSize& px);
    void DisegnaLimiti(QPainter& p, const QSize& px);
    void DipingiAssi();
    QString ScegliFile(bool save, const QString& filter);
    void MostraValore(int index, float value);
    // The curve shown is no longer (or not yet) the device's: said in the
    // caption and in its line until the device confirms a curve. `sempre`:
    // also over another cause already shown (a change of the user's does
    // not hide that the curve came from a file).
    void SegnaNonConfermata(NonConfermata causa, bool sempre = true);
    void Conferma();
    void MostraConferma();

    int m_inviato = -1; // high-speed link: the index whose reply the send waits for
    bool m_invioPerso = false; // the running send was ended by a lost device
    // Ends the running send where it stands when the device goes; its word.
    QString InvioPerso();
    QString m_motivoMostrato; // the why the status line shows, empty when none
    bool m_esitoPerdita = false; // the status line says how the loss ended a send
    NonConfermata m_nonConfermata = NonConfermata::MaiLetta;
    std::bitset<20> m_letti; // the device values told since the curve stopped being the device's
    cLogo m_logoY;
    cLogo m_logoX;
};
