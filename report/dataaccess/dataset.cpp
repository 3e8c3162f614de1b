/*
 * Implements the dataset base: opening onto a private cursor connection, walking rows, binding
 * fields to cursor columns, filtering, lazily following a master, and answering lookup fields.
 * Subclasses supply the row source, link, order and master through protected virtuals, and
 * buildSelect assembles them into one parameterised statement used for the cursor and, without
 * ORDER BY, for RecordCount. Column descriptions, counts and lookups use the session's shared
 * connection; only the walked rows come from the private one. A process-wide counter stamps every
 * move, open, close and rerun, so a detail notices a moved master by comparing one number.
 */
#include "dataset.h"

#include "classinfo.h"
#include "databaseconnection.h"
#include "databaseerror.h"
#include "datasource.h"
#include "field.h"
#include "fieldfactory.h"
#include "filterparser.h"
#include "session.h"
#include "sqlcursor.h"
#include "storednames.h"

using namespace Qt::StringLiterals;

namespace {
QList<TDataSet *> &liveList()
{
    // Each dataset registers here on construction and leaves in its destructor, which uses the
    // list to unhook other datasets' lookup fields.
    static QList<TDataSet *> dataSets;
    return dataSets;
}

quint64 nextRecordSerial()
{
    // One counter for all datasets, starting at 1, so a remembered serial such as 7 never comes
    // back and any later move of the master compares unequal.
    static quint64 serial = 0;
    return ++serial;
}

QStringList splitNames(const QString &names)
{
    QStringList result;
    // Entries are trimmed and blank ones dropped: "CustNo; ;Branch " gives ["CustNo", "Branch"].
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            result.append(name.trimmed());
    }
    return result;
}

const TFieldDef *findColumn(const QList<TFieldDef> &columns, const QString &name)
{
    QStringList names;
    for (const TFieldDef &column : columns)
        names << column.Name();
    const StoredNameMatch match = StoredNames::find(names, name);
    // The result points into `columns` and is valid only while that list lives.
    return match.found() ? &columns.at(names.indexOf(match.name)) : nullptr;
}
} // namespace

TDataSet::TDataSet(TComponent *owner) : TComponent(owner)
{
    liveList().append(this);
    m_recordSerial = nextRecordSerial();
}

TDataSet::~TDataSet()
{
    try {
        // A destructor must not throw, so a failure while closing is dropped.
        Close();
    } catch (const EDatabaseError &) {
    }
    for (TField *field : std::as_const(m_fields))
        field->m_dataSet = nullptr;
    m_fields.clear();
    liveList().removeOne(this);
    // Lookup fields of other live datasets that point at this one are unhooked so none keeps a
    // dangling lookup dataset.
    for (TDataSet *other : std::as_const(liveList())) {
        for (TField *field : std::as_const(other->m_fields)) {
            if (field->LookupDataSet() == this)
                field->SetLookupDataSet(nullptr);
        }
    }
    TDataSource::detachDataSet(this);
}

const QList<TDataSet *> &TDataSet::liveDataSets()
{
    return liveList();
}

QString TDataSet::displayName() const
{
    return Name().isEmpty() ? ClassName() : Name();
}

void TDataSet::checkInactive(const QString &what) const
{
    if (Active())
        throw EDatabaseError(
            tr("%1: Cannot change %2 of an open dataset").arg(displayName(), what));
}

DatabaseConnection &TDataSet::sharedConnection() const
{
    return Session.connection(m_databaseName);
}

void TDataSet::SetDatabaseName(const QString &name)
{
    if (name == m_databaseName)
        return;
    checkInactive(tr("the database"));
    m_databaseName = name;
}

void TDataSet::SetFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    if (m_filtered)
        refresh();
}

void TDataSet::SetFiltered(bool filtered)
{
    if (filtered == m_filtered)
        return;
    m_filtered = filtered;
    refresh();
}

