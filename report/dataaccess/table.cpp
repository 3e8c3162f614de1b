/*
 * Supplies the table dataset's statement parts through overrides of TDataSet's hooks: the quoted
 * table name as source, the catalogue's columns, an ORDER BY list, and a link condition whose
 * values are bound from the master's current record. Table names are resolved through the
 * connection's catalogue, and column names through StoredNames. A missing or ambiguous name
 * becomes an EDatabaseError that names the dataset. The order clause is cached under a key of
 * connection and index settings and dropped on Close. Setters of order and link settings call
 * refresh, and the class info registers the properties by name for the component stream.
 */
#include "table.h"

#include "classinfo.h"
#include "databaseconnection.h"
#include "databaseerror.h"
#include "datasource.h"
#include "field.h"
#include "storednames.h"

using namespace Qt::StringLiterals;

namespace {
// " A; ;B " gives ["A", "B"]: each name is trimmed and blank ones are dropped.
QStringList splitNames(const QString &names)
{
    QStringList result;
    for (const QString &name : names.split(u';', Qt::SkipEmptyParts)) {
        if (!name.trimmed().isEmpty())
            result.append(name.trimmed());
    }
    return result;
}
} // namespace

TTable::TTable(TComponent *owner) : TDataSet(owner) { }

TTable::~TTable()
{
    // Close while the table's own members still exist: closing may ask for them.
    try {
        // Errors from closing are swallowed so that the destructor never throws.
        Close();
    } catch (const EDatabaseError &) {
    }
}

void TTable::detachMasterSource(TDataSource *source)
{
    // Every live dataset is checked, not only tables, so any dataset using the source loses its
    // master.
    for (TDataSet *dataSet : TDataSet::liveDataSets()) {
        if (dataSet->MasterSource() == source)
            dataSet->SetMasterSource(nullptr);
    }
}

void TTable::SetTableName(const QString &name)
{
    // Returning first means setting the same name on an open table does not throw.
    if (name == m_tableName)
        return;
    checkInactive(tr("the table name"));
    m_tableName = name;
    // The index definitions describe the old table and must be read again.
    m_indexDefs.Clear();
}

void TTable::SetIndexName(const QString &name)
{
    // The early return applies only when nothing would change: the same index name with no field
    // names left to clear.
    if (name == m_indexName && m_indexFieldNames.isEmpty())
        return;
    m_indexName = name;
    m_indexFieldNames.clear();
    refresh();
}

void TTable::SetIndexFieldNames(const QString &names)
{
    if (names == m_indexFieldNames && m_indexName.isEmpty())
        return;
    m_indexFieldNames = names;
    m_indexName.clear();
    refresh();
}

void TTable::SetMasterFields(const QString &names)
{
    if (names == m_masterFields)
        return;
    m_masterFields = names;
    refresh();
}

void TTable::SetMasterSource(TDataSource *source)
{
    if (source == m_masterSource)
        return;
    if (source && source->DataSet() == this)
        throw EDatabaseError(tr("%1: A table cannot be its own master").arg(displayName()));
    m_masterSource = source;
    refresh();
}

TDataSet *TTable::linkMaster() const
{
    // There is no master unless a source is set, enabled and MasterFields names at least one
    // field; a source whose dataset is this table also gives none.
    if (!m_masterSource || !m_masterSource->Enabled() || splitNames(m_masterFields).isEmpty())
        return nullptr;
    TDataSet *master = m_masterSource->DataSet();
    return master == this ? nullptr : master;
}

QString TTable::catalogueName(const DatabaseConnection &connection) const
{
    if (m_tableName.trimmed().isEmpty())
        throw EDatabaseError(tr("%1: No table name given").arg(displayName()));
    std::optional<QString> found;
    try {
        found = connection.findTable(m_tableName);
    } catch (const EConnectionLost &) {
        throw;
    } catch (const EDatabaseError &error) {
        throw EDatabaseError(displayName() + QStringLiteral(": ") + error.message());
    }
    if (!found)
        throw EDatabaseError(
            tr("%1: Table '%2' does not exist in %3")
                .arg(displayName(), m_tableName, connection.location().description()));
    return *found;
}

