// TTable: all rows of one database table, ordered by an index, optionally restricted to the
// rows that match a master dataset's current record.
//
// Order, the same on every engine: IndexFieldNames when set, otherwise the fields of the
// index IndexName, otherwise the primary key; then the primary key's other fields; a table
// without a primary key then by SQLite's rowid, or where the engine has no stable row id by
// its remaining columns in table order. Never the order the engine happens to store rows in.
//
// Link: with MasterSource set (and enabled, its dataset open) and MasterFields "A;B", the
// table holds the rows whose first two order fields equal the master's A and B; without
// IndexFieldNames or IndexName the link fields carry the master field names. While the
// master is closed the table is not restricted.
#pragma once

#include "dataset.h"
#include "indexdefs.h"
#include "quillglobal.h"

class QUILL_REPORTS_EXPORT TTable : public TDataSet {
public:
    explicit TTable(TComponent *owner = nullptr);
    ~TTable() override;

    QString TableName() const { return m_tableName; }
    // Throws EDatabaseError while the table is open.
    void SetTableName(const QString &name);
    QString IndexName() const { return m_indexName; }
    // Clears IndexFieldNames (the two are alternatives); an open table re-reads in the new order.
    void SetIndexName(const QString &name);
    QString IndexFieldNames() const { return m_indexFieldNames; }
    // Clears IndexName; field names joined by ";".
    void SetIndexFieldNames(const QString &names);
    QString MasterFields() const { return m_masterFields; }
    void SetMasterFields(const QString &names);
    TDataSource *MasterSource() const override { return m_masterSource; }
    void SetMasterSource(TDataSource *source) override;
    bool canHaveMaster() const override { return true; }
    void Close() override;

    TIndexDefs &IndexDefs() { return m_indexDefs; }
    // The names of the table's named indexes (the primary key has none).
    void GetIndexNames(QStringList &list);

    // For TIndexDefs::Update. Throws EDatabaseError.
    QList<TIndexDef> describeIndexes();
    // Called by a data source that is going away.
    static void detachMasterSource(TDataSource *source);

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    SqlStatement sourceClause(const DatabaseConnection &connection) override;
    QList<TFieldDef> columnsOf(const DatabaseConnection &connection) override;
    SqlStatement linkCondition(const DatabaseConnection &connection,
                               const QList<TFieldDef> &columns) override;
    QString orderClause(const DatabaseConnection &connection,
                        const QList<TFieldDef> &columns) override;
    TDataSet *linkMaster() const override;

private:
    QString catalogueName(const DatabaseConnection &connection) const;
    QStringList orderFields(const DatabaseConnection &connection,
                            const QList<TFieldDef> &columns) const;
    QString readOrder(const DatabaseConnection &connection, const QList<TFieldDef> &columns);
    QString quotedColumn(const DatabaseConnection &connection, const QList<TFieldDef> &columns,
                         const QString &name, const QString &role) const;

    QString m_tableName;
    QString m_indexName;
    QString m_indexFieldNames;
    QString m_masterFields;
    TDataSource *m_masterSource = nullptr;
    TIndexDefs m_indexDefs{this};
    struct OrderCache {
        QString key; // the database, table and index settings the clause was read for
        QString clause;
    } m_orderCache;
};
