#pragma once
#include "ModalSupport.h"
#include "TestSupport.h"
#include "mainwindow/Passwords.h"
#include "mainwindow/frmChPwd.h"
#include "mainwindow/frmLogin.h"
#include "mainwindow/frmMain.h"
#include "platform/Settings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QTest>

#include <sodium.h>

#include <gtest/gtest.h>

// A stored password's digest of the program's kind (Argon2id), made at the
// lowest cost the digest allows. The program checks a typed password with
// the cost its stored digest names, so a test's logins against these take
// microseconds instead of the real digest's second under load; what they
// test is which password gives which level, not the digest's cost. Digests
// the program makes itself keep the real cost.
inline QString DigestDiProva(const QString& password)
{
    if (sodium_init() < 0)
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_MIN, crypto_pwhash_MEMLIMIT_MIN) != 0)
        return {};
    return QString::fromLatin1(out);
}

// The passwords of the tests' installation: the default user password
// (level 1) and the privileged one (level 2).
inline const QString kPasswordUtente = QStringLiteral("24680");
inline const QString kPasswordServizio = QStringLiteral("13579");

// The installation's configuration as the installation command writes it
// (the two passwords' digests), in this test process's own installation
// file, with no user password of the user's own stored yet; the program
// then reads the passwords as its start-up does.
inline void InstallaPassword()
{
    static const QString servizio = DigestDiProva(kPasswordServizio);
    static const QString utente = DigestDiProva(kPasswordUtente);
    const QString file = qEnvironmentVariable("YLVANE_TEST_HOME") + QStringLiteral("/install/Installation.conf");
    qputenv("YLVANE_INSTALL_CONFIG", file.toLocal8Bit());
    QDir().mkpath(QFileInfo(file).absolutePath());
    {
        QSettings s(file, QSettings::IniFormat);
        s.setValue(QStringLiteral("Passwords/Privileged"), servizio);
        s.setValue(QStringLiteral("Passwords/DefaultUser"), utente);
    }
    AppSettings()->remove(QStringLiteral("Config/UserPwd"));
    frmChPwd::instance()->InitPassword();
}

// The engineer's login through Password > Login: `password` typed into the
// login dialog and "OK" pressed, or, for no password, the dialog's "Abort".
// False when the dialog did not open once.
inline bool EntraCon(const QString& password)
{
    frmLogin* login = frmLogin::instance();
    // After a wrong password the OK button waits a little, as for a person.
    if (!WaitFor([login] { return login->CmdOK->isEnabled(); }, 10000)) {
        ADD_FAILURE() << "the login's OK button stays disabled";
        return false;
    }
    UtenteModale utente(Risponde<frmLogin>([password](frmLogin& d) {
        if (password.isEmpty()) {
            d.CmdAbort->click();
            return;
        }
        QTest::keyClicks(d.txtPassword, password);
        d.CmdOK->click();
    }));
    frmMain::instance()->MnuLogin->trigger();
    if (utente.Aperte != QStringList{login->windowTitle()}) {
        ADD_FAILURE() << "the login dialog did not open once: " << qPrintable(utente.Aperte.join(", "));
        return false;
    }
    return true;
}

// The login at `livello` with the installation's passwords (level 0: the
// login dialog aborted). True when the program then holds that level.
[[nodiscard]] inline bool Accedi(int livello)
{
    InstallaPassword();
    const QString password = livello == 1 ? kPasswordUtente : livello == 2 ? kPasswordServizio : QString();
    return EntraCon(password) && frmMain::PasswordLevel() == livello;
}
