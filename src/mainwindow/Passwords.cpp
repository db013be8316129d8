#include "mainwindow/Passwords.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <sodium.h>

namespace Passwords {

namespace {
constexpr const char* kPercorsoPredefinito = "/etc/xdg/Ylvane/Installation.conf";

QString Chiave(const char* key)
{
    return QLatin1String(kGruppo) + QLatin1Char('/') + QLatin1String(key);
}
} // namespace

bool Pronto()
{
    static const bool ok = sodium_init() >= 0;
    return ok;
}

QString Digest(const QString& password)
{
    if (!Pronto())
        return {};
    const QByteArray utf8 = password.toUtf8();
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(out, utf8.constData(), static_cast<unsigned long long>(utf8.size()),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool EDigest(const QString& stored)
{
    return stored.startsWith(QLatin1String(crypto_pwhash_argon2id_STRPREFIX));
}

bool Corrisponde(const QString& typed, const QString& stored)
{
    if (Vuota(typed) || stored.isEmpty() || !EDigest(stored) || !Pronto())
        return false;
    const QByteArray digest = stored.toLatin1();
    const QByteArray utf8 = typed.toUtf8();
    return crypto_pwhash_str_verify(digest.constData(), utf8.constData(),
                                    static_cast<unsigned long long>(utf8.size())) == 0;
}

bool StessoTesto(const QString& a, const QString& b)
{
    if (!Pronto())
        return false;
    // Both texts are reduced to digests of one length first, so that the
    // comparison neither stops at the first difference nor at a length.
    unsigned char ha[crypto_generichash_BYTES];
    unsigned char hb[crypto_generichash_BYTES];
    const QByteArray ua = a.toUtf8();
    const QByteArray ub = b.toUtf8();
    crypto_generichash(ha, sizeof ha, reinterpret_cast<const unsigned char*>(ua.constData()),
                       static_cast<unsigned long long>(ua.size()), nullptr, 0);
    crypto_generichash(hb, sizeof hb, reinterpret_cast<const unsigned char*>(ub.constData()),
                       static_cast<unsigned long long>(ub.size()), nullptr, 0);
    return sodium_memcmp(ha, hb, sizeof ha) == 0;
}

bool Vuota(const QString& text)
{
    return text.trimmed().isEmpty();
}

namespace {
// `count` characters drawn uniformly from the `range` that start at `first`.
QString Casuali(int count, char16_t first, uint32_t range)
{
    QString s;
    if (!Pronto())
        return s;
    for (int i = 0; i < count; ++i)
        s += QChar(static_cast<char16_t>(first + randombytes_uniform(range)));
    return s;
}
} // namespace

QString CifreCasuali(int digits)
{
    return Casuali(digits, u'0', 10);
}

QString LettereCasuali(int count)
{
    return Casuali(count, u'A', 26);
}

QString FileInstallazione()
{
    const QString env = qEnvironmentVariable("YLVANE_INSTALL_CONFIG");
    return env.isEmpty() ? QString::fromLatin1(kPercorsoPredefinito) : env;
}

QString LeggiInstallazione(const char* key)
{
    QSettings s(FileInstallazione(), QSettings::IniFormat);
    const QString value = s.value(Chiave(key)).toString();
    // Only a digest counts: the file never holds a password in the clear.
    return EDigest(value) ? value : QString();
}

ProblemaInstallazione VerificaInstallazione()
{
    const QString percorso = FileInstallazione();
    const QFileInfo info(percorso);
    const QString file = QStringLiteral("the installation's file %1").arg(QDir::toNativeSeparators(percorso));
    if (!info.exists())
        return {file + QStringLiteral(" was not found"), false};
    // QSettings reads an unreadable file as an empty one: asked first.
    QFile f(percorso);
    if (info.isDir() || !f.open(QIODevice::ReadOnly))
        return {file + QStringLiteral(" cannot be read (%1)")
                           .arg(info.isDir() ? QStringLiteral("it is a folder") : f.errorString()),
                true};
    f.close();
    QSettings s(percorso, QSettings::IniFormat);
    if (s.status() != QSettings::NoError)
        return {file + QStringLiteral(" cannot be read (it is not a settings file)"), true};
    // Each key: absent, a digest, or something else (a broken value).
    bool unaValida = false;
    bool guasta = false;
    auto stato = [&](const char* key) {
        const QVariant v = s.value(Chiave(key));
        const bool valida = v.isValid() && EDigest(v.toString());
        unaValida = unaValida || valida;
        guasta = guasta || (v.isValid() && !valida);
        return valida;
    };
    const bool privilegiata = stato(kPrivilegiata);
    const bool utente = stato(kUtentePredefinita);
    stato(kParolaSviluppo);
    if (!privilegiata && !utente)
        return {file + QStringLiteral(" holds no valid password digest"), guasta || !unaValida};
    if (!privilegiata)
        return {file + QStringLiteral(" holds no valid digest of the privileged password"), guasta};
    if (!utente)
        return {file + QStringLiteral(" holds no valid digest of the default user password"), guasta};
    return {QString(), guasta};
}

bool ScriviInstallazione(const QString& path, const char* key, const QString& password)
{
    const QString digest = Digest(password);
    if (digest.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSettings s(path, QSettings::IniFormat);
    s.setValue(Chiave(key), digest);
    s.sync();
    if (s.status() != QSettings::NoError)
        return false;
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return true;
}

bool CancellaInstallazione(const QString& path, const char* key)
{
    if (!QFileInfo::exists(path))
        return true;
    QSettings s(path, QSettings::IniFormat);
    s.remove(Chiave(key));
    s.sync();
    return s.status() == QSettings::NoError;
}

bool ParolaSviluppoAccettabile(const QString& word)
{
    if (Vuota(word))
        return false;
    // The command line is read by the leading number of its fields, blanks
    // skipped: a word that starts with one would read as a communication
    // mode and a port.
    static const QRegularExpression spazi(QStringLiteral("\\s"));
    static const QRegularExpression numeroInTesta(QStringLiteral("^[+-]?[.,]?[0-9]"));
    QString compatta = word;
    compatta.remove(spazi);
    return !numeroInTesta.match(compatta).hasMatch();
}

bool EParolaSviluppo(const QString& commandLine)
{
    // A line that no word could be is not worth the slow digest: every
    // ordinary start-up ("0 3 1") passes here.
    if (!ParolaSviluppoAccettabile(commandLine))
        return false;
    const QString stored = LeggiInstallazione(kParolaSviluppo);
    return !stored.isEmpty() && Corrisponde(commandLine, stored);
}

} // namespace Passwords
