/*
 * Tests helpers in sqlfunctions and CSavepoint against a fresh test database opened on the default
 * connection. The first cases cover unique names, LIKE escaping and the key of an inserted row.
 * Next come savepoints: release, rollback by call or by destruction, nesting, and a release
 * refused because another connection holds a read. The last cases cover batches run in one
 * savepoint and copies of a transform list with its transforms and parameter values between the
 * main database and an attached one. These copies are filled by addList and compared by
 * describeList.
 */
#include "failingreads.h"
#include "testdatabase.h"

#include "database/createdatabase.h"
#include "database/novalue.h"
#include "database/savepoint.h"
#include "database/sqlfunctions.h"

#include <QSqlQuery>

#include <QtTest>

class TestSqlFunctions : public QObject
{
    Q_OBJECT

private slots:
    void makeUniqueName_data();
    void makeUniqueName();
    void makeUniqueNameFailure();
    void likePatterns_data();
    void likePatterns();
    void insertedKey();
    void savepointReleased();
    void savepointRolledBack();
    void savepointNested();
    void savepointOnBusyFile_data();
    void savepointOnBusyFile();
    void execSqlInSavepoint();
    void copyTransformListIn();
    void copyTransformListOut();
    void copyTransformListFailure();

private:
    // Returns the new list's key, or NoValue if any insert fails.
    static int addList(const QString& prefix, const QString& name, const QVariantList& transforms);
};

void TestSqlFunctions::makeUniqueName_data()
{
    QTest::addColumn<QStringList>("taken");
    QTest::addColumn<QString>("wanted");
    QTest::addColumn<QString>("unique");
    QTest::newRow("free") << QStringList{"Road[1]"} << "Road" << "Road";
    QTest::newRow("numbered") << QStringList{"Road", "Road[1]", "Road[2]"} << "Road" << "Road[3]";
    // A name that already ends in a bracketed counter has that counter raised, 4 to 5, instead of
    // gaining a second suffix.
    QTest::newRow("continues") << QStringList{"Road[4]"} << "Road[4]" << "Road[5]";
    // The lowest free counter is chosen, so the gap at 1 is filled before 3 would be.
    QTest::newRow("gap") << QStringList{"Road", "Road[2]"} << "Road" << "Road[1]";
    // Names differ by case here, so the lowercase row does not take the name.
    QTest::newRow("case") << QStringList{"road"} << "Road" << "Road";
    QTest::newRow("quote") << QStringList{"O'Neil", "O'Neil[1]"} << "O'Neil" << "O'Neil[2]";
    QTest::newRow("placeholders") << QStringList{"%1 %2"} << "%1 %2" << "%1 %2[1]";
    QTest::newRow("percent") << QStringList{"50%"} << "50%" << "50%[1]";
    // The taken names are matched as plain values: quotes, percent signs and %1 placeholders
    // neither break the query nor change the result.
    QTest::newRow("injection") << QStringList{"x' OR '1'='1"} << "x' OR '1'='1" << "x' OR '1'='1[1]";
    // INT_MAX cannot be raised, so a new [1] is appended after it.
    QTest::newRow("largest counter") << QStringList{"Road[2147483647]"} << "Road[2147483647]"
                                     << "Road[2147483647][1]";
}

void TestSqlFunctions::makeUniqueName()
{
    QFETCH(QStringList, taken);
    QFETCH(QString, wanted);
    QFETCH(QString, unique);
    CTestDatabase database;
    QVERIFY(database.isOpen());
    for (const QString& name : taken)
        QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES(?);", {name}));
    QCOMPARE(::makeUniqueName("datum", "name", wanted), unique);
    // Inserting the result and counting exactly one row proves the name was not taken before.
    QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES(?);", {unique}));
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM datum WHERE name=?;", {unique}).toInt(), 1);
}

void TestSqlFunctions::makeUniqueNameFailure()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    // When the lookup query fails, the wanted name is returned unchanged.
    QCOMPARE(::makeUniqueName("nosuchtable", "name", "Road"), QString("Road"));
}

void TestSqlFunctions::likePatterns_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("percent") << "50%" << QStringList{"50% off"};
    QTest::newRow("underscore") << "a_b" << QStringList{"a_b"};
    QTest::newRow("backslash") << "c\\d" << QStringList{"c\\d"};
    QTest::newRow("quote") << "O'N" << QStringList{"O'Neil"};
}

