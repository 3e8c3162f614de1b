// TRepEdit: selection, copy and paste, and the arranging of the selected labels.
#include "componentstream.h"
#include "componentstreamer.h"
#include "editor.h"
#include "repedit.h"

#include <QBuffer>
#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <memory>

// Clearing first leaves exactly this band's labels in child order, each keyed by the decimal text
// of its Tag.
void TRepEdit::SelectAll()
{
    FSelected.Clear();
    for (TRepLabel *label : Labels())
        FSelected.Add(QString::number(label->Tag()), label);
    // The repaint lets paintOverChild draw the handles of every newly selected label.
    update();
}

void TRepEdit::UnSelectAllPanels()
{
    // A band placed on no report has no other bands, so nothing is cleared; this band's own
    // selection is always kept.
    TReportEditor *report = Report();
    if (!report)
        return;
    for (TRepEdit *band : report->Bands()) {
        if (band == this)
            continue;
        band->FSelected.Clear();
        band->update();
    }
}

TRepLabel *TRepEdit::FindFirstSelected() const
{
    return FSelected.isEmpty() ? nullptr : FSelected.Objects(0);
}

bool TRepEdit::IsSelected(const TRepLabel &label) const
{
    // The lookup goes by Tag text, not by pointer, so another label bearing the same Tag as a
    // selected one also counts as selected.
    return FSelected.IndexOf(QString::number(label.Tag())) >= 0;
}

QList<TRepLabel *> TRepEdit::SelectedLabels() const
{
    QList<TRepLabel *> labels;
    for (int i = 0; i < FSelected.Count(); ++i)
        labels.append(FSelected.Objects(i));
    return labels;
}

int TRepEdit::smallestFreeTag(int from) const
{
    // Every label the report owns counts, also one not yet placed on a band.
    QSet<int> taken;
    // With a report, labels it owns through components() and labels found by AllLabels are both
    // counted; without one, only this band's labels are counted.
    if (const TReportEditor *report = Report()) {
        for (const TComponent *component : report->components()) {
            if (dynamic_cast<const TRepLabel *>(component))
                taken.insert(component->Tag());
        }
        for (const TRepLabel *label : report->AllLabels())
            taken.insert(label->Tag());
    } else {
        for (const TRepLabel *label : Labels())
            taken.insert(label->Tag());
    }
    // The first gap from `from` up is taken: with tags 0, 1 and 3 in use and from 0, the result is
    // 2.
    int tag = from;
    while (taken.contains(tag))
        ++tag;
    return tag;
}

void TRepEdit::Copy(QBuffer &Stream, bool FreeComps)
{
    // Closing and emptying the buffer means a new copy replaces the previous one instead of
    // following it.
    Stream.close();
    Stream.setData(QByteArray());
    Stream.open(QIODevice::ReadWrite);
    const QList<TRepLabel *> labels = SelectedLabels();
    char count[4];
    // The stream starts with the label count as 4 little-endian bytes; Paste reads it back the
    // same way.
    qToLittleEndian<qint32>(qint32(labels.size()), count);
    Stream.write(count, 4);
    for (TRepLabel *label : labels) {
        const QString name = label->Name();
        // Each label is written under "Temp" and then renamed back, so the stream never carries
        // the label's own name.
        label->SetName(QStringLiteral("Temp"));
        BinaryComponentWriter::write(Stream, ComponentStreamer::write(*label));
        label->SetName(name);
        // With FreeComps (cut), each label is deleted right after its stream is written.
        if (FreeComps)
            delete label;
    }
    FSelected.Clear();
}

