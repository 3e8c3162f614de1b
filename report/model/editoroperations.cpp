// TReportEditor: the editing commands of the design surface, run on the selection of every band.
#include "converterror.h"
#include "editor.h"
#include "floatformat.h"
#include "labelpainter.h"

#include <limits>

namespace {

// Where the next Paste puts its labels, relative to where they were copied; shared by all
// reports, as the designer has one clipboard.
QPoint &pasteOffset()
{
    // Copy sets this to zero and each Paste moves it 5 pixels right and down before pasting. After
    // one Copy, the first Paste lands at (5, 5) from the originals and the second at (10, 10), so
    // pasted labels never sit exactly on the ones copied.
    static QPoint offset;
    return offset;
}

// Edits a local TFont taken from the label and writes all of it back through SetFont, so one
// attribute changes and the label's other font attributes are kept.
template <class Edit> void editFont(TRepLabel *label, Edit edit)
{
    TFont font = label->Font();
    edit(font);
    label->SetFont(font);
}

} // namespace

// Function-local static, empty until a caller assigns it; DoPreview does nothing while it is
// empty, as EditTables does for the tables hook.
TReportEditor::PPreview &TReportEditor::previewHook()
{
    static PPreview hook;
    return hook;
}

TReportEditor::PEditTables &TReportEditor::tablesDialogHook()
{
    static PEditTables hook;
    return hook;
}

void TReportEditor::EditOnComponentSelected(TComponent *Sender)
{
    if (OnComponentSelected)
        OnComponentSelected(Sender);
}

void TReportEditor::EditOnHasAdded()
{
    if (OnAdded)
        OnAdded(this);
}

// The first band in Bands() order that has keyboard focus, or null. SelectAll, Copy and Paste
// touch only this band and skip that step when it is null.
TRepEdit *TReportEditor::FocusedBand() const
{
    for (TRepEdit *band : Bands()) {
        if (band->hasFocus())
            return band;
    }
    return nullptr;
}

// Gathers the selections of all bands in Bands() order; the label-wide commands below use this
// rather than the focused band.
QList<TRepLabel *> TReportEditor::SelectedLabels() const
{
    QList<TRepLabel *> labels;
    for (const TRepEdit *band : Bands())
        labels.append(band->SelectedLabels());
    return labels;
}

// Runs the operation only on bands with at least one selected label and focuses each in turn, so
// the last such band in Bands() order ends up focused.
template <class Operation> void TReportEditor::forEachBandWithSelection(Operation operation)
{
    for (TRepEdit *band : Bands()) {
        if (band->FSelected.isEmpty())
            continue;
        operation(*band);
        band->setFocus(Qt::OtherFocusReason);
    }
}

// Every band gets the font and add mode, not only the focused one, so whichever band is clicked
// next adds a label of that kind with that font.
void TReportEditor::EnableAdd(TTypes kind, const QString &fontName, const QString &fontSizeText)
{
    const int size = StrToInt(fontSizeText);
    for (TRepEdit *band : Bands()) {
        TFont font = band->Font();
        font.SetName(fontName);
        font.SetSize(size);
        band->SetFont(font);
        band->FAddKind = typeBit(kind);
        band->FAddMode = true;
    }
}

void TReportEditor::DisableAdd()
{
    for (TRepEdit *band : Bands())
        band->FAddMode = false;
}

void TReportEditor::SelectAll()
{
    if (TRepEdit *band = FocusedBand()) {
        band->SelectAll();
        band->setFocus(Qt::OtherFocusReason);
        band->update();
    }
}

void TReportEditor::DeleteSelectComps()
{
    for (TRepEdit *band : Bands()) {
        if (band->FSelected.isEmpty())
            continue;
        band->setFocus(Qt::OtherFocusReason);
        // Walks the selection from its end so Delete(i) never shifts an entry still to be visited;
        // each label leaves the selection before it is destroyed.
        for (int i = band->FSelected.Count() - 1; i >= 0; --i) {
            TRepLabel *label = band->FSelected.Objects(i);
            band->FSelected.Delete(i);
            delete label;
        }
        band->update();
    }
}

void TReportEditor::Copy(bool freeComps)
{
    pasteOffset() = QPoint(0, 0);
    if (TRepEdit *band = FocusedBand())
        band->Copy(FClipboard, freeComps);
    for (TRepEdit *band : Bands())
        band->update();
}

void TReportEditor::Paste()
{
    pasteOffset() += QPoint(5, 5);
    if (TRepEdit *band = FocusedBand())
        band->Paste(FClipboard, pasteOffset().y(), pasteOffset().x());
    for (TRepEdit *band : Bands())
        band->update();
}

