#include "customcontrol.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>

using namespace Qt::StringLiterals;

TCustomControl::TCustomControl(TComponent *owner) : QWidget(nullptr), TComponent(owner) { }

TCustomControl::~TCustomControl()
{
    for (TCustomControl *child : std::as_const(m_controls))
        child->m_parentControl = nullptr;
    removeFromParent();
}

void TCustomControl::removeFromParent()
{
    if (!m_parentControl)
        return;
    m_parentControl->m_controls.removeOne(this);
    m_parentControl->controlRemoved(this);
}

void TCustomControl::SetBounds(int left, int top, int width, int height)
{
    // A window on Windows cannot exceed 16-bit coordinates, so no file written there holds more;
    // bounding here keeps a damaged file from asking for pictures of gigabytes.
    const auto coordinate = [](int value) { return std::clamp(value, -MaxExtent - 1, MaxExtent); };
    const auto extent = [](int value) { return std::clamp(value, 0, MaxExtent); };
    const QRect bounds(coordinate(left), coordinate(top), extent(width), extent(height));
    if (bounds == BoundsRect())
        return;
    setBoundsAndGeometry(bounds);
    if (m_align != alNone)
        realignParent(this);
}

void TCustomControl::SetParent(TCustomControl *parent)
{
    if (parent == m_parentControl)
        return;
    // A control inside itself would make the parent chain a loop that every walk up the tree
    // (painting, hit tests, the reader's placement) follows for ever.
    for (const TCustomControl *ancestor = parent; ancestor; ancestor = ancestor->m_parentControl) {
        if (ancestor == this)
            throw EComponentError(
                QCoreApplication::translate("TCustomControl",
                                            "%1 cannot be placed in %2, which lies inside it")
                    .arg(displayName(*this), displayName(*parent))
                    .toStdString());
    }
    m_bounds = BoundsRect();
    removeFromParent();
    m_parentControl = parent;
    setParent(parent);
    // Inside another report (or none) the control and its contents show at another zoom.
    applyZoom();
    if (parent) {
        parent->m_controls.append(this);
        if (parent->isVisible())
            show();
    }
    if (m_align != alNone)
        realignParent();
}

QString TCustomControl::displayName(const TCustomControl &control)
{
    return control.Name().isEmpty() ? control.ClassName() : control.Name();
}

void TCustomControl::SetAlign(TAlign align)
{
    if (align == m_align)
        return;
    m_align = align;
    realignParent(this);
}

void TCustomControl::SetCursor(TCursor cursor)
{
    if (cursor == m_cursor)
        return;
    m_cursor = cursor;
    if (cursor == crDefault)
        unsetCursor();
    else
        setCursor(ControlInput::cursorShape(cursor));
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

void TCustomControl::realignParent(TCustomControl *moved)
{
    if (m_parentControl)
        m_parentControl->realign(moved);
}

void TCustomControl::Realign()
{
    realign(nullptr);
}

void TCustomControl::realign(TCustomControl *moved)
{
    if (m_alignDisabled > 0 || m_realigning)
        return;
    m_realigning = true;
    QList<TCustomControl *> stacked;
    for (TCustomControl *child : std::as_const(m_controls)) {
        if (child->m_align == alTop)
            stacked.append(child);
    }
    // The moved control wins a tie: a band put at the Top of another goes in front of it.
    std::stable_sort(stacked.begin(), stacked.end(),
                     [moved](const TCustomControl *a, const TCustomControl *b) {
                         if (a->Top() != b->Top())
                             return a->Top() < b->Top();
                         return a == moved && b != moved;
                     });
    int top = 0;
    for (TCustomControl *child : std::as_const(stacked)) {
        child->setBoundsAndGeometry(QRect(0, top, Width(), child->Height()));
        top += child->Height();
    }
    m_realigning = false;
}

double TCustomControl::zoom() const
{
    return m_parentControl ? m_parentControl->zoom() : 1.0;
}

QRect TCustomControl::screenGeometry() const
{
    const double z = zoom();
    if (z == 1.0)
        return m_bounds;
    // Edges are rounded, not sizes, so that controls side by side (stacked bands) still meet.
    const auto pixel = [z](int units) { return qRound(units * z); };
    if (!m_parentControl)
        return QRect(m_bounds.topLeft(), QSize(pixel(m_bounds.width()), pixel(m_bounds.height())));
    const int left = pixel(m_bounds.left());
    const int top = pixel(m_bounds.top());
    return QRect(left, top, pixel(m_bounds.left() + m_bounds.width()) - left,
                 pixel(m_bounds.top() + m_bounds.height()) - top);
}

void TCustomControl::setBoundsAndGeometry(const QRect &bounds)
{
    m_bounds = bounds;
    setGeometry(screenGeometry());
}

void TCustomControl::applyZoom()
{
    if (!m_parentControl)
        m_bounds.moveTopLeft(pos());
    setGeometry(screenGeometry());
    for (TCustomControl *child : std::as_const(m_controls))
        child->applyZoom();
    update();
}

QPoint TCustomControl::unitsAt(const QPointF &pixel) const
{
    const double z = zoom();
    if (z == 1.0)
        return pixel.toPoint();
    // A pixel at 200 % covers half a unit: the unit it lies in.
    return QPoint(qFloor(pixel.x() / z), qFloor(pixel.y() / z));
}

void TCustomControl::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The host moves the report (scrolling); controls inside it are only moved from here.
    if (!m_parentControl)
        m_bounds.moveTopLeft(pos());
}

