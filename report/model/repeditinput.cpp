// TRepEdit: the mouse and keyboard rules of the design surface.
//
// One press at a time exists in the whole program, so the press point (where inside the label
// the button went down) and the colour the pressed label had are kept once for all bands.
#include "editor.h"
#include "repedit.h"

#include <QPointer>

#include <optional>

namespace {

// A press is the point in the label where the button went down, plus the label's colour before the
// press.
struct Press {
    QPoint point;
    TColor savedColor = clWhite;
    // The label whose colour was saved; only that label gets it back on release.
    QPointer<TRepLabel> label;
};

// A function-local static, so every band shares this one state, which is created on first use.
Press &press()
{
    static Press state;
    return state;
}

// Maps a handle number from updateHandle to its pointer shape. Corners 0, 2, 4 and 6 get diagonal
// arrows, 1 and 5 vertical arrows, and 3 and 7 horizontal arrows. The index must be 0 to 7.
TCursor handleCursor(int handle)
{
    static constexpr TCursor cursors[]
        = {crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE, crSizeNWSE, crSizeNS, crSizeNESW, crSizeWE};
    return cursors[handle];
}

// The caption a new label shows for its kind; a database picture keeps the default.
QString captionForKind(const TRepLabel &label)
{
    // When FieldType has more than one kind bit set, the first test that matches, in this order,
    // chooses the caption.
    if (label.isKind(tyCaption))
        return QStringLiteral("Text");
    if (label.isKind(tySystem))
        return QStringLiteral("System");
    if (label.isKind(tyDBField))
        return QStringLiteral("Field");
    if (label.isKind(tyCalculation))
        return QStringLiteral("Calculation");
    if (label.isKind(tyPicture))
        return QStringLiteral("Picture");
    return label.LCaption();
}

} // namespace

// X and Y are in the coordinates of Sender: the band's when the band was pressed, the label's
// otherwise. For a locked report, only the key band is reset and the band repainted; nothing is
// selected or changed.
void TRepEdit::RepOnMouseDown(TComponent *Sender, TMouseButton Button, TShiftState Shift, int X,
                              int Y)
{
    TReportEditor *report = Report();
    update();
    if (report) {
        // Any press ends a Shift or Ctrl arrow sequence that RepOnKeyUp would otherwise act on.
        report->FKeyBand = nullptr;
        if (report->Locked)
            return;
    }
    // Null when the band itself was pressed, or when Sender is not a label.
    auto *label = Sender == this ? nullptr : dynamic_cast<TRepLabel *>(Sender);
    if (Sender == this) {
        if (OnComponentSelected)
            OnComponentSelected(this);
        repaintSelected();
    }
    // The band takes the focus, so Delete, Return and the arrow keys reach RepOnKeyDown and
    // RepOnKeyUp.
    setFocus(Qt::MouseFocusReason);
    FMouseDown = true;
    UnSelectAllPanels();

    if (Button == mbRight && Sender == this)
        editBandProperties();
    // Without Shift, a press starts a new selection. With Shift, the label pressed below is added
    // to the existing one.
    if (!Shift.testFlag(ssShift))
        FSelected.Clear();

    if (Button == mbLeft && FAddMode) {
        // The new label goes where the pointer is on the band, also when the click landed on
        // another label.
        const QPoint at = label ? label->BoundsRect().topLeft() + QPoint(X, Y) : QPoint(X, Y);
        // For example, a click at (5, 4) on a label placed at (30, 10) puts the new label at band
        // point (35, 14).
        TRepLabel *added = addLabel(at.x(), at.y());
        // As if the new label had been pressed with the right button: its dialog opens now.
        pressLabelRight(added);
    } else if (Button == mbRight && label) {
        pressLabelRight(label);
    } else if (Button == mbLeft && label) {
        FMouseDown = true;
        // The label shows black while it is held. RepOnMouseUp gives the saved colour back to this
        // label only.
        press().savedColor = label->Color();
        press().label = label;
        label->SetColor(clBlack);
        // The point is in label coordinates; dragLabel measures each later move from it.
        press().point = QPoint(X, Y);
        selectLabel(label);
    }
    update();
}