void TRepEdit::Paste(QBuffer &Stream, int dy, int dx)
{
    if (!Stream.isOpen())
        Stream.open(QIODevice::ReadWrite);
    // Reading always starts from the beginning, so the same copy can be pasted any number of
    // times.
    Stream.seek(0);
    char countBytes[4];
    // Nothing copied yet: nothing to paste.
    if (Stream.read(countBytes, 4) != 4)
        return;
    const qint32 count = qFromLittleEndian<qint32>(countBytes);
    // The old selection is dropped only once the stream holds a count; an empty buffer leaves it
    // as it was.
    FSelected.Clear();
    TReportEditor *report = Report();
    // Pasted labels are owned by the report when there is one, otherwise by the band's own owner.
    TComponent *owner = report ? static_cast<TComponent *>(report) : Owner();
    for (qint32 i = 0; i < count; ++i) {
        // The tag is worked out again for each label, because the label pasted just before is
        // already owned and counted: with 0 and 1 in use, two pasted labels get 2 and then 3.
        const int tag = smallestFreeTag(0);
        StreamReadError error;
        const std::optional<StreamObject> tree = BinaryComponentReader::read(Stream, &error);
        if (!tree)
            throw EReadError(error.message.toStdString());
        // The unique_ptr frees a component that is not a label, or whose renaming throws, before
        // the error goes on.
        std::unique_ptr<TComponent> component(ComponentStreamer::read(*tree, owner));
        auto *label = dynamic_cast<TRepLabel *>(component.get());
        if (!label)
            throw EReadError("The clipboard holds a " + tree->className.toStdString()
                             + ", not a label");
        // A name that is taken frees the label before the error goes on, so no label named
        // "Temp" stays behind to block the next paste.
        label->SetName(QStringLiteral("Comp") + QString::number(tag));
        component.release();
        label->SetTag(tag);
        // Pasted labels get the band's mouse and key handlers but no exit handler.
        BindLabel(*label);
        label->SetParent(this);
        // The dy and dx offsets are added to the stored position; note that the parameter order is
        // dy first.
        label->SetTop(label->Top() + dy);
        label->SetLeft(label->Left() + dx);
        FSelected.Add(QString::number(tag), label);
    }
}

void TRepEdit::SizeAllComps(int dx, int dy)
{
    // Each label keeps its top-left corner and grows by dx and dy.
    for (TRepLabel *label : SelectedLabels())
        label->SetBounds(label->Left(), label->Top(), label->Width() + dx, label->Height() + dy);
}

void TRepEdit::MoveAllSelComps(const TRepLabel *Except, int dx, int dy)
{
    for (TRepLabel *label : SelectedLabels()) {
        if (label == Except)
            continue;
        const int newTop = label->Top() + dy;
        // Each axis is checked on its own, and the far edge must stay strictly inside: a label 20
        // high at Top 50 in a 75-high band does not move by dy 10, since 60 + 20 is not below 75,
        // but its Left may still change.
        if (newTop >= 0 && newTop + label->Height() < Height())
            label->SetTop(newTop);
        const int newLeft = label->Left() + dx;
        if (newLeft >= 0 && newLeft + label->Width() < Width())
            label->SetLeft(newLeft);
    }
}

void TRepEdit::MoveRepLabels(int Delta, Edge Kind)
{
    for (TRepLabel *label : SelectedLabels()) {
        // Any Kind other than Left or Top changes nothing.
        if (Kind == Edge::Left)
            label->SetLeft(label->Left() + Delta);
        else if (Kind == Edge::Top)
            label->SetTop(label->Top() + Delta);
    }
}

int TRepEdit::FindFurthest(Edge Kind, TRepLabel *&Label) const
{
    Label = nullptr;
    const bool smallest = Kind == Edge::Left || Kind == Edge::Top;
    // With nothing selected the start value comes back unchanged; for Left and Top, 64000 stands
    // in as "nothing found yet".
    int value = smallest ? 64000 : 0;
    for (TRepLabel *label : SelectedLabels()) {
        int edge = 0;
        switch (Kind) {
        case Edge::Left:
            edge = label->Left();
            break;
        case Edge::Top:
            edge = label->Top();
            break;
        case Edge::Bottom:
            edge = label->Top() + label->Height();
            break;
        case Edge::Right:
            edge = label->Left() + label->Width();
            break;
        // A Kind outside the enumeration returns the start value at once.
        default:
            return value;
        }
        // The comparison is strict, so on a tie the first label in selection order wins: Lefts 30,
        // 10, 10 give 10 and the second label.
        if (smallest ? edge < value : edge > value) {
            value = edge;
            Label = label;
        }
    }
    return value;
}

int TRepEdit::FindFurthest(Edge Kind) const
{
    TRepLabel *label = nullptr;
    return FindFurthest(Kind, label);
}

void TRepEdit::SetFurthest(Edge Kind, int Value)
{
    for (TRepLabel *label : SelectedLabels()) {
        switch (Kind) {
        case Edge::Left:
            label->SetLeft(Value);
            break;
        case Edge::Top:
            label->SetTop(Value);
            break;
        case Edge::Bottom:
            // For Bottom and Right, the label's Top or Left is set so that its far edge lands on
            // Value.
            label->SetTop(Value - label->Height());
            break;
        case Edge::Right:
            label->SetLeft(Value - label->Width());
            break;
        default:
            break;
        }
    }
}

