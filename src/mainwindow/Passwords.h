#pragma once
#include <QString>

// The stored passwords and the installation's configuration.
//
// Every password the program keeps (the user password in the per-user
// settings; the privileged and the default user password and the developer
// word in the installation's configuration) is a salted slow digest
// (Argon2id through libsodium's crypto_pwhash_str), never the text itself.
namespace Passwords {

// libsodium is ready; false when it cannot be initialised (nothing matches).
bool Pronto();

// The protected form of a password; empty when the digest could not be made.
QString Digest(const QString& password);
// Whether a stored value is a digest made by Digest (and not a clear text
// left by an earlier installation).
bool EDigest(const QString& stored);
// Whether `typed` is the password whose digest is `stored`. An empty or
// blank typed text, and an empty stored value, never match.
bool Corrisponde(const QString& typed, const QString& stored);
// Exact comparison of two texts whose time does not depend on where they
// differ or on their lengths.
bool StessoTesto(const QString& a, const QString& b);
// Empty, or made of white space only.
bool Vuota(const QString& text);
// `digits` random decimal digits.
QString CifreCasuali(int digits);
// `count` random upper-case letters.
QString LettereCasuali(int count);

// The installation's configuration: a system-wide settings file of Ylvane
// (YLVANE_INSTALL_CONFIG names another file, for tests and packaging).
QString FileInstallazione();
// Group and keys inside it; every value is a digest.
inline constexpr const char* kGruppo = "Passwords";
inline constexpr const char* kPrivilegiata = "Privileged";
inline constexpr const char* kUtentePredefinita = "DefaultUser";
inline constexpr const char* kParolaSviluppo = "Developer";
// The stored digest of a key, or empty when the file or the key is missing.
QString LeggiInstallazione(const char* key);
// What is wrong with the installation's file, said with its path: it is
// missing, cannot be read, or holds no valid digest of the privileged or of
// the default user password. Empty when both digests are there.
struct ProblemaInstallazione {
    QString testo;        // "the installation's file <path> ..."; empty: none
    // The file is there and broken: it cannot be read, a value under a key
    // is no digest, or no key holds one. A file that is missing, or leaves
    // a password out, is not broken (the installer may not have set it).
    bool guasto = false;
};
ProblemaInstallazione VerificaInstallazione();
// Stores the digest of `password` under a key of the file at `path` (made
// with its folder when missing, readable by all, writable by its owner).
// False when the digest cannot be made or the file cannot be written.
bool ScriviInstallazione(const QString& path, const char* key, const QString& password);
// Removes a key from the file at `path`; false when the file cannot be written.
bool CancellaInstallazione(const QString& path, const char* key);

// The developer word: a command line that is exactly this word starts the
// developer mode. A word that is empty, blank or starts with a number (as
// the program's own command line does) can never be one: the latter would
// shadow a real command line.
bool ParolaSviluppoAccettabile(const QString& word);
// Whether the whole command line is the installation's developer word.
// Without a word in the installation's configuration nothing is.
bool EParolaSviluppo(const QString& commandLine);

} // namespace Passwords