void TDataSet::refresh()
{
    if (!Active())
        return;
    // The master position is remembered before the cursor runs so that it matches the link values
    // of the new statement; on any failure the dataset is closed and the error passes on.
    try {
        rememberMasterPosition();
        runCursor();
    } catch (...) {
        Close();
        throw;
    }
}

void TDataSet::moved()
{
    // A fresh serial tells followers that the record changed; leaving the record also ends an
    // edit.
    m_recordSerial = nextRecordSerial();
    if (m_state == dsEdit)
        m_state = dsBrowse;
}

quint64 TDataSet::recordSerial() const
{
    // A detail whose master moved reruns first and so gets a new serial, which a grand-detail then
    // sees in turn.
    followMaster();
    return m_recordSerial;
}

SqlStatement TDataSet::sourceClause(const DatabaseConnection &connection)
{
    Q_UNUSED(connection);
    throw EDatabaseError(tr("%1: A %2 has no rows of its own").arg(displayName(), ClassName()));
}

QList<TFieldDef> TDataSet::columnsOf(const DatabaseConnection &connection)
{
    sourceClause(connection); // throws: the base class has no rows
    return {};
}

QList<TFieldDef> TDataSet::describeColumns()
{
    return columnsOf(sharedConnection());
}

SqlStatement TDataSet::buildSelect(const DatabaseConnection &connection,
                                   const QList<TFieldDef> &columns, bool forCount)
{
    const SqlStatement link = linkCondition(connection, columns);
    const SqlStatement filter
        = m_filtered ? FilterParser::toSql(m_filter, columns, connection) : SqlStatement();
    // The subclass's own statement is taken only for walking with no link and no filter, because
    // conditions are appended only to the SELECT built from the source clause.
    if (!forCount && link.sql.isEmpty() && filter.sql.isEmpty()) {
        const SqlStatement plain = plainStatement(connection);
        if (!plain.sql.isEmpty())
            return plain;
    }
    const SqlStatement source = forCount ? countSourceClause(connection) : sourceClause(connection);
    SqlStatement statement;
    statement.sql
        = (forCount ? QStringLiteral("SELECT COUNT(*) FROM ") : QStringLiteral("SELECT * FROM "))
        + source.sql;
    // Bound values must follow their placeholders in the text: the FROM part's first, then the
    // link's, then the filter's; another order would bind values to the wrong '?'.
    statement.values = source.values;
    QStringList conditions;
    if (!link.sql.isEmpty()) {
        conditions << link.sql;
        statement.values += link.values;
    }
    if (!filter.sql.isEmpty()) {
        // Parenthesised so an OR in the filter cannot bind looser than the AND joining it to the
        // link: link AND (a OR b).
        conditions << u'(' + filter.sql + u')';
        statement.values += filter.values;
    }
    if (!conditions.isEmpty())
        statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // A count needs no order: SELECT COUNT(*) FROM src WHERE link AND (filter).
    if (!forCount) {
        const QString order = orderClause(connection, columns);
        if (!order.isEmpty())
            statement.sql += QStringLiteral(" ORDER BY ") + order;
    }
    return statement;
}

void TDataSet::runCursor()
{
    const SqlStatement statement = buildSelect(*m_cursorConnection, m_columns, false);
    m_cursor.reset(); // the connection serves one result at a time
    m_cursor = std::make_unique<SqlCursor>(*m_cursorConnection, statement, displayName());
    const bool hasRow = m_cursor->first();
    // A fresh cursor stands on its first row with Bof set, and Eof at once when no row came back;
    // lookup memos are dropped because the rows may differ.
    m_eof = !hasRow;
    m_bof = true;
    m_lookupMemos.clear();
    moved();
}

void TDataSet::rememberMasterPosition()
{
    TDataSet *master = linkMaster();
    if (master)
        master->followMaster();
    m_followedMaster = master;
    m_followedMasterActive = master && master->Active();
    m_followedMasterSerial = master ? master->m_recordSerial : 0;
}

