/*
 * Implements the label control: its defaults, its painting, the calculation's sum slots and the
 * property table that streaming and the property editor read. Painting draws the control's own
 * background and then passes the caption and size to LabelPainter. The setters for angle,
 * alignment, caption and transparency store the value and call Changed() only when it differs, so
 * setting an equal value repaints nothing. One static hook, shared by every label, opens the
 * properties dialog. staticClassInfo links the property table, the TCustomControl base class info
 * and a factory that makes a label for a given owner.
 */
#include "replabel.h"

#include "labelpainter.h"

#include <cmath>
#include <stdexcept>

using namespace Qt::StringLiterals;

TRepLabel::TRepLabel(TComponent *owner) : TCustomControl(owner)
{
    // A new label: 50 x 20, white background on add, the default font.
    SetBounds(0, 0, DefaultWidth, DefaultHeight);
    SetColor(clWhite);
    TFont font;
    font.SetName(QLatin1String(DefaultFontName));
    SetFont(font);
    // The pointer shape over a selected label shows its handles before any button is down.
    setMouseTracking(true);
    // Keys go to the band, which takes the focus on every press: a label that held the focus
    // could be freed by its own Delete key while Qt still delivers that key to it.
    setFocusPolicy(Qt::NoFocus);
    // The owner becomes the parent only when it is a TCustomControl; with any other owner, or
    // none, the label has no parent until someone sets one.
    if (auto *control = dynamic_cast<TCustomControl *>(owner))
        SetParent(control);
}

// The picture is a member and goes with the label.
TRepLabel::~TRepLabel() = default;

void TRepLabel::Paint(QPainter &painter)
{
    // The base control paints first, so the caption and picture are drawn over its background.
    TCustomControl::Paint(painter);
    LabelPainter::paint(painter, *this, LCaption(), BoundsRect().size());
}

void TRepLabel::SetSum(int Index, long double Value)
{
    // Slots run from 0 to SumSlots - 1, which is 0 to 19, the range the message names.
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
    // Every one of the 20 sum slots goes back to zero together with the stored value and the
    // counter, so the next run starts from nothing.
    FSums.fill(0.0L);
}

void TRepLabel::SetAngle(int angle)
{
    if (angle == m_angle)
        return;
    m_angle = angle;
    // The cosine and sine are cached in radians for the painter. For example, an angle of 90 gives
    // a sine of 1 and a cosine near 0.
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
    // A function-local static, so every label shares one hook. It stays empty until the designer
    // assigns it.
    static std::function<void(TRepLabel &)> hook;
    return hook;
}

void TRepLabel::DoRepLabelProps()
{
    // The empty test matters because calling an empty std::function throws std::bad_function_call.
    if (repLabelPropsHook())
        repLabelPropsHook()(*this);
}

