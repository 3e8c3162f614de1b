// TFieldDef: the description of one column of a dataset (name, type, size, required), as the
// database reports it or as the field dialog adds it. CreateField turns it into a persistent
// field of the dataset the definitions belong to.
#pragma once

#include "fieldtypes.h"
#include "quillglobal.h"

#include <QCoreApplication>
#include <QString>

class TComponent;
class TDataSet;
class TField;

class QUILL_REPORTS_EXPORT TFieldDef {
    Q_DECLARE_TR_FUNCTIONS(TFieldDef)

public:
    TFieldDef(TDataSet *dataSet, const QString &name, TFieldType dataType, int size, bool required)
        : m_dataSet(dataSet), m_name(name), m_dataType(dataType), m_size(size), m_required(required)
    {
    }

    QString Name() const { return m_name; }
    TFieldType DataType() const { return m_dataType; }
    int Size() const { return m_size; }
    bool Required() const { return m_required; }

    // Creates the field of the class that matches DataType, owned by `owner` and appended to
    // the dataset's fields. Throws EDatabaseError when the dataset already has a field of this
    // name or when no field class holds the type.
    TField *CreateField(TComponent *owner) const;

private:
    TDataSet *m_dataSet;
    QString m_name;
    TFieldType m_dataType;
    int m_size;
    bool m_required;
};