void TRepEdit::editBandProperties()
{
    // The hook receives the band's settings and the band itself. A true result means the owner
    // band changed. Without a bound hook nothing is edited, but the resize notice is still sent.
    const bool masterChanged = setPanelFormHook() && setPanelFormHook()(FSettings, *this);
    if (masterChanged) {
        // Right under its new owner band; a band whose owner was taken away stays where it is.
        if (Master())
            SetTop(Master()->Top() + 10);
        // The Header test comes after the master test, so a header band always ends at top 0.
        if (BandType() == Header)
            SetTop(0);
    }
    if (FOnResized)
        FOnResized(this);
    update();
    // Clearing the flag stops the next moves from resizing the band as if it were still being
    // dragged.
    FMouseDown = false;
}

TRepLabel *TRepEdit::addLabel(int X, int Y)
{
    TReportEditor *report = Report();
    // The label is owned by the report when there is one, otherwise by the band's owner. Its
    // parent is always the band.
    auto *label = new TRepLabel(report ? static_cast<TComponent *>(report) : Owner());
    label->FieldType = FAddKind;
    TFont font = label->Font();
    font.SetName(Font().Name());
    font.SetSize(Font().Size());
    label->SetFont(font);
    BindLabel(*label);
    label->SetParent(this);
    label->SetLCaption(captionForKind(*label));
    label->SetColor(clWhite);
    label->SetTop(Y);
    label->SetLeft(X);
    // The label gets the lowest unused tag from 1 upward. The selection key is that tag as text.
    label->SetTag(smallestFreeTag(1));
    // The new label becomes the only selected label.
    FSelected.Clear();
    FSelected.Add(QString::number(label->Tag()), label);
    setFocus(Qt::MouseFocusReason);
    if (OnComponentSelected)
        OnComponentSelected(label);
    if (OnHasAdded)
        OnHasAdded(report);
    return label;
}

void TRepEdit::pressLabelRight(TRepLabel *label)
{
    // The dialog opens before the label is selected. Clearing FMouseDown keeps the next move from
    // dragging the label.
    label->DoRepLabelProps();
    selectLabel(label);
    FMouseDown = false;
}

void TRepEdit::selectLabel(TRepLabel *label)
{
    // The selection is keyed by tag text. A label already selected returns with no second
    // notification.
    if (IsSelected(*label))
        return;
    FSelected.Add(QString::number(label->Tag()), label);
    if (OnComponentSelected)
        OnComponentSelected(label);
}

void TRepEdit::repaintSelected()
{
    for (TRepLabel *label : SelectedLabels())
        label->update();
}

void TRepEdit::RepOnMouseMove(TComponent *Sender, TShiftState Shift, int X, int Y)
{
    // The band is being resized: crVSplit was set by an earlier move near the bottom edge. Y is
    // relative to the band, so the band's bottom follows the pointer, and the other bands are
    // repainted.
    if (FMouseDown && Sender == this && Cursor() == crVSplit) {
        SetHeight(Y);
        if (TReportEditor *report = Report()) {
            for (TRepEdit *band : report->Bands()) {
                if (band != this)
                    band->update();
            }
        }
    }
    // The cursor is worked out again on every move; it shows the split shape only within
    // HeightZone of the bottom.
    SetCursor(crDefault);
    if (Sender == this && Y > Height() - HeightZone)
        SetCursor(crVSplit);

    auto *label = Sender == this ? nullptr : dynamic_cast<TRepLabel *>(Sender);
    if (!label)
        return;
    if (FMouseDown) {
        // The pointer is held inside the band.
        X = std::min(X, Width() - label->Left());
        Y = std::min(Y, Height() - label->Top());
        X = std::max(X, -label->Left());
        Y = std::max(Y, -label->Top());
        dragLabel(label, Shift, X, Y);
    } else {
        label->SetCursor(crDefault);
        // With no button down, hovering over a selected label shows the shape of the handle under
        // the pointer.
        if (IsSelected(*label))
            updateHandle(label, X, Y);
    }
}

