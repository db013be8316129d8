#pragma once
#include <QComboBox>
#include <QDialog>
#include <QFileSystemWatcher>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

// The selection dialog: link and port ("Select Communication", the system
// frame hidden) or the system type ("Select System Type"). It is created
// for each use and starts afresh.
class FrmSelezione : public QDialog {
    Q_OBJECT
public:
    // Loads the dialog: lists filled and preselected from the settings.
    explicit FrmSelezione(QWidget* parent = nullptr);

    QGroupBox* FrameComunicaz = nullptr; // "Communication Port"
    QComboBox* CmbPorta = nullptr;
    QComboBox* CmbSelezione = nullptr;
    QGroupBox* FrameSistema = nullptr;   // "System"
    QComboBox* CmbSistema = nullptr;
    QPushButton* CmdConferma = nullptr;  // "OK"
    QPushButton* CmdAnnulla = nullptr;   // "Cancel", as the close box
    QLabel* lbOSVersion = nullptr;
    QTimer* Timer1 = nullptr;            // 100 ms, port list refresh after a change of the ports

    // True from the load until "OK".
    bool Abort = true;

    void CmdConferma_Click();
    void Timer1_Timer();

    // Shows the dialog modally (activation caption first) and returns when
    // it has closed.
    void Mostra();

    // Shows "Select Communication"; returns the dialog's Abort.
    static bool ScegliComunicazione();
    // After a port that cannot be opened: "Select Communication" with the
    // link in use shown and fixed; "OK" sets and stores the port only.
    // Returns the dialog's Abort.
    static bool ScegliSoloPorta();
    // Shows "Select System Type" with link and port disabled; a failure to
    // show it is ignored.
    static void ScegliTipoSistema();

private:
    void Form_Activate();
    // The link and port the program runs, shown in their lists.
    void MostraCollegamentoInUso();

    // Only the port is chosen: the link runs already.
    bool m_soloPorta = false;
    // The port the program was using, listed while the dialog is open even
    // when its device has gone (0: none).
    int16_t m_portaTenuta = 0;
    // The places where a port comes and goes: the device folders and the
    // settings that number the ports. A change there starts Timer1.
    QFileSystemWatcher* m_osservaPorte = nullptr;
    void CartellaCambiata(const QString& cartella);
    void ImpostazioniCambiate();
    // The numbered ports' paths and which of them exist: a pseudo-terminal
    // coming or going matters only when it is one of them (other programs
    // open and close terminals all the time).
    std::vector<QString> m_percorsi;
    std::vector<bool> m_presenti;
    bool PresenzeCambiate();
    // The list shows the link in use and no longer follows the machine.
    bool m_listaFissa = false;
};
