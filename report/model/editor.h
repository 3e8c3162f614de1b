// TReportEditor: the report — one page of bands and labels, the datasets that feed it and the
// name of the master dataset.
//
// The report owns every band, label, dataset and data source (as their component owner);
// freeing it frees them all, datasets closed first. It is also the white page of the design
// surface: it keeps the grid picture its bands paint from, the grid and keyboard steps and
// the clipboard of copied labels, and it runs the designer's editing commands on the
// selection, which lives in the bands: bands are visited in child order and each band's
// selected labels in selection order. The editing commands are in editoroperations.cpp.
#pragma once

#include "customcontrol.h"
#include "dataset.h"
#include "datasource.h"
#include "panelp.h"
#include "quillglobal.h"
#include "repedit.h"
#include "stringobjectlist.h"

#include <QBuffer>
#include <QImage>

#include <functional>

class QUILL_REPORTS_EXPORT TReportEditor : public TCustomControl {
public:
    using PBeforePreview = std::function<void(TDataSet *&M)>;
    using PAfterPreview = std::function<void(TDataSet *&M)>;
    using POnCalculation = std::function<void(TComponent *&F, TDataSet *T)>;
    using PAdded = std::function<void(TComponent *Sender)>;
    using PCompSelect = std::function<void(TComponent *Sender)>;
    // Runs the report through a preview component (the preview component's Preview with the
    // master table name, the report and the print-only flag). Bound by the components layer;
    // unbound, DoPreview does nothing.
    using PPreview = std::function<void(TComponent &Preview, const QString &MasterName,
                                        TReportEditor &Report, bool PrintOnly)>;
    static PPreview &previewHook();
    // The "Report Tables" dialog for a report, bound by the data dialogs; unbound, EditTables
    // does nothing.
    using PEditTables = std::function<void(TReportEditor &Report)>;
    static PEditTables &tablesDialogHook();

    static constexpr int DefaultWidth = 701;
    static constexpr int DefaultHeight = 978;

    explicit TReportEditor(TComponent *owner = nullptr);
    ~TReportEditor() override;

    QString Version() const { return QStringLiteral("V0.24"); }

    bool GridVisible() const { return m_gridVisible; }
    // Redraws the grid and passes the value to every band.
    void PGridVisible(bool visible);
    // Sets the grid spacing (at least 1) and redraws the grid picture: each band's rectangle in
    // its colour, then silver lines every gx and gy pixels. The picture covers the grid surface
    // within the report, in the report's screen pixels (at 100 % its units); its offset() is
    // the position of its top left pixel on the report. Lines closer than MinimumGridPixels on
    // screen (a small zoom) are thinned to every second, third ... line.
    void ResizeGrid(int gx, int gy);
    static constexpr double MinimumGridPixels = 4.0;
    // The part of the report the designer shows, in the report's screen pixels; the grid
    // picture is redrawn when the part it covers changes. Until the designer sets it, the
    // surface is the report's first DefaultGridSurface pixels each way, so that the picture's
    // size never follows Width and Height from a file.
    void SetGridSurface(const QRect &visible);
    static constexpr int DefaultGridSurface = 2048;

    // The scale at which the designer shows the report: screen pixels per unit, MinimumZoom to
    // MaximumZoom (a value outside is taken to the nearest limit). It changes what the screen
    // shows and how far a mouse movement reaches, never a stored position or size.
    double zoom() const override { return m_zoom; }
    void SetZoom(double zoom);
    static constexpr double MinimumZoom = 0.25;
    static constexpr double MaximumZoom = 4.0;
    // Bound to every band's FOnResized.
    void EditResized();
    // Raise OnComponentSelected with Sender, and OnAdded with the report.
    void EditOnComponentSelected(TComponent *Sender);
    void EditOnHasAdded();

    // The band that has the input focus (the one showing "Active"); nullptr when none.
    TRepEdit *FocusedBand() const;
    // Every selected label of every band.
    QList<TRepLabel *> SelectedLabels() const;

