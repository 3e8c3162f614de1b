// TQuery: the rows of an SQL statement with ":NAME" parameters.
//
// The SQL is run as written (on a read-only connection), its parameters rewritten as
// positional placeholders and bound from Params, so a parameter value never becomes SQL text.
// Params follows the SQL: setting SQL lists its parameters in order of first occurrence and
// keeps the type and value of a parameter that was there before. A query with a filter is
// walked as "SELECT * FROM (<sql>) AS quill_query WHERE <filter>", and RecordCount counts the
// same way. The query's own closing ORDER BY stays the outermost order: when its keys name
// output columns (SortKeys) it moves outside the wrapper; otherwise it stays inside.
#pragma once

#include "dataset.h"
#include "params.h"
#include "quillglobal.h"

class QUILL_REPORTS_EXPORT TQuery : public TDataSet {
public:
    explicit TQuery(TComponent *owner = nullptr);
    ~TQuery() override;

    const QStringList &SQL() const { return m_sql; }
    // Closes the query, as changing its statement does in the framework.
    void SetSQL(const QStringList &lines);
    TParams &Params() { return m_params; }
    const TParams &Params() const { return m_params; }
    int ParamCount() const { return m_params.Count(); }
    TParam &ParamByName(const QString &name) { return m_params.ParamByName(name); }

    // The stored form of Params: one map per parameter with the keys DataType (ordinal),
    // Name, ParamType (ordinal) and Value (absent when null).
    QVariantList paramData() const;
    void setParamData(const QVariantList &items);

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    SqlStatement sourceClause(const DatabaseConnection &connection) override;
    SqlStatement countSourceClause(const DatabaseConnection &connection) override;
    SqlStatement plainStatement(const DatabaseConnection &connection) override;
    QList<TFieldDef> columnsOf(const DatabaseConnection &connection) override;
    QString orderClause(const DatabaseConnection &connection,
                        const QList<TFieldDef> &columns) override;

private:
    // The SQL as one text, without the semicolons that may close it.
    QString statementText() const;
    // The SQL with positional parameters and their values; without a closing ORDER BY that
    // only sorts and binds no parameter, when asked (for counting, or to sort outside).
    SqlStatement statementWithParams(bool withoutClosingSort = false) const;

    QStringList m_sql;
    TParams m_params;
};
