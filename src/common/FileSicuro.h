#pragma once
#include <QString>
#include <QTemporaryFile>
#include <memory>

// A file written whole under a temporary name beside its destination and
// renamed over it only when everything was written, so that a failure never
// leaves a half-written file nor destroys the one that was there before.
class FileSicuro {
public:
    explicit FileSicuro(const QString& path);
    ~FileSicuro(); // without Conferma the temporary file is removed

    // Creates the temporary file; false (with Errore()) when it cannot be.
    bool Apri();
    bool Scrivi(const char* data, qint64 size);
    bool Scrivi(const QByteArray& data) { return Scrivi(data.constData(), data.size()); }
    // Closes and renames over the destination; false (with Errore()) when
    // anything failed since Apri, and the destination is then untouched.
    bool Conferma();
    QString Errore() const { return m_errore; }

private:
    QString m_path;
    std::unique_ptr<QTemporaryFile> m_tmp;
    QString m_errore;
    bool m_fallito = false;
};