void TRepEdit::AlignRepLabels(Edge Kind)
{
    // Every selected label moves to the extreme edge of the group: rights at 100 and 120 both end
    // at 120.
    SetFurthest(Kind, FindFurthest(Kind));
}

void TRepEdit::CenterH()
{
    const int left = FindFurthest(Edge::Left);
    const int right = FindFurthest(Edge::Right);
    // Width 701, left 100, right 300 gives (701 + 100 - 300) / 2 - 100 = 150, so the block moves
    // to 250..450.
    MoveRepLabels((Width() + left - right) / 2 - left, Edge::Left);
}

void TRepEdit::CenterV()
{
    TRepLabel *found = nullptr;
    const int top = FindFurthest(Edge::Top, found);
    const int bottom = FindFurthest(Edge::Bottom);
    if (found)
        MoveRepLabels((Height() + top - bottom) / 2 - top, Edge::Top);
}

void TRepEdit::SpaceH()
{
    spaceEqually(false);
}

void TRepEdit::SpaceV()
{
    spaceEqually(true);
}

void TRepEdit::spaceEqually(bool vertical)
{
    // Between the label nearest the start (first) and the label reaching furthest (last), the
    // other labels get equal steps, in the order of their positions. Labels that share a
    // position share a step, so only one of them moves.
    if (FSelected.Count() <= 2)
        return;
    const Edge startKind = vertical ? Edge::Top : Edge::Left;
    const Edge endKind = vertical ? Edge::Bottom : Edge::Right;
    const auto position
        = [vertical](const TRepLabel *label) { return vertical ? label->Top() : label->Left(); };
    const auto extent = [vertical](const TRepLabel *label) {
        return vertical ? label->Height() : label->Width();
    };

    QList<int> positions;
    for (const TRepLabel *label : SelectedLabels())
        positions.append(position(label));
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    TRepLabel *first = nullptr;
    TRepLabel *last = nullptr;
    const int start = FindFurthest(startKind, first);
    const int end = FindFurthest(endKind, last);
    // All at one position there is nothing to space; and when the span holds fewer pixels than
    // steps, a step of 0 would pile every label onto the first: both leave the labels as they
    // are.
    if (positions.size() < 2)
        return;
    // The last label's own extent is taken away, so the span runs from the first start position to
    // the last one: Lefts 0, 50 and 200, with the last 40 wide, give (240 - 40 - 0) / 2 = 100, and
    // the label at 50 moves to 100.
    const int step = (end - extent(last) - start) / int(positions.size() - 1);
    if (step <= 0)
        return;
    const int base = position(first);
    int k = 0;
    for (int value : std::as_const(positions)) {
        // For each distinct position, only the first selected label there is found; the first and
        // last labels keep their places, and k counts only the labels that move.
        TRepLabel *label = FindRepComponent(QString::number(value), startKind);
        if (!label || label == first || label == last)
            continue;
        ++k;
        if (vertical)
            label->SetTop(base + k * step);
        else
            label->SetLeft(base + k * step);
    }
}

void TRepEdit::SnapToGrid(int GridX, int GridY)
{
    // The report's spacings are at least 1; a direct caller's are taken as at least 1 too.
    const int gx = std::max(1, GridX);
    const int gy = std::max(1, GridY);
    for (TRepLabel *label : SelectedLabels()) {
        // Positions are turned into page coordinates, cut down to the grid, then turned back: band
        // Top 75, label Top 12 and gy 8 give 87, then 80, then Top 5.
        const int pageTop = Top() + label->Top();
        const int pageLeft = Left() + label->Left();
        label->SetTop(pageTop / gy * gy - Top());
        label->SetLeft(pageLeft / gx * gx - Left());
        // The band takes focus only when at least one label was snapped.
        setFocus(Qt::OtherFocusReason);
    }
}

TRepLabel *TRepEdit::FindRepComponent(const QString &Text, Edge Kind) const
{
    bool ok = false;
    // Whitespace around the number is ignored; Kinds other than Left and Top never match.
    const int value = Text.trimmed().toInt(&ok);
    if (!ok)
        return nullptr;
    for (TRepLabel *label : SelectedLabels()) {
        if ((Kind == Edge::Left && label->Left() == value)
            || (Kind == Edge::Top && label->Top() == value))
            return label;
    }
    return nullptr;
}

QString TRepEdit::PaddRight(int Number)
{
    // 42 becomes "00042"; a number with more than 5 digits is returned unshortened.
    return QString::number(Number).rightJustified(5, u'0');
}
