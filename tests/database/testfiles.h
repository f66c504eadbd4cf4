#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QPair>
#include <QStringList>
#include <QVector>

#include <functional>

// Writes the content into a new or truncated file; false when it cannot be written.
bool writeFile(const QString& path, const QByteArray& content = QByteArray());
// Runs the statements on a new SQLite file through a connection of its own, then whileOpen
// (when given) before the connection closes; false when one fails.
bool writeSqliteFile(const QString& path, const QStringList& statements,
                     const std::function<bool()>& whileOpen = nullptr);

// Every file and folder below the folder by its relative path, a folder's with a slash after
// it, a link's with " -> " and its target, a pipe's with " (special)"; a file with its bytes.
// Links are not followed.
QMap<QString, QByteArray> folderContents(const QString& folder);

// An entry that a user made under a name of the program's work form.
enum class UserEntry {
    // A folder holding a folder of a name that the program's work folders hold too, with a file.
    Folder,
    // A file with text in it.
    File,
    // A link to a folder elsewhere that holds a file.
    Link,
    // An SQLite database with a table, and a file beside it named as its journal.
    Database,
    // The same folder, holding a file named as the program's mark file too.
    MarkedFolder,
    // The same folder, holding an empty file of that name, as a mark cut short.
    EmptyMarkFolder,
    // A named pipe.
    Pipe
};

// Each kind of the user's entries, with a title for a row of cases.
QVector<QPair<const char*, UserEntry>> userEntries();

// Makes the user's entry at the path; a link's folder is made in the folder elsewhere.
bool makeUserEntry(UserEntry kind, const QString& path, const QString& elsewhere);
