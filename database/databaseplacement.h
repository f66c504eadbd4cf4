#pragma once

#include "workfiles.h"

#include <QFileInfo>
#include <QString>
#include <QtGlobal>

// The placing of a new database: the work file it is built in, beside the target under a name of
// the work's own form and marked as the work's, and its move onto the target once built. An empty
// file at the target is moved aside for it; a non-empty one is never replaced or removed.

// The application identifier in the header of a database still being built.
constexpr quint32 workMark = 0x4E455744;

// The work files of the creation: a database being built and its journal.
CWorkKind workDatabaseKind();

// Makes the file in which the database is built, beside the target, readable by all; its refusal
// says that no database was made.
bool createWorkFile(CWorkEntry& file, const QString& target, QString* error);

// True when the target may be written: it does not exist or is an empty file.
bool targetIsFree(const QFileInfo& target);
QString targetTakenText(const QString& target);

// Moves the built file onto the target and keeps it there as the new database, without the work's
// mark. False with the refusal for the user, which names the files it leaves.
bool placeDatabase(CWorkEntry& file, const QString& target, QString* error);
