// TReportEditor: the report — one page of bands and labels, the datasets that feed it and the
// name of the master dataset.
//
// The report owns every band, label, dataset and data source (as their component owner);
// freeing it frees them all, datasets closed first. It is also the white page of the design
// surface: it keeps the grid picture its bands paint from, the grid and keyboard steps and
// the clipboard of copied labels.
#pragma once

#include "customcontrol.h"
#include "dataset.h"
#include "datasource.h"
#include "panelp.h"
#include "repedit.h"
#include "stringobjectlist.h"

#include <QBuffer>
#include <QImage>

#include <functional>

class TReportEditor : public TCustomControl {
public:
    using PBeforePreview = std::function<void(TDataSet *&M)>;
    using PAfterPreview = std::function<void(TDataSet *&M)>;
    using POnCalculation = std::function<void(TComponent *&F, TDataSet *T)>;
    using PAdded = std::function<void(TComponent *Sender)>;
    using PCompSelect = std::function<void(TComponent *Sender)>;

    static constexpr int DefaultWidth = 701;
    static constexpr int DefaultHeight = 978;

    explicit TReportEditor(TComponent *owner = nullptr);
    ~TReportEditor() override;

    QString Version() const { return QStringLiteral("V0.24"); }

    bool GridVisible() const { return m_gridVisible; }
    // Redraws the grid and passes the value to every band.
    void PGridVisible(bool visible);
    // Sets the grid spacing (at least 1) and redraws the grid picture: each band's rectangle in
    // its colour, then silver lines every gx and gy pixels.
    void ResizeGrid(int gx, int gy);
    // Bound to every band's FOnResized.
    void EditResized();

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

    // Fields in the original's declaration order.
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
    bool m_gridVisible = true;
};
