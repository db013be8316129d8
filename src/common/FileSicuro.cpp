/*
 * Writes to a temporary file that a rename finally puts in place; the order is Apri, Scrivi as
 * often as needed, then Conferma. A failure sets a flag that is not cleared again, so later Scrivi
 * and Conferma calls return false and leave the error text as it was.
 */
#include "common/FileSicuro.h"

#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

FileSicuro::FileSicuro(const QString& path) : m_path(path) {}

FileSicuro::~FileSicuro() = default; // QTemporaryFile removes an unrenamed file

bool FileSicuro::Apri()
{
    const QFileInfo info(m_path);
    // The temporary file sits in the destination's own folder because a rename cannot cross file
    // systems.
    m_tmp = std::make_unique<QTemporaryFile>(info.absolutePath() + QLatin1Char('/') + info.fileName()
                                             + QStringLiteral(".XXXXXX"));
    if (!m_tmp->open()) {
        m_errore = m_tmp->errorString();
        m_fallito = true;
        return false;
    }
    return true;
}

bool FileSicuro::Scrivi(const char* data, qint64 size)
{
    if (m_fallito || !m_tmp)
        return false;
    if (m_tmp->write(data, size) != size) {
        m_errore = m_tmp->errorString();
        m_fallito = true;
        return false;
    }
    return true;
}

bool FileSicuro::Conferma()
{
    if (m_fallito || !m_tmp)
        return false;
    // Buffered data is forced out first, so that a write error shows before the destination is
    // replaced.
    if (!m_tmp->flush()) {
        m_errore = m_tmp->errorString();
        m_fallito = true;
        return false;
    }
    const QString tmpName = m_tmp->fileName();
    // QTemporaryFile creates its file for the owner alone; the renamed file has to be readable by
    // others too.
    m_tmp->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::ReadOther);
    m_tmp->close();
    // rename() replaces the destination in one step.
    if (std::rename(QFile::encodeName(tmpName).constData(), QFile::encodeName(m_path).constData()) != 0) {
        m_errore = QString::fromLocal8Bit(std::strerror(errno));
        m_fallito = true;
        return false;
    }
    m_tmp->setAutoRemove(false);
    m_tmp.reset();
    return true;
}
