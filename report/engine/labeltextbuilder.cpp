#include "labeltextbuilder.h"

#include "dataset.h"
#include "datetimeformat.h"
#include "editor.h"
#include "field.h"
#include "fieldpicture.h"
#include "floatformat.h"
#include "formatnumbertext.h"
#include "formatsettings.h"
#include "labelcalculator.h"
#include "runhost.h"
#include "runstate.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// The value in the general format, then through the label's format. A whole number below 10^15
// reads back from its general text unchanged, so it skips the round trip through the text.
QString numberText(const TField &field, const QString &format)
{
    const double value = field.AsFloat();
    if (value == std::trunc(value) && std::fabs(value) < 1e15
        && !(value == 0 && std::signbit(value)))
        return format.isEmpty() ? QString::number(qint64(value)) : FormatFloat(format, value);
    return FormatNumberText(FloatToStr(value), format);
}

// A date or time field: nothing for the empty date 0, else the date and time in the short date
// and long time formats (the time left out at midnight).
QString dateTimeText(const TField &field, const QString &format)
{
    const double value = field.AsFloat();
    if (value == 0)
        return QString();
    return FormatNumberText(DateTimeToStr(value), format);
}

QString booleanText(const TField &field)
{
    return field.AsBoolean() ? QStringLiteral("True") : QStringLiteral("False");
}

// Characters PrintStart to PrintStop of a text, counted from 1 and inclusive; a start below 1
// counts as 1, and an end before the start gives nothing.
QString printRange(const QString &text, int printStart, int printStop)
{
    const qsizetype start = std::max(printStart, 1);
    const qsizetype end = std::min<qsizetype>(text.size(), printStop);
    if (end < start)
        return QString();
    return text.mid(start - 1, end - start + 1);
}

void applyPrintZero(const TRepLabel &label, QString &text)
{
    double value = 0;
    if (label.PrintZero && TextToFloat(text, value) && value == 0)
        text.clear();
}

// A "Date" or "Time" label's Format becomes the process-wide short date or long time format.
void setDateFormats(const QString *shortDate, const QString *longTime)
{
    const FormatSettings &current = FormatSettings::current();
    if ((!shortDate || current.ShortDateFormat == *shortDate)
        && (!longTime || current.LongTimeFormat == *longTime))
        return;
    FormatSettings settings = current;
    if (shortDate)
        settings.ShortDateFormat = *shortDate;
    if (longTime)
        settings.LongTimeFormat = *longTime;
    FormatSettings::setCurrent(settings);
}

} // namespace

LabelTextBuilder::LabelTextBuilder(TRunState &state, LabelCalculator &calculator)
    : m_state(state), m_calculator(calculator)
{
}

void LabelTextBuilder::clear()
{
    m_bindings.clear();
    m_reportedPictureFields.clear();
}

QString LabelTextBuilder::text(TRepLabel *label, const TRepEdit *band, qint32 &width)
{
    switch (label->FieldType) {
    case typeBit(tyCaption):
        return label->LCaption();
    case typeBit(tyCalculation):
        return calculationText(label, band);
    case typeBit(tySystem):
        return systemText(label);
    default:
        break;
    }
    if (label->isKind(tyDBField) && !label->FieldName.isEmpty())
        return fieldText(label, width);
    return QString();
}

QString LabelTextBuilder::calculationText(TRepLabel *label, const TRepEdit *band)
{
    QString text;
    switch (band->BandType()) {
    case Footer:
    case Summary:
    case Calculation:
    case GroupFooter:
        // Totals bands print what the walk accumulated.
        text = FormatNumberText(FloatToStr(label->CalcStore), label->Format);
        break;
    default:
        text = FormatNumberText(m_calculator.LabelText(label, -1), label->Format);
        break;
    }
    applyPrintZero(*label, text);
    return text;
}

QString LabelTextBuilder::systemText(TRepLabel *label)
{
    const QString &system = label->SSystem;
    const bool formatted = !label->Format.isEmpty();
    if (system == u"Date") {
        if (formatted)
            setDateFormats(&label->Format, nullptr);
        return DateToStr(toTDateTime(m_state.Caller->now().date()));
    }
    if (system == u"Time") {
        if (formatted)
            setDateFormats(nullptr, &label->Format);
        return TimeToStr(m_state.StartTime);
    }
    if (system == u"Date/Time") {
        if (formatted)
            setDateFormats(&label->Format, &label->Format);
        return DateToStr(toTDateTime(m_state.Caller->now().date())) + u' '
            + TimeToStr(m_state.StartTime);
    }
    if (system == u"Page No")
        return FormatNumberText(QString::number(m_state.PageCount + 1), label->Format);
    return QString();
}

