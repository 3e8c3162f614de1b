// TParam: one parameter of a query (":DATE" in its SQL): name, data type and value. An
// unassigned parameter is bound as NULL.
#pragma once

#include "fieldtypes.h"
#include "quillglobal.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

enum TParamType { ptUnknown, ptInput, ptOutput, ptInputOutput, ptResult };

class QUILL_REPORTS_EXPORT TParam {
public:
    explicit TParam(const QString &name, TFieldType dataType = ftUnknown,
                    TParamType paramType = ptUnknown)
        : m_name(name), m_dataType(dataType), m_paramType(paramType)
    {
    }

    QString Name() const { return m_name; }
    void SetName(const QString &name) { m_name = name; }
    TFieldType DataType() const { return m_dataType; }
    void SetDataType(TFieldType dataType) { m_dataType = dataType; }
    TParamType ParamType() const { return m_paramType; }
    void SetParamType(TParamType paramType) { m_paramType = paramType; }

    QVariant Value() const { return m_value; }
    void SetValue(const QVariant &value) { m_value = value; }
    bool IsNull() const { return m_value.isNull(); }
    void Clear() { m_value = QVariant(); }

    QDateTime AsDateTime() const { return m_value.toDateTime(); }
    // Also sets DataType to ftDateTime when it was unknown, as the framework does.
    void SetAsDateTime(const QDateTime &value);
    QString AsString() const { return m_value.toString(); }
    void SetAsString(const QString &value);

    // The value in the form the statement binds: converted to DataType where that is known.
    QVariant boundValue() const;

    static const QStringList &paramTypeNames(); // "ptUnknown" ... "ptResult"

private:
    QString m_name;
    TFieldType m_dataType;
    TParamType m_paramType;
    QVariant m_value;
};
