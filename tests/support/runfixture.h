// Shared by the run tests: a host that records what a run tells it, a small SQLite database in
// a temporary file, a builder for reports made in code, and readers for the built pages.
#pragma once

#include "datasource.h"
#include "editor.h"
#include "field.h"
#include "formatsettings.h"
#include "query.h"
#include "reportrun.h"
#include "runhost.h"
#include "table.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <functional>
#include <memory>
#include <stdexcept>

// Records every call of the run; cancels when told to; answers with a fixed clock.
class RecordingHost : public RunHost {
public:
    QStringList messages;
    QStringList statusTexts;
    QList<int> storedPages;
    int firstPageReadyCalls = 0;
    int pagesStoredAtFirstPageReady = -1;
    int processEventsCalls = 0;
    int buildFinishedCalls = 0;
    int printAllCalls = 0;
    // isCancelled() answers true once processEvents() has been called this many times.
    int cancelAfterEvents = -1;
    std::function<void(TDataSet *&)> before;
    std::function<void(TDataSet *&)> after;
    std::function<void(TField *, TDataSet *)> calculation;
    QDateTime clock{QDate(2024, 3, 5), QTime(14, 7, 9)};

    void setStatusText(const QString &text) override { statusTexts.append(text); }
    void pageStored(int pageIndex) override { storedPages.append(pageIndex); }
    void firstPageReady() override
    {
        ++firstPageReadyCalls;
        pagesStoredAtFirstPageReady = int(storedPages.size());
    }
    void processEvents() override { ++processEventsCalls; }
    bool isCancelled() const override
    {
        return cancelAfterEvents >= 0 && processEventsCalls >= cancelAfterEvents;
    }
    void buildFinished() override { ++buildFinishedCalls; }
    void printAll() override { ++printAllCalls; }
    void showMessage(const QString &text) override { messages.append(text); }
    void beforePreview(TDataSet *&masterSet) override
    {
        if (before)
            before(masterSet);
    }
    void afterPreview(TDataSet *&masterSet) override
    {
        if (after)
            after(masterSet);
    }
    bool hasCalculationHandler() const override { return bool(calculation); }
    void calculate(TField *field, TDataSet *dataSet) override { calculation(field, dataSet); }
    QDateTime now() const override { return clock; }
};

// An SQLite database in a temporary file, filled with plain SQL.
class SqliteFixture {
public:
    SqliteFixture()
        : m_connection(QStringLiteral("engine-fixture-") + QUuid::createUuid().toString())
    {
        if (!m_dir.isValid())
            throw std::runtime_error("no temporary directory");
        m_path = m_dir.filePath(QStringLiteral("data.sqlite"));
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connection);
        db.setDatabaseName(m_path);
        if (!db.open())
            throw std::runtime_error(db.lastError().text().toStdString());
        // A throw-away file: no need to wait for the disk after every statement.
        exec(QStringLiteral("PRAGMA synchronous = OFF"));
        exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    }
    ~SqliteFixture()
    {
        QSqlDatabase::database(m_connection).close();
        QSqlDatabase::removeDatabase(m_connection);
    }

    QString path() const { return m_path; }

    void exec(const QString &sql)
    {
        QSqlQuery query(QSqlDatabase::database(m_connection));
        if (!query.exec(sql))
            throw std::runtime_error(
                (sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
    }
    void exec(const QStringList &statements)
    {
        for (const QString &sql : statements)
            exec(sql);
    }
    // CREATE TABLE `table` (`columns`) and one INSERT per row of values.
    void createTable(const QString &table, const QString &columns, const QStringList &rows)
    {
        exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns));
        for (const QString &row : rows)
            exec(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, row));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QString m_connection;
};

// Builds a report in code: datasets over one SQLite file, bands and labels with unique Tags
// (labels from 1001, apart from the bands' 1, 2, ...), labels in their default font. The library's
// ReportBuilder lays reports out as the designer names them; the tests want terser calls.
class TestReportBuilder {
public:
    explicit TestReportBuilder(QString databasePath)
        : m_report(std::make_unique<TReportEditor>()), m_databasePath(std::move(databasePath))
    {
    }

    TReportEditor &report() { return *m_report; }

    // A table ordered by `order` (field names joined by ";"), the first one added becoming the
    // master. With `masterKey`, the table follows that dataset on `masterFields`.
    TTable *addTable(const QString &key, const QString &tableName, const QString &order = {},
                     const QString &masterKey = {}, const QString &masterFields = {})
    {
        auto *table = new TTable(m_report.get());
        table->SetName(key);
        table->SetDatabaseName(m_databasePath);
        table->SetTableName(tableName);
        if (!order.isEmpty())
            table->SetIndexFieldNames(order);
        if (!masterKey.isEmpty()) {
            const int master = m_report->FTables.IndexOf(masterKey);
            table->SetMasterSource(m_report->FDataSources.Objects(master));
            table->SetMasterFields(masterFields);
        }
        addDataSet(key, table);
        return table;
    }

