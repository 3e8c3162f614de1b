// FilterParser: turns a dataset's Filter text into a parameterised SQL condition.
//
// The accepted syntax is what the filter wizard writes and what users type by hand:
//   condition  := operand [ op operand ]          op: = <> != < > <= >=
//   operand    := [FIELD NAME] | FIELDNAME | number | 'text'   ('' inside text is one quote)
//   expression := conditions joined by AND / OR, NOT before a condition, parentheses
// Keywords are case-insensitive; AND binds tighter than OR. A text value ending in "*"
// compared with = or <> matches by prefix ("[NAME] = 'Sm*'": names starting with "Sm"). A
// bare field is a test of a boolean field. Values are converted to the type of the field they
// are compared with (a number for a numeric field, yyyy-mm-dd for a date) and bound; field
// names must be columns of the dataset and are quoted by the driver. So no value and no name
// from the filter text can change the statement: a hostile value only fails to match.
//
// Errors throw EFilterError with the 1-based position of the offending character.
#pragma once

#include "fielddef.h"
#include "sqlstatement.h"

#include <QList>

class DatabaseConnection;

class FilterParser {
public:
    // An empty (or blank) filter gives an empty statement.
    static SqlStatement toSql(const QString &filter, const QList<TFieldDef> &columns,
                              const DatabaseConnection &connection);
};
