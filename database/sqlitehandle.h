#pragma once

struct sqlite3;
class QSqlDriver;

// The SQLite connection behind Qt's driver; null when the driver has none open.
sqlite3* sqliteHandle(const QSqlDriver* driver);
