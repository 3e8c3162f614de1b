// Finding a name (a table, a column) among the names a database stores, the same way on every
// engine: the stored spelling first; a name that exists only in another letter case is found
// when exactly one stored name matches it so; several such names are ambiguous, and the caller
// names them all rather than picking one.
#pragma once

#include <QString>
#include <QStringList>

struct StoredNameMatch {
    QString name; // the stored spelling; empty when not found or ambiguous
    QStringList candidates; // the stored spellings that differ from the wanted name only in case

    bool found() const { return !name.isEmpty(); }
    bool ambiguous() const { return name.isEmpty() && candidates.size() > 1; }
};

class StoredNames {
public:
    static StoredNameMatch find(const QStringList &stored, const QString &wanted);
    // "'Amount', 'AMOUNT'": the candidates of an ambiguous match, for messages.
    static QString listed(const QStringList &candidates);
};
