/*
 * Detects identifiers used twice within one list and words the refusals of records that lack one.
 */
#include "records/identifiernames.h"

// Keys are trimmed, so " A1" and "A1 " collide; an empty key is accepted but not stored, and the
// first name kept wins.
bool CIdentifierNames::add(const QString& identifier, const QString& name, QString& earlier)
{
    const QString key = identifier.trimmed();
    if (key.isEmpty())
        return true;
    const auto found = m_names.constFind(key);
    if (found == m_names.constEnd()) {
        m_names.insert(key, name);
        return true;
    }
    earlier = found.value();
    return false;
}

QString shiftWithoutIdentifier(const QString& name)
{
    return QStringLiteral("Попарное преобразование датума «%1» без идентификатора не может быть сохранено").arg(name);
}

QString datumListWithoutIdentifier(const QString& name)
{
    return QStringLiteral("Список преобразований датума «%1» должен иметь идентификатор").arg(name);
}

QString coordSysListWithoutIdentifier(const QString& name)
{
    return QStringLiteral("Список преобразований системы координат «%1» должен иметь идентификатор").arg(name);
}
