#pragma once

#include <QString>

class QSqlDatabase;
class QSqlError;
class QSqlQuery;

// The reason for the user of a database error: SQLite's results that a user meets (a file held
// by another program, read-only, damaged, a full disk, a broken constraint) in Russian, with
// SQLite's detail where it names what failed; any other error as its own text. SQLite reports
// a full quota as a bare input/output error, which the system's error number of the failed call
// tells apart.
QString databaseErrorText(const QSqlError& error, int systemError = 0);
// The same for the last error of the query or the connection, with the system's error number
// of the connection's last failed call.
QString databaseErrorText(const QSqlQuery& query);
QString databaseErrorText(const QSqlDatabase& database);