void TCustomControl::Paint(QPainter &painter)
{
    painter.fillRect(QRect(0, 0, Width(), Height()), toQColor(Color()));
}

void TCustomControl::paintOverChild(QPainter &painter, const TCustomControl &child)
{
    Q_UNUSED(painter);
    Q_UNUSED(child);
}

void TCustomControl::controlRemoved(TCustomControl *child)
{
    Q_UNUSED(child);
}

void TCustomControl::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // Controls paint in the report's units; the zoom scales them onto the screen.
    const double z = zoom();
    if (z != 1.0)
        painter.scale(z, z);
    Paint(painter);
    if (m_parentControl) {
        painter.resetTransform();
        if (z != 1.0)
            painter.scale(z, z);
        m_parentControl->paintOverChild(painter, *this);
    }
}

void TCustomControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TCustomControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TCustomControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TCustomControl::KeyDown(quint16 &Key, TShiftState Shift)
{
    if (OnKeyDown)
        OnKeyDown(this, Key, Shift);
}

void TCustomControl::KeyUp(quint16 &Key, TShiftState Shift)
{
    if (OnKeyUp)
        OnKeyUp(this, Key, Shift);
}

void TCustomControl::DoEnter()
{
    if (OnEnter)
        OnEnter(this);
}

void TCustomControl::DoExit()
{
    if (OnExit)
        OnExit(this);
}

void TCustomControl::mousePressEvent(QMouseEvent *event)
{
    const QPoint pos = unitsAt(event->position());
    MouseDown(ControlInput::mouseButton(event->button()),
              ControlInput::shiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    event->accept();
}

void TCustomControl::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The second press of a double click is a press like any other, marked as double.
    const QPoint pos = unitsAt(event->position());
    MouseDown(ControlInput::mouseButton(event->button()),
              ControlInput::shiftState(event->modifiers(), event->buttons()) | ssDouble, pos.x(),
              pos.y());
    event->accept();
}

void TCustomControl::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint pos = unitsAt(event->position());
    MouseMove(ControlInput::shiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    event->accept();
}

void TCustomControl::mouseReleaseEvent(QMouseEvent *event)
{
    const QPoint pos = unitsAt(event->position());
    MouseUp(ControlInput::mouseButton(event->button()),
            ControlInput::shiftState(event->modifiers(), event->buttons()), pos.x(), pos.y());
    event->accept();
}

void TCustomControl::keyPressEvent(QKeyEvent *event)
{
    quint16 key = ControlInput::virtualKey(event->key());
    const quint16 pressed = key;
    KeyDown(key, ControlInput::shiftState(event->modifiers()));
    // A consumed key stops here; any other goes on to the parent widgets (the designer's
    // shortcuts).
    event->setAccepted(pressed != 0 && key == 0);
}

void TCustomControl::keyReleaseEvent(QKeyEvent *event)
{
    quint16 key = ControlInput::virtualKey(event->key());
    const quint16 released = key;
    KeyUp(key, ControlInput::shiftState(event->modifiers()));
    event->setAccepted(released != 0 && key == 0);
}

namespace {

// Focus that moves between controls of the program, not the activation of its windows.
bool isControlFocusChange(Qt::FocusReason reason)
{
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

} // namespace

void TCustomControl::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    update();
    if (isControlFocusChange(event->reason()))
        DoEnter();
}

void TCustomControl::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
    if (isControlFocusChange(event->reason()))
        DoExit();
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
    using C = TCustomControl;
    static const ClassInfo info{
        QStringLiteral("TControl"),
        &componentClassInfo(),
        {
            makeProperty(u"Left"_s, PropertyType::Integer, &C::Left, &C::SetLeft),
            makeProperty(u"Top"_s, PropertyType::Integer, &C::Top, &C::SetTop),
            makeProperty(u"Width"_s, PropertyType::Integer, &C::Width, &C::SetWidth),
            makeProperty(u"Height"_s, PropertyType::Integer, &C::Height, &C::SetHeight),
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
    return makeProperty(u"Caption"_s, PropertyType::String, &TCustomControl::Caption,
                        &TCustomControl::SetCaption);
}

PropertyInfo color()
{
    // Declared without a default here: the report, its bands and labels are white while the
    // framework's controls default to another colour, so the colour is always written.
    PropertyInfo info = makeProperty(u"Color"_s, PropertyType::Integer, &TCustomControl::Color,
                                     &TCustomControl::SetColor);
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
