/*
 * Turns a record into an XML document and writes it to a file, and reads such a file back into a
 * document or a list of its elements, reporting each failure as false with a message through
 * failWith.
 */
#include "records/detailsdocument.h"

#include "database/failure.h"
#include "database/fileerror.h"
#include "database/savefile.h"
#include "database/xmlerrortext.h"
#include "records/abstractdetails.h"

#include <QDir>
#include <QFile>

namespace {

// Paths in messages use the platform's separators, so "C:/maps/a.xml" shows as "C:\maps\a.xml" on
// Windows.
QString shown(const QString& path)
{
    return QDir::toNativeSeparators(path);
}

} // namespace

// The XML declaration is added before the root so it leads the output. A null element from toXml
// yields a null document, which writeDetailsDocument treats as failure. An empty but non-null
// element, as the invalid ellipsoid and projection records return, is still written.
QDomDocument detailsDocument(const CAbstractDetails& record, const QString& tag)
{
    QDomDocument document(tag);
    document.appendChild(
        document.createProcessingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0' encoding='UTF-8'")));
    const QDomElement element = record.toXml(document, tag);
    if (element.isNull())
        return QDomDocument();
    document.appendChild(element);
    return document;
}

bool writeDetailsDocument(const QString& path, const CAbstractDetails& record, const QString& tag, QString* error)
{
    const QDomDocument document = detailsDocument(record, tag);
    if (document.isNull())
        return failWith(error, QStringLiteral("Запись \"%1\" не переводится в XML").arg(record.getName()));
    // The argument 1 indents each nesting level by one space.
    return writeFileBytes(path, document.toByteArray(1), error);
}

bool readDetailsDocument(const QString& path, QDomDocument& document, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        const QString reason = fileErrorText(file, FileRead);
        return failWith(error, QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(shown(path), reason));
    }
    QString message;
    int line = 0;
    if (!document.setContent(&file, &message, &line))
        return failWith(error, QStringLiteral("Файл %1 не является документом XML (строка %2: %3)")
                                   .arg(shown(path))
                                   .arg(line)
                                   .arg(xmlErrorText(message)));
    return true;
}

// The caller's list is cleared only after the file has been read, so on failure it keeps its old
// contents; only the document's top-level elements with the tag are collected.
bool readDetailsElements(const QString& path, const QString& tag, QList<QDomElement>& elements, QString* error)
{
    QDomDocument document;
    if (!readDetailsDocument(path, document, error))
        return false;
    elements.clear();
    for (QDomElement element = document.firstChildElement(tag); !element.isNull();
         element = element.nextSiblingElement(tag))
        elements.append(element);
    return true;
}
