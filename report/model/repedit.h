// TRepEdit: one band of the report.
//
// A band is a child control of the report and the parent of its labels. Its group rule
// (Table, Field, StartSize, StopSize) and Master band are streamed with the report; its
// settings record (type, borders, page break, colour) follows the stream in the report file.
//
// On the design surface the band is where the user works: it paints its part of the report's
// grid picture, its borders and name; it adds a label where the user clicks while a label tool
// is armed; it selects, moves and resizes labels with the mouse, the eight handles and the
// keyboard; it copies and pastes labels through a component stream; and it lines up, spaces,
// centres and snaps its selected labels. Its selection (FSelected) holds labels of this band
// only, keyed by the decimal text of their Tag, in the order they were selected.
//
// The source is split by concern: repedit.cpp (creation, painting, properties),
// repeditinput.cpp (mouse and keyboard), repeditarrange.cpp (selection, clipboard, arranging).
#pragma once

#include "customcontrol.h"
#include "panelp.h"
#include "quillglobal.h"
#include "replabel.h"
#include "stringobjectlist.h"

#include <QImage>
#include <QPointer>

#include <functional>

class QBuffer;
class TReportEditor;

class QUILL_REPORTS_EXPORT TRepEdit : public TCustomControl {
public:
    using PResized = std::function<void(TComponent *Sender)>;
    using PCompSelected = std::function<void(TComponent *Sender)>;
    using PHasAdded = std::function<void(TComponent *Sender)>;

    // The band properties dialog, bound by the designer. It edits Settings (the band's own
    // record, written back however the dialog was left) and the band's published properties,
    // and returns true when the band's owner band changed. Unbound, nothing opens.
    using PSetPanelForm = std::function<bool(TBandSettings &Settings, TRepEdit &Band)>;
    static PSetPanelForm &setPanelFormHook();
    // The designer's in-place caption editor: placed on the band over the label with the
    // label's font, position and size, showing its LCaption, visible and focused. Unbound,
    // Enter on a text label does nothing.
    using PCaptionEditor = std::function<void(TRepEdit &Band, TRepLabel &Label)>;
    static PCaptionEditor &captionEditorHook();

    // The edges the arranging routines work on, with the kind numbers of the Windows version:
    // FindFurthest, SetFurthest and AlignRepLabels take any edge; MoveRepLabels and
    // FindRepComponent take Left (the labels' Left) or Top (their Top).
    enum class Edge { Left = 1, Top = 2, Bottom = 3, Right = 4 };
    // The names these edges had before they were an enumeration; applications may use them.
    static constexpr Edge KindLeft = Edge::Left;
    static constexpr Edge KindTop = Edge::Top;
    static constexpr Edge KindBottom = Edge::Bottom;
    static constexpr Edge KindRight = Edge::Right;
    // A label is never resized by a handle to this many pixels or fewer.
    static constexpr int MinimumHandleSize = 10;
    // The band's bottom rows in which the pointer resizes the band.
    static constexpr int HeightZone = 5;

    explicit TRepEdit(TComponent *owner = nullptr);
    ~TRepEdit() override;

    PBandType BandType() const { return FSettings.BandType; }
    TRepEdit *Master() const { return m_master; }
    void SetMaster(TRepEdit *master) { m_master = master; }
    // The report the band is placed on; nullptr while it has none.
    TReportEditor *Report() const;

    // The band's labels in child order.
    QList<TRepLabel *> Labels() const;

    // Background, grid, grey last row, borders, "Active" while focused, caption.
    void Paint(QPainter &painter) override;
    // One border stripe: Side 0 top, 1 bottom, 2 left, 3 right; Place 0 the outer stripe,
    // 1 the inner stripe of a double line (one pixel further inside). A Width of 0 or less
    // draws nothing.
    void DrawRect(QPainter &painter, int Side, int Place, TColor Color, int Width);
    // The eight red 4 x 4 squares of a selected label, on the label's own surface.
    static void PaintHandles(QPainter &painter, const TRepLabel &label);

