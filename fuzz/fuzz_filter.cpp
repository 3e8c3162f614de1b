// The filter translation over any text, against an SQLite table whose column names are keywords,
// hold blanks, quotes, dots, comment and statement marks. A filter that translates must give SQL
// made only of the table's quoted column names, the translation's own keywords and "?"
// placeholders, one per bound value, and the statement must run.
#include "databaseconnection.h"
#include "filtererror.h"
#include "filterparser.h"
#include "fuzzsupport.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

namespace {

// The blank in the name means it must always pass through quoteTableName before it appears in SQL.
const QString TableName = QStringLiteral("odd table");

// Built once and shared by every input; nothing in it changes after construction.
struct Fixture {
    std::unique_ptr<DatabaseConnection> connection;
    QList<TFieldDef> columns;
    QStringList quotedNames; // longest first, so that no name is taken for part of another
};

void createDatabase(const QString &fileName)
{
    // One row holds ordinary values and one row is all NULL, so a filter meets both kinds of
    // value.
    static const char *const statements[] = {
        "CREATE TABLE \"odd table\" (\"Name\" TEXT, \"Last Name\" VARCHAR(20), \"order\" INTEGER,"
        " \"select\" SMALLINT, \"say \"\"hi\"\"\" TEXT, \"x.y\" REAL, \"Grüße\" NVARCHAR,"
        " \"Paid\" BOOLEAN, \"Sale Date\" DATE, \"At\" DATETIME, \"Clock\" TIME, \"Amount\" MONEY,"
        " \"--x\" TEXT, \"a;b\" TEXT, \"1st\" INTEGER, \"it's\" TEXT, \"[br]\" TEXT, \"?\" TEXT,"
        " \"Notes\" CLOB, \"Pic\" BLOB)",
        "INSERT INTO \"odd table\" VALUES ('Smith', 'O''Brien', 1, 2, 'hi', 1.5, 'ß', 1,"
        " '2024-03-05', '2024-03-05 14:07:09', '14:07:09', 12.34, '--', ';', 7, '''', ']', '?',"
        " 'note', x'00ff')",
        "INSERT INTO \"odd table\" VALUES (NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,"
        " NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)",
    };
    {
        // The handle is scoped inside the block so that it is destroyed before removeDatabase
        // drops the named connection.
        QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                          QStringLiteral("fuzz-filter-setup"));
        database.setDatabaseName(fileName);
        // Any setup error ends the fuzz run, because later checks would mean nothing without the
        // table.
        if (!database.open())
            FuzzSupport::fail("creating the filter table", database.lastError().text());
        for (const char *statement : statements) {
            QSqlQuery query(database);
            if (!query.exec(QString::fromUtf8(statement)))
                FuzzSupport::fail("creating the filter table", query.lastError().text());
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fuzz-filter-setup"));
}

Fixture &fixture()
{
    // A static local, so the lambda runs only once and LLVMFuzzerInitialize can pay its cost
    // before the first input arrives.
    static Fixture fixture = [] {
        Fixture made;
        const QString fileName = FuzzSupport::scratchDirectory() + QStringLiteral("/filter.sqlite");
        createDatabase(fileName);
        made.connection = DatabaseConnection::open(DatabaseLocation::forSqliteFile(fileName));
        // The columns come from the connection as it reports them, and the same list is handed to
        // the translation.
        made.columns = made.connection->columns(TableName);
        for (const TFieldDef &column : std::as_const(made.columns))
            made.quotedNames.append(made.connection->quoteIdentifier(column.Name()));
        std::sort(made.quotedNames.begin(), made.quotedNames.end(),
                  [](const QString &a, const QString &b) { return a.size() > b.size(); });
        return made;
    }();
    return fixture;
}

// What remains of the SQL once the column names are taken out must be the translation's own.
void checkOnlyOwnText(const SqlStatement &statement, const QString &filter)
{
    QString rest = statement.sql;
    for (const QString &quoted : std::as_const(fixture().quotedNames))
        rest.replace(quoted, QStringLiteral(" "));
    static const QRegularExpression own(QStringLiteral(
        R"(^(?:\s+|\?|\(|\)|,|<>|<=|>=|=|<|>|\b(?:AND|OR|NOT|substr|CAST|AS|TEXT|1)\b)*$)"));
    FUZZ_CHECK(own.match(rest).hasMatch(), filter + u'\n' + statement.sql);
    // Each "?" left over must match exactly one bound value.
    FUZZ_CHECK(rest.count(u'?') == statement.values.size(), filter + u'\n' + statement.sql);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    fixture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString filter = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    Fixture &table = fixture();
    SqlStatement statement;
    try {
        // A filter the translation refuses is an accepted outcome, and it ends this input.
        statement = FilterParser::toSql(filter, table.columns, *table.connection);
    } catch (const EFilterError &) {
        return 0;
    }
    // An empty translation gives no condition to check or to run.
    if (statement.sql.isEmpty())
        return 0;
    checkOnlyOwnText(statement, filter);
    try {
        // Wrapping the condition in SELECT COUNT(*) runs it as a WHERE clause, and a count query
        // always returns one row, so query.next() must succeed.
        statement.sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                            .arg(table.connection->quoteTableName(TableName), statement.sql);
        QSqlQuery query = table.connection->execute(statement, true, QStringLiteral("filter"));
        FUZZ_CHECK(query.next(), filter);
    } catch (const EDatabaseError &error) {
        // A database error means the translation produced SQL that SQLite rejects, and that counts
        // as a failure.
        FuzzSupport::fail("the translated filter runs",
                          filter + u'\n' + QString::fromUtf8(error.what()));
    }
    return 0;
}
