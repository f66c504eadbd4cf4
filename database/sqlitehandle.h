#pragma once

struct sqlite3;
class QSqlDriver;

// The SQLite connection behind Qt's driver; null when the driver has none open.
sqlite3* sqliteHandle(const QSqlDriver* driver);

// From the call on, SQLite's connections in this process keep the system's error number of a
// file (a journal) that they could not create, which SQLite itself replaces by that of its next
// try, opening the file read-only.
void keepFileCreationErrors();

// The system's error number of the connection's last failed call; for a file that could not be
// created, that of the creation.
int sqliteSystemError(sqlite3* connection);