QString LabelTextBuilder::fieldText(TRepLabel *label, qint32 &width)
{
    TField *field = fieldOf(label, true);
    if (!field)
        return QString();
    if (field->FieldKind() == fkCalculated) {
        // The host computes the value; PrintZero does not apply to it.
        if (!m_state.CalcHandlerSet)
            return QString();
        TDataSet *dataSet = bindingOf(label).dataSet;
        dataSet->Edit();
        m_state.Caller->calculate(field, dataSet);
        return fieldValueText(label, *field, width);
    }
    QString text = fieldValueText(label, *field, width);
    applyPrintZero(*label, text);
    return text;
}

QString LabelTextBuilder::fieldValueText(const TRepLabel *label, const TField &field, qint32 &width)
{
    // A calculated field differs from a data field in three ways, as in the Windows version:
    // an AutoInc value is not shown, the character range does not apply, and an unsupported
    // type says "Unsupported Type" on an item 200 pixels wide.
    const bool calculated = field.FieldKind() == fkCalculated;
    switch (field.DataType()) {
    case ftAutoInc:
        if (calculated)
            break;
        [[fallthrough]];
    case ftSmallint:
    case ftInteger:
    case ftFloat:
    case ftCurrency:
    case ftBytes:
        return numberText(field, label->Format);
    case ftDate:
    case ftTime:
    case ftDateTime:
        return dateTimeText(field, label->Format);
    case ftString:
        if (!calculated && (label->PrintStart != 0 || label->PrintStop != 0))
            return printRange(field.AsString(), label->PrintStart, label->PrintStop);
        return FormatNumberText(field.AsString(), label->Format);
    case ftBoolean:
        return booleanText(field);
    default:
        break;
    }
    if (!calculated)
        return QStringLiteral("UnSupported Field Type");
    width = 200;
    return QStringLiteral("Unsupported Type");
}

QImage LabelTextBuilder::picture(TRepLabel *label)
{
    if (label->FieldType == typeBit(tyPicture))
        return label->Pic().image();
    const TField *field = fieldOf(label, false);
    if (!field || !FieldPicture::isBinary(field->DataType()))
        return QImage();
    Binding &binding = bindingOf(label);
    const QByteArray bytes = field->AsBytes();
    if (bytes.isEmpty())
        return QImage();
    if (bytes != binding.pictureBytes) {
        binding.picture = FieldPicture::decode(bytes);
        binding.pictureBytes = bytes;
        // A field that holds something else prints nothing; the run says so once per field,
        // so that an empty picture does not pass for a missing one unnoticed.
        const QString fieldName = label->Table + u'.' + label->FieldName;
        if (binding.picture.isNull() && !m_reportedPictureFields.contains(fieldName)) {
            m_reportedPictureFields.insert(fieldName);
            m_state.Caller->showMessage(
                QCoreApplication::translate("LabelTextBuilder",
                                            "The field %1 holds data that is not a picture (BMP, "
                                            "PNG, JPEG or GIF); it prints empty")
                    .arg(fieldName));
        }
    }
    return binding.picture;
}

LabelTextBuilder::Binding &LabelTextBuilder::bindingOf(TRepLabel *label)
{
    Binding &binding = m_bindings[label];
    if (!binding.resolved) {
        const auto &tables = m_state.RunReport->FTables;
        const int index = tables.IndexOf(label->Table);
        binding.dataSet = index >= 0 ? tables.Objects(index) : nullptr;
        binding.resolved = true;
    }
    return binding;
}

TField *LabelTextBuilder::fieldOf(TRepLabel *label, bool mustExist)
{
    Binding &binding = bindingOf(label);
    TDataSet *dataSet = binding.dataSet;
    if (!dataSet)
        return nullptr;
    // A dataset closed and opened again makes new fields: the cached one must still be there.
    if (binding.field && binding.fieldIndex < dataSet->FieldCount()
        && dataSet->Fields(binding.fieldIndex) == binding.field)
        return binding.field;
    TField *field
        = mustExist ? dataSet->FieldByName(label->FieldName) : dataSet->FindField(label->FieldName);
    if (field) {
        binding.field = field;
        binding.fieldIndex = field->Index();
    }
    return field;
}
