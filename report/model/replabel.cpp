#include "replabel.h"

#include "labelpainter.h"

#include <cmath>
#include <stdexcept>

TRepLabel::TRepLabel(TComponent *owner) : TCustomControl(owner)
{
    // A new label: 50 x 20, white background on add, the default font.
    SetBounds(0, 0, 50, 20);
    SetColor(clWhite);
    TFont font;
    font.SetName(QLatin1String(DefaultFontName));
    SetFont(font);
    // The pointer shape over a selected label shows its handles before any button is down.
    setMouseTracking(true);
    // Keys go to the band, which takes the focus on every press: a label that held the focus
    // could be freed by its own Delete key while Qt still delivers that key to it.
    setFocusPolicy(Qt::NoFocus);
    if (auto *control = dynamic_cast<TCustomControl *>(owner))
        SetParent(control);
}

// The picture is a member and goes with the label.
TRepLabel::~TRepLabel() = default;

void TRepLabel::Paint(QPainter &painter)
{
    TCustomControl::Paint(painter);
    LabelPainter::paint(painter, *this, LCaption(), size());
}

void TRepLabel::SetSum(int Index, long double Value)
{
    if (Index < 0 || Index >= SumSlots)
        throw std::out_of_range("Sum slot " + std::to_string(Index)
                                + " is out of range: a label has slots 0 to 19");
    FSums[Index] = Value;
}

long double TRepLabel::Sum(int Index) const
{
    if (Index < 0 || Index >= SumSlots)
        throw std::out_of_range("Sum slot " + std::to_string(Index)
                                + " is out of range: a label has slots 0 to 19");
    return FSums[Index];
}

void TRepLabel::ResetCalculation()
{
    CalcStore = 0.0;
    FCount = 0;
    FSums.fill(0.0L);
}

void TRepLabel::SetAngle(int angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    FCosAngle = std::cos(angle * FRadPerDeg);
    FSinAngle = std::sin(angle * FRadPerDeg);
    Changed();
}

void TRepLabel::SetAlignMent(TAlignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    Changed();
}

void TRepLabel::SetLCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Changed();
}

void TRepLabel::SetTransparent(bool transparent)
{
    if (transparent == m_transparent)
        return;
    m_transparent = transparent;
    Changed();
}

std::function<void(TRepLabel &)> &TRepLabel::repLabelPropsHook()
{
    static std::function<void(TRepLabel &)> hook;
    return hook;
}

void TRepLabel::DoRepLabelProps()
{
    if (repLabelPropsHook())
        repLabelPropsHook()(*this);
}

