/*
 * Builds the report page and its grid picture. The constructor sizes the page, opens the clipboard
 * and draws the first grid. ResizeGrid repaints the grid picture from the bands' screen rectangles
 * whenever the grid spacing, the zoom, the shown surface or a band's size changes, and then makes
 * every band repaint. The band lookups filter the child controls in child order. The destructor
 * closes and frees the datasets before the data sources. staticClassInfo adds the report's
 * property rows to the control's geometry rows.
 */
#include "editor.h"

#include "printersettings.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

TReportEditor::TReportEditor(TComponent *owner) : TCustomControl(owner)
{
    // The size of the printer's paper first, then the fixed page size in all cases, as a new
    // report has always done.
    const QSize paper = PrinterSettingsRecord().reportPageSize();
    SetBounds(48, 60, paper.width(), paper.height());
    SetCaption(QString());
    FClipboard.open(QIODevice::ReadWrite);
    SetColor(clWhite);
    SetBounds(48, 60, DefaultWidth, DefaultHeight);
    // Drawn after the final SetBounds, because the grid area is clipped to the widget's size.
    ResizeGrid(10, 10);
}

TReportEditor::~TReportEditor()
{
    // Datasets closed and freed first, then the data sources; bands and labels go with the
    // owned components (last created first).
    ClearTables();
    FKeyBand = nullptr;
}

void TReportEditor::ClearTables()
{
    // Every dataset is closed before any is freed, last to first, so no Close runs on a dataset
    // whose neighbours are already gone.
    for (int i = FTables.Count() - 1; i >= 0; --i) {
        if (TDataSet *dataSet = FTables.Objects(i)) {
            try {
                dataSet->Close();
            } catch (...) {
                // A dataset that does not close is freed all the same.
            }
        }
    }
    for (int i = FTables.Count() - 1; i >= 0; --i)
        delete FTables.Objects(i);
    // Cleared after freeing, so the lists keep no pointers to freed objects.
    FTables.Clear();
    for (int i = FDataSources.Count() - 1; i >= 0; --i)
        delete FDataSources.Objects(i);
    FDataSources.Clear();
}

void TReportEditor::PGridVisible(bool visible)
{
    m_gridVisible = visible;
    ResizeGrid(FGridX, FGridY);
    for (TRepEdit *band : Bands()) {
        band->FShowGrid = visible;
        band->update();
        // Qt::OtherFocusReason counts as a control focus change, so the band raises its OnEnter.
        if (!band->FSelected.isEmpty())
            band->setFocus(Qt::OtherFocusReason);
    }
}

void TReportEditor::ResizeGrid(int gx, int gy)
{
    // A spacing below 1 would never reach the edge of the page.
    FGridX = std::max(1, gx);
    FGridY = std::max(1, gy);
    const QRect area = gridArea();
    // The image is only reallocated when the size changes; the offset and the white fill are reset
    // on every call.
    if (FGridBitmap.size() != area.size())
        FGridBitmap = QImage(area.size(), QImage::Format_RGB32);
    FGridBitmap.setOffset(area.topLeft());
    FGridBitmap.fill(Qt::white);
    QPainter painter(&FGridBitmap);
    // The band geometries are in the report's screen pixels, so translating by the area's corner
    // puts them where the picture covers them.
    painter.translate(-area.topLeft());
    for (const TRepEdit *band : Bands())
        painter.fillRect(band->geometry(), toQColor(band->FSettings.BandColor));
    // Lines every FGridX and FGridY units from the report's origin, the first one at the
    // spacing itself; only those inside the picture are drawn.
    painter.setPen(QPen(QColor(0xC0, 0xC0, 0xC0), 0));
    // For example, spacing 10 at zoom 0.25 gives 2.5 pixels, below MinimumGridPixels, so every =
    // ceil(4 / 2.5) = 2 and only even lines are drawn.
    const auto drawLines = [this](int from, int to, int spacing, const auto &draw) {
        const double pixels = spacing * m_zoom;
        const qint64 every
            = pixels < MinimumGridPixels ? qint64(std::ceil(MinimumGridPixels / pixels)) : 1;
        qint64 line = std::max<qint64>(1, qint64(std::ceil(from / pixels)));
        line = (line + every - 1) / every * every;
        for (;; line += every) {
            // Each position is rounded from its line index rather than summed, so rounding errors
            // do not build up across the page.
            const qint64 at = qRound64(line * pixels);
            if (at > to)
                break;
            if (at >= from)
                draw(int(at));
        }
    };
    drawLines(area.left(), area.right(), FGridX,
              [&](int x) { painter.drawLine(x, area.top(), x, area.bottom() + 1); });
    drawLines(area.top(), area.bottom(), FGridY,
              [&](int y) { painter.drawLine(area.left(), y, area.right() + 1, y); });
    painter.end();
    for (TRepEdit *band : Bands())
        band->update();
}

