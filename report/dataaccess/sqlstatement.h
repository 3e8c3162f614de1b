// A statement with positional "?" placeholders and the values bound to them, in order.
// Nothing that comes from a user (filter values, link values, parameters) is ever part of
// `sql`; identifiers in it have been checked against the database and quoted by the driver.
#pragma once

#include <QString>
#include <QVariantList>

struct SqlStatement {
    QString sql;
    QVariantList values;
};