    TQuery *addQuery(const QString &key, const QString &sql)
    {
        auto *query = new TQuery(m_report.get());
        query->SetName(key);
        query->SetDatabaseName(m_databasePath);
        query->SetSQL({sql});
        addDataSet(key, query);
        return query;
    }

    // A band of `type`, `height` pixels high, stacked below the bands added before it; its
    // Name is "Panel" and its Tag, a number unique in the report.
    TRepEdit *addBand(PBandType type, int height, TRepEdit *master = nullptr)
    {
        auto *band = new TRepEdit(m_report.get());
        const int tag = ++m_bandCount;
        band->SetName(QStringLiteral("Panel%1").arg(tag));
        band->SetTag(tag);
        band->FSettings.BandType = type;
        band->SetMaster(master);
        band->SetBounds(0, m_nextBandTop, m_report->Width(), height);
        m_nextBandTop += height;
        band->SetParent(m_report.get());
        return band;
    }

    TRepLabel *addLabel(TRepEdit *band, TType kind, int top = 0, int left = 0, int width = 100,
                        int height = 17)
    {
        auto *label = new TRepLabel(m_report.get());
        label->SetTag(++m_labelTag);
        label->FieldType = kind;
        label->SetBounds(left, top, width, height);
        label->SetParent(band);
        return label;
    }
    TRepLabel *caption(TRepEdit *band, const QString &text, int top = 0, int left = 0)
    {
        TRepLabel *label = addLabel(band, typeBit(tyCaption), top, left);
        label->SetLCaption(text);
        return label;
    }
    TRepLabel *field(TRepEdit *band, const QString &tableKey, const QString &fieldName, int top = 0,
                     int left = 0)
    {
        TRepLabel *label = addLabel(band, typeBit(tyDBField), top, left);
        label->Table = tableKey;
        label->FieldName = fieldName;
        return label;
    }
    TRepLabel *calculation(TRepEdit *band, const QString &formula, int top = 0, int left = 0)
    {
        TRepLabel *label = addLabel(band, typeBit(tyCalculation), top, left);
        label->Calc = formula;
        return label;
    }
    TRepLabel *system(TRepEdit *band, const QString &what, const QString &format = {}, int top = 0,
                      int left = 0)
    {
        TRepLabel *label = addLabel(band, typeBit(tySystem), top, left);
        label->SSystem = what;
        label->Format = format;
        return label;
    }

    void setMaster(const QString &key) { m_report->FMasterTable = key; }

private:
    void addDataSet(const QString &key, TDataSet *dataSet)
    {
        auto *source = new TDataSource(m_report.get());
        source->SetDataSet(dataSet);
        m_report->FTables.Add(key, dataSet);
        m_report->FDataSources.Add(key, source);
        if (m_report->FMasterTable.isEmpty())
            m_report->FMasterTable = key;
    }

    std::unique_ptr<TReportEditor> m_report;
    QString m_databasePath;
    int m_bandCount = 0;
    int m_nextBandTop = 0;
    int m_labelTag = 1000;
};

// One item of a stored page, for comparisons.
struct PageItem {
    int page = 0;
    int tag = 0;
    QString text;
    int top = 0;
    int left = 0;
    int width = 0;
    bool picture = false;
};

inline QList<PageItem> pageItems(const PageStore &pages)
{
    QList<PageItem> items;
    for (int page = 0; page < pages.pageCount(); ++page) {
        const TStore &store = pages.items(page);
        for (int i = 0; i < store.count(); ++i) {
            items.append({page, store.tag(i), store.text(i), store.top(i), store.left(i),
                          store.width(i), store.isPicture(i)});
        }
    }
    return items;
}

// The texts of one page in store order.
inline QStringList pageTexts(const PageStore &pages, int page)
{
    QStringList texts;
    const TStore &store = pages.items(page);
    for (int i = 0; i < store.count(); ++i)
        texts.append(store.text(i));
    return texts;
}

// Every text printed by the label with `tag`, page after page.
inline QStringList textsOf(const PageStore &pages, int tag)
{
    QStringList texts;
    for (const PageItem &item : pageItems(pages)) {
        if (item.tag == tag)
            texts.append(item.text);
    }
    return texts;
}

// "tag@top" for every band of a page, in print order.
inline QStringList pageBands(const PageStore &pages, int page)
{
    QStringList bands;
    const TPStore &store = pages.bands(page);
    for (int i = 0; i < store.count(); ++i)
        bands.append(QStringLiteral("%1@%2").arg(store.tag(i)).arg(store.top(i)));
    return bands;
}
