/*
 * Turns one report page into an SVG document and holds each page's bytes in m_pageFiles until the
 * run finishes, when they are all written as numbered files. pageSvg paints back to front: a white
 * page rectangle, then the band boxes, then the pictures, then each text as a nested svg element
 * holding the label's background and its text. Later elements cover earlier ones. PageMarkup
 * supplies the geometry, colours, fonts and number formatting, so the SVG follows what it
 * computes.
 */
#include "svgpagewriter.h"

#include "pstore.h"
#include "store.h"

#include <QXmlStreamWriter>

namespace {

// Leaves out x and y when they are zero, since SVG reads a missing coordinate as 0; a rectangle at
// the origin, such as a page or label background, then carries only its size.
void writeRect(QXmlStreamWriter &xml, const QRect &rect, const QColor &color)
{
    xml.writeEmptyElement(QStringLiteral("rect"));
    if (rect.left() != 0)
        xml.writeAttribute(QStringLiteral("x"), QString::number(rect.left()));
    if (rect.top() != 0)
        xml.writeAttribute(QStringLiteral("y"), QString::number(rect.top()));
    xml.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
    xml.writeAttribute(QStringLiteral("fill"), PageMarkup::colorName(color));
}

// Unlike writeRect, this always writes all four attributes, because it places nested svg and image
// elements wherever they lie.
void writePlace(QXmlStreamWriter &xml, const QRect &rect)
{
    xml.writeAttribute(QStringLiteral("x"), QString::number(rect.left()));
    xml.writeAttribute(QStringLiteral("y"), QString::number(rect.top()));
    xml.writeAttribute(QStringLiteral("width"), QString::number(rect.width()));
    xml.writeAttribute(QStringLiteral("height"), QString::number(rect.height()));
}

void writeText(QXmlStreamWriter &xml, const LabelAppearance &label, const QString &text,
               QPoint origin, int dx, int dy, const QColor &color)
{
    xml.writeStartElement(QStringLiteral("text"));
    // The baseline lies the font's ascent below the top of the text's cell; a turned text
    // turns about that top left corner.
    const double x = origin.x() + dx;
    const double y = origin.y() + dy;
    xml.writeAttribute(QStringLiteral("x"), PageMarkup::number(x));
    xml.writeAttribute(QStringLiteral("y"), PageMarkup::number(y + label.ascent));
    // The angle is negated because SVG's rotate turns positive angles clockwise on screen. The
    // turn is about the unshifted top-left point x, y, not about the baseline.
    if (label.angle != 0)
        xml.writeAttribute(QStringLiteral("transform"),
                           QStringLiteral("rotate(%1 %2 %3)")
                               .arg(-label.angle)
                               .arg(PageMarkup::number(x), PageMarkup::number(y)));
    xml.writeAttribute(QStringLiteral("font-family"), PageMarkup::fontFamilies(label.font));
    xml.writeAttribute(QStringLiteral("font-size"),
                       PageMarkup::number(PageMarkup::fontPixels(label.font)));
    if (label.font.bold())
        xml.writeAttribute(QStringLiteral("font-weight"), QStringLiteral("bold"));
    if (label.font.italic())
        xml.writeAttribute(QStringLiteral("font-style"), QStringLiteral("italic"));
    // text-decoration gets a single value here, so a font that is both underlined and struck out
    // shows only the underline.
    if (label.font.underline() || label.font.strikeOut())
        xml.writeAttribute(QStringLiteral("text-decoration"),
                           label.font.underline() ? QStringLiteral("underline")
                                                  : QStringLiteral("line-through"));
    xml.writeAttribute(QStringLiteral("fill"), PageMarkup::colorName(color));
    xml.writeCharacters(text);
    xml.writeEndElement();
}

} // namespace

SvgPageWriter::SvgPageWriter(const QString &fileName, const TReportEditor &report, PageRange range)
    : PageWriter(range), m_pageFiles(fileName, QStringLiteral("svg")), m_markup(report)
{
}

QByteArray SvgPageWriter::pageSvg(const TStore &items, const TPStore &bands)
{
    QByteArray svg;
    QXmlStreamWriter xml(&svg);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("svg"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/svg"));
    xml.writeNamespace(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("xlink"));
    const QSize page = m_markup.pageSize();
    // Each page pixel becomes 0.75 points, so a page 800 pixels wide is 600pt wide. The viewBox
    // keeps the pixel coordinates that every element below uses.
    xml.writeAttribute(QStringLiteral("width"),
                       PageMarkup::number(page.width() * 0.75) + QStringLiteral("pt"));
    xml.writeAttribute(QStringLiteral("height"),
                       PageMarkup::number(page.height() * 0.75) + QStringLiteral("pt"));
    xml.writeAttribute(QStringLiteral("viewBox"),
                       QStringLiteral("0 0 %1 %2").arg(page.width()).arg(page.height()));
    xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
    writeRect(xml, QRect(QPoint(0, 0), page), Qt::white);
    for (const PageLook::Box &box : m_markup.bandBoxes(bands))
        writeRect(xml, box.rect, box.color);
    for (const PageLook::Picture &picture : m_markup.pictures(items)) {
        xml.writeEmptyElement(QStringLiteral("image"));
        writePlace(xml, picture.rect);
        xml.writeAttribute(QStringLiteral("preserveAspectRatio"), QStringLiteral("none"));
        // The picture's bytes go inline as a data URL in the xlink href, so each page file stands
        // alone.
        xml.writeAttribute(QStringLiteral("http://www.w3.org/1999/xlink"), QStringLiteral("href"),
                           QString::fromLatin1(m_markup.dataUrl(picture.image)));
    }
    for (const PageMarkup::Text &text : m_markup.texts(items)) {
        const LabelAppearance &label = *text.label;
        xml.writeStartElement(QStringLiteral("svg"));
        writePlace(xml, QRect(text.topLeft, QSize(label.width, label.height)));
        // An opaque label's background rectangle sits at the nested svg's own origin and is drawn
        // before its text.
        if (!label.transparent)
            writeRect(xml, QRect(0, 0, label.width, label.height), label.color);
        // For a 3D label, the shadow copy is written first, shifted by xOffs and yOffs, so the
        // text in the font colour is drawn over it.
        if (label.text3D)
            writeText(xml, label, text.text, text.origin, label.xOffs, label.yOffs,
                      label.shadowColor);
        writeText(xml, label, text.text, text.origin, 0, 0, label.fontColor);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return svg;
}

bool SvgPageWriter::writeSelectedPage(int index, const TStore &items, const TPStore &bands)
{
    const QByteArray svg = pageSvg(items, bands);
    QString error;
    // fail is reached only when keep fails, and its result becomes this page's result.
    return m_pageFiles.keep(index, svg, &error) || fail(error);
}

bool SvgPageWriter::finish(const RunOutcome &outcome)
{
    QStringList names;
    QString error;
    // The kept pages are written only here, with the run's page count. On failure, m_files stays
    // as it was and the kept pages are not cleared by this method.
    if (!m_pageFiles.writeAll(outcome.pageCount, &names, &error))
        return fail(error);
    m_files = names;
    discard();
    return true;
}

void SvgPageWriter::discard()
{
    m_pageFiles.clear();
}