namespace {

template <class T, class Get, class Set>
PropertyInfo labelProperty(const char *name, PropertyType type, Get get, Set set,
                           std::optional<QVariant> defaultValue = std::nullopt)
{
    // Adapts a getter and setter pair on TRepLabel into a table row, turning the Latin-1 name into
    // a QString.
    return makeProperty<TRepLabel, T>(QString::fromLatin1(name), type, get, set,
                                      std::move(defaultValue));
}

QList<PropertyInfo> labelProperties()
{
    using L = TRepLabel;
    QList<PropertyInfo> rows;
    rows.append(ControlProperties::color());
    rows.append(ControlProperties::font());
    rows.append(makeProperty(u"PrintStart"_s, PropertyType::Integer, &L::PrintStart, 0));
    rows.append(makeProperty(u"PrintStop"_s, PropertyType::Integer, &L::PrintStop, 0));
    // The set is stored as an unsigned number. The names are in bit order, so eaSum is bit 0,
    // eaCount bit 1 and eaRound bit 2, matching TExtra.
    PropertyInfo calcExtra = labelProperty<uint>(
        "CalcExtra", PropertyType::Set, [](const L &l) { return uint(l.CalcExtra); },
        [](L &l, uint v) { l.CalcExtra = FExtra(v); }, 0u);
    calcExtra.names
        = {QStringLiteral("eaSum"), QStringLiteral("eaCount"), QStringLiteral("eaRound")};
    rows.append(calcExtra);
    rows.append(makeProperty(u"PrintZero"_s, PropertyType::Boolean, &L::PrintZero, false));
    rows.append(makeProperty(u"LineStyle"_s, PropertyType::String, &L::LineStyle));
    rows.append(makeProperty(u"SSystem"_s, PropertyType::String, &L::SSystem));
    rows.append(makeProperty(u"Angle"_s, PropertyType::Integer, &L::Angle, &L::SetAngle, 0));
    rows.append(makeProperty(u"Running"_s, PropertyType::Boolean, &L::Running, false));
    PropertyInfo fieldType = labelProperty<uint>(
        "FieldType", PropertyType::Set, [](const L &l) { return uint(l.FieldType); },
        [](L &l, uint v) { l.FieldType = TType(v); }, 0u);
    // These names follow the TTypes values 0 to 5, so each name sits at the index of its bit.
    fieldType.names = {QStringLiteral("tyDBField"), QStringLiteral("tyCaption"),
                       QStringLiteral("tyPicture"), QStringLiteral("tyCalculation"),
                       QStringLiteral("tySystem"),  QStringLiteral("tyDBPicture")};
    rows.append(fieldType);
    // The picture's bytes are read and written through Pic(), under the dotted name Pic.Data.
    rows.append(labelProperty<QByteArray>(
        "Pic.Data", PropertyType::Binary, [](const L &l) { return l.Pic().data(); },
        [](L &l, const QByteArray &v) { l.Pic().setData(v); }));
    rows.append(makeProperty(u"Table"_s, PropertyType::String, &L::Table));
    rows.append(makeProperty(u"FieldName"_s, PropertyType::String, &L::FieldName));
    rows.append(makeProperty(u"PicName"_s, PropertyType::String, &L::PicName));
    // The default of true here matches the initial value of m_transparent, just as "Caption" below
    // matches m_caption.
    rows.append(makeProperty(u"Transparent"_s, PropertyType::Boolean, &L::Transparent,
                             &L::SetTransparent, true));
    rows.append(makeProperty(u"Format"_s, PropertyType::String, &L::Format));
    rows.append(makeProperty(u"Calc"_s, PropertyType::String, &L::Calc));
    rows.append(makeProperty(u"CalcStore"_s, PropertyType::Float, &L::CalcStore, 0.0));
    rows.append(makeProperty(u"LCaption"_s, PropertyType::String, &L::LCaption, &L::SetLCaption,
                             QStringLiteral("Caption")));
    PropertyInfo alignment = labelProperty<int>(
        "AlignMent", PropertyType::Enumeration, [](const L &l) { return int(l.AlignMent()); },
        [](L &l, int v) { l.SetAlignMent(TAlignment(v)); }, int(taLeftJustify));
    alignment.names = ControlProperties::alignmentNames();
    rows.append(alignment);
    rows.append(makeProperty(u"Text3D"_s, PropertyType::Boolean, &L::Text3D, false));
    rows.append(makeProperty(u"XOffs"_s, PropertyType::Integer, &L::XOffs, 0));
    rows.append(makeProperty(u"YOffs"_s, PropertyType::Integer, &L::YOffs, 0));
    PropertyInfo shadowColor
        = makeProperty(u"ShadowColor"_s, PropertyType::Integer, &L::ShadowColor, int(clBlack));
    // The colour is stored as an integer but can be written and read by name through
    // colorIdentifiers.
    shadowColor.identifiers = &colorIdentifiers();
    rows.append(shadowColor);
    // The band, stored as a reference; the reader also places the label by nesting.
    rows.append(makeReference<TRepLabel>(
        QStringLiteral("Parent"), [](const L &l) -> TComponent * { return l.Parent(); },
        [](L &l, TComponent *c) {
            // A component that is not a TCustomControl is ignored, and the label keeps its current
            // parent.
            if (auto *band = dynamic_cast<TCustomControl *>(c))
                l.SetParent(band);
        }));
    return rows;
}

} // namespace

const ClassInfo &TRepLabel::staticClassInfo()
{
    // Built once, on first use, and shared by every caller. The factory is what lets a reader make
    // a label for a given owner.
    static const ClassInfo info{
        QStringLiteral("TRepLabel"),
        &TCustomControl::staticClassInfo(),
        labelProperties(),
        [](TComponent *owner) -> TComponent * { return new TRepLabel(owner); },
    };
    return info;
}
