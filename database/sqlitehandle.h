#pragma once

struct sqlite3;
class QSqlDriver;

// The SQLite connection behind Qt's driver; null when the driver has none open.
sqlite3* sqliteHandle(const QSqlDriver* driver);

// The system's error number of the connection's last failed call; for a file (a journal) that
// could not be created, that of the creation, which SQLite itself replaces by that of its next
// try, opening the file read-only.
int sqliteSystemError(sqlite3* connection);
