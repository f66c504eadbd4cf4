/*
 * Checks that fileErrorText builds the user's reason from a system error number, a QFileDevice
 * error, a path and the kind of access. Each row feeds these four values to one call and compares
 * the text. The rows show that the system number decides the reason when it is known. When the
 * number is 0, the file error decides it, and the path appears only when a folder is closed to
 * writing.
 */
#include "database/fileerror.h"

#include <QTest>

#include <cerrno>

// Needed so that FileAccess values can be stored in a QTest data column.
Q_DECLARE_METATYPE(FileAccess)

class TestFileError : public QObject
{
    Q_OBJECT

private slots:
    void reasons_data();
    void reasons();
};

void TestFileError::reasons_data()
{
    QTest::addColumn<int>("systemError");
    QTest::addColumn<int>("fileError");
    QTest::addColumn<FileAccess>("access");
    QTest::addColumn<QString>("reason");

    const int none = QFileDevice::NoError;
    const int write = QFileDevice::WriteError;
    QTest::newRow("no space") << ENOSPC << write << FileWrite << "нет места на диске";
    QTest::newRow("quota exceeded") << EDQUOT << write << FileWrite << "нет места на диске";
    // The same EACCES gives a write, read or folder reason depending only on the access passed.
    QTest::newRow("no rights to write") << EACCES << int(QFileDevice::OpenError) << FileWrite << "нет прав на запись";
    QTest::newRow("no rights to read") << EACCES << int(QFileDevice::OpenError) << FileRead << "нет прав на чтение";
    QTest::newRow("operation not permitted") << EPERM << write << FileWrite << "нет прав на запись";
    // With no system number, PermissionsError alone still yields the read-rights reason.
    QTest::newRow("rights by the file's error alone") << 0 << int(QFileDevice::PermissionsError) << FileRead
                                                      << "нет прав на чтение";
    QTest::newRow("a folder closed to writing") << EACCES << int(QFileDevice::OpenError) << FolderWrite
                                                << "нет прав на запись в папку «/data/points»";
    // ENOSPC on a folder write stays a no-space reason and does not become the folder-rights one.
    QTest::newRow("no room for a new file") << ENOSPC << int(QFileDevice::OpenError) << FolderWrite
                                            << "нет места на диске";
    QTest::newRow("read-only") << EROFS << write << FileWrite << "диск или папка только для чтения";
    QTest::newRow("no such file") << ENOENT << int(QFileDevice::OpenError) << FileRead << "нет такого файла или папки";
    QTest::newRow("a file in the path") << ENOTDIR << int(QFileDevice::OpenError) << FileWrite
                                        << "нет такого файла или папки";
    QTest::newRow("too large") << EFBIG << write << FileWrite << "файл слишком велик";
    QTest::newRow("input/output") << EIO << int(QFileDevice::ReadError) << FileRead << "ошибка ввода-вывода";
    // Numbers without a reason of their own are shown in the text, for example EMFILE gives the
    // write form with that number filled in.
    QTest::newRow("other write") << EMFILE << int(QFileDevice::OpenError) << FileWrite
                                 << QStringLiteral("не удалось записать файл (ошибка системы %1)").arg(EMFILE);
    QTest::newRow("a folder in its place") << EISDIR << int(QFileDevice::OpenError) << FileWrite
                                           << "на этом месте папка, а не файл";
    QTest::newRow("other read") << ELOOP << int(QFileDevice::ReadError) << FileRead
                                << QStringLiteral("не удалось прочитать файл (ошибка системы %1)").arg(ELOOP);
    // With neither a system number nor a file error, the text is the bare write form with no
    // number.
    QTest::newRow("no system error") << 0 << none << FileWrite << "не удалось записать файл";
}

void TestFileError::reasons()
{
    QFETCH(int, systemError);
    QFETCH(int, fileError);
    QFETCH(FileAccess, access);
    QFETCH(QString, reason);
    QCOMPARE(fileErrorText(systemError, QFileDevice::FileError(fileError), QStringLiteral("/data/points"), access),
             reason);
}

QTEST_MAIN(TestFileError)
#include "test_fileerror.moc"
