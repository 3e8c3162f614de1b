#include "repedit.h"

#include "editor.h"
#include "labelpainter.h"

#include <QCoreApplication>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// The band's name and "Active" are written in a small grey or red face.
TFont smallFont(TColor color)
{
    TFont font;
    font.SetName(QStringLiteral("Small Fonts"));
    font.SetSize(6);
    font.SetColor(color);
    return font;
}

} // namespace

TRepEdit::TRepEdit(TComponent *owner) : TCustomControl(owner)
{
    // A new band: 75 high, aligned to the top, white, no tab stop.
    SetBounds(0, 0, 701, 75);
    SetColor(clWhite);
    SetAlign(alTop);
    setFocusPolicy(Qt::ClickFocus);
    // The height zone shows its pointer before any button is down.
    setMouseTracking(true);
    OnMouseDown = [this](TComponent *sender, TMouseButton button, TShiftState shift, int x, int y) {
        RepOnMouseDown(sender, button, shift, x, y);
    };
    OnMouseMove = [this](TComponent *sender, TShiftState shift, int x, int y) {
        RepOnMouseMove(sender, shift, x, y);
    };
    OnMouseUp = [this](TComponent *sender, TMouseButton button, TShiftState shift, int x, int y) {
        RepOnMouseUp(sender, button, shift, x, y);
    };
    OnKeyDown = [this](TComponent *sender, quint16 &key, TShiftState shift) {
        RepOnKeyDown(sender, key, shift);
    };
    OnKeyUp = [this](TComponent *sender, quint16 &key, TShiftState shift) {
        RepOnKeyUp(sender, key, shift);
    };
    OnEnter = [this](TComponent *sender) { RepOnEnter(sender); };
    OnExit = [this](TComponent *sender) { RepOnExit(sender); };
}

TRepEdit::~TRepEdit()
{
    if (TReportEditor *report = Report()) {
        if (report->FKeyBand == this)
            report->FKeyBand = nullptr;
    }
}

TRepEdit::PSetPanelForm &TRepEdit::setPanelFormHook()
{
    static PSetPanelForm hook;
    return hook;
}

TRepEdit::PCaptionEditor &TRepEdit::captionEditorHook()
{
    static PCaptionEditor hook;
    return hook;
}

TReportEditor *TRepEdit::Report() const
{
    return dynamic_cast<TReportEditor *>(Parent());
}

void TRepEdit::BindLabel(TRepLabel &label, bool withExit)
{
    label.OnMouseDown = [this](TComponent *sender, TMouseButton button, TShiftState shift, int x,
                               int y) { RepOnMouseDown(sender, button, shift, x, y); };
    label.OnMouseMove = [this](TComponent *sender, TShiftState shift, int x, int y) {
        RepOnMouseMove(sender, shift, x, y);
    };
    label.OnMouseUp = [this](TComponent *sender, TMouseButton button, TShiftState shift, int x,
                             int y) { RepOnMouseUp(sender, button, shift, x, y); };
    label.OnKeyDown = [this](TComponent *sender, quint16 &key, TShiftState shift) {
        RepOnKeyDown(sender, key, shift);
    };
    if (withExit)
        label.OnExit = [this](TComponent *sender) { RepOnExit(sender); };
}

void TRepEdit::BindLabels()
{
    for (TRepLabel *label : Labels())
        BindLabel(*label, true);
}