void TRepEdit::dragLabel(TRepLabel *label, TShiftState Shift, int X, int Y)
{
    // The size is captured before any edge changes, so a corner uses the sizes from before the
    // move on both of its edges.
    const int width = label->Width();
    const int height = label->Height();
    const auto leftEdge = [&] {
        // The right edge stays where it is. For example, width 50 and X of 10 move the left edge
        // 10 right and leave a width of 40. This happens only while the remaining width is above
        // MinimumHandleSize.
        if (width - X > MinimumHandleSize) {
            const int oldLeft = label->Left();
            const int newLeft = oldLeft + X;
            label->SetBounds(newLeft, label->Top(), oldLeft + width - newLeft, label->Height());
        }
    };
    const auto topEdge = [&] {
        if (height - Y > MinimumHandleSize) {
            const int oldTop = label->Top();
            const int newTop = oldTop + Y;
            label->SetBounds(label->Left(), newTop, label->Width(), oldTop + height - newTop);
        }
    };
    // X is counted from the label's left, so the pointer's position is the new width.
    const auto rightEdge = [&] {
        if (X > MinimumHandleSize)
            label->SetWidth(X);
    };
    const auto bottomEdge = [&] {
        if (Y > MinimumHandleSize)
            label->SetHeight(Y);
    };

    // A cursor other than the default was set by updateHandle while hovering, so the press started
    // on a handle, and FDragHandle says which. Handles are numbered clockwise from 0 at the top
    // left.
    if (label->Cursor() != crDefault) {
        switch (FDragHandle) {
        case 0:
            leftEdge();
            topEdge();
            break;
        case 1:
            topEdge();
            break;
        case 2:
            topEdge();
            rightEdge();
            break;
        case 3:
            rightEdge();
            break;
        case 4:
            rightEdge();
            bottomEdge();
            break;
        case 5:
            bottomEdge();
            break;
        case 6:
            bottomEdge();
            leftEdge();
            break;
        case 7:
            leftEdge();
            break;
        default:
            break;
        }
        return;
    }

    // The pointer's offset from the press point. The label moves with the pointer, so the press
    // point stays under it.
    const int dx = X - press().point.x();
    const int dy = Y - press().point.y();
    const int newLeft = label->Left() + dx;
    // The label moves only when all of it still fits in the band. A negative position pins it at
    // 0; running past the right or bottom edge leaves it where it was.
    if (newLeft >= 0 && newLeft + label->Width() < Width())
        label->SetLeft(newLeft);
    else if (newLeft < 0)
        label->SetLeft(0);
    const int newTop = label->Top() + dy;
    if (newTop >= 0 && newTop + label->Height() < Height())
        label->SetTop(newTop);
    else if (newTop < 0)
        label->SetTop(0);
    // With Shift held, MoveAllSelComps gets this label and the same offset.
    if (Shift.testFlag(ssShift))
        MoveAllSelComps(label, dx, dy);
}

void TRepEdit::updateHandle(TRepLabel *label, int X, int Y)
{
    const int w = label->Width();
    const int h = label->Height();
    // Each edge has a 4-pixel zone, and each middle is a zone 5 pixels wide. For example, on a 50
    // x 20 label the pointer at (25, 2) falls in middleX (23 to 27) and top, so the handle is 1.
    const bool left = X <= 4;
    const bool right = X >= w - 4;
    const bool top = Y <= 4;
    const bool bottom = Y >= h - 4;
    const bool middleX = w / 2 - 2 <= X && X <= w / 2 + 2;
    const bool middleY = h / 2 - 2 <= Y && Y <= h / 2 + 2;
    // Later zones win where zones of a small label overlap.
    int handle = -1;
    if (left && top)
        handle = 0;
    if (middleX && top)
        handle = 1;
    if (right && top)
        handle = 2;
    if (right && middleY)
        handle = 3;
    if (right && bottom)
        handle = 4;
    if (middleX && bottom)
        handle = 5;
    if (left && bottom)
        handle = 6;
    if (left && middleY)
        handle = 7;
    // Outside every zone, FDragHandle keeps its last value, and the cursor stays at the default
    // that RepOnMouseMove set.
    if (handle < 0)
        return;
    FDragHandle = handle;
    label->SetCursor(handleCursor(handle));
}

