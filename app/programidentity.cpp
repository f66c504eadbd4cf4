/*
 * Sets the names, domain and version that QSettings and the created databases read; it must run
 * before anything reads them.
 */
#include "programidentity.h"

#include <QCoreApplication>

void setProgramIdentity()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Varnel"));
    QCoreApplication::setOrganizationDomain(QStringLiteral("varnel.example"));
    QCoreApplication::setApplicationName(QStringLiteral("VELMORAN Quarvelometer"));
    QCoreApplication::setApplicationVersion(QStringLiteral("0.03 beta"));
}
