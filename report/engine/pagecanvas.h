// PageCanvas: what drawing a stored page needs of a device — filled rectangles and polygons,
// pictures, clipping, a transform and text given as glyph runs or as plain text.
//
// PagePainter and LabelTextPainter draw through it, so the same arithmetic places everything
// on every output: PainterCanvas hands the calls to a QPainter (the preview, printers, PNG and
// the PDF engine Qt brings), and the PDF page writer turns them into a page's content stream.
//
// Colours are given with each call; the text colour and the font are state, as on a QPainter,
// and save() and restore() keep them with the transform and the clip.
#pragma once

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QTransform>

class QGlyphRun;
class QImage;
class QPainter;
class QPolygon;
class QRect;
class QString;

class PageCanvas {
public:
    virtual ~PageCanvas();

    virtual void save() = 0;
    virtual void restore() = 0;

    virtual QTransform transform() const = 0;
    virtual void setTransform(const QTransform &transform) = 0;
    void scale(qreal sx, qreal sy) { setTransform(QTransform::fromScale(sx, sy) * transform()); }

    // Narrows the clip to `rect` (in the current transform).
    virtual void clipToRect(const QRect &rect) = 0;

    virtual void fillRect(const QRect &rect, const QColor &color) = 0;
    // Fills the polygon and draws its outline with a one-unit pen, both in `color`.
    virtual void fillPolygon(const QPolygon &polygon, const QColor &color) = 0;
    // The picture stretched to `rect`.
    virtual void drawImage(const QRect &rect, const QImage &image) = 0;

    virtual void setFont(const QFont &font) = 0;
    virtual void setTextColor(const QColor &color) = 0;
    // Glyphs already shaped, at their positions from `baseline`.
    virtual void drawGlyphRun(const QPointF &baseline, const QGlyphRun &run) = 0;
    // A text the device shapes in the current font, starting on `baseline`.
    virtual void drawText(const QPointF &baseline, const QString &text) = 0;
};

// A PageCanvas drawing on a QPainter, which stays the caller's.
class PainterCanvas final : public PageCanvas {
public:
    explicit PainterCanvas(QPainter &painter) : m_painter(painter) { }

    void save() override;
    void restore() override;
    QTransform transform() const override;
    void setTransform(const QTransform &transform) override;
    void clipToRect(const QRect &rect) override;
    void fillRect(const QRect &rect, const QColor &color) override;
    void fillPolygon(const QPolygon &polygon, const QColor &color) override;
    void drawImage(const QRect &rect, const QImage &image) override;
    void setFont(const QFont &font) override;
    void setTextColor(const QColor &color) override;
    void drawGlyphRun(const QPointF &baseline, const QGlyphRun &run) override;
    void drawText(const QPointF &baseline, const QString &text) override;

private:
    QPainter &m_painter;
};
