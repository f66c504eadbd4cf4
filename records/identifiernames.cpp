#include "records/identifiernames.h"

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
