#include "query.h"

#include "classinfo.h"
#include "databaseconnection.h"
#include "databaseerror.h"
#include "fieldtypes.h"
#include "sortkeys.h"
#include "sqlparameterscanner.h"

#include <optional>
using namespace Qt::StringLiterals;

TQuery::TQuery(TComponent *owner) : TDataSet(owner) { }

TQuery::~TQuery()
{
    try {
        Close();
    } catch (const EDatabaseError &) {
    }
}

void TQuery::SetSQL(const QStringList &lines)
{
    Close();
    m_sql = lines;
    m_params.rebuild(SqlParameterScanner::scan(m_sql.join(u'\n')).occurrences);
}

QString TQuery::statementText() const
{
    QString text = m_sql.join(u'\n').trimmed();
    while (text.endsWith(u';'))
        text = text.left(text.size() - 1).trimmed();
    return text;
}

SqlStatement TQuery::statementWithParams(bool withoutClosingSort) const
{
    const QString text = statementText();
    if (text.isEmpty())
        throw EDatabaseError(tr("%1: The query has no SQL").arg(displayName()));
    const SqlParameterScan scan = SqlParameterScanner::scan(text);
    SqlStatement statement{scan.positionalSql, {}};
    // Only a sort that binds no parameter is dropped, so the values stay in step with the SQL.
    if (withoutClosingSort && scan.sortOnlyOrderBy >= 0
        && !statement.sql.mid(scan.sortOnlyOrderBy).contains(u'?'))
        statement.sql.truncate(scan.sortOnlyOrderBy);
    for (const QString &name : scan.occurrences) {
        const TParam *param = m_params.FindParam(name);
        statement.values << (param ? param->boundValue() : QVariant());
    }
    return statement;
}

SqlStatement TQuery::plainStatement(const DatabaseConnection &connection)
{
    Q_UNUSED(connection);
    return statementWithParams();
}

namespace {
SqlStatement asSubquery(SqlStatement statement)
{
    statement.sql = u'(' + statement.sql + QStringLiteral(") AS quill_query");
    return statement;
}

// The query's closing sort, when every key names one of the output `columns`: the keys and the
// columns they name, to sort the wrapper by.
struct OuterSort {
    QList<SortKeys::Key> keys;
    QStringList columns;
};

std::optional<OuterSort> outerSort(const QString &sql, const QList<TFieldDef> &columns)
{
    if (columns.isEmpty())
        return std::nullopt;
    const SqlParameterScan scan = SqlParameterScanner::scan(sql);
    if (scan.sortOnlyOrderBy < 0)
        return std::nullopt;
    const std::optional<QList<SortKeys::Key>> keys
        = SortKeys::parse(scan.positionalSql.mid(scan.sortOnlyOrderBy));
    if (!keys)
        return std::nullopt;
    const std::optional<QStringList> names = SortKeys::resolve(*keys, columns);
    if (!names)
        return std::nullopt;
    return OuterSort{*keys, *names};
}
} // namespace

SqlStatement TQuery::sourceClause(const DatabaseConnection &connection)
{
    // The query's own sort moves outside the wrapper (orderClause) when it can.
    const bool sortMovesOut = outerSort(statementText(), openColumns()).has_value();
    SqlStatement statement = statementWithParams(sortMovesOut);
    // MariaDB drops the ORDER BY of a subquery that has no LIMIT; a limit beyond any row count
    // keeps a sort that has to stay inside (one by an expression).
    if (!sortMovesOut && connection.isMariaDb()
        && SqlParameterScanner::scan(statementText()).sortOnlyOrderBy >= 0)
        statement.sql += QStringLiteral(" LIMIT 18446744073709551615");
    return asSubquery(statement);
}

SqlStatement TQuery::countSourceClause(const DatabaseConnection &connection)
{
    Q_UNUSED(connection);
    return asSubquery(statementWithParams(true));
}

