/*
 * Hands out and converts the current-record value of a field. Data fields read their cursor column
 * from the dataset on each call. Calculated fields return what SetValue stored, but only while the
 * dataset's record serial is unchanged. Lookup fields compute their answer once per record serial
 * and cache it. Every As* accessor goes through Value() and converts its canonical variant, and
 * each one reports values it cannot read through conversionError, which throws EDatabaseError.
 * SetDataSet keeps the dataset's field list in step and resets the cached column.
 */
#include "field.h"

#include "classinfo.h"
#include "databaseerror.h"
#include "dataset.h"
#include "datetimeformat.h"
#include "floatformat.h"
#include "tdatetime.h"
#include "valueconversion.h"

#include <cmath>

using namespace Qt::StringLiterals;

TField::TField(TComponent *owner) : TField(owner, ftUnknown) { }

TField::TField(TComponent *owner, TFieldType dataType) : TComponent(owner), m_dataType(dataType) { }

TField::~TField()
{
    // The destructor detaches the field, so removeField runs on its dataset before the object is
    // gone.
    SetDataSet(nullptr);
}

void TField::SetDataSet(TDataSet *dataSet)
{
    // Re-setting the same dataset returns early. Otherwise the field would be removed and appended
    // again, which moves it to the end of the list and drops its column.
    if (dataSet == m_dataSet)
        return;
    if (m_dataSet)
        m_dataSet->removeField(this);
    m_dataSet = dataSet;
    // The column number belonged to the old dataset's cursor. It stays -1 until it is set again.
    m_column = -1;
    if (m_dataSet)
        m_dataSet->addField(this);
}

int TField::Index() const
{
    return m_dataSet ? m_dataSet->fieldIndex(this) : -1;
}

QVariant TField::Value() const
{
    // With no dataset, or a closed one, every kind reads as null. That includes a calculated value
    // stored before the dataset closed.
    if (!m_dataSet || !m_dataSet->Active())
        return QVariant();
    switch (m_fieldKind) {
    case fkData:
        return ValueConversion::toFieldValue(m_dataSet->columnValue(m_column), m_dataType);
    case fkCalculated:
        // A value stored at record serial 7 reads back only while the serial is still 7. After a
        // move to serial 8 it reads null until the host stores a value again.
        return m_storedForRecord == m_dataSet->recordSerial() ? m_storedValue : QVariant();
    case fkLookup: {
        // Value() is const but fills the lookup cache, so the cache members are written through a
        // non-const alias.
        auto *self = const_cast<TField *>(this);
        // The lookup runs at most once per record serial; repeated reads of the same record return
        // the cached answer.
        if (m_storedForRecord != m_dataSet->recordSerial()) {
            self->m_storedValue
                = ValueConversion::toFieldValue(m_dataSet->lookupFieldValue(*this), m_dataType);
            self->m_storedForRecord = m_dataSet->recordSerial();
        }
        return m_storedValue;
    }
    }
    // Reached only for a kind value outside the three enumerated cases.
    return QVariant();
}

void TField::SetValue(const QVariant &value)
{
    // This check comes before the dataset check, so a data field refuses a value even when it has
    // no open dataset.
    if (m_fieldKind == fkData)
        throw EDatabaseError(
            tr("Field '%1' cannot be modified: report data is read-only").arg(m_fieldName));
    if (!m_dataSet || !m_dataSet->Active())
        throw EDatabaseError(tr("Field '%1' has no open dataset").arg(m_fieldName));
    m_storedValue = ValueConversion::toFieldValue(value, m_dataType);
    // A null input is allowed and clears the value. A non-null input that converts to null means
    // toFieldValue could not turn it into DataType, so it throws, naming the type.
    if (!value.isNull() && m_storedValue.isNull())
        conversionError(FieldTypes::typeNames().value(m_dataType));
    // Tying the value to the current serial makes it vanish from Value() once the dataset moves to
    // another record.
    m_storedForRecord = m_dataSet->recordSerial();
}

void TField::conversionError(const QString &target) const
{
    throw EDatabaseError(tr("Field '%1': the value cannot be read as %2").arg(m_fieldName, target));
}

QString TField::AsString() const
{
    const QVariant value = Value();
    if (value.isNull())
        return QString();
    switch (value.metaType().id()) {
    case QMetaType::Double:
        return FloatToStr(value.toDouble());
    case QMetaType::Bool:
        // Written as "True"/"False"; the default branch would give Qt's lowercase "true"/"false".
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDate:
        return DateToStr(toTDateTime(value.toDate()));
    case QMetaType::QTime:
        return TimeToStr(toTDateTime(value.toTime()));
    case QMetaType::QDateTime:
        return DateTimeToStr(toTDateTime(value.toDateTime()));
    case QMetaType::QByteArray:
        // Latin-1 maps each byte to one character, so any byte sequence becomes a string of the
        // same length.
        return QString::fromLatin1(value.toByteArray());
    default:
        return value.toString();
    }
}

