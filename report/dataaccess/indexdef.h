// TIndexDef: one index of a table: its name (empty for the primary key) and its fields
// joined by ";" in index order.
#pragma once

#include "quillglobal.h"

#include <QString>
#include <QStringList>

class QUILL_REPORTS_EXPORT TIndexDef {
public:
    TIndexDef(const QString &name, const QString &fields, bool primary, bool unique)
        : m_name(name), m_fields(fields), m_primary(primary), m_unique(unique)
    {
    }

    QString Name() const { return m_name; }
    QString Fields() const { return m_fields; }
    QStringList fieldList() const { return m_fields.split(u';', Qt::SkipEmptyParts); }
    bool isPrimary() const { return m_primary; }
    bool isUnique() const { return m_unique; }

private:
    QString m_name;
    QString m_fields;
    bool m_primary;
    bool m_unique;
};
