#include "customcontrol.h"

#include <algorithm>

TCustomControl::TCustomControl(TComponent *owner) : QWidget(nullptr), TComponent(owner) { }

TCustomControl::~TCustomControl()
{
    for (TCustomControl *child : std::as_const(m_controls))
        child->m_parentControl = nullptr;
    if (m_parentControl)
        m_parentControl->m_controls.removeOne(this);
}

void TCustomControl::SetBounds(int left, int top, int width, int height)
{
    const QRect bounds(left, top, std::max(0, width), std::max(0, height));
    if (bounds == geometry())
        return;
    setGeometry(bounds);
    if (m_align != alNone)
        realignParent();
}

void TCustomControl::SetParent(TCustomControl *parent)
{
    if (parent == m_parentControl)
        return;
    if (m_parentControl)
        m_parentControl->m_controls.removeOne(this);
    const QRect bounds = geometry();
    m_parentControl = parent;
    setParent(parent);
    setGeometry(bounds);
    if (parent) {
        parent->m_controls.append(this);
        if (parent->isVisible())
            show();
    }
    if (m_align != alNone)
        realignParent();
}

void TCustomControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    realignParent();
}

void TCustomControl::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Changed();
}

void TCustomControl::SetColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    Changed();
}

void TCustomControl::SetFont(const TFont &font)
{
    if (font == m_font)
        return;
    m_font = font;
    Changed();
}

void TCustomControl::realignParent()
{
    if (m_parentControl)
        m_parentControl->Realign();
}

void TCustomControl::Realign()
{
    if (m_alignDisabled > 0 || m_realigning)
        return;
    m_realigning = true;
    QList<TCustomControl *> stacked;
    for (TCustomControl *child : std::as_const(m_controls)) {
        if (child->m_align == alTop)
            stacked.append(child);
    }
    std::stable_sort(
        stacked.begin(), stacked.end(),
        [](const TCustomControl *a, const TCustomControl *b) { return a->Top() < b->Top(); });
    int top = 0;
    for (TCustomControl *child : std::as_const(stacked)) {
        child->setGeometry(0, top, Width(), child->Height());
        top += child->Height();
    }
    m_realigning = false;
}

QList<TComponent *> TCustomControl::streamChildren() const
{
    QList<TComponent *> children;
    for (TCustomControl *child : m_controls)
        children.append(child);
    return children;
}

void TCustomControl::readStreamChild(TComponent *child)
{
    // Stacking waits until the whole tree is read: a band's Top and Height arrive one by one.
    if (!m_readingChildren) {
        m_readingChildren = true;
        ++m_alignDisabled;
    }
    if (auto *control = dynamic_cast<TCustomControl *>(child))
        control->SetParent(this);
}

void TCustomControl::loaded()
{
    if (m_readingChildren) {
        m_readingChildren = false;
        --m_alignDisabled;
        Realign();
    }
}

const ClassInfo &TCustomControl::staticClassInfo()
{
    static const ClassInfo info{
        QStringLiteral("TControl"),
        &componentClassInfo(),
        {
            makeProperty<TCustomControl, int>(
                QStringLiteral("Left"), PropertyType::Integer,
                [](const TCustomControl &c) { return c.Left(); },
                [](TCustomControl &c, int v) { c.SetLeft(v); }),
            makeProperty<TCustomControl, int>(
                QStringLiteral("Top"), PropertyType::Integer,
                [](const TCustomControl &c) { return c.Top(); },
                [](TCustomControl &c, int v) { c.SetTop(v); }),
            makeProperty<TCustomControl, int>(
                QStringLiteral("Width"), PropertyType::Integer,
                [](const TCustomControl &c) { return c.Width(); },
                [](TCustomControl &c, int v) { c.SetWidth(v); }),
            makeProperty<TCustomControl, int>(
                QStringLiteral("Height"), PropertyType::Integer,
                [](const TCustomControl &c) { return c.Height(); },
                [](TCustomControl &c, int v) { c.SetHeight(v); }),
        },
        {},
    };
    return info;
}

namespace ControlProperties {

PropertyInfo align(TAlign defaultValue)
{
    PropertyInfo info = makeProperty<TCustomControl, int>(
        QStringLiteral("Align"), PropertyType::Enumeration,
        [](const TCustomControl &c) { return int(c.Align()); },
        [](TCustomControl &c, int v) { c.SetAlign(TAlign(v)); }, QVariant(int(defaultValue)));
    info.names = {QStringLiteral("alNone"),  QStringLiteral("alTop"),   QStringLiteral("alBottom"),
                  QStringLiteral("alLeft"),  QStringLiteral("alRight"), QStringLiteral("alClient"),
                  QStringLiteral("alCustom")};
    return info;
}

PropertyInfo caption()
{
    return makeProperty<TCustomControl, QString>(
        QStringLiteral("Caption"), PropertyType::String,
        [](const TCustomControl &c) { return c.Caption(); },
        [](TCustomControl &c, const QString &v) { c.SetCaption(v); });
}

PropertyInfo color()
{
    // Declared without a default here: the report, its bands and labels are white while the
    // framework's controls default to another colour, so the colour is always written.
    PropertyInfo info = makeProperty<TCustomControl, int>(
        QStringLiteral("Color"), PropertyType::Integer,
        [](const TCustomControl &c) { return c.Color(); },
        [](TCustomControl &c, int v) { c.SetColor(v); });
    info.identifiers = &colorIdentifiers();
    return info;
}

QList<PropertyInfo> font()
{
    return fontProperties<TCustomControl>(
        QStringLiteral("Font"), [](const TCustomControl &c) -> const TFont & { return c.Font(); },
        [](TCustomControl &c, const TFont &f) { c.SetFont(f); });
}

QStringList alignmentNames()
{
    return {QStringLiteral("taLeftJustify"), QStringLiteral("taRightJustify"),
            QStringLiteral("taCenter")};
}

} // namespace ControlProperties