    // Arms every band to add a label of `kind` on its next plain left click, in that font.
    // Throws EConvertError when fontSizeText is not an integer.
    void EnableAdd(TTypes kind, const QString &fontName, const QString &fontSizeText);
    void DisableAdd();
    // The focused band selects all its labels.
    void SelectAll();
    // Frees every selected label.
    void DeleteSelectComps();
    // The focused band copies (or with freeComps cuts) its selection into FClipboard; the next
    // Paste is placed 5 pixels lower and further right, each later one 5 more.
    void Copy(bool freeComps);
    void Paste();
    // Every selected label takes the size of the largest (shrink: smallest) by area; on a tie
    // the first visited.
    void Grow(bool shrink);
    // Fits every selected label to its caption, not past its band's right or bottom edge.
    void AutoSize();
    // Display format by kind: 0 percent, 1 currency, 2 fixed, 3 general, 4 "DD/MM/YY",
    // 5 "DD/MM/YYYY"; any other kind clears it.
    void FormatSel(int kind);
    // Font colour, name and size of every selected label.
    void LabelColor(TColor color);
    void SetFonts(const QString &fontName);
    void SetFontSize(int size);
    // Per label: 0 toggles bold, 1 italic, 2 underline; 3 clears the style.
    void SetFontStyle(int kind);
    void AlignCaptions(TAlignment alignment);
    // Each band with a selection lines up the `edge` of its selected labels and takes the focus.
    void AlignComponents(TRepEdit::Edge edge);
    void CenterH();
    void CenterV();
    void SpaceH();
    void SpaceV();
    // Every band snaps its selection to FGridX x FGridY.
    void SnapToGrid();
    // Whether some band's selection holds at least two (MayAlign), one (MayCenter,
    // MaySnapToGrid) or three (MaySpaceEqually) labels.
    bool MayAlign() const;
    bool MayCenter() const;
    bool MaySpaceEqually() const;
    bool MaySnapToGrid() const;
    // Runs the report through `preview` (nothing without one).
    void DoPreview(TComponent *preview, bool printOnly);
    void EditTables();

    // Bands in child order.
    QList<TRepEdit *> Bands() const;
    // The first band in child order with that type; nullptr when none.
    TRepEdit *FindBand(PBandType type) const;
    // The first Calculation band whose Master is `band`.
    TRepEdit *CalculationBandOf(const TRepEdit *band) const;
    // The first band whose Master is `band` and whose type is neither Calculation nor
    // GroupHeader.
    TRepEdit *ChildBandOf(const TRepEdit *band) const;
    // Every DetailBand in child order.
    QList<TRepEdit *> DetailBands() const;
    // Every label of every band, bands in child order.
    QList<TRepLabel *> AllLabels() const;

    // Closes and frees the datasets and data sources and empties both lists.
    void ClearTables();

    static const ClassInfo &staticClassInfo();
    const ClassInfo &classInfo() const override { return staticClassInfo(); }

    // Fields in the Windows version's declaration order.
    bool AskFilter = false;
    bool RepReadOnly = false;
    PBeforePreview OnBeforePreview;
    PAfterPreview OnAfterPreview;
    QBuffer FClipboard;
    bool Locked = false;
    int FStepX = 1;
    int FStepY = 1;
    TRepEdit *FKeyBand = nullptr;
    QImage FGridBitmap;
    QString FMasterTable;
    PAdded OnAdded;
    PCompSelect OnComponentSelected;
    int FGridX = 10;
    int FGridY = 10;
    TStringObjectList<TDataSet> FTables;
    TStringObjectList<TDataSource> FDataSources;
    POnCalculation OnCalculation;

private:
    QRect gridArea() const;
    bool anyBandSelectsMoreThan(int count) const;
    template <class Operation> void forEachBandWithSelection(Operation operation);

    QRect m_gridSurface{0, 0, DefaultGridSurface, DefaultGridSurface};
    bool m_gridVisible = true;
    double m_zoom = 1.0;
};
