/*
 * Checks the text-file helpers: textLines splits text into lines, writeTextFile replaces a file's
 * whole content with UTF-8 text that readTextFile gives back, and both read and write report a
 * failure through an optional error string that names the file and the reason.
 */
#include "testfiles.h"

#include "app/textfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class TestTextFiles : public QObject
{
    Q_OBJECT

private slots:
    void lines_data();
    void lines();
    void writeReplacesTheWholeFile();
    void failuresGiveTheReason();
};

void TestTextFiles::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // A final line feed ends the last line rather than starting an empty one, so "a\nb\n" and
    // "a\nb" both give two lines.
    QTest::newRow("final line feed") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("no final line feed") << "a\nb" << QStringList{"a", "b"};
    // Inner empty lines are kept, and so is one empty line before the last feed: "a\n\n\nb\n\n"
    // gives a, "", "", b, "".
    QTest::newRow("empty lines kept") << "a\n\n\nb\n\n" << QStringList{"a", "", "", "b", ""};
    // CRLF counts as a single break, so no carriage return is left at the end of any line.
    QTest::newRow("CRLF") << "a\r\n\r\nb\r\n" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
}

void TestTextFiles::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(textLines(text), lines);
}

void TestTextFiles::writeReplacesTheWholeFile()
{
    QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("points.txt");
    // The file first holds 1000 bytes, far longer than the new text, so a write that only
    // overwrote the start would leave trailing x's and fail the byte comparison below.
    QVERIFY(writeFile(path, QByteArray(1000, 'x')));
    QVERIFY(writeTextFile(path, QStringLiteral("Пункт; 1; 2; 3\n")));
    QString text;
    QVERIFY(readTextFile(path, text));
    QCOMPARE(text, QStringLiteral("Пункт; 1; 2; 3\n"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Comparing the raw bytes with toUtf8 shows the text is stored as plain UTF-8, with nothing
    // before or after it.
    QCOMPARE(file.readAll(), QStringLiteral("Пункт; 1; 2; 3\n").toUtf8());
}

void TestTextFiles::failuresGiveTheReason()
{
    QTemporaryDir folder;
    const QString missing = QDir(folder.path()).filePath("missing.txt");
    QString text = QStringLiteral("unchanged");
    QString error;
    QVERIFY(!readTextFile(missing, text, &error));
    // A failed read leaves the output string as it was.
    QCOMPARE(text, QStringLiteral("unchanged"));
    QCOMPARE(error, QStringLiteral("Не удалось открыть файл \"%1\": нет такого файла или папки")
                        .arg(QDir::toNativeSeparators(missing)));

    const QString intoMissingFolder = QDir(folder.path()).filePath("none/points.txt");
    error.clear();
    QVERIFY(!writeTextFile(intoMissingFolder, QStringLiteral("A"), &error));
    QCOMPARE(error, QStringLiteral("Не удалось открыть файл \"%1\" для записи: нет такого файла или папки")
                        .arg(QDir::toNativeSeparators(intoMissingFolder)));
    // A failed write leaves nothing behind at the target path.
    QVERIFY(!QFileInfo::exists(intoMissingFolder));
}

QTEST_MAIN(TestTextFiles)
#include "test_textfiles.moc"
