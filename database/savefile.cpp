#include "savefile.h"

#include "failure.h"
#include "fileerror.h"

#include <QDir>

#include <cerrno>

namespace {

QString nativePath(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

bool writeFileBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    CTextFileWriter file(path);
    return file.open(error) && file.write(bytes.constData(), bytes.size(), error) && file.commit(error);
}

CTextFileWriter::CTextFileWriter(const QString& path) : m_file(path) {}

bool CTextFileWriter::open(QString* error)
{
    errno = 0;
    if (m_file.open(QIODevice::WriteOnly))
        return true;
    const QString reason = fileErrorText(m_file, FileWrite);
    return failWith(error, QString("Не удалось открыть файл \"%1\" для записи: %2").arg(nativePath(m_file.fileName()), reason));
}

bool CTextFileWriter::write(const char* data, qint64 size, QString* error)
{
    return m_file.write(data, size) == size || failWith(error, writeError());
}

// The commit does not fail when the last buffered bytes cannot be written, so they are written
// first; the writing is cancelled when they cannot be, and the old file stays.
bool CTextFileWriter::commit(QString* error)
{
    if (!m_file.flush()) {
        const QString reason = writeError();
        m_file.cancelWriting();
        return failWith(error, reason);
    }
    return m_file.commit() || failWith(error, writeError());
}

QString CTextFileWriter::writeError() const
{
    const QString reason = fileErrorText(m_file, FileWrite);
    return QString("Не удалось записать файл \"%1\": %2").arg(nativePath(m_file.fileName()), reason);
}