SqlStatement TTable::sourceClause(const DatabaseConnection &connection)
{
    // A table name carries no bound values.
    return {connection.quoteTableName(catalogueName(connection)), {}};
}

QList<TFieldDef> TTable::columnsOf(const DatabaseConnection &connection)
{
    return connection.columns(catalogueName(connection));
}

QList<TIndexDef> TTable::describeIndexes()
{
    const DatabaseConnection &connection = sharedConnection();
    return connection.indexes(catalogueName(connection));
}

void TTable::GetIndexNames(QStringList &list)
{
    m_indexDefs.Update();
    list.clear();
    for (int i = 0; i < m_indexDefs.Count(); ++i) {
        // Indexes without a name, such as the primary key, are left out.
        if (!m_indexDefs[i].Name().isEmpty())
            list.append(m_indexDefs[i].Name());
    }
}

QString TTable::quotedColumn(const DatabaseConnection &connection, const QList<TFieldDef> &columns,
                             const QString &name, const QString &role) const
{
    QStringList names;
    for (const TFieldDef &column : columns)
        names << column.Name();
    const StoredNameMatch match = StoredNames::find(names, name);
    if (match.found())
        return connection.quoteIdentifier(match.name);
    if (match.ambiguous())
        throw EDatabaseError(tr("%1: %2 '%3' is ambiguous in table %4: it may be %5")
                                 .arg(displayName(), role, name, m_tableName,
                                      StoredNames::listed(match.candidates)));
    throw EDatabaseError(
        tr("%1: %2 '%3' is not a field of table %4").arg(displayName(), role, name, m_tableName));
}

QStringList TTable::orderFields(const DatabaseConnection &connection,
                                const QList<TFieldDef> &columns) const
{
    Q_UNUSED(columns);
    // The order of precedence is IndexFieldNames, then the index named IndexName (matched
    // case-insensitively), then the primary key, and otherwise no fields.
    if (!splitNames(m_indexFieldNames).isEmpty())
        return splitNames(m_indexFieldNames);
    const QList<TIndexDef> indexes = connection.indexes(catalogueName(connection));
    if (!m_indexName.trimmed().isEmpty()) {
        for (const TIndexDef &index : indexes) {
            if (index.Name().compare(m_indexName.trimmed(), Qt::CaseInsensitive) == 0)
                return index.fieldList();
        }
        // A named index that is not found is an error, never a silent fall back to the primary
        // key.
        throw EDatabaseError(tr("%1: Index '%2' not found for table %3")
                                 .arg(displayName(), m_indexName, m_tableName));
    }
    for (const TIndexDef &index : indexes) {
        if (index.isPrimary())
            return index.fieldList();
    }
    return {};
}

void TTable::Close()
{
    TDataSet::Close();
    m_orderCache = {};
}

QString TTable::orderClause(const DatabaseConnection &connection, const QList<TFieldDef> &columns)
{
    // A detail table builds its statement again for every master record: the catalogue is
    // asked once while the table is open.
    const QString key
        = QStringList{connection.location().key(), m_tableName, m_indexName, m_indexFieldNames}
              .join(u'\x1f');
    // The key joins location, table name and both index settings with the unit separator, so the
    // parts cannot run together. Changing any of them, for example IndexName on an open table,
    // makes the next call read the order again.
    if (m_orderCache.key != key)
        m_orderCache = {key, readOrder(connection, columns)};
    return m_orderCache.clause;
}

