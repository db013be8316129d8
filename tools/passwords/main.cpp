// ylvane-passwords: writes the installation's configuration of Ylvane, the
// privileged password, the default user password and the developer word as
// salted digests.
//
//   ylvane-passwords                      writes the file when it is missing,
//                                         with two random 5-digit passwords
//                                         printed once (and no developer word)
//   ylvane-passwords --set privileged     sets one of them again: the new
//   ylvane-passwords --set user           password is read from standard
//                                         input, or made up with --random
//   ylvane-passwords --set developer      sets the developer word the same way
//   ylvane-passwords --clear developer    removes the developer word
//   --file PATH                           another file than the system one
#include "mainwindow/Passwords.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

namespace {

int Uso()
{
    std::fprintf(stderr, "usage: ylvane-passwords [--file PATH] [--set privileged|user|developer [--random]]\n"
                         "       ylvane-passwords [--file PATH] --clear developer\n");
    return 2;
}

int NonScritto(const QString& path)
{
    std::fprintf(stderr, "ylvane-passwords: cannot write %s\n", qPrintable(path));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString path = Passwords::FileInstallazione();
    QString quale;
    QString daTogliere;
    bool casuale = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--file") && i + 1 < args.size())
            path = args[++i];
        else if (args[i] == QLatin1String("--set") && i + 1 < args.size())
            quale = args[++i];
        else if (args[i] == QLatin1String("--clear") && i + 1 < args.size())
            daTogliere = args[++i];
        else if (args[i] == QLatin1String("--random"))
            casuale = true;
        else
            return Uso();
    }
    if (!daTogliere.isEmpty() && (!quale.isEmpty() || casuale || daTogliere != QLatin1String("developer")))
        return Uso();
    if (!Passwords::Pronto()) {
        std::fprintf(stderr, "ylvane-passwords: libsodium cannot be initialised\n");
        return 1;
    }
    QTextStream out(stdout);

    if (!daTogliere.isEmpty()) {
        if (!Passwords::CancellaInstallazione(path, Passwords::kParolaSviluppo))
            return NonScritto(path);
        out << "ylvane-passwords: developer word cleared in " << path << "\n";
        return 0;
    }

    if (quale.isEmpty()) {
        if (QFileInfo::exists(path)) {
            out << "ylvane-passwords: " << path << " exists; nothing written\n";
            return 0;
        }
        const QString privilegiata = Passwords::CifreCasuali(5);
        const QString utente = Passwords::CifreCasuali(5);
        if (!Passwords::ScriviInstallazione(path, Passwords::kPrivilegiata, privilegiata) ||
            !Passwords::ScriviInstallazione(path, Passwords::kUtentePredefinita, utente))
            return NonScritto(path);
        out << "ylvane-passwords: wrote " << path << "\n"
            << "  privileged password:   " << privilegiata << "\n"
            << "  default user password: " << utente << "\n"
            << "Note them now: they are stored as digests only and are not shown again.\n";
        return 0;
    }

    const bool sviluppo = quale == QLatin1String("developer");
    const char* key = nullptr;
    if (quale == QLatin1String("privileged"))
        key = Passwords::kPrivilegiata;
    else if (quale == QLatin1String("user"))
        key = Passwords::kUtentePredefinita;
    else if (sviluppo)
        key = Passwords::kParolaSviluppo;
    else
        return Uso();
    QString nuova;
    if (casuale) {
        // A made-up developer word is letters only: digits first would make
        // it a command line, and letters need no quoting in a shell.
        nuova = sviluppo ? Passwords::LettereCasuali(8) : Passwords::CifreCasuali(5);
    } else {
        QTextStream in(stdin);
        nuova = in.readLine();
        if (sviluppo && !Passwords::ParolaSviluppoAccettabile(nuova)) {
            std::fprintf(stderr, "ylvane-passwords: a developer word may not be empty or blank, "
                                 "nor start with a number as a command line does\n");
            return 1;
        }
        if (!sviluppo && (nuova.size() < 5 || Passwords::Vuota(nuova))) {
            std::fprintf(stderr, "ylvane-passwords: a password has at least 5 characters\n");
            return 1;
        }
    }
    if (!Passwords::ScriviInstallazione(path, key, nuova))
        return NonScritto(path);
    if (sviluppo) {
        out << "ylvane-passwords: developer word set in " << path << "\n";
        if (casuale)
            out << "  new developer word: " << nuova << "\n";
    } else {
        out << "ylvane-passwords: " << quale << " password set in " << path << "\n";
        if (casuale)
            out << "  new password: " << nuova << "\n";
    }
    return 0;
}
