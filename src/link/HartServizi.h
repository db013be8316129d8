#pragma once
#include <QString>
#include <functional>

// The edit dialogs whose value boxes the HART request data read. The dialogs
// are not built yet: each box is offered here once its dialog sets it; one
// that is not set reads as an empty text.
namespace HartServizi {

// Value box of the numeric edit dialog (FrmSendPar.TParGen).
inline std::function<QString()> TestoFrmSendPar;
// Value box of the text, date and time edit dialog (FrmSendStr.TStrGen).
inline std::function<QString()> TestoFrmSendStr;

} // namespace HartServizi