void TDataSet::followMaster() const
{
    // m_following blocks re-entry while this call runs, and the Reset guard clears it even when
    // the rerun throws.
    if (!m_cursor || m_following)
        return;
    TDataSet *master = linkMaster();
    if (!master && !m_followedMaster)
        return;
    m_following = true;
    struct Reset {
        bool &flag;
        ~Reset() { flag = false; }
    } reset{m_following};
    // The master first follows its own master, so a chain of any depth is brought up to date from
    // the top down.
    if (master)
        master->followMaster();
    const bool masterActive = master && master->Active();
    const quint64 serial = master ? master->m_recordSerial : 0;
    // A rerun happens when the master was swapped, opened or closed, or moved while open:
    // remembered serial 7 and serial 8 after the master's Next gives a rerun; a closed master's
    // serial is ignored.
    if (master != m_followedMaster || masterActive != m_followedMasterActive
        || (masterActive && serial != m_followedMasterSerial)) {
        // Const so that readers such as Eof can call it; a rerun changes the cursor, hence the
        // cast.
        auto *self = const_cast<TDataSet *>(this);
        self->rememberMasterPosition();
        self->runCursor();
    }
}

void TDataSet::bindFields()
{
    const QSqlRecord &record = m_cursor->record();
    for (TField *field : std::as_const(m_fields)) {
        field->m_column = -1;
        if (field->FieldKind() != fkData)
            continue;
        // A data field naming a column missing from the result record fails the open.
        const int column = record.indexOf(field->FieldName());
        if (column < 0)
            throw EDatabaseError(
                tr("%1: Field '%2' not found").arg(displayName(), field->FieldName()));
        field->m_column = column;
    }
}

void TDataSet::Open()
{
    if (Active())
        return;
    try {
        DatabaseConnection &shared = sharedConnection();
        // Columns are described over the shared connection before the private cursor connection
        // opens, and the field definitions are rebuilt from those same columns.
        m_columns = columnsOf(shared);
        m_cursorConnection = Session.openConnection(m_databaseName);
        rememberMasterPosition();
        runCursor();
        m_fieldDefs.Clear();
        for (const TFieldDef &column : std::as_const(m_columns))
            m_fieldDefs.Add(column.Name(), column.DataType(), column.Size(), column.Required());
        // Fields are made from the definitions only when the dataset has none of its own; these
        // are the ones Close deletes.
        if (m_fields.isEmpty()) {
            m_defaultFields = true;
            for (int i = 0; i < m_fieldDefs.Count(); ++i)
                m_fieldDefs.Items(i)->CreateField(this);
        }
        bindFields();
        m_state = dsBrowse;
    } catch (...) {
        m_state = dsBrowse; // so that Close tidies up everything made so far
        Close();
        throw;
    }
}

void TDataSet::Close()
{
    if (m_state == dsInactive && !m_cursor && !m_cursorConnection)
        return;
    m_cursor.reset();
    m_cursorConnection.reset();
    m_columns.clear();
    if (m_defaultFields) {
        // Walks a copy so the loop does not depend on m_fields staying unchanged while fields are
        // deleted.
        const QList<TField *> made = m_fields;
        for (TField *field : made)
            delete field;
        m_defaultFields = false;
    }
    for (TField *field : std::as_const(m_fields))
        field->m_column = -1;
    m_state = dsInactive;
    m_eof = true;
    m_bof = true;
    m_lookupMemos.clear();
    m_followedMaster = nullptr;
    // A new serial on close too, so a detail following this dataset notices its master closed.
    m_recordSerial = nextRecordSerial();
}

void TDataSet::throwClosed() const
{
    throw EDataSetClosed(
        tr("%1: Cannot perform this operation on a closed dataset").arg(displayName()), this);
}