void TestSqlFunctions::likePatterns()
{
    QFETCH(QString, search);
    QFETCH(QStringList, found);
    CTestDatabase database;
    QVERIFY(database.isOpen());
    for (const char* name : {"50% off", "500 off", "a_b", "axb", "c\\d", "cd", "O'Neil"})
        QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES(?);", {name}));
    QStringList names;
    // The pattern escapes percent, underscore and backslash with the same backslash named in
    // ESCAPE, so each search matches only the literal row and not its look-alike, such as "500
    // off" or "axb".
    const QVariantList column = CTestDatabase::column(
        "SELECT name FROM datum WHERE name LIKE ? ESCAPE '\\' ORDER BY name;",
        {"%" + escapeLikePattern(search) + "%"});
    for (const QVariant& name : column)
        names << name.toString();
    QCOMPARE(names, found);
}

void TestSqlFunctions::insertedKey()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    QSqlQuery query;
    QVERIFY(execQuery(query, "INSERT INTO datum (name) VALUES(?);", {"a"}));
    // The table starts empty, so the first automatic key is 1; an explicit autokey of 40 is
    // returned as given.
    QCOMPARE(::insertedKey(query), 1);
    QVERIFY(execQuery(query, "INSERT INTO datum (autokey, name) VALUES(?, ?);", {40, "b"}));
    QCOMPARE(::insertedKey(query), 40);

    // Nothing inserted: the connection's last row id must not be taken for a new key.
    QVERIFY(execQuery(query, "INSERT INTO datum (name) SELECT name FROM datum WHERE autokey=?;", {99}));
    // The insert succeeds but adds no row, so the connection's last row id, still 40, must not be
    // returned.
    QCOMPARE(::insertedKey(query), NoValue);
    // This insert fails because name is left unset, and the query must then give NoValue too.
    QVERIFY(!execQuery(query, "INSERT INTO datum (description) VALUES(?);", {"no name"}));
    QCOMPARE(::insertedKey(query), NoValue);
    // 1 << 40 is 1099511627776, which does not fit in an int, so the key cannot be returned and
    // NoValue stands in.
    QVERIFY(execQuery(query, "INSERT INTO datum (autokey, name) VALUES(?, ?);", {qlonglong(1) << 40, "c"}));
    QCOMPARE(::insertedKey(query), NoValue);
}

void TestSqlFunctions::savepointReleased()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    {
        CSavepoint savepoint("Test_Release_");
        QVERIFY(savepoint.isActive());
        // The savepoint's name only begins with the given prefix, so several with the same prefix
        // can exist at once.
        QVERIFY(savepoint.name().startsWith("Test_Release_"));
        QVERIFY(CTestDatabase::inTransaction());
        QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES('kept');"));
        QVERIFY(savepoint.release());
        QVERIFY(!savepoint.isActive());
        // A second release finds the savepoint already inactive and returns false.
        QVERIFY(!savepoint.release());
    }
    QVERIFY(!CTestDatabase::inTransaction());
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM datum;").toInt(), 1);
}

void TestSqlFunctions::savepointRolledBack()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    {
        CSavepoint savepoint("Test_Destroyed_");
        QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES('lost');"));
    }
    QVERIFY(!CTestDatabase::inTransaction());
    {
        CSavepoint savepoint("Test_Rollback_");
        QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES('lost');"));
        savepoint.rollback();
        QVERIFY(!savepoint.isActive());
        QVERIFY(!CTestDatabase::inTransaction());
    }
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM datum;").toInt(), 0);
}

void TestSqlFunctions::savepointNested()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    {
        CSavepoint outer("Test_Outer_");
        QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES('outer');"));
        {
            CSavepoint inner("Test_Inner_");
            QVERIFY(inner.isActive());
            QVERIFY(CTestDatabase::exec("INSERT INTO datum (name) VALUES('inner');"));
        }
        QVERIFY(CTestDatabase::inTransaction());
        QVERIFY(outer.release());
    }
    QVERIFY(!CTestDatabase::inTransaction());
    QCOMPARE(CTestDatabase::column("SELECT name FROM datum;"), QVariantList{"outer"});
}

namespace {

int unitCount(const QSqlDatabase& database, const QString& name)
{
    QSqlQuery query(database);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM unitlength WHERE name=?;"));
    query.addBindValue(name);
    // -1 marks a failed query, so it cannot be taken for a count of zero.
    return query.exec() && query.next() ? query.value(0).toInt() : -1;
}

} // namespace

void TestSqlFunctions::savepointOnBusyFile_data()
{
    // True ends the savepoint by release, false ends it by rollback; both paths must end in the
    // same state.
    QTest::addColumn<bool>("release");
    QTest::newRow("release refused") << true;
    QTest::newRow("release after the roll-back refused") << false;
}

