#include "pdfcanvas.h"

#include "pdffile.h"
#include "pdffontset.h"
#include "pdfimageset.h"
#include "shapedtextcache.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QImage>
#include <QPolygon>

#include <cmath>

namespace {

// Positions are written to a thousandth of a text unit; the pen is followed in the values as
// written, so that rounding never adds up along a line.
double rounded(double value)
{
    return std::round(value * 1000) / 1000;
}

bool isUpright(const QTransform &transform)
{
    return transform.m12() == 0 && transform.m21() == 0;
}

} // namespace

PdfCanvas::PdfCanvas(PdfFontSet &fonts, PdfImageSet &images, const QTransform &device)
    : m_fonts(fonts), m_images(images), m_device(device)
{
}

QByteArray PdfCanvas::takeContent()
{
    endText();
    QByteArray content = std::move(m_content);
    m_content = QByteArray();
    m_content.reserve(content.size());
    m_state = State();
    m_saved.clear();
    return content;
}

void PdfCanvas::number(double value)
{
    PdfFile::appendNumber(m_content, value);
    m_content += ' ';
}

void PdfCanvas::matrix(const QTransform &transform)
{
    for (double value : {transform.m11(), transform.m12(), transform.m21(), transform.m22()}) {
        PdfFile::appendNumber(m_content, value, 9);
        m_content += ' ';
    }
    number(transform.dx());
    number(transform.dy());
}

void PdfCanvas::point(const QPointF &point)
{
    number(point.x());
    number(point.y());
}

void PdfCanvas::path(const QPolygonF &polygon)
{
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        point(polygon[i]);
        m_content += i == 0 ? "m\n" : "l\n";
    }
    m_content += "h\n";
}

void PdfCanvas::useColor(QColor &current, const QColor &color, const char *op)
{
    if (current.isValid() && current.rgb() == color.rgb())
        return;
    number(color.redF());
    number(color.greenF());
    number(color.blueF());
    m_content += op;
    current = color;
}

void PdfCanvas::useFill(const QColor &color)
{
    useColor(m_state.fill, color, "rg\n");
}

void PdfCanvas::useStroke(const QColor &color)
{
    useColor(m_state.stroke, color, "RG\n");
}

void PdfCanvas::endText()
{
    if (!m_inText)
        return;
    m_content += "ET\n";
    m_inText = false;
}

void PdfCanvas::save()
{
    endText();
    m_content += "q\n";
    m_saved.append(m_state);
}

void PdfCanvas::restore()
{
    if (m_saved.isEmpty())
        return;
    endText();
    m_content += "Q\n";
    m_state = m_saved.takeLast();
}

void PdfCanvas::setTransform(const QTransform &transform)
{
    m_state.transform = transform;
}

void PdfCanvas::rectangle(const QRectF &rect)
{
    const QTransform page = toPage();
    if (!isUpright(page)) {
        path(page.map(QPolygonF(rect)));
        return;
    }
    const QRectF area = page.mapRect(rect);
    point(area.topLeft());
    number(area.width());
    number(area.height());
    m_content += "re\n";
}

void PdfCanvas::clipToRect(const QRect &rect)
{
    endText();
    rectangle(rect);
    m_content += "W n\n";
}

void PdfCanvas::fillRect(const QRect &rect, const QColor &color)
{
    if (color.alpha() == 0)
        return;
    endText();
    useFill(color);
    rectangle(rect);
    m_content += "f\n";
}

void PdfCanvas::fillPolygon(const QPolygon &polygon, const QColor &color)
{
    if (color.alpha() == 0 || polygon.isEmpty())
        return;
    endText();
    useFill(color);
    useStroke(color);
    const QTransform page = toPage();
    // A one-unit pen, as wide on the page as the transform makes it.
    number(std::sqrt(std::abs(page.determinant())));
    m_content += "w\n";
    path(page.map(QPolygonF(polygon)));
    m_content += "b*\n";
}

void PdfCanvas::drawImage(const QRect &rect, const QImage &image)
{
    if (image.isNull() || rect.isEmpty())
        return;
    endText();
    const int number = m_images.imageOf(image);
    // The image fills the unit square, its first row at the top.
    const QTransform placed
        = QTransform(rect.width(), 0, 0, -rect.height(), rect.x(), rect.y() + rect.height())
        * toPage();
    m_content += "q\n";
    matrix(placed);
    m_content += "cm\n/Im" + QByteArray::number(number) + " Do\nQ\n";
}

