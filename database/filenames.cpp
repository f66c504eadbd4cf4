/*
 * Turns free text into a usable file name and finds a free variant of a name. uniqueFileName asks
 * a taken predicate (by default, whether the entry exists in the folder) about the name itself,
 * then about base[n].suffix for n counting up from 1. withoutCounter first drops a bracketed
 * counter already ending the base, so counters do not pile up.
 */
#include "filenames.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

bool existsIn(const QDir& folder, const QString& fileName)
{
    return QFileInfo(folder, fileName).exists();
}

// The base without a trailing "[", optional blanks and sign, digits ... from its last "[".
QString withoutCounter(const QString& base)
{
    static const QRegularExpression counter(QStringLiteral(R"(\A\[\s*[+-]?\d)"));
    const int position = base.lastIndexOf(QLatin1Char('['));
    // Only the last "[" counts, and a number must start right after it: "report[2]" gives
    // "report", while "notes[draft]" stays whole.
    if (position < 0 || !counter.match(base.mid(position)).hasMatch())
        return base;
    return base.left(position);
}

// Leaves room for a counter and the suffix within the 255 bytes of a file name.
constexpr int maxBaseNameBytes = 200;

} // namespace

QString uniqueFileName(const QString& folder, const QString& fileName)
{
    const QDir dir(folder);
    return uniqueFileName(fileName, [&dir](const QString& name) { return existsIn(dir, name); });
}

QString uniqueFileName(const QString& fileName, const std::function<bool(const QString& name)>& taken)
{
    if (!taken(fileName))
        return fileName;
    const QFileInfo info(fileName);
    const QString base = withoutCounter(info.completeBaseName());
    const QString suffix = info.suffix();
    // If "report[2].txt" is taken and "report[1].txt" is free, the result is "report[1].txt". The
    // loop has no bound and ends only when the predicate reports a name as free.
    for (qint64 n = 1;; ++n) {
        const QString candidate = QString("%1[%2].%3").arg(base, QString::number(n), suffix);
        if (!taken(candidate))
            return candidate;
    }
}

QString safeFileName(const QString& text)
{
    static const QRegularExpression forbidden(QStringLiteral(R"([<>:"/\\|?*])"));
    QString safe = text;
    return safe.replace(forbidden, QStringLiteral("_"));
}

QString fileBaseName(const QString& text)
{
    QString base = safeFileName(text);
    for (QChar& character : base) {
        if (character.category() == QChar::Other_Control)
            character = QLatin1Char('_');
    }
    if (base.startsWith(QLatin1Char('.')))
        base[0] = QLatin1Char('_');
    base = base.left(maxBaseNameBytes);
    // left() counts UTF-16 units, not bytes, so characters are chopped until the UTF-8 form fits.
    // A high surrogate left at the end would be half a pair, so it is dropped too.
    while (base.toUtf8().size() > maxBaseNameBytes || (!base.isEmpty() && base.at(base.size() - 1).isHighSurrogate()))
        base.chop(1);
    return base.isEmpty() ? QStringLiteral("_") : base;
}
