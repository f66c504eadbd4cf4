/*
 * Opens a file for reading and parses it as XML. Each failure becomes a Russian reason through
 * failWith: a link to nothing, a missing file, a folder in its place, an open error, or an XML
 * syntax error together with its line.
 */
#include "values/filereading.h"

#include "database/failure.h"
#include "database/fileerror.h"
#include "database/xmlerrortext.h"

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

bool openForReading(QFile& file, QString* reason)
{
    const QFileInfo info(file);
    // QFile::exists follows links, so this test has to come before the plain existence check.
    // Otherwise a link to nothing would be reported as a missing file.
    if (!file.exists() && info.isSymLink())
        return failWith(reason, QStringLiteral("это ссылка на «%1», а такого файла нет")
                                    .arg(QDir::toNativeSeparators(info.symLinkTarget())));
    if (!file.exists())
        return failWith(reason, QStringLiteral("нет такого файла"));
    if (info.isDir())
        return failWith(reason, QStringLiteral("на этом месте папка, а не файл"));
    if (!file.open(QIODevice::ReadOnly))
        return failWith(reason, QStringLiteral("файл не открывается: %1").arg(fileErrorText(file, FileRead)));
    return true;
}

bool readXmlFile(const QString& path, QDomDocument& document, QString* reason)
{
    QFile file(path);
    if (!openForReading(file, reason))
        return false;
    QString message;
    int line = 0;
    // setContent gives the line of the first syntax error, and that line goes into the reason next
    // to the translated message.
    if (!document.setContent(&file, &message, &line))
        return failWith(reason, QStringLiteral("не является документом XML (строка %1: %2)")
                                    .arg(line)
                                    .arg(xmlErrorText(message)));
    return true;
}