void TRepEdit::Paint(QPainter &painter)
{
    const int width = Width();
    const int height = Height();
    // The colour follows the settings record (the dialog edits BandColor, not Color).
    if (Color() != FSettings.BandColor)
        SetColor(FSettings.BandColor);
    TCustomControl::Paint(painter);
    if (FShowGrid) {
        const QRect part(Left(), Top(), width, height);
        if (FGridBitmap) {
            // The picture is drawn in the report's screen pixels, so that its lines stay one
            // pixel wide at any zoom, and covers only the surface the designer shows: the
            // band's part of it is copied pixel for pixel.
            const double z = zoom();
            painter.save();
            if (z != 1.0)
                painter.setWorldTransform(QTransform::fromScale(1 / z, 1 / z), true);
            const QRect pixels(pos(), size());
            const QRect covered
                = pixels.intersected(QRect(FGridBitmap->offset(), FGridBitmap->size()));
            if (!covered.isEmpty())
                painter.drawImage(covered.topLeft() - pixels.topLeft(), *FGridBitmap,
                                  covered.translated(-FGridBitmap->offset()));
            painter.restore();
        } else {
            // Before the host binds the report's grid picture a band has its own, a white 701 x
            // 904 picture; its part is painted as the white it is, without keeping the picture.
            const QRect ownGrid(0, 0, 701, 904);
            painter.fillRect(part.intersected(ownGrid).translated(-part.topLeft()), Qt::white);
        }
    }
    painter.fillRect(QRect(0, height - 1, width, 1), toQColor(clGray));

    const TBandSettings &settings = FSettings;
    struct Side {
        TBorders border;
        int side;
        int style;
        int width;
    };
    const Side sides[] = {
        {pbTop, 0, settings.TopStyle, settings.TopWidth},
        {pbBottom, 1, settings.BottomStyle, settings.BottomWidth},
        {pbLeft, 2, settings.LeftStyle, settings.LeftWidth},
        {pbRight, 3, settings.RightStyle, settings.RightWidth},
    };
    for (const Side &side : sides) {
        if (!settings.hasBorder(side.border))
            continue;
        DrawRect(painter, side.side, 0, clBlack, side.width);
        if (side.style == 1)
            DrawRect(painter, side.side, 1, clBlack, side.width);
    }

    if (hasFocus()) {
        const QFont font = smallFont(clRed).toQFont();
        painter.setFont(font);
        painter.setPen(toQColor(clRed));
        painter.drawText(QPointF(5, 5 + fontMetrics96(font).ascent()),
                         QCoreApplication::translate("TRepEdit", "Active"));
    }

    // The labels repaint themselves over this; the handles follow in paintOverChild.
    const QFont captionFont = smallFont(clGray).toQFont();
    const QSize captionSize = LabelPainter::textSize(captionFont, Caption());
    const QPoint captionAt(5, height - 20);
    painter.fillRect(QRect(captionAt, captionSize), Qt::white);
    painter.setFont(captionFont);
    painter.setPen(toQColor(clGray));
    painter.drawText(QPointF(captionAt.x(), captionAt.y() + fontMetrics96(captionFont).ascent()),
                     Caption());
}

void TRepEdit::DrawRect(QPainter &painter, int Side, int Place, TColor Color, int Width)
{
    if (Width <= 0)
        return;
    const int width = this->Width();
    const int height = Height();
    // The inner stripe of a double line leaves one pixel between itself and the outer one.
    const int inset = Place == 0 ? 0 : Width + 1;
    QRect stripe;
    switch (Side) {
    case 0:
        stripe = QRect(0, inset, width, Width);
        break;
    case 1:
        stripe = QRect(0, height - Width - inset, width, Width);
        break;
    case 2:
        stripe = QRect(inset, 0, Width, height);
        break;
    case 3:
        stripe = QRect(width - Width - inset, 0, Width, height);
        break;
    default:
        return;
    }
    painter.fillRect(stripe, toQColor(Color));
}

void TRepEdit::PaintHandles(QPainter &painter, const TRepLabel &label)
{
    constexpr int size = 4;
    const int w = label.Width();
    const int h = label.Height();
    const int middleX = w / 2 - size / 2;
    const int middleY = h / 2 - size / 2;
    const QPoint corners[] = {
        {0, 0},
        {middleX, 0},
        {w - size, 0},
        {w - size, middleY},
        {w - size, h - size},
        {middleX, h - size},
        {0, h - size},
        {0, middleY},
    };
    for (const QPoint &corner : corners)
        painter.fillRect(QRect(corner, QSize(size, size)), toQColor(clRed));
}

void TRepEdit::paintOverChild(QPainter &painter, const TCustomControl &child)
{
    if (auto *label = dynamic_cast<const TRepLabel *>(&child); label && IsSelected(*label))
        PaintHandles(painter, *label);
}

void TRepEdit::controlRemoved(TCustomControl *child)
{
    // A label that leaves the band leaves its selection (the pointer is only compared).
    for (int i = FSelected.Count() - 1; i >= 0; --i) {
        if (static_cast<TCustomControl *>(FSelected.Objects(i)) == child)
            FSelected.Delete(i);
    }
}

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

QList<PropertyInfo> bandProperties()
{
    using B = TRepEdit;
    QList<PropertyInfo> rows;
    rows.append(ControlProperties::align(alNone));
    rows.append(ControlProperties::caption());
    rows.append(ControlProperties::color());
    rows.append(ControlProperties::font());
    rows.append(makeProperty(u"Table"_s, PropertyType::Integer, &B::Table, 0));
    rows.append(makeProperty(u"Field"_s, PropertyType::String, &B::Field));
    rows.append(makeProperty(u"StartSize"_s, PropertyType::Integer, &B::StartSize, 0));
    rows.append(makeProperty(u"StopSize"_s, PropertyType::Integer, &B::StopSize, 0));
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