// Another copy keeps a read open in its own savepoint while this one saves.
void TestSqlFunctions::savepointOnBusyFile()
{
    QFETCH(bool, release);
    CTestDatabase database;
    QVERIFY(database.isOpen());
    // Another connection keeps a read open, so committing the outermost savepoint is refused with
    // a busy error.
    CHeldRead held;
    QVERIFY(held.isActive());
    {
        CSavepoint save("Test_Save_");
        QVERIFY(CTestDatabase::exec("INSERT INTO unitlength (name, factor_b, factor_c) VALUES ('Верста', 1, 1);"));
        if (release)
            QVERIFY(!save.release());
        else
            save.rollback();
        QVERIFY(!save.isActive());
        // The savepoint keeps the reason of its failure for the caller to show.
        QCOMPARE(save.errorText(), QStringLiteral("база данных занята другой программой"));
    }
    QVERIFY(!CTestDatabase::inTransaction());
    // The refused save leaves no transaction and no row behind.
    QCOMPARE(unitCount(QSqlDatabase::database(), "Верста"), 0);

    // With the read released, the same kind of save must now succeed, and the other connection
    // must see the new row, so the commit reached the file.
    held.release();
    CSavepoint later("Test_Later_");
    QVERIFY(CTestDatabase::exec("INSERT INTO unitlength (name, factor_b, factor_c) VALUES ('Аршин', 1, 1);"));
    QVERIFY(later.release());
    QVERIFY(!CTestDatabase::inTransaction());
    QCOMPARE(unitCount(held.connection(), "Аршин"), 1);
}

void TestSqlFunctions::execSqlInSavepoint()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    QVERIFY(::execSqlInSavepoint({"INSERT INTO datum (name) VALUES('a');",
                                  "INSERT INTO datum (name) VALUES('b');"}));
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM datum;").toInt(), 2);

    // The failing middle statement undoes the first insert, and the third never runs, so the count
    // stays at 2.
    QVERIFY(!::execSqlInSavepoint({"INSERT INTO datum (name) VALUES('c');",
                                   "INSERT INTO nosuchtable (name) VALUES('d');",
                                   "INSERT INTO datum (name) VALUES('e');"}));
    QVERIFY(!CTestDatabase::inTransaction());
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM datum;").toInt(), 2);
    // An empty batch is treated as a success.
    QVERIFY(::execSqlInSavepoint({}));
}

// A list with transforms given as (name, number, favourite, values), values as (param, value, unit).
int TestSqlFunctions::addList(const QString& prefix, const QString& name, const QVariantList& transforms)
{
    // The prefix is "other." or empty, so one helper fills either the attached or the main tables.
    QSqlQuery query;
    if (!execQuery(query,
                   QString("INSERT INTO %1transformlist (name,description,identifier,owner_table,scope,"
                           "favourite,last_use) VALUES(?,?,?,?,?,?,?);")
                       .arg(prefix),
                   {name, "d'%1", "id-1", "coordsys", 3, QVariant(), 5}))
        return NoValue;
    // Each insert reuses the query, so the list's key is saved before the transform inserts
    // replace lastInsertId.
    const QVariant list = query.lastInsertId();
    for (const QVariant& item : transforms) {
        const QVariantList transform = item.toList();
        if (!execQuery(query,
                       QString("INSERT INTO %1transform (name,description,type,transform_list,number,"
                               "favourite,last_use) VALUES(?,?,?,?,?,?,?);")
                           .arg(prefix),
                       {transform[0], "t'", 1, list, transform[1], transform[2], 7}))
            return NoValue;
        const QVariant key = query.lastInsertId();
        for (const QVariant& value : transform[3].toList()) {
            const QVariantList v = value.toList();
            if (!execQuery(query,
                           QString("INSERT INTO %1transformparamvalue (param,transform,value,unit) "
                                   "VALUES(?,?,?,?);")
                               .arg(prefix),
                           {v[0], key, v[1], v[2]}))
                return NoValue;
        }
    }
    return list.toInt();
}

