/*
 * Helpers for tests that lay out files, SQLite databases, links and named pipes, and read a folder
 * tree back as a map from relative path to content so that a test can compare a folder before and
 * after. makeUserEntry builds each kind that userEntries lists, using writeFile and
 * writeSqliteFile. The only state they share is the fixed connection name in writeSqliteFile.
 */
#include "testfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <sys/stat.h>

bool writeFile(const QString& path, const QByteArray& content)
{
    QFile file(path);
    // A short write counts as failure, as does a failed open; WriteOnly truncates a file that
    // already exists.
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

bool writeSqliteFile(const QString& path, const QStringList& statements, const std::function<bool()>& whileOpen)
{
    // A connection name of its own keeps this database apart from the default connection the tests
    // hold.
    const QString connection = QStringLiteral("TestSqliteFile");
    bool written = true;
    {
        // The inner scope destroys the database handle and the query before removeDatabase, so the
        // connection is no longer in use when it is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        database.setDatabaseName(path);
        written = database.open();
        QSqlQuery query(database);
        // Once one step fails, the && skips the remaining statements and whileOpen; an empty
        // whileOpen counts as success.
        for (const QString& statement : statements)
            written = written && query.exec(statement);
        written = written && (!whileOpen || whileOpen());
        database.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return written;
}

QMap<QString, QByteArray> folderContents(const QString& folder)
{
    QMap<QString, QByteArray> contents;
    // Without FollowSymlinks the iterator does not descend through links, and the Hidden and
    // System flags include dot files and pipes.
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relativePath = QDir(folder).relativeFilePath(path);
        QFile file(path);
        // The link test comes first so that a link to a folder is listed as a link, for example
        // "lnk -> /tmp/x"; entries that are neither folders nor regular files, such as pipes, are
        // listed by name only and never opened, and a file that fails to open maps to the bytes
        // "unreadable".
        if (it.fileInfo().isSymLink())
            contents.insert(relativePath + " -> " + it.fileInfo().symLinkTarget(), QByteArray());
        else if (it.fileInfo().isDir())
            contents.insert(relativePath + '/', QByteArray());
        else if (!it.fileInfo().isFile())
            contents.insert(relativePath + " (special)", QByteArray());
        else
            contents.insert(relativePath, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("unreadable"));
    }
    return contents;
}

QVector<QPair<const char*, UserEntry>> userEntries()
{
    return {{"a user's folder holding a file", UserEntry::Folder},
            {"a user's file", UserEntry::File},
            {"a link to a folder holding a file", UserEntry::Link},
            {"a user's database with its journal", UserEntry::Database},
            {"a user's folder holding a file named mark", UserEntry::MarkedFolder},
            {"a user's folder holding an empty file named mark", UserEntry::EmptyMarkFolder},
            {"a named pipe", UserEntry::Pipe}};
}

bool makeUserEntry(UserEntry kind, const QString& path, const QString& elsewhere)
{
    switch (kind) {
    case UserEntry::Folder:
        // Folder: path/package holding notes.txt.
        return QDir(path).mkpath("package") && writeFile(QDir(path).filePath("package/notes.txt"), "the user's text");
    case UserEntry::File:
        return writeFile(path, "the user's text");
    case UserEntry::Link: {
        // The link's target is made under elsewhere, so the folder lies outside path and only the
        // link itself sits at path.
        const QString target = QDir(elsewhere).filePath("linked");
        return QDir().mkpath(target) && writeFile(QDir(target).filePath("list"), "the user's list")
            && QFile::link(target, path);
    }
    case UserEntry::Database:
        // The journal is a plain file written beside the database, named path plus "-journal".
        return writeSqliteFile(path, {"CREATE TABLE points (name TEXT);", "INSERT INTO points VALUES ('P1');"})
            && writeFile(path + "-journal", "the user's journal");
    case UserEntry::MarkedFolder:
        // MarkedFolder and EmptyMarkFolder first build a Folder, then add mark; EmptyMarkFolder
        // relies on writeFile's default empty content for a zero-byte file.
        return makeUserEntry(UserEntry::Folder, path, elsewhere) && writeFile(QDir(path).filePath("mark"), "the user's mark");
    case UserEntry::EmptyMarkFolder:
        return makeUserEntry(UserEntry::Folder, path, elsewhere) && writeFile(QDir(path).filePath("mark"));
    case UserEntry::Pipe:
        // mkfifo returns 0 on success; mode 0600 gives the owner read and write only.
        return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0;
    }
    // Reached only for a value outside the enumerators.
    return false;
}