QString TQuery::orderClause(const DatabaseConnection &connection, const QList<TFieldDef> &columns)
{
    const std::optional<OuterSort> sort = outerSort(statementText(), columns);
    if (!sort)
        return {};
    QStringList terms;
    for (qsizetype i = 0; i < sort->keys.size(); ++i) {
        QStringList term{connection.quoteIdentifier(sort->columns.at(i)),
                         sort->keys.at(i).direction, sort->keys.at(i).nulls};
        term.removeAll(QString());
        terms << term.join(u' ');
    }
    return terms.join(QStringLiteral(", "));
}

QList<TFieldDef> TQuery::columnsOf(const DatabaseConnection &connection)
{
    // One row at most: enough for the driver to type the columns (SQLite types expressions
    // by their first value).
    SqlStatement probe = sourceClause(connection);
    probe.sql = QStringLiteral("SELECT * FROM ") + probe.sql + QStringLiteral(" LIMIT 1");
    QSqlQuery query = connection.execute(probe, true, displayName());
    query.next();
    return connection.describeResult(query);
}

QVariantList TQuery::paramData() const
{
    QVariantList items;
    for (int i = 0; i < m_params.Count(); ++i) {
        const TParam &param = m_params[i];
        QVariantMap item;
        item.insert(QStringLiteral("DataType"), int(param.DataType()));
        item.insert(QStringLiteral("Name"), param.Name());
        item.insert(QStringLiteral("ParamType"), int(param.ParamType()));
        if (!param.IsNull())
            item.insert(QStringLiteral("Value"), param.Value());
        items.append(item);
    }
    return items;
}

void TQuery::setParamData(const QVariantList &items)
{
    for (const QVariant &entry : items) {
        const QVariantMap item = entry.toMap();
        const QString name = item.value(QStringLiteral("Name")).toString();
        if (name.isEmpty())
            continue;
        TParam *param = m_params.FindParam(name);
        if (!param)
            param = &m_params.CreateParam(ftUnknown, name, ptInput);
        const int type = item.value(QStringLiteral("DataType"), int(ftUnknown)).toInt();
        if (type >= ftUnknown && type <= ftCursor)
            param->SetDataType(TFieldType(type));
        const int paramType = item.value(QStringLiteral("ParamType"), int(ptInput)).toInt();
        if (paramType >= ptUnknown && paramType <= ptResult)
            param->SetParamType(TParamType(paramType));
        param->SetValue(item.value(QStringLiteral("Value")));
    }
}

namespace {
// Params, written after the SQL (which makes them) as the collection "ParamData": per
// parameter its DataType, Name and ParamType. Values are not kept: they are asked for when the
// report runs.
PropertyInfo paramDataProperty()
{
    PropertyInfo paramData = makeProperty(u"ParamData"_s, PropertyType::Collection,
                                          &TQuery::paramData, &TQuery::setParamData);
    PropertyInfo dataType;
    dataType.name = QStringLiteral("DataType");
    dataType.type = PropertyType::Enumeration;
    dataType.names = FieldTypes::typeNames();
    PropertyInfo name;
    name.name = QStringLiteral("Name");
    name.type = PropertyType::String;
    PropertyInfo paramType;
    paramType.name = QStringLiteral("ParamType");
    paramType.type = PropertyType::Enumeration;
    paramType.names
        = {QStringLiteral("ptUnknown"), QStringLiteral("ptInput"), QStringLiteral("ptOutput"),
           QStringLiteral("ptInputOutput"), QStringLiteral("ptResult")};
    paramData.itemProperties = {dataType, name, paramType};
    return paramData;
}
} // namespace

const ClassInfo &TQuery::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TQuery"),
        &TDataSet::staticClassInfo(),
        {
            makeProperty(u"SQL.Strings"_s, PropertyType::StringList, &TQuery::SQL, &TQuery::SetSQL),
            paramDataProperty(),
        },
        [](TComponent *owner) -> TComponent * { return new TQuery(owner); },
    };
    return info;
}