// Picks the selected label of largest area across all bands (smallest when shrinking) and gives
// every selected label its width and height, keeping each label's left and top. With 10x20 (200)
// and 30x5 (150) selected, growing makes both 10x20 and shrinking makes both 30x5. On equal areas
// the first one found wins, because the comparison is strict.
void TReportEditor::Grow(bool shrink)
{
    const TRepLabel *chosen = nullptr;
    qint64 chosenArea = shrink ? std::numeric_limits<qint32>::max() : 0;
    for (const TRepLabel *label : SelectedLabels()) {
        // Multiplied in 64 bits so that a large width times height cannot overflow int.
        const qint64 area = qint64(label->Width()) * label->Height();
        if (shrink ? area < chosenArea : area > chosenArea) {
            chosenArea = area;
            chosen = label;
        }
    }
    if (!chosen)
        return;
    const QSize size(chosen->Width(), chosen->Height());
    for (TRepEdit *band : Bands()) {
        for (TRepLabel *label : band->SelectedLabels())
            label->SetBounds(label->Left(), label->Top(), size.width(), size.height());
        if (!band->Labels().isEmpty())
            band->update();
    }
}

void TReportEditor::AutoSize()
{
    for (TRepEdit *band : Bands()) {
        for (TRepLabel *label : band->SelectedLabels()) {
            const QSize text = LabelPainter::textSize(label->Font().toQFont(), label->LCaption());
            int width = text.width();
            // Cut at the band's edge: with band width 100, left 80 and text width 30, the width
            // becomes 20.
            if (label->Left() + width > band->Width())
                width = band->Width() - label->Left();
            int height = text.height();
            if (label->Top() + height > band->Height())
                height = band->Height() - label->Top();
            label->SetBounds(label->Left(), label->Top(), width, height);
        }
    }
}

void TReportEditor::FormatSel(int kind)
{
    static const char *const formats[]
        = {"##0.00%", "#,##0.00", "#,##0.000", "#,##0", "DD/MM/YY", "DD/MM/YYYY"};
    // kind indexes the table from 0 to 5; any other value gives an empty format, which clears the
    // format of the selected labels.
    const QString format = kind >= 0 && kind < int(std::size(formats))
        ? QString::fromLatin1(formats[kind])
        : QString();
    for (TRepLabel *label : SelectedLabels())
        label->Format = format;
}

void TReportEditor::LabelColor(TColor color)
{
    for (TRepLabel *label : SelectedLabels())
        editFont(label, [color](TFont &font) { font.SetColor(color); });
}

void TReportEditor::SetFonts(const QString &fontName)
{
    for (TRepLabel *label : SelectedLabels())
        editFont(label, [&fontName](TFont &font) { font.SetName(fontName); });
}

void TReportEditor::SetFontSize(int size)
{
    for (TRepLabel *label : SelectedLabels())
        editFont(label, [size](TFont &font) { font.SetSize(size); });
}

void TReportEditor::SetFontStyle(int kind)
{
    for (TRepLabel *label : SelectedLabels()) {
        editFont(label, [kind](TFont &font) {
            TFontStyles style = font.Style();
            // Cases 0 to 2 flip one bit per label, so a selection of bold and plain labels swaps
            // them rather than making all bold; 3 clears every style, and other kinds keep it.
            switch (kind) {
            case 0:
                style ^= fsBold;
                break;
            case 1:
                style ^= fsItalic;
                break;
            case 2:
                style ^= fsUnderline;
                break;
            case 3:
                style = {};
                break;
            default:
                break;
            }
            font.SetStyle(style);
        });
    }
}

void TReportEditor::AlignCaptions(TAlignment alignment)
{
    for (TRepLabel *label : SelectedLabels())
        label->SetAlignMent(alignment);
}

void TReportEditor::AlignComponents(TRepEdit::Edge edge)
{
    forEachBandWithSelection([edge](TRepEdit &band) { band.AlignRepLabels(edge); });
}

void TReportEditor::CenterH()
{
    forEachBandWithSelection([](TRepEdit &band) { band.CenterH(); });
}

void TReportEditor::CenterV()
{
    forEachBandWithSelection([](TRepEdit &band) { band.CenterV(); });
}

void TReportEditor::SpaceH()
{
    forEachBandWithSelection([](TRepEdit &band) { band.SpaceH(); });
}

void TReportEditor::SpaceV()
{
    forEachBandWithSelection([](TRepEdit &band) { band.SpaceV(); });
}

void TReportEditor::SnapToGrid()
{
    // Called on every band, whether or not it has a selection, unlike the align and space
    // commands.
    for (TRepEdit *band : Bands())
        band->SnapToGrid(FGridX, FGridY);
}

// Counts are per band, not summed: two bands with one selected label each make MayAlign false.
bool TReportEditor::anyBandSelectsMoreThan(int count) const
{
    for (const TRepEdit *band : Bands()) {
        if (band->FSelected.Count() > count)
            return true;
    }
    return false;
}

bool TReportEditor::MayAlign() const
{
    return anyBandSelectsMoreThan(1);
}

bool TReportEditor::MayCenter() const
{
    return anyBandSelectsMoreThan(0);
}

bool TReportEditor::MaySpaceEqually() const
{
    return anyBandSelectsMoreThan(2);
}

bool TReportEditor::MaySnapToGrid() const
{
    return anyBandSelectsMoreThan(0);
}

// Does nothing without a preview component or an assigned hook.
void TReportEditor::DoPreview(TComponent *preview, bool printOnly)
{
    if (preview && previewHook())
        previewHook()(*preview, FMasterTable, *this, printOnly);
}

void TReportEditor::EditTables()
{
    if (tablesDialogHook())
        tablesDialogHook()(*this);
}
