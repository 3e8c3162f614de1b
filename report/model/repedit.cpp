#include "repedit.h"

TRepEdit::TRepEdit(TComponent *owner)
    : TCustomControl(owner), m_ownGridBitmap(701, 904, QImage::Format_RGB32)
{
    // A new band: 75 high, aligned to the top, white, no tab stop.
    m_ownGridBitmap.fill(Qt::white);
    FGridBitmap = &m_ownGridBitmap;
    SetBounds(0, 0, 701, 75);
    SetColor(clWhite);
    SetAlign(alTop);
    setFocusPolicy(Qt::ClickFocus);
}

TRepEdit::~TRepEdit() = default;

void TRepEdit::nameChanged()
{
    const QString previous = objectName();
    TCustomControl::nameChanged();
    // The caption follows the name while it still shows the name (or nothing).
    if (Caption().isEmpty() || Caption() == previous)
        SetCaption(Name());
}

QList<TRepLabel *> TRepEdit::Labels() const
{
    QList<TRepLabel *> labels;
    for (TCustomControl *control : Controls()) {
        if (auto *label = dynamic_cast<TRepLabel *>(control))
            labels.append(label);
    }
    return labels;
}

namespace {

template <class T, class Get, class Set>
PropertyInfo bandProperty(const char *name, PropertyType type, Get get, Set set,
                          std::optional<QVariant> defaultValue = std::nullopt)
{
    return makeProperty<TRepEdit, T>(QString::fromLatin1(name), type, get, set,
                                     std::move(defaultValue));
}

QList<PropertyInfo> bandProperties()
{
    using B = TRepEdit;
    QList<PropertyInfo> rows;
    rows.append(ControlProperties::align(alNone));
    rows.append(ControlProperties::caption());
    rows.append(ControlProperties::color());
    rows.append(ControlProperties::font());
    rows.append(bandProperty<int>(
        "Table", PropertyType::Integer, [](const B &b) { return b.Table; },
        [](B &b, int v) { b.Table = v; }, 0));
    rows.append(bandProperty<QString>(
        "Field", PropertyType::String, [](const B &b) { return b.Field; },
        [](B &b, const QString &v) { b.Field = v; }));
    rows.append(bandProperty<int>(
        "StartSize", PropertyType::Integer, [](const B &b) { return b.StartSize; },
        [](B &b, int v) { b.StartSize = v; }, 0));
    rows.append(bandProperty<int>(
        "StopSize", PropertyType::Integer, [](const B &b) { return b.StopSize; },
        [](B &b, int v) { b.StopSize = v; }, 0));
    rows.append(makeReference<TRepEdit>(
        QStringLiteral("Master"), [](const B &b) -> TComponent * { return b.Master(); },
        [](B &b, TComponent *c) { b.SetMaster(dynamic_cast<TRepEdit *>(c)); }));
    return rows;
}

} // namespace

const ClassInfo &TRepEdit::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TRepEdit"),
        &TCustomControl::staticClassInfo(),
        bandProperties(),
        [](TComponent *owner) -> TComponent * { return new TRepEdit(owner); },
    };
    return info;
}