namespace {

QVariantList sampleTransforms()
{
    // The transforms are given with numbers 2 then 1, so a copy must keep numbers and not rely on
    // insertion order; NULL favourite and NULL unit check that nulls survive.
    return {QVariantList{"second 'B'", 2, QVariant(), QVariantList{QVariantList{5, "-12.5", 1}}},
            QVariantList{"first %1", 1, 1,
                         QVariantList{QVariantList{1, "1.0000001", QVariant()},
                                      QVariantList{5, "100", 1}}}};
}

// Builds one text line for the list, one for each transform ordered by number, and indented lines
// for its values ordered by param. Keys, owner, link columns and last_use are left out, so equal
// contents in different databases with different keys compare equal; NULL is written as "NULL" so
// that it differs from an empty string. A missing list gives an empty list of lines.
QStringList describeList(const QString& prefix, int key)
{
    QStringList lines;
    QSqlQuery list;
    execQuery(list, QString("SELECT name,description,identifier,owner_table,scope,favourite FROM "
                            "%1transformlist WHERE autokey=?;").arg(prefix), {key});
    if (!list.next())
        return lines;
    lines << QStringList{list.value(0).toString(), list.value(1).toString(), list.value(2).toString(),
                         list.value(3).toString(), list.value(4).toString(),
                         list.value(5).isNull() ? "NULL" : list.value(5).toString()}.join('|');
    QSqlQuery transforms;
    execQuery(transforms, QString("SELECT autokey,name,description,type,number,favourite FROM "
                                  "%1transform WHERE transform_list=? ORDER BY number;").arg(prefix),
              {key});
    while (transforms.next()) {
        lines << QStringList{transforms.value(1).toString(), transforms.value(2).toString(),
                             transforms.value(3).toString(), transforms.value(4).toString(),
                             transforms.value(5).isNull() ? "NULL" : transforms.value(5).toString()}
                     .join('|');
        QSqlQuery values;
        execQuery(values, QString("SELECT param,value,unit FROM %1transformparamvalue WHERE "
                                  "transform=? ORDER BY param;").arg(prefix),
                  {transforms.value(0)});
        while (values.next())
            lines << "  " + QStringList{values.value(0).toString(), values.value(1).toString(),
                                        values.value(2).isNull() ? "NULL" : values.value(2).toString()}
                                .join('|');
    }
    return lines;
}

bool attachOther(const CTestDatabase& database)
{
    const QString other = database.folder() + "/other.db";
    // A new database file is created in the test folder and attached to the default connection
    // under the schema name "other".
    return createDatabase(other, "Other", QString())
           && CTestDatabase::exec("ATTACH DATABASE ? AS other;", {other});
}

} // namespace

void TestSqlFunctions::copyTransformListIn()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    QVERIFY(attachOther(database));
    // Key 1 is already used in the main list table, so a copy that kept the source's key 1 would
    // fail; the copy must take the next key, 2.
    QVERIFY(CTestDatabase::exec("INSERT INTO transformlist (name) VALUES('occupies key 1');"));
    const int source = addList("other.", "List 'A' %1", sampleTransforms());
    QVERIFY(source != NoValue);

    const int copy = copyTransformList(source, "other.transformlist", "other.transform",
                                       "other.transformparamvalue", 42);
    QCOMPARE(copy, 2);
    QCOMPARE(describeList("", copy), describeList("other.", source));
    QCOMPARE(CTestDatabase::value("SELECT owner FROM transformlist WHERE autokey=?;", {copy}).toInt(), 42);
    // The source's last_use was 5, so a larger value shows that the copy got a fresh time stamp.
    const qint64 stamp = CTestDatabase::value("SELECT last_use FROM transformlist WHERE autokey=?;", {copy})
                             .toLongLong();
    QVERIFY(stamp > 5);
    QVERIFY(!CTestDatabase::inTransaction());
}

void TestSqlFunctions::copyTransformListOut()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    QVERIFY(attachOther(database));
    const int source = addList("", "Local", sampleTransforms());
    QVERIFY(source != NoValue);

    // The same "other." tables are named as in the copy in, but an owner of NoValue makes the copy
    // go from the main tables into them, and the copy's owner stays NULL.
    const int copy = copyTransformList(source, "other.transformlist", "other.transform",
                                       "other.transformparamvalue", NoValue);
    QCOMPARE(copy, 1);
    QCOMPARE(describeList("other.", copy), describeList("", source));
    QVERIFY(CTestDatabase::value("SELECT owner FROM other.transformlist;").isNull());
}

void TestSqlFunctions::copyTransformListFailure()
{
    CTestDatabase database;
    QVERIFY(database.isOpen());
    QVERIFY(attachOther(database));
    // A source key that does not exist gives NoValue.
    QCOMPARE(copyTransformList(7, "other.transformlist", "other.transform",
                               "other.transformparamvalue", 1),
             NoValue);

    // A failure after the list row was written leaves nothing behind.
    const int source = addList("other.", "List", sampleTransforms());
    // The values table does not exist, so the copy fails only after its list and transform rows
    // were written; both must be rolled back, leaving the main tables empty and no transaction
    // open.
    QCOMPARE(copyTransformList(source, "other.transformlist", "other.transform", "other.nosuchtable", 1),
             NoValue);
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transformlist;").toInt(), 0);
    QCOMPARE(CTestDatabase::value("SELECT COUNT(*) FROM transform;").toInt(), 0);
    QVERIFY(!CTestDatabase::inTransaction());
}

QTEST_GUILESS_MAIN(TestSqlFunctions)
#include "test_sqlfunctions.moc"