QString TTable::readOrder(const DatabaseConnection &connection, const QList<TFieldDef> &columns)
{
    const QString table = catalogueName(connection);
    QStringList quoted;
    // quotedColumn throws on an unknown or ambiguous name; a column already in the list is not
    // added twice. An index on (Customer, Id) with primary key Id gives "Customer", "Id".
    const auto add = [&](const QString &field) {
        const QString column = quotedColumn(connection, columns, field, tr("Index field"));
        if (!quoted.contains(column))
            quoted << column;
    };
    for (const QString &field : orderFields(connection, columns))
        add(field);
    // Rows that share the chosen order's values (the details of one master record) still come
    // in one defined order, never in the order the engine happens to store them in.
    QStringList primaryKey;
    for (const TIndexDef &index : connection.indexes(table)) {
        if (index.isPrimary())
            primaryKey = index.fieldList();
    }
    for (const QString &field : std::as_const(primaryKey))
        add(field);
    if (primaryKey.isEmpty()) {
        // SQLite's row id is written unquoted and is added only when there is no primary key.
        if (connection.hasStableRowId(table)) {
            quoted << QStringLiteral("rowid");
        } else {
            // Without a key or a row id, rows are ordered by all their columns, so ties are broken
            // by every value.
            for (const TFieldDef &column : columns)
                add(column.Name());
        }
    }
    return quoted.join(QStringLiteral(", "));
}

SqlStatement TTable::linkCondition(const DatabaseConnection &connection,
                                   const QList<TFieldDef> &columns)
{
    TDataSet *master = linkMaster();
    // An empty statement means no restriction, which is the case while the master is closed.
    if (!master || !master->Active())
        return {};
    const QStringList masterFields = splitNames(m_masterFields);
    QStringList detailFields = orderFields(connection, columns);
    if (splitNames(m_indexFieldNames).isEmpty() && m_indexName.trimmed().isEmpty())
        detailFields = masterFields;
    // MasterFields "A;B" with IndexFieldNames "X" names two fields against one, which is an error.
    if (detailFields.size() < masterFields.size())
        throw EDatabaseError(tr("%1: MasterFields names %2 fields but the index has only %3")
                                 .arg(displayName())
                                 .arg(masterFields.size())
                                 .arg(detailFields.size()));
    SqlStatement condition;
    QStringList parts;
    // Each pair becomes "column = ?" with the master's current value bound in the same position.
    // "A;B" on index fields x and y gives "x = ? AND y = ?" with two values.
    for (qsizetype i = 0; i < masterFields.size(); ++i) {
        parts << quotedColumn(connection, columns, detailFields.at(i), tr("Link field"))
                + QStringLiteral(" = ?");
        condition.values << master->FieldByName(masterFields.at(i))->Value();
    }
    condition.sql = parts.join(QStringLiteral(" AND "));
    return condition;
}

const ClassInfo &TTable::staticClassInfo()
{
    using T = TTable;
    // Registered as "TTable" with TDataSet's entry as its base, its properties by name, and a
    // factory that takes the owner.
    static const ClassInfo info{
        QStringLiteral("TTable"),
        &TDataSet::staticClassInfo(),
        {
            makeProperty(u"IndexFieldNames"_s, PropertyType::String, &T::IndexFieldNames,
                         &T::SetIndexFieldNames),
            makeProperty(u"IndexName"_s, PropertyType::String, &T::IndexName, &T::SetIndexName),
            makeProperty(u"MasterFields"_s, PropertyType::String, &T::MasterFields,
                         &T::SetMasterFields),
            makeReference<TTable>(
                QStringLiteral("MasterSource"), [](const TTable &t) { return t.MasterSource(); },
                [](TTable &t, TComponent *c) {
                    // dynamic_cast gives null for a component that is not a data source, which
                    // clears the master.
                    t.SetMasterSource(dynamic_cast<TDataSource *>(c));
                }),
            makeProperty(u"TableName"_s, PropertyType::String, &T::TableName, &T::SetTableName),
        },
        [](TComponent *owner) -> TComponent * { return new TTable(owner); },
    };
    return info;
}
