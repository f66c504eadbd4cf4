#pragma once

#include <QHash>
#include <QString>

// The names of the records of one list by identifier. Identifiers are compared trimmed, as the
// database gives them back; an empty identifier is never taken.
class CIdentifierNames
{
public:
    // Keeps the name under the identifier; false, with the name kept under it before, when
    // another record of the list has the identifier.
    bool add(const QString& identifier, const QString& name, QString& earlier);

private:
    QHash<QString, QString> m_names;
};

// Why the record of that name is refused from its list without an identifier: a pairwise shift
// of a datum, a transform list of a datum, a transform list of a coordinate system.
using IdentifierRefusal = QString (*)(const QString& name);
QString shiftWithoutIdentifier(const QString& name);
QString datumListWithoutIdentifier(const QString& name);
QString coordSysListWithoutIdentifier(const QString& name);
