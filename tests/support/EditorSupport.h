#pragma once
#include "ModalSupport.h"
#include "mainwindow/FrmSendPar.h"

#include <QPushButton>
#include <QWidget>

// The engineer at a window that stays open, modal, for the whole test (the
// advanced window): a parameter editor that opens over it is counted in
// `aperti` and cancelled at once, so that a test can tell whether a double
// click opened one.
class EditoriContati {
public:
    int aperti = 0;

private:
    UtenteModale m_utente{[this](QWidget* d) {
                              if (auto* f = qobject_cast<FrmSendPar*>(d)) {
                                  ++aperti;
                                  f->CmdAnnulla->click();
                              }
                          },
                          600000};
};