QRect TReportEditor::gridArea() const
{
    // A zero-sized widget still counts as 1×1, and an empty intersection falls back to a 1×1 area,
    // so the picture is never empty.
    const QRect area
        = m_gridSurface.intersected(QRect(0, 0, std::max(1, width()), std::max(1, height())));
    return area.isEmpty() ? QRect(0, 0, 1, 1) : area;
}

void TReportEditor::SetZoom(double zoom)
{
    // A request of 5.0 becomes 4.0. An unchanged zoom returns early and nothing is redrawn.
    zoom = std::clamp(zoom, MinimumZoom, MaximumZoom);
    if (zoom == m_zoom)
        return;
    m_zoom = zoom;
    // Children take their new geometry first, because ResizeGrid paints the bands' current
    // rectangles.
    applyZoom();
    ResizeGrid(FGridX, FGridY);
}

void TReportEditor::SetGridSurface(const QRect &visible)
{
    m_gridSurface = visible;
    // The grid is redrawn only when the clipped area differs from the picture's current offset and
    // size.
    if (gridArea() != QRect(FGridBitmap.offset(), FGridBitmap.size()))
        ResizeGrid(FGridX, FGridY);
}

void TReportEditor::EditResized()
{
    ResizeGrid(FGridX, FGridY);
}

QList<TRepEdit *> TReportEditor::Bands() const
{
    QList<TRepEdit *> bands;
    for (TCustomControl *control : Controls()) {
        // Child controls that are not bands are skipped.
        if (auto *band = dynamic_cast<TRepEdit *>(control))
            bands.append(band);
    }
    return bands;
}

TRepEdit *TReportEditor::FindBand(PBandType type) const
{
    for (TRepEdit *band : Bands()) {
        if (band->BandType() == type)
            return band;
    }
    return nullptr;
}

TRepEdit *TReportEditor::CalculationBandOf(const TRepEdit *master) const
{
    for (TRepEdit *band : Bands()) {
        if (band->BandType() == Calculation && band->Master() == master)
            return band;
    }
    return nullptr;
}

TRepEdit *TReportEditor::ChildBandOf(const TRepEdit *master) const
{
    for (TRepEdit *band : Bands()) {
        if (band->Master() == master && band->BandType() != Calculation
            && band->BandType() != GroupHeader)
            return band;
    }
    return nullptr;
}

QList<TRepEdit *> TReportEditor::DetailBands() const
{
    QList<TRepEdit *> bands;
    for (TRepEdit *band : Bands()) {
        if (band->BandType() == DetailBand)
            bands.append(band);
    }
    return bands;
}

QList<TRepLabel *> TReportEditor::AllLabels() const
{
    QList<TRepLabel *> labels;
    for (const TRepEdit *band : Bands())
        labels.append(band->Labels());
    return labels;
}

namespace {

QList<PropertyInfo> reportProperties()
{
    using R = TReportEditor;
    QList<PropertyInfo> rows;
    // The panel's looks: no outer bevel (the panel's default is raised), caption, colour, font.
    PropertyInfo bevelOuter = makeProperty<R, int>(
        u"BevelOuter"_s, PropertyType::Enumeration, [](const R &) { return 0; }, [](R &, int) {},
        2);
    bevelOuter.names = {QStringLiteral("bvNone"), QStringLiteral("bvLowered"),
                        QStringLiteral("bvRaised"), QStringLiteral("bvSpace")};
    rows.append(bevelOuter);
    rows.append(ControlProperties::caption());
    rows.append(ControlProperties::color());
    rows.append(ControlProperties::font());
    rows.append(makeProperty(u"AskFilter"_s, PropertyType::Boolean, &R::AskFilter, false));
    rows.append(makeProperty(u"RepReadOnly"_s, PropertyType::Boolean, &R::RepReadOnly, false));
    rows.append(makeProperty(u"Locked"_s, PropertyType::Boolean, &R::Locked, false));
    rows.append(makeProperty(u"GridVisible"_s, PropertyType::Boolean, &R::GridVisible,
                             &R::PGridVisible, true));
    rows.append(
        makeProperty(u"Enabled"_s, PropertyType::Boolean, &R::Enabled, &R::SetEnabled, true));
    return rows;
}

} // namespace

const ClassInfo &TReportEditor::staticClassInfo()
{
    // Built once. The reader creates a report through the factory lambda, and the base rows come
    // from TCustomControl.
    static const ClassInfo info{
        QStringLiteral("TReportEditor"),
        &TCustomControl::staticClassInfo(),
        reportProperties(),
        [](TComponent *owner) -> TComponent * { return new TReportEditor(owner); },
    };
    return info;
}
