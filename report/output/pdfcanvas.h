// PdfCanvas: a PageCanvas writing the content stream of one PDF page.
//
// Every position is mapped to the page's points here (the device transform given, then the
// canvas's own), so the stream holds no transforms but a picture's. Text is written as glyph
// indexes of the faces in a PdfFontSet, each glyph placed where its run puts it: the widths
// table gives the pen's advance, and where the run's position differs (hinted or kerned
// advances) the difference is written beside the glyph. Consecutive texts under the same
// transform share one text object and move from one to the next.
//
// State changes (colour, font) are written only when they change; save() and restore() are
// the stream's q and Q.
#pragma once

#include "pagecanvas.h"

#include <QByteArray>
#include <QList>

class PdfFontSet;
class PdfImageSet;

class PdfCanvas final : public PageCanvas {
public:
    // `device` maps canvas units to the page's points (PDF space: y up).
    PdfCanvas(PdfFontSet &fonts, PdfImageSet &images, const QTransform &device);

    // The page's content stream so far; the canvas starts a new one afterwards.
    QByteArray takeContent();

    void save() override;
    void restore() override;
    QTransform transform() const override { return m_state.transform; }
    void setTransform(const QTransform &transform) override;
    void clipToRect(const QRect &rect) override;
    void fillRect(const QRect &rect, const QColor &color) override;
    void fillPolygon(const QPolygon &polygon, const QColor &color) override;
    void drawImage(const QRect &rect, const QImage &image) override;
    void setFont(const QFont &font) override { m_state.font = font; }
    void setTextColor(const QColor &color) override { m_state.textColor = color; }
    void drawGlyphRun(const QPointF &baseline, const QGlyphRun &run) override;
    void drawText(const QPointF &baseline, const QString &text) override;

private:
    struct State {
        QTransform transform;
        QFont font;
        QColor textColor = Qt::black;
        // What the stream has set, so that only changes are written.
        QColor fill;
        QColor stroke;
        int face = 0;
        qreal fontSize = 0;
    };

    QTransform toPage() const { return m_state.transform * m_device; }
    void number(double value);
    // The six numbers of a matrix, its scale to more decimals.
    void matrix(const QTransform &transform);
    void point(const QPointF &point);
    void path(const QPolygonF &polygon);
    // `rect` as a rectangle of the page when the transform keeps it upright, else as a path.
    void rectangle(const QRectF &rect);
    // Sets `current`, the stream's fill or stroke colour, to `color` with `op` when it differs.
    void useColor(QColor &current, const QColor &color, const char *op);
    void useFill(const QColor &color);
    void useStroke(const QColor &color);
    void endText();

    PdfFontSet &m_fonts;
    PdfImageSet &m_images;
    QTransform m_device;
    QByteArray m_content;
    State m_state;
    QList<State> m_saved;

    // The open text object: its matrix (page points of a text unit) and the start of the line
    // the pen is on, in text units as written.
    bool m_inText = false;
    QTransform m_textMatrix;
    double m_lineX = 0;
    double m_lineY = 0;
};
