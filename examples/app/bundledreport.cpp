/*
 * Writes a sample into a folder: an SQLite file with four stationery items and a report file
 * listing them with a calculated total per row. write returns the report's path, or an empty
 * string with *error set. calculate fills the Total field for each row, and severalOfEachFilter
 * gives a filter text over the same table.
 */
#include "bundledreport.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <QuillReports/field.h>
#include <QuillReports/reportbuilder.h>
#include <QuillReports/reportfile.h>
#include <QuillReports/table.h>
#include <QuillReports/typedfields.h>

namespace {

bool writeData(const QString &fileName, QString *error)
{
    // Any old file is removed first, so CREATE TABLE does not fail on a table left by an earlier
    // run.
    QFile::remove(fileName);
    const QString connection = QStringLiteral("sample-data");
    bool written = false;
    {
        // The block ends the lives of db and query before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(fileName);
        QSqlQuery query(db);
        written = db.open()
            && query.exec(QStringLiteral("CREATE TABLE ITEMS (Item VARCHAR(30), Qty INTEGER, "
                                         "Price REAL)"))
            && query.exec(QStringLiteral("INSERT INTO ITEMS VALUES ('Fountain pen', 2, 24.5), "
                                         "('Ink bottle', 5, 6.2), ('Notebook', 1, 8.75), "
                                         "('Blotting paper', 10, 0.95)"));
        if (!written)
            *error = query.lastError().text() + db.lastError().text();
    }
    // Called after the block has destroyed db and query, as Qt expects no handle to be using the
    // connection when it is removed.
    QSqlDatabase::removeDatabase(connection);
    return written;
}

// Fields are data fields by default; Total below is fkCalculated, since ITEMS has only the three
// other columns.
void addField(TField *field, TTable *table, const QString &name, TFieldKind kind = fkData)
{
    field->SetFieldName(name);
    field->SetFieldKind(kind);
    field->SetDataSet(table);
}

} // namespace

QString BundledReport::write(const QString &directory, QString *error)
{
    if (!writeData(QDir(directory).filePath(QStringLiteral("items.sqlite")), error))
        return QString();

    // The database name is relative: it is looked up beside the report file.
    ReportBuilder b(QStringLiteral("items.sqlite"), QStringLiteral("Arial"), 10);
    auto *items = b.dataSet<TTable>(QStringLiteral("Items"));
    items->SetTableName(QStringLiteral("ITEMS"));
    addField(new TStringField(items), items, QStringLiteral("Item"));
    addField(new TIntegerField(items), items, QStringLiteral("Qty"));
    addField(new TFloatField(items), items, QStringLiteral("Price"));
    addField(new TFloatField(items), items, QStringLiteral("Total"), fkCalculated);
    b.report().FMasterTable = items->Name();

    TRepEdit *header = b.band(Header, 40);
    b.caption(header, QStringLiteral("Stationery price list"), {10, 8, 300, 24})
        ->SetFont(b.font(14, fsBold));
    TRepEdit *detail = b.band(DetailBand, 20);
    b.field(detail, items, QStringLiteral("Item"), {10, 0, 200});
    b.field(detail, items, QStringLiteral("Qty"), {220, 0, 60}, taRightJustify);
    b.field(detail, items, QStringLiteral("Price"), {300, 0, 100}, taRightJustify,
            QStringLiteral("0.00"));
    b.field(detail, items, QStringLiteral("Total"), {420, 0, 100}, taRightJustify,
            QStringLiteral("0.00"));

    const QString fileName = QDir(directory).filePath(QStringLiteral("items.qlr"));
    const ReportFileResult saved = ReportFile::Save(b.report(), fileName, PrinterSettingsRecord());
    if (saved.failed()) {
        *error = ErrorMessage(saved.code) + QLatin1Char(' ') + saved.detail;
        return QString();
    }
    return fileName;
}

void BundledReport::calculate(TField *field, TDataSet *table)
{
    // Total is Qty times Price: the fountain pen row gives 2 × 24.5 = 49. Other fields are left
    // alone.
    if (field->FieldName() == QLatin1String("Total"))
        field->SetAsFloat(table->FieldByName(QStringLiteral("Qty"))->AsFloat()
                          * table->FieldByName(QStringLiteral("Price"))->AsFloat());
}

QString BundledReport::severalOfEachFilter()
{
    // With the sample rows, this keeps the pen, the ink and the blotting paper (Qty 2, 5 and 10)
    // and drops the notebook (Qty 1).
    return QStringLiteral("Qty > 1");
}
