// TCustomControl: the common base of the report, its bands and its labels.
//
// These are QWidgets because they are what the user edits on the design surface, and
// components because the report file streams them. The parent control is the QWidget parent;
// the child order (creation or reading order) is kept explicitly, since it decides the order
// of band records in the file and of every lookup, and QObject::children() also holds other
// objects. Positions are pixels at 96 dpi.
//
// Qt's input events arrive as the report's own handler calls (MouseDown, KeyDown, DoEnter ...),
// which raise the On... handlers; the band binds those of itself and of its labels to its
// editing rules. Painting goes through Paint(QPainter &), so a control draws alike on screen and
// on an image.
//
// Left, Top, Width and Height are the report's own units (pixels at 96 dpi, actual size) and are
// what the file stores. The designer may show the report larger or smaller (its zoom): a
// control's place on screen, its painting and the positions of mouse events are converted here,
// between the stored units and the screen's pixels, and nowhere else.
#pragma once

#include "classinfo.h"
#include "colors.h"
#include "component.h"
#include "controlinput.h"
#include "quillglobal.h"
#include "reportfont.h"

#include <QWidget>

class QPainter;

enum TAlign : quint8 { alNone, alTop, alBottom, alLeft, alRight, alClient };
enum TAlignment : quint8 { taLeftJustify, taRightJustify, taCenter };

class QUILL_REPORTS_EXPORT TCustomControl : public QWidget, public TComponent {
public:
    explicit TCustomControl(TComponent *owner = nullptr);
    ~TCustomControl() override;

    int Left() const { return BoundsRect().x(); }
    int Top() const { return BoundsRect().y(); }
    int Width() const { return m_bounds.width(); }
    int Height() const { return m_bounds.height(); }
    // Left, Top, Width and Height as one rectangle.
    QRect BoundsRect() const { return m_parentControl ? m_bounds : QRect(pos(), m_bounds.size()); }
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    // Left and Top are bounded to -32768..MaxExtent, Width and Height to 0..MaxExtent.
    void SetBounds(int left, int top, int width, int height);
    static constexpr int MaxExtent = 32767;

    // The parent control, and the child controls in child order. SetParent throws
    // EComponentError for the control itself or one of the controls inside it.
    TCustomControl *Parent() const { return m_parentControl; }
    void SetParent(TCustomControl *parent);
    const QList<TCustomControl *> &Controls() const { return m_controls; }
    int ControlCount() const { return int(m_controls.size()); }

    TAlign Align() const { return m_align; }
    void SetAlign(TAlign align);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    TColor Color() const { return m_color; }
    void SetColor(TColor color);
    const TFont &Font() const { return m_font; }
    TFont &Font() { return m_font; }
    void SetFont(const TFont &font);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled) { setEnabled(enabled); }

    TCursor Cursor() const { return m_cursor; }
    void SetCursor(TCursor cursor);

    // Lays out the top-aligned child controls: full width, stacked from the top in the order of
    // their Top (a control moved above another goes in front of it). On equal Tops the control
    // whose bounds just changed goes first, the others keep their child order.
    void Realign();

    // Screen pixels per report unit: the report's zoom (TReportEditor::SetZoom), which every
    // control inside it shares; 1 for a control outside any report.
    virtual double zoom() const;
    // The point of the report's units under `pixel`, a point of this control's widget (both
    // relative to the control's top left corner).
    QPoint unitsAt(const QPointF &pixel) const;

    // Draws the control: by default its background in Color. paintEvent calls it, then lets the
    // parent control draw over the result (paintOverChild); tests call it on an image.
    virtual void Paint(QPainter &painter);

    // Raised by the default handlers below; empty means nothing happens.
    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TKeyEvent OnKeyDown;
    TKeyEvent OnKeyUp;
    TNotifyEvent OnEnter;
    TNotifyEvent OnExit;

    // The report's handler calls; X and Y relative to this control.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void KeyDown(quint16 &Key, TShiftState Shift);
    virtual void KeyUp(quint16 &Key, TShiftState Shift);
    virtual void DoEnter();
    virtual void DoExit();

    QList<TComponent *> streamChildren() const override;
    void readStreamChild(TComponent *child) override;
    void loaded() override;

    // Left, Top, Width, Height: the geometry every control stores (declared without default).
    static const ClassInfo &staticClassInfo();

protected:
    // The control and every control inside it take their places on screen again: the zoom
    // changed.
    void applyZoom();

    void nameChanged() override { setObjectName(Name()); }
    // Called after the caption, colour or font changed; controls repaint.
    virtual void Changed() { update(); }
    // Lets a parent draw on a child's surface after the child painted itself (the band's
    // selection handles on its labels).
    virtual void paintOverChild(QPainter &painter, const TCustomControl &child);
    // Called when a child control leaves this control (another parent, or freed; a freed child
    // is only partly alive: compare the pointer, do not call it).
    virtual void controlRemoved(TCustomControl *child);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    // The widget's geometry for the stored bounds at the current zoom.
    QRect screenGeometry() const;
    void setBoundsAndGeometry(const QRect &bounds);
    static QString displayName(const TCustomControl &control);
    void realignParent(TCustomControl *moved = nullptr);
    void realign(TCustomControl *moved);
    void removeFromParent();

    TCustomControl *m_parentControl = nullptr;
    // The stored bounds, in the parent control's units. A control without a parent control (the
    // report in the designer's work area) is placed by its host in the host's pixels, and
    // scrolling moves it there: its Left and Top follow its widget.
    QRect m_bounds;
    QList<TCustomControl *> m_controls;
    TAlign m_align = alNone;
    QString m_caption;
    TColor m_color = clWhite;
    TFont m_font;
    TCursor m_cursor = crDefault;
    int m_alignDisabled = 0;
    bool m_readingChildren = false;
    bool m_realigning = false;
};

// Property rows shared by the report, the band and the label.
namespace ControlProperties {
PropertyInfo align(TAlign defaultValue);
PropertyInfo caption();
PropertyInfo color();
QList<PropertyInfo> font();
// Element names of TAlignment, in ordinal order.
QStringList alignmentNames();
} // namespace ControlProperties