namespace {

template <class T, class Get, class Set>
PropertyInfo labelProperty(const char *name, PropertyType type, Get get, Set set,
                           std::optional<QVariant> defaultValue = std::nullopt)
{
    return makeProperty<TRepLabel, T>(QString::fromLatin1(name), type, get, set,
                                      std::move(defaultValue));
}

QList<PropertyInfo> labelProperties()
{
    using L = TRepLabel;
    QList<PropertyInfo> rows;
    rows.append(ControlProperties::color());
    rows.append(ControlProperties::font());
    rows.append(labelProperty<int>(
        "PrintStart", PropertyType::Integer, [](const L &l) { return l.PrintStart; },
        [](L &l, int v) { l.PrintStart = v; }, 0));
    rows.append(labelProperty<int>(
        "PrintStop", PropertyType::Integer, [](const L &l) { return l.PrintStop; },
        [](L &l, int v) { l.PrintStop = v; }, 0));
    PropertyInfo calcExtra = labelProperty<uint>(
        "CalcExtra", PropertyType::Set, [](const L &l) { return uint(l.CalcExtra); },
        [](L &l, uint v) { l.CalcExtra = FExtra(v); }, 0u);
    calcExtra.names
        = {QStringLiteral("eaSum"), QStringLiteral("eaCount"), QStringLiteral("eaRound")};
    rows.append(calcExtra);
    rows.append(labelProperty<bool>(
        "PrintZero", PropertyType::Boolean, [](const L &l) { return l.PrintZero; },
        [](L &l, bool v) { l.PrintZero = v; }, false));
    rows.append(labelProperty<QString>(
        "LineStyle", PropertyType::String, [](const L &l) { return l.LineStyle; },
        [](L &l, const QString &v) { l.LineStyle = v; }));
    rows.append(labelProperty<QString>(
        "SSystem", PropertyType::String, [](const L &l) { return l.SSystem; },
        [](L &l, const QString &v) { l.SSystem = v; }));
    rows.append(labelProperty<int>(
        "Angle", PropertyType::Integer, [](const L &l) { return l.Angle(); },
        [](L &l, int v) { l.SetAngle(v); }, 0));
    rows.append(labelProperty<bool>(
        "Running", PropertyType::Boolean, [](const L &l) { return l.Running; },
        [](L &l, bool v) { l.Running = v; }, false));
    PropertyInfo fieldType = labelProperty<uint>(
        "FieldType", PropertyType::Set, [](const L &l) { return uint(l.FieldType); },
        [](L &l, uint v) { l.FieldType = TType(v); }, 0u);
    fieldType.names = {QStringLiteral("tyDBField"), QStringLiteral("tyCaption"),
                       QStringLiteral("tyPicture"), QStringLiteral("tyCalculation"),
                       QStringLiteral("tySystem"),  QStringLiteral("tyDBPicture")};
    rows.append(fieldType);
    rows.append(labelProperty<QByteArray>(
        "Pic.Data", PropertyType::Binary, [](const L &l) { return l.Pic().data(); },
        [](L &l, const QByteArray &v) { l.Pic().setData(v); }));
    rows.append(labelProperty<QString>(
        "Table", PropertyType::String, [](const L &l) { return l.Table; },
        [](L &l, const QString &v) { l.Table = v; }));
    rows.append(labelProperty<QString>(
        "FieldName", PropertyType::String, [](const L &l) { return l.FieldName; },
        [](L &l, const QString &v) { l.FieldName = v; }));
    rows.append(labelProperty<QString>(
        "PicName", PropertyType::String, [](const L &l) { return l.PicName; },
        [](L &l, const QString &v) { l.PicName = v; }));
    rows.append(labelProperty<bool>(
        "Transparent", PropertyType::Boolean, [](const L &l) { return l.Transparent(); },
        [](L &l, bool v) { l.SetTransparent(v); }, true));
    rows.append(labelProperty<QString>(
        "Format", PropertyType::String, [](const L &l) { return l.Format; },
        [](L &l, const QString &v) { l.Format = v; }));
    rows.append(labelProperty<QString>(
        "Calc", PropertyType::String, [](const L &l) { return l.Calc; },
        [](L &l, const QString &v) { l.Calc = v; }));
    rows.append(labelProperty<double>(
        "CalcStore", PropertyType::Float, [](const L &l) { return l.CalcStore; },
        [](L &l, double v) { l.CalcStore = v; }, 0.0));
    rows.append(labelProperty<QString>(
        "LCaption", PropertyType::String, [](const L &l) { return l.LCaption(); },
        [](L &l, const QString &v) { l.SetLCaption(v); }, QStringLiteral("Caption")));
    PropertyInfo alignment = labelProperty<int>(
        "AlignMent", PropertyType::Enumeration, [](const L &l) { return int(l.AlignMent()); },
        [](L &l, int v) { l.SetAlignMent(TAlignment(v)); }, int(taLeftJustify));
    alignment.names = ControlProperties::alignmentNames();
    rows.append(alignment);
    rows.append(labelProperty<bool>(
        "Text3D", PropertyType::Boolean, [](const L &l) { return l.Text3D; },
        [](L &l, bool v) { l.Text3D = v; }, false));
    rows.append(labelProperty<int>(
        "XOffs", PropertyType::Integer, [](const L &l) { return l.XOffs; },
        [](L &l, int v) { l.XOffs = v; }, 0));
    rows.append(labelProperty<int>(
        "YOffs", PropertyType::Integer, [](const L &l) { return l.YOffs; },
        [](L &l, int v) { l.YOffs = v; }, 0));
    PropertyInfo shadowColor = labelProperty<int>(
        "ShadowColor", PropertyType::Integer, [](const L &l) { return l.ShadowColor; },
        [](L &l, int v) { l.ShadowColor = v; }, int(clBlack));
    shadowColor.identifiers = &colorIdentifiers();
    rows.append(shadowColor);
    // The band, stored as a reference; the reader also places the label by nesting.
    rows.append(makeReference<TRepLabel>(
        QStringLiteral("Parent"), [](const L &l) -> TComponent * { return l.Parent(); },
        [](L &l, TComponent *c) {
            if (auto *band = dynamic_cast<TCustomControl *>(c))
                l.SetParent(band);
        }));
    return rows;
}

} // namespace

const ClassInfo &TRepLabel::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TRepLabel"),
        &TCustomControl::staticClassInfo(),
        labelProperties(),
        [](TComponent *owner) -> TComponent * { return new TRepLabel(owner); },
    };
    return info;
}