void TRepEdit::RepOnMouseUp(TComponent *Sender, TMouseButton Button, TShiftState Shift, int X,
                            int Y)
{
    Q_UNUSED(Button);
    Q_UNUSED(Shift);
    Q_UNUSED(X);
    Q_UNUSED(Y);
    if (TReportEditor *report = Report())
        report->FKeyBand = nullptr;
    SetCursor(crDefault);
    // Only a press on the band itself can have changed the band's height.
    if (FMouseDown && Sender == this && FOnResized)
        FOnResized(this); // the band may have changed its height
    FMouseDown = false;
    if (auto *label = Sender == this ? nullptr : dynamic_cast<TRepLabel *>(Sender)) {
        // Only the label whose colour this press saved gets it back: a right-button press
        // saves nothing, and another label's colour must not be taken over.
        if (press().label == label) {
            label->SetColor(press().savedColor);
            press().label = nullptr;
        }
        update();
    }
}

void TRepEdit::RepOnKeyDown(TComponent *Sender, quint16 &Key, TShiftState Shift)
{
    Q_UNUSED(Sender);
    TReportEditor *report = Report();
    if (report)
        report->FKeyBand = Shift & (ssShift | ssCtrl) ? this : nullptr;
    if (Key == VirtualKey::Delete) {
        if (report)
            report->DeleteSelectComps();
        // Setting Key to 0 marks the key as handled, so it is not processed any further.
        Key = 0;
    } else if (Key == VirtualKey::Return && !FSelected.isEmpty()) {
        // Labels other than captions open their properties dialog. A caption label goes to the
        // caption editor hook instead, and nothing happens when that hook is not bound.
        TRepLabel *label = FindFirstSelected();
        if (!label->isKind(tyCaption)) {
            label->DoRepLabelProps();
            if (OnComponentSelected)
                OnComponentSelected(label);
            if (FOnResized)
                FOnResized(this);
        } else if (captionEditorHook()) {
            captionEditorHook()(*this, *label);
        }
        Key = 0;
    }
}

void TRepEdit::RepOnKeyUp(TComponent *Sender, quint16 &Key, TShiftState Shift)
{
    Q_UNUSED(Sender);
    TReportEditor *report = Report();
    if (!report || report->Locked || !report->FKeyBand)
        return;
    // The steps come from the report. For example, with a step of 4, Ctrl+Right moves the
    // selection 4 pixels right and Shift+Right makes it 4 pixels wider.
    const int stepX = report->FStepX;
    const int stepY = report->FStepY;
    const auto arrowDelta = [&](quint16 key) -> std::optional<QPoint> {
        switch (key) {
        case VirtualKey::Right:
            return QPoint(stepX, 0);
        case VirtualKey::Left:
            return QPoint(-stepX, 0);
        case VirtualKey::Up:
            return QPoint(0, -stepY);
        case VirtualKey::Down:
            return QPoint(0, stepY);
        default:
            return std::nullopt;
        }
    };
    // This is worked out before the branches set Key to 0. As a result, an arrow key is consumed
    // and causes a repaint even when no modifier used it.
    const bool arrow = Key >= VirtualKey::Left && Key <= VirtualKey::Down;
    // Shift resizes, Ctrl moves; with both held the key is taken by the resize.
    if (Shift.testFlag(ssShift)) {
        if (const auto delta = arrowDelta(Key)) {
            SizeAllComps(delta->x(), delta->y());
            Key = 0;
        }
    }
    if (Shift.testFlag(ssCtrl)) {
        if (const auto delta = arrowDelta(Key)) {
            MoveAllSelComps(nullptr, delta->x(), delta->y());
            Key = 0;
        }
    }
    if (arrow) {
        Key = 0;
        update();
    }
}

void TRepEdit::RepOnEnter(TComponent *Sender)
{
    Q_UNUSED(Sender);
    TReportEditor *report = Report();
    // While a Shift or Ctrl arrow sequence belongs to another band, focus that enters this band is
    // sent back to that band.
    if (report && report->FKeyBand && report->FKeyBand != this)
        report->FKeyBand->setFocus(Qt::OtherFocusReason);
}

void TRepEdit::RepOnExit(TComponent *Sender)
{
    Q_UNUSED(Sender);
    update();
}