double TField::AsFloat() const
{
    const QVariant value = Value();
    if (value.isNull())
        return 0.0;
    // From the calendar parts: a local QDateTime would look up the time zone for every value.
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return toTDateTime(value.toDate());
    case QMetaType::QTime:
        return toTDateTime(value.toTime());
    case QMetaType::QDateTime:
        return toTDateTime(value.toDateTime());
    case QMetaType::Bool:
        // Booleans count as 1.0 and 0.0.
        return value.toBool() ? 1.0 : 0.0;
    default:
        break;
    }
    // Strings and integer values go through readNumber. A value it rejects throws with the
    // offending text quoted, and the [[noreturn]] call ends the function.
    if (const auto number = ValueConversion::readNumber(value))
        return *number;
    conversionError(QStringLiteral("a number (\"%1\")").arg(value.toString()));
}

qint64 TField::AsInteger() const
{
    const QVariant value = Value();
    // A qlonglong is returned as is: a route through double would lose digits above 2^53. Other
    // values are rounded half away from zero by llround, so 2.5 gives 3 and -2.5 gives -3, and
    // null gives 0 through AsFloat.
    if (value.metaType().id() == QMetaType::LongLong)
        return value.toLongLong();
    return qint64(std::llround(AsFloat()));
}

bool TField::AsBoolean() const
{
    const QVariant value = Value();
    if (value.isNull())
        return false;
    // Null reads as false; any other value must be one readBoolean accepts, or the call throws.
    if (const auto truth = ValueConversion::readBoolean(value))
        return *truth;
    conversionError(QStringLiteral("a truth value (\"%1\")").arg(value.toString()));
}

QDateTime TField::AsDateTime() const
{
    const QVariant value = Value();
    if (value.isNull())
        return QDateTime();
    switch (value.metaType().id()) {
    // Numbers are read as date-time numbers and converted with toQDateTime. Text and other types
    // go through readDateTime and must yield a valid QDateTime.
    case QMetaType::Double:
    case QMetaType::LongLong:
        return toQDateTime(value.toDouble());
    default:
        break;
    }
    const QDateTime dateTime = ValueConversion::readDateTime(value);
    if (!dateTime.isValid())
        conversionError(QStringLiteral("a date (\"%1\")").arg(value.toString()));
    return dateTime;
}

QByteArray TField::AsBytes() const
{
    const QVariant value = Value();
    // Strings are encoded as UTF-8. Any other value goes through toByteArray, so a null value
    // gives an empty array.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().toUtf8();
    return value.toByteArray();
}

const ClassInfo &TField::staticClassInfo()
{
    using F = TField;
    static const ClassInfo info{
        QStringLiteral("TField"),
        &componentClassInfo(),
        {
            [] {
                // FieldKind is streamed as an int enumeration, with the names taken from
                // FieldTypes::kindNames.
                PropertyInfo kind = makeProperty<TField, int>(
                    QStringLiteral("FieldKind"), PropertyType::Enumeration,
                    [](const TField &f) { return int(f.FieldKind()); },
                    [](TField &f, int v) {
                        // An int outside fkData..fkLookup is ignored, so the kind keeps its
                        // previous value.
                        if (v >= fkData && v <= fkLookup)
                            f.SetFieldKind(TFieldKind(v));
                    },
                    QVariant(int(fkData)));
                kind.names = FieldTypes::kindNames();
                return kind;
            }(),
            makeProperty(u"FieldName"_s, PropertyType::String, &F::FieldName, &F::SetFieldName),
            makeReference<TField>(
                QStringLiteral("LookupDataSet"), [](const TField &f) { return f.LookupDataSet(); },
                [](TField &f, TComponent *c) { f.SetLookupDataSet(dynamic_cast<TDataSet *>(c)); }),
            makeProperty(u"LookupKeyFields"_s, PropertyType::String, &F::LookupKeyFields,
                         &F::SetLookupKeyFields),
            makeProperty(u"LookupResultField"_s, PropertyType::String, &F::LookupResultField,
                         &F::SetLookupResultField),
            makeProperty(u"KeyFields"_s, PropertyType::String, &F::KeyFields, &F::SetKeyFields),
            makeProperty(u"Required"_s, PropertyType::Boolean, &F::Required, &F::SetRequired,
                         false),
            makeProperty(u"Size"_s, PropertyType::Integer, &F::Size, &F::SetSize, 0),
        },
        {},
    };
    return info;
}