void TDataSet::First()
{
    if (!Active())
        throwClosed();
    rememberMasterPosition();
    runCursor();
}

void TDataSet::Next()
{
    if (!Active())
        throwClosed();
    followMaster();
    // Tested after followMaster, because a rerun for a moved master resets Eof for the new rows.
    if (m_eof)
        return;
    if (m_cursor->next()) {
        m_bof = false;
        moved();
    } else {
        m_eof = true;
    }
}

void TDataSet::Prior()
{
    if (!Active())
        throwClosed();
    followMaster();
    // With no current row, as on an empty result, both flags are set and the cursor is left alone.
    if (!m_cursor->hasRow()) {
        m_bof = m_eof = true;
        return;
    }
    // A failed step back means the cursor was on the first row: only Bof is set, and the record
    // serial stays.
    m_eof = false;
    if (m_cursor->prior())
        moved();
    else
        m_bof = true;
}

bool TDataSet::Eof() const
{
    followMaster();
    return m_eof;
}

bool TDataSet::Bof() const
{
    followMaster();
    return m_bof;
}

void TDataSet::Edit()
{
    if (!Active())
        throwClosed();
    followMaster();
    m_state = dsEdit;
}

int TDataSet::RecordCount() const
{
    if (!Active())
        throwClosed();
    followMaster();
    auto *self = const_cast<TDataSet *>(this);
    // The count uses the shared connection so the cursor's connection, serving the walked result,
    // is left alone; no answer row counts as 0.
    const DatabaseConnection &connection = sharedConnection();
    const SqlStatement count = self->buildSelect(connection, m_columns, true);
    QSqlQuery query = connection.execute(count, true, displayName());
    return query.next() ? query.value(0).toInt() : 0;
}

QVariant TDataSet::columnValue(int column) const
{
    followMaster();
    return m_cursor ? m_cursor->value(column) : QVariant();
}

TField *TDataSet::FindField(const QString &name) const
{
    for (TField *field : m_fields) {
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field;
    }
    return nullptr;
}

TField *TDataSet::FieldByName(const QString &name) const
{
    if (TField *field = FindField(name))
        return field;
    const QString message = tr("%1: Field '%2' not found").arg(displayName(), name);
    // A closed dataset gets EDataSetClosed, so a run can tell this from a wrong name on an open
    // dataset.
    if (!Active())
        throw EDataSetClosed(message, this); // its fields are made when it opens
    throw EDatabaseError(message);
}

void TDataSet::GetFieldNames(QStringList &list) const
{
    list.clear();
    for (const TField *field : m_fields)
        list.append(field->FieldName());
}

void TDataSet::addField(TField *field)
{
    if (!m_fields.contains(field))
        m_fields.append(field);
    // On an open dataset a new data field is bound at once; a name missing from the record leaves
    // -1 instead of throwing as Open does.
    if (Active() && field->FieldKind() == fkData && m_cursor)
        field->m_column = m_cursor->record().indexOf(field->FieldName());
}

void TDataSet::removeField(TField *field)
{
    m_fields.removeOne(field);
    // The field's memo goes too, so no memo keeps a pointer to a removed field.
    m_lookupMemos.removeIf([field](const LookupMemo &memo) { return memo.field == field; });
}

QList<TComponent *> TDataSet::streamChildren() const
{
    QList<TComponent *> children;
    // Fields made at Open are not written; only persistent fields this dataset owns are streamed.
    if (m_defaultFields)
        return children;
    for (TField *field : m_fields) {
        if (field->Owner() == this)
            children.append(field);
    }
    return children;
}

void TDataSet::readStreamChild(TComponent *child)
{
    if (auto *field = dynamic_cast<TField *>(child))
        field->SetDataSet(this);
}

