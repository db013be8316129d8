#pragma once
#include <QString>
#include <functional>

// Services of other parts of the program that the HART link calls: the
// request data read the edit dialogs and the curve window, the reply decoder
// reports to the version routines, the system-type check, the link watchdog
// and the position bars. Each is set once the window or routine that offers
// it is built; one that is not set is skipped (the bars and the link-alive
// mark have a plain fallback here).
namespace HartServizi {

// Value box of the numeric edit dialog (FrmSendPar.TParGen).
inline std::function<QString()> TestoFrmSendPar;
// Value box of the text, date and time edit dialog (FrmSendStr.TStrGen).
inline std::function<QString()> TestoFrmSendStr;
// FrmTable.GetValPunto(index): the curve value at a device index.
inline std::function<float(int)> GetValPunto;
// frmMain.SetComOK: the link is alive.
inline std::function<void()> SetComOK;
// Position bars (a position in percent, clamped to the bar's range).
inline std::function<void(double)> SetBarPosAttuale;
inline std::function<void(double)> SetBarPosRichiesta;
// Firmware version routines and the system-type check.
inline std::function<void()> VersioneHC12Mng;
inline std::function<void()> VersioneDspMng;
inline std::function<void()> VerificaVersioneSistema;
inline std::function<void()> ControlloVersione;
// FrmCaliPress.GetValPress: the calibration window takes the live pressure.
inline std::function<void()> GetValPress;
// The wait window of the type identification (FrmWaitMsg): shown with an
// activity text, then unloaded.
inline std::function<void(const QString&)> MostraFrmWaitMsg;
inline std::function<void()> ChiudiFrmWaitMsg;

} // namespace HartServizi