void PdfCanvas::drawGlyphRun(const QPointF &baseline, const QGlyphRun &run)
{
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.isEmpty() || positions.size() != glyphs.size())
        return;
    const QRawFont font = run.rawFont();
    const int face = m_fonts.faceOf(font);
    const qreal size = font.pixelSize();
    if (size <= 0)
        return;

    // Text units are canvas units with y upwards, from the canvas's origin; a slanted face's
    // from the run's first glyph, so that moving between texts does not slant their places.
    const PdfFontSet::Synthesis synthesis = m_fonts.synthesis(face);
    const QPointF origin = synthesis.italic ? baseline + positions.first() : QPointF();
    const QTransform page = toPage();
    const QPointF start = page.map(origin);
    QTransform textMatrix(page.m11(), page.m12(), -page.m21(), -page.m22(), start.x(), start.y());
    if (synthesis.italic) {
        // As Qt's PDF engine slants a face that has no italic of its own.
        textMatrix = QTransform(1, 0, 0.3, 1, 0, 0) * textMatrix;
    }
    if (!m_inText || textMatrix != m_textMatrix) {
        endText();
        m_content += "BT\n";
        matrix(textMatrix);
        m_content += "Tm\n";
        m_inText = true;
        m_textMatrix = textMatrix;
        m_lineX = 0;
        m_lineY = 0;
    }
    useFill(m_state.textColor);
    if (m_state.face != face || m_state.fontSize != size) {
        m_content += "/F" + QByteArray::number(face) + ' ';
        number(size);
        m_content += "Tf\n";
        m_state.face = face;
        m_state.fontSize = size;
    }
    if (synthesis.bold) {
        // A face with no bold of its own is filled and outlined, a 24th of its size thick.
        useStroke(m_state.textColor);
        number(size / 24 * std::sqrt(std::abs(textMatrix.determinant())));
        m_content += "w 2 Tr\n";
    }

    static constexpr char HexDigits[] = "0123456789ABCDEF";
    qsizetype i = 0;
    while (i < glyphs.size()) {
        // A line of glyphs on one baseline: move to its first glyph, then show them all.
        const qreal lineY = positions[i].y();
        const double x = rounded(baseline.x() + positions[i].x() - origin.x());
        const double y = rounded(-(baseline.y() + lineY - origin.y()));
        number(x - m_lineX);
        number(y - m_lineY);
        m_content += "Td\n[<";
        m_lineX = x;
        m_lineY = y;
        double pen = x;
        for (const qsizetype first = i; i < glyphs.size() && positions[i].y() == lineY; ++i) {
            if (i > first) {
                // Where the run puts the glyph differs from where the widths take the pen.
                const double adjust
                    = rounded((pen - (baseline.x() + positions[i].x() - origin.x())) * 1000 / size);
                if (adjust != 0) {
                    m_content += '>';
                    PdfFile::appendNumber(m_content, adjust);
                    m_content += '<';
                    pen -= adjust * size / 1000;
                }
            }
            const quint32 glyph = glyphs[i];
            const char hex[4] = {HexDigits[(glyph >> 12) & 15], HexDigits[(glyph >> 8) & 15],
                                 HexDigits[(glyph >> 4) & 15], HexDigits[glyph & 15]};
            m_content.append(hex, 4);
            pen += m_fonts.useGlyph(face, glyphs[i]) * size / 1000;
        }
        m_content += ">]TJ\n";
    }
    if (synthesis.bold)
        m_content += "0 Tr\n";
}

void PdfCanvas::drawText(const QPointF &baseline, const QString &text)
{
    const QFont font = m_state.font;
    for (const QGlyphRun &run : ShapedTextCache::layOut(font, text))
        drawGlyphRun(baseline, run);
    if (!font.underline() && !font.strikeOut() && !font.overline())
        return;
    // Lines as QPainter draws them: the font's thickness, at the font's positions.
    const QFontMetricsF metrics(font);
    const qreal width = metrics.horizontalAdvance(text);
    const qreal thickness = std::max<qreal>(1, metrics.lineWidth());
    QList<qreal> offsets; // of each line's middle below the baseline
    if (font.underline())
        offsets.append(metrics.underlinePos());
    if (font.strikeOut())
        offsets.append(-metrics.strikeOutPos());
    if (font.overline())
        offsets.append(-metrics.overlinePos());
    endText();
    useFill(m_state.textColor);
    for (qreal offset : std::as_const(offsets)) {
        rectangle(QRectF(baseline.x(), baseline.y() + offset - thickness / 2, width, thickness));
        m_content += "f\n";
    }
}