QVariant TDataSet::lookupFieldValue(const TField &field)
{
    TDataSet *lookup = field.LookupDataSet();
    if (!lookup)
        return QVariant();
    const QStringList keys = splitNames(field.KeyFields());
    const QStringList lookupKeys = splitNames(field.LookupKeyFields());
    // Keys are paired by position, so both lists must be non-empty and equally long.
    if (keys.isEmpty() || keys.size() != lookupKeys.size())
        throw EDatabaseError(QStringLiteral("%1: Lookup field '%2' needs as many KeyFields as "
                                            "LookupKeyFields")
                                 .arg(displayName(), field.FieldName()));
    QVariantList values;
    for (const QString &key : keys) {
        const QVariant value = FieldByName(key)->Value();
        if (value.isNull())
            return QVariant();
        values.append(value);
    }
    // One memo per field: a repeat with the same key values, such as [1001], reuses the last
    // answer without a query; new values replace that field's memo.
    for (const LookupMemo &memo : std::as_const(m_lookupMemos)) {
        if (memo.field == &field && memo.keys == values)
            return memo.value;
    }
    const QVariant value = lookup->lookupValue(lookupKeys, values, field.LookupResultField());
    m_lookupMemos.removeIf([&field](const LookupMemo &memo) { return memo.field == &field; });
    m_lookupMemos.append({&field, values, value});
    return value;
}

QVariant TDataSet::lookupValue(const QStringList &keyFields, const QVariantList &keyValues,
                               const QString &resultField)
{
    const DatabaseConnection &connection = sharedConnection();
    // A closed lookup dataset is not opened; its columns are described for this one query.
    const QList<TFieldDef> columns = Active() ? m_columns : columnsOf(connection);
    const auto column = [&](const QString &name) {
        const TFieldDef *found = findColumn(columns, name);
        if (!found)
            throw EDatabaseError(tr("%1: Field '%2' not found").arg(displayName(), name));
        return connection.quoteIdentifier(found->Name());
    };
    const SqlStatement source = sourceClause(connection);
    SqlStatement statement;
    statement.sql = QStringLiteral("SELECT %1 FROM %2").arg(column(resultField), source.sql);
    statement.values = source.values;
    QStringList conditions;
    for (qsizetype i = 0; i < keyFields.size(); ++i) {
        conditions << column(keyFields.at(i)) + QStringLiteral(" = ?");
        // value(i) gives a null QVariant when fewer values than key fields were passed.
        statement.values << keyValues.value(i);
    }
    if (m_filtered) {
        const SqlStatement filter = FilterParser::toSql(m_filter, columns, connection);
        if (!filter.sql.isEmpty()) {
            conditions << u'(' + filter.sql + u')';
            statement.values += filter.values;
        }
    }
    // Only the first match is used: SELECT "Name" FROM src WHERE "CustNo" = ? LIMIT 1, with the
    // source's values bound first.
    statement.sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "))
        + QStringLiteral(" LIMIT 1");
    QSqlQuery query = connection.execute(statement, true, displayName());
    return query.next() ? query.value(0) : QVariant();
}

const ClassInfo &TDataSet::staticClassInfo()
{
    using D = TDataSet;
    static const ClassInfo info{
        QStringLiteral("TDataSet"),
        &componentClassInfo(),
        {
            // Datasets are closed before a report is saved, and a report file never opens
            // one while it is read: Active is always written (left out) as False and a
            // stored True is not acted upon.
            makeProperty<TDataSet, bool>(
                QStringLiteral("Active"), PropertyType::Boolean,
                [](const TDataSet &) { return false; }, [](TDataSet &, bool) {}, QVariant(false)),
            makeProperty(u"DatabaseName"_s, PropertyType::String, &D::DatabaseName,
                         &D::SetDatabaseName),
            makeProperty(u"Filter"_s, PropertyType::String, &D::Filter, &D::SetFilter),
            makeProperty(u"Filtered"_s, PropertyType::Boolean, &D::Filtered, &D::SetFiltered,
                         false),
        },
        {},
    };
    return info;
}
