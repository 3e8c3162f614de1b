// TField: one field of a dataset, the value of one column (data field) or a value the host
// supplies (calculated field) or the layer looks up in another dataset (lookup field).
//
// A field hands out the value of its dataset's current record, converted to its DataType
// (see ValueConversion): data fields read the cursor's row when asked, so moving through a
// dataset copies nothing into the fields. A calculated field keeps the value the host's
// handler stores until the dataset moves to another record. A lookup field finds the record
// of LookupDataSet whose LookupKeyFields equal this dataset's KeyFields and shows its
// LookupResultField; the answer is remembered for the current record.
//
// Persistent fields (created from field definitions, or read from a report file) are owned by
// their dataset and stored with it; fields a dataset makes for itself when opened without
// persistent fields are dropped when it closes.
#pragma once

#include "component.h"
#include "fieldtypes.h"
#include "quillglobal.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDateTime>
#include <QVariant>

class TDataSet;

class QUILL_REPORTS_EXPORT TField : public TComponent {
    Q_DECLARE_TR_FUNCTIONS(TField)

public:
    explicit TField(TComponent *owner = nullptr);
    ~TField() override;

    TDataSet *DataSet() const { return m_dataSet; }
    // Appends the field to the dataset's fields (and removes it from its previous one).
    void SetDataSet(TDataSet *dataSet);
    QString FieldName() const { return m_fieldName; }
    void SetFieldName(const QString &name) { m_fieldName = name; }
    TFieldType DataType() const { return m_dataType; }
    TFieldKind FieldKind() const { return m_fieldKind; }
    void SetFieldKind(TFieldKind kind) { m_fieldKind = kind; }
    bool Calculated() const { return m_fieldKind == fkCalculated; }
    bool Lookup() const { return m_fieldKind == fkLookup; }
    int Size() const { return m_size; }
    void SetSize(int size) { m_size = size; }
    bool Required() const { return m_required; }
    void SetRequired(bool required) { m_required = required; }
    // Position among the dataset's fields; -1 without a dataset.
    int Index() const;

    QString KeyFields() const { return m_keyFields; }
    void SetKeyFields(const QString &names) { m_keyFields = names; }
    TDataSet *LookupDataSet() const { return m_lookupDataSet; }
    void SetLookupDataSet(TDataSet *dataSet) { m_lookupDataSet = dataSet; }
    QString LookupKeyFields() const { return m_lookupKeyFields; }
    void SetLookupKeyFields(const QString &names) { m_lookupKeyFields = names; }
    QString LookupResultField() const { return m_lookupResultField; }
    void SetLookupResultField(const QString &name) { m_lookupResultField = name; }

    // The value of the current record in the canonical type of DataType (QString, qlonglong,
    // double, bool, QDate, QTime, QDateTime, QByteArray); null when there is none.
    QVariant Value() const;
    bool IsNull() const { return Value().isNull(); }
    // Text as the run-time library writes it: numbers in the general float form (FloatToStr),
    // booleans "True"/"False", dates, times and date-times in the short date and long time
    // formats (DateToStr, TimeToStr, DateTimeToStr).
    QString AsString() const;
    // Numbers: AsFloat of a date or time field is the framework's date-time number (days
    // since 1899-12-30). A text that is not a number throws EDatabaseError; null gives 0.
    double AsFloat() const;
    qint64 AsInteger() const;
    bool AsBoolean() const;
    // Invalid (null) QDateTime when the value is null.
    QDateTime AsDateTime() const;
    QByteArray AsBytes() const;

    // Only calculated and lookup fields take values: the report data is read-only, so
    // setting a data field throws EDatabaseError.
    void SetValue(const QVariant &value);
    void SetAsString(const QString &value) { SetValue(value); }
    void SetAsFloat(double value) { SetValue(value); }
    void SetAsInteger(qint64 value) { SetValue(qlonglong(value)); }
    void SetAsBoolean(bool value) { SetValue(value); }
    void SetAsDateTime(const QDateTime &value) { SetValue(value); }
    void Clear() { SetValue(QVariant()); }

    // The class fixes the data type; the field factory narrows it for the few types that
    // have no class of their own (ftWord, ftBytes, ...).
    void setDataType(TFieldType type) { m_dataType = type; }

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

protected:
    TField(TComponent *owner, TFieldType dataType);

private:
    friend class TDataSet;
    [[noreturn]] void conversionError(const QString &target) const;

    TDataSet *m_dataSet = nullptr;
    QString m_fieldName;
    TFieldType m_dataType = ftUnknown;
    TFieldKind m_fieldKind = fkData;
    int m_size = 0;
    bool m_required = false;
    QString m_keyFields;
    TDataSet *m_lookupDataSet = nullptr;
    QString m_lookupKeyFields;
    QString m_lookupResultField;

    int m_column = -1; // the cursor column of a data field while the dataset is open
    QVariant m_storedValue; // calculated value, or the lookup answer
    quint64 m_storedForRecord = 0; // the dataset's record serial the stored value belongs to
};
