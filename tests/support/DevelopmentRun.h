#pragma once
#include "mainwindow/Passwords.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// The installation of a developer: an installation file of its own (the
// test's, in place of the process's one while it lives) that holds a
// developer word. A development run is then started as a developer starts
// it, by giving the program that word as its whole command line (the
// start-up itself, or its reading of the word: frmMain::AvviaModoSviluppo).
// General::Reset() or a new start-up without the word ends the run.
class InstallazioneSviluppatore {
public:
    InstallazioneSviluppatore() : m_precedente(qgetenv("YLVANE_INSTALL_CONFIG"))
    {
        EXPECT_TRUE(m_dir.isValid());
        File = m_dir.filePath(QStringLiteral("etc/Installation.conf"));
        qputenv("YLVANE_INSTALL_CONFIG", File.toLocal8Bit());
        EXPECT_TRUE(Passwords::ScriviInstallazione(File, Passwords::kParolaSviluppo, Parola));
    }
    ~InstallazioneSviluppatore() { qputenv("YLVANE_INSTALL_CONFIG", m_precedente); }
    InstallazioneSviluppatore(const InstallazioneSviluppatore&) = delete;
    InstallazioneSviluppatore& operator=(const InstallazioneSviluppatore&) = delete;

    const QString Parola = QStringLiteral("Sviluppo");
    QString File;

private:
    QByteArray m_precedente;
    QTemporaryDir m_dir;
};
