// ylvane-passwords: writes the installation's configuration of Ylvane, the
// privileged password and the default user password as salted digests.
//
//   ylvane-passwords                      writes the file when it is missing,
//                                         with two random 5-digit passwords
//                                         printed once
//   ylvane-passwords --set privileged     sets one of them again: the new
//   ylvane-passwords --set user           password is read from standard
//                                         input, or made up with --random
//   --file PATH                           another file than the system one
#include "mainwindow/Passwords.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>
#include <cstdio>

namespace {

int Uso()
{
    std::fprintf(stderr, "usage: ylvane-passwords [--file PATH] [--set privileged|user [--random]]\n");
    return 2;
}

bool Scrivi(const QString& path, const char* key, const QString& password)
{
    const QString digest = Passwords::Digest(password);
    if (digest.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue(QLatin1String(Passwords::kGruppo) + QLatin1Char('/') + QLatin1String(key), digest);
    s.sync();
    if (s.status() != QSettings::NoError)
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString path = Passwords::FileInstallazione();
    QString quale;
    bool casuale = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == QLatin1String("--set") && i + 1 < args.size())
            quale = args[++i];
        else if (args[i] == QLatin1String("--random"))
            casuale = true;
        else
            return Uso();
    }
    if (!Passwords::Pronto()) {
        std::fprintf(stderr, "ylvane-passwords: libsodium cannot be initialised\n");
        return 1;
    }
    QTextStream out(stdout);

    if (quale.isEmpty()) {
        if (QFileInfo::exists(path)) {
            out << "ylvane-passwords: " << path << " exists; nothing written\n";
            return 0;
        }
        const QString privilegiata = Passwords::CifreCasuali(5);
        const QString utente = Passwords::CifreCasuali(5);
        if (!Scrivi(path, Passwords::kPrivilegiata, privilegiata) ||
            !Scrivi(path, Passwords::kUtentePredefinita, utente)) {
            std::fprintf(stderr, "ylvane-passwords: cannot write %s\n", qPrintable(path));
            return 1;
        }
        out << "ylvane-passwords: wrote " << path << "\n"
            << "  privileged password:   " << privilegiata << "\n"
            << "  default user password: " << utente << "\n"
            << "Note them now: they are stored as digests only and are not shown again.\n";
        return 0;
    }

    const char* key = nullptr;
    if (quale == QLatin1String("privileged"))
        key = Passwords::kPrivilegiata;
    else if (quale == QLatin1String("user"))
        key = Passwords::kUtentePredefinita;
    else
        return Uso();
    QString nuova;
    if (casuale) {
        nuova = Passwords::CifreCasuali(5);
    } else {
        QTextStream in(stdin);
        nuova = in.readLine();
        if (nuova.size() < 5 || Passwords::Vuota(nuova)) {
            std::fprintf(stderr, "ylvane-passwords: a password has at least 5 characters\n");
            return 1;
        }
    }
    if (!Scrivi(path, key, nuova)) {
        std::fprintf(stderr, "ylvane-passwords: cannot write %s\n", qPrintable(path));
        return 1;
    }
    out << "ylvane-passwords: " << quale << " password set in " << path << "\n";
    if (casuale)
        out << "  new password: " << nuova << "\n";
    return 0;
}
