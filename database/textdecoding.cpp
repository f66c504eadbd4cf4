/*
 * Turns file bytes into text: a leading UTF-8 byte order mark is dropped, the rest is decoded as
 * UTF-8, and Windows-1251 is used when that fails. readTextFile decodes a whole file at once,
 * while CLineBlockReader hands out blocks that end at a line end, carrying the cut-off tail into
 * its next read.
 */
#include "textdecoding.h"

#include "failure.h"
#include "fileerror.h"

#include <QDir>
#include <QTextCodec>

namespace {

const QByteArray byteOrderMark("\xEF\xBB\xBF");

QString openError(const QFile& file)
{
    const QString reason = fileErrorText(file, FileRead);
    return QString("Не удалось открыть файл \"%1\": %2").arg(QDir::toNativeSeparators(file.fileName()), reason);
}

QString readError(const QFile& file)
{
    const QString reason = fileErrorText(file, FileRead);
    return QString("Не удалось прочитать файл \"%1\": %2").arg(QDir::toNativeSeparators(file.fileName()), reason);
}

} // namespace

QString decodeText(const QByteArray& bytes)
{
    const QByteArray content = bytes.startsWith(byteOrderMark) ? bytes.mid(byteOrderMark.size()) : bytes;
    QTextCodec::ConverterState state;
    const QString text = QTextCodec::codecForName("UTF-8")->toUnicode(content.constData(), content.size(), &state);
    // Invalid bytes, or a multibyte sequence cut off at the end (remainingChars), send the text to
    // the Windows-1251 fallback.
    if (state.invalidChars == 0 && state.remainingChars == 0)
        return text;
    return QTextCodec::codecForName("Windows-1251")->toUnicode(content);
}

bool readTextFile(const QString& path, QString& text, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failWith(error, openError(file));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return failWith(error, readError(file));
    text = decodeText(bytes);
    return true;
}

CLineBlockReader::CLineBlockReader(const QString& path) : m_file(path) {}

bool CLineBlockReader::open(QString* error)
{
    return m_file.open(QIODevice::ReadOnly) || failWith(error, openError(m_file));
}

bool CLineBlockReader::read(QByteArray& block, qint64 bytes, QString* error)
{
    // Each block begins with the unfinished line left over from the previous call.
    block = m_rest;
    m_rest.clear();
    while (true) {
        const int start = block.size();
        // Example: with 10 leftover bytes and bytes = 4096, the block grows to 4106 and up to 4096
        // new bytes land after the leftover.
        block.resize(start + static_cast<int>(bytes));
        const qint64 count = m_file.read(block.data() + start, bytes);
        if (count < 0) {
            m_failed = true;
            return failWith(error, readError(m_file));
        }
        block.resize(start + static_cast<int>(count));
        if (!m_started) {
            m_started = true;
            if (block.startsWith(byteOrderMark))
                block.remove(0, byteOrderMark.size());
        }
        // A short read is taken as the end of the file, so the last block may lack a final
        // newline; false here means nothing is left, and failed() tells that apart from a read
        // error.
        if (count < bytes)
            return !block.isEmpty();
        // With no newline in the block, the loop appends another chunk, so a line longer than
        // bytes makes the block grow.
        const int end = block.lastIndexOf('\n') + 1;
        if (end > 0) {
            m_rest = block.mid(end);
            block.truncate(end);
            return true;
        }
    }
}

bool CLineBlockReader::failed() const
{
    return m_failed;
}