    // The editing rules, bound to the band's own handlers and to those of its labels. Sender
    // is the band or one of its labels; X and Y are relative to the Sender.
    void RepOnMouseDown(TComponent *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RepOnMouseMove(TComponent *Sender, TShiftState Shift, int X, int Y);
    void RepOnMouseUp(TComponent *Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void RepOnKeyDown(TComponent *Sender, quint16 &Key, TShiftState Shift);
    void RepOnKeyUp(TComponent *Sender, quint16 &Key, TShiftState Shift);
    void RepOnEnter(TComponent *Sender);
    void RepOnExit(TComponent *Sender);
    // Points a label's mouse-down, mouse-up, mouse-move and key-down handlers at this band, and
    // with `withExit` its exit handler too (a loaded report binds all five).
    void BindLabel(TRepLabel &label, bool withExit = false);
    // BindLabel with the exit handler for every label of the band: what a designer load binds.
    void BindLabels();

    // Selection.
    void SelectAll();
    // Every other band of the report clears its selection.
    void UnSelectAllPanels();
    TRepLabel *FindFirstSelected() const;
    bool IsSelected(const TRepLabel &label) const;
    // The selected labels in selection order.
    QList<TRepLabel *> SelectedLabels() const;

    // Replaces Stream's contents with the number of selected labels (32-bit) and each selected
    // label's component stream, written under the name "Temp"; FreeComps (cut) frees them.
    // The selection is cleared.
    void Copy(QBuffer &Stream, bool FreeComps);
    // Reads the labels of a Copy back onto this band, each named "Comp" and numbered with the
    // smallest Tag from 0 up that no label of the report bears, moved by dx and dy, and selects
    // them. An empty stream pastes nothing; an unreadable one throws EReadError after the
    // labels read before it.
    void Paste(QBuffer &Stream, int dy, int dx);

    // Arranging the selected labels, in selection order.
    void SizeAllComps(int dx, int dy);
    // Moves each selected label but Except, each axis only while the label stays inside.
    void MoveAllSelComps(const TRepLabel *Except, int dx, int dy);
    // Adds Delta to the Left (Edge::Left) or the Top (Edge::Top) of each selected label.
    void MoveRepLabels(int Delta, Edge Kind);
    // Smallest Left (Edge::Left) or Top (Edge::Top) from 64000, largest bottom (Edge::Bottom)
    // or right edge (Edge::Right) from 0; Label is the first selected label that reached it, or
    // nullptr with no selection (the start value is returned).
    int FindFurthest(Edge Kind, TRepLabel *&Label) const;
    int FindFurthest(Edge Kind) const;
    void SetFurthest(Edge Kind, int Value);
    void AlignRepLabels(Edge Kind);
    // The selection as a block is centred in the band.
    void CenterH();
    void CenterV();
    // Spaces three or more selected labels equally between the first and the last.
    void SpaceH();
    void SpaceV();
    // Puts every selected label on the grid of the page (positions cut towards zero).
    void SnapToGrid(int GridX, int GridY);
    // The first selected label whose Left (Edge::Left) or Top (Edge::Top) equals the integer
    // in Text; nullptr when none or when Text is no integer.
    TRepLabel *FindRepComponent(const QString &Text, Edge Kind) const;
    // The decimal text of Number padded with "0" on the left to 5 characters.
    static QString PaddRight(int Number);

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

    // Group rule of a GroupHeader band.
    int Table = 0;
    QString Field;
    int StartSize = 0;
    int StopSize = 0;

    PResized FOnResized;
    TBandSettings FSettings;
    // The report's shared grid picture once the host binds it; null for the band's own, a
    // plain white one, until then.
    QImage *FGridBitmap = nullptr;
    PCompSelected OnComponentSelected;
    PHasAdded OnHasAdded;
    int FDragHandle = 0;
    TStringObjectList<TRepLabel> FSelected;
    bool FAddMode = false;
    bool FMouseDown = false;
    TType FAddKind = 0;
    bool FShowGrid = true;

protected:
    void nameChanged() override;
    void paintOverChild(QPainter &painter, const TCustomControl &child) override;
    void controlRemoved(TCustomControl *child) override;

private:
    void selectLabel(TRepLabel *label);
    void repaintSelected();
    TRepLabel *addLabel(int X, int Y);
    void pressLabelRight(TRepLabel *label);
    void editBandProperties();
    void dragLabel(TRepLabel *label, TShiftState Shift, int X, int Y);
    void updateHandle(TRepLabel *label, int X, int Y);
    void spaceEqually(bool vertical);
    int smallestFreeTag(int from) const;

    QPointer<TRepEdit> m_master;
};
