// TDataSet: the common base of tables and queries: opening, walking, fields, filters.
//
// An open dataset walks the rows of one SELECT through an SqlCursor on a connection of its
// own, so memory does not grow with the rows walked; RecordCount is a separate COUNT query
// with the same conditions; First runs the statement again; Prior steps back one row.
//
// Filter (when Filtered) is parsed by FilterParser into a parameterised condition checked
// against the dataset's columns. A table linked to a master (TTable::MasterSource) holds only
// the rows whose link fields equal the master's current record; it follows the master lazily:
// whenever it is asked for anything it first checks whether its master has moved since, and
// if so runs its statement again for the new link values and stands on its first row. So a
// walk that moves the master and then walks the detail sees the master's details, at any
// depth of nesting, without the master having to know its details.
//
// Failures throw EDatabaseError (a database that cannot be opened, a table, index, field or
// filter that is wrong); the dataset then stays closed.
#pragma once

#include "component.h"
#include "fielddefs.h"
#include "fieldtypes.h"
#include "quillglobal.h"
#include "sqlstatement.h"

#include <QCoreApplication>
#include <QList>
#include <QVariant>

#include <memory>

class DatabaseConnection;
class SqlCursor;
class TDataSource;
class TField;

class QUILL_REPORTS_EXPORT TDataSet : public TComponent {
    Q_DECLARE_TR_FUNCTIONS(TDataSet)

public:
    explicit TDataSet(TComponent *owner = nullptr);
    ~TDataSet() override;

    QString DatabaseName() const { return m_databaseName; }
    // Throws EDatabaseError while the dataset is open.
    void SetDatabaseName(const QString &name);
    QString Filter() const { return m_filter; }
    // Takes effect at once on an open, filtered dataset (it runs again from its first row).
    void SetFilter(const QString &filter);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool filtered);

    virtual void Open();
    virtual void Close();
    virtual bool Active() const { return m_state != dsInactive; }
    void SetActive(bool active) { active ? Open() : Close(); }
    TDataSetState State() const { return m_state; }

    void First();
    void Next();
    void Prior();
    // True after Next found no further row, and on an empty dataset.
    bool Eof() const;
    // True on the first row (after Open and First), and after Prior found no earlier row.
    bool Bof() const;
    // Puts the dataset in edit state so that calculated fields can be given values; nothing is
    // ever written to the database. Moving to another record ends the edit state.
    void Edit();
    // The number of rows the dataset holds, by a COUNT query (the cursor is not moved).
    int RecordCount() const;

    int FieldCount() const { return int(m_fields.size()); }
    TField *Fields(int index) const { return m_fields.at(index); }
    // Case-insensitive; FieldByName throws EDatabaseError for an unknown name.
    TField *FindField(const QString &name) const;
    TField *FieldByName(const QString &name) const;
    void GetFieldNames(QStringList &list) const;
    TFieldDefs &FieldDefs() { return m_fieldDefs; }

    // The data source whose dataset drives this one (tables only); nullptr when unlinked.
    virtual TDataSource *MasterSource() const { return nullptr; }
    virtual void SetMasterSource(TDataSource *source) { Q_UNUSED(source); }
    // Only a table can have a master; the report file writes -1 for every query.
    virtual bool canHaveMaster() const { return false; }

    // The fields written as this dataset's children in a stream: its persistent fields.
    QList<TComponent *> streamChildren() const override;
    void readStreamChild(TComponent *child) override;

    // --- for the rest of the layer ---
    // The columns the database reports for this dataset (TFieldDefs::Update).
    QList<TFieldDef> describeColumns();
    // Changes whenever the dataset moves to another record (or opens, closes, runs again).
    quint64 recordSerial() const;
    // The raw value of a cursor column in the current row.
    QVariant columnValue(int column) const;
    // The value a lookup field shows for the current record.
    QVariant lookupFieldValue(const TField &field);
    // The row of this dataset whose `keyFields` equal `keyValues`: the value of `resultField`
    // (a null QVariant when no row matches). Throws EDatabaseError.
    QVariant lookupValue(const QStringList &keyFields, const QVariantList &keyValues,
                         const QString &resultField);
    int fieldIndex(const TField *field) const
    {
        return int(m_fields.indexOf(const_cast<TField *>(field)));
    }
    void addField(TField *field);
    void removeField(TField *field);
    static const QList<TDataSet *> &liveDataSets();

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    // What the statement reads FROM: a quoted table name, or a query's SQL as a subquery.
    // The base class has no source of rows: it throws EDatabaseError.
    virtual SqlStatement sourceClause(const DatabaseConnection &connection);
    // The same rows for counting them, where their order does not matter.
    virtual SqlStatement countSourceClause(const DatabaseConnection &connection)
    {
        return sourceClause(connection);
    }
    // The statement the cursor walks when the dataset has no filter and no link; a query
    // runs its own SQL as written. Empty: built from sourceClause.
    virtual SqlStatement plainStatement(const DatabaseConnection &connection)
    {
        Q_UNUSED(connection);
        return {};
    }
    virtual QList<TFieldDef> columnsOf(const DatabaseConnection &connection);
    // A detail table's link condition for its master's current record ("" when unlinked).
    virtual SqlStatement linkCondition(const DatabaseConnection &connection,
                                       const QList<TFieldDef> &columns)
    {
        Q_UNUSED(connection);
        Q_UNUSED(columns);
        return {};
    }
    // Quoted ORDER BY list; empty for none.
    virtual QString orderClause(const DatabaseConnection &connection,
                                const QList<TFieldDef> &columns)
    {
        Q_UNUSED(connection);
        Q_UNUSED(columns);
        return {};
    }
    // The dataset that this one follows, when linked (tables only).
    virtual TDataSet *linkMaster() const { return nullptr; }

    // Throws EDataSetClosed: the dataset is not open.
    [[noreturn]] void throwClosed() const;
    // Throws EDatabaseError when the dataset is open ("what" names the change).
    void checkInactive(const QString &what) const;
    // Runs the statement again from its first row, when open (filter, link or order changed).
    void refresh();
    // The dataset's name for messages.
    QString displayName() const;
    // The columns of the open dataset; empty while closed.
    const QList<TFieldDef> &openColumns() const { return m_columns; }
    DatabaseConnection &sharedConnection() const;

private:
    SqlStatement buildSelect(const DatabaseConnection &connection, const QList<TFieldDef> &columns,
                             bool forCount);
    void runCursor(); // (re)creates the cursor for the current link values, on row 0
    void bindFields();
    void moved();
    void followMaster() const;
    void rememberMasterPosition();

    QString m_databaseName;
    QString m_filter;
    bool m_filtered = false;
    TDataSetState m_state = dsInactive;
    bool m_eof = true;
    bool m_bof = true;
    quint64 m_recordSerial = 0;

    TFieldDefs m_fieldDefs{this};
    QList<TField *> m_fields;
    bool m_defaultFields = false; // fields made at Open, dropped at Close
    QList<TFieldDef> m_columns; // of the open dataset

    std::unique_ptr<DatabaseConnection> m_cursorConnection;
    std::unique_ptr<SqlCursor> m_cursor;

    // Where the master stood when the cursor last ran: (dataset, open, record serial).
    const TDataSet *m_followedMaster = nullptr;
    bool m_followedMasterActive = false;
    quint64 m_followedMasterSerial = 0;
    mutable bool m_following = false;

    // The last answer per lookup field: keys and value.
    struct LookupMemo {
        const TField *field;
        QVariantList keys;
        QVariant value;
    };
    QList<LookupMemo> m_lookupMemos;
};
