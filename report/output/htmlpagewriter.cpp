/*
 * Writes a run's selected pages as one HTML document, streamed through a QXmlStreamWriter onto an
 * OutputFile. The calls come in order: begin() opens the output and writes the head, whose style
 * sheet is built from the markup's label appearances. Each writeSelectedPage() then adds one
 * positioned page block, and finish() closes body and html and commits the file. Every step ends
 * in checked(), which turns a stream error into a failure reported through fail().
 */
#include "htmlpagewriter.h"

#include "pstore.h"
#include "store.h"

#include <QIODevice>

#include <algorithm>

namespace {

// An element with nothing in it, closed by an end tag: an HTML reader takes "<div/>" for an
// open element.
void writeEmptyBox(QXmlStreamWriter &xml, const QString &style)
{
    xml.writeStartElement(QStringLiteral("div"));
    xml.writeAttribute(QStringLiteral("style"), style);
    // Writing empty characters makes the writer close the start tag, so writeEndElement() gives
    // "</div>" rather than "/>".
    xml.writeCharacters(QString());
    xml.writeEndElement();
}

// Position and size in points for a rectangle in page pixels: a left of 8 pixels becomes 6 points.
QString placed(const QRect &rect)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(HtmlPageWriter::points(rect.left()), HtmlPageWriter::points(rect.top()),
             HtmlPageWriter::points(rect.width()), HtmlPageWriter::points(rect.height()));
}

} // namespace

// Takes ownership of the output; nothing is opened until begin().
HtmlPageWriter::HtmlPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report,
                               PageRange range, const QString &title)
    : PageWriter(range), m_output(std::move(output)), m_markup(report), m_title(title)
{
}

// 0.75 points per pixel, the CSS ratio of 72 pt to 96 px per inch: 10 pixels give "7.5pt".
QString HtmlPageWriter::points(double pixels)
{
    return PageMarkup::number(pixels * 0.75) + QStringLiteral("pt");
}

// The page class gets the report page's size, and the print rules break after every page block but
// the last.
QString HtmlPageWriter::styleSheet() const
{
    const QSize page = m_markup.pageSize();
    const QString width = points(page.width());
    const QString height = points(page.height());
    // No "<", ">" or "&" in here: an HTML reader takes a style element's content as it is.
    QString css
        = QStringLiteral("\nbody{margin:0;background:#808080}"
                         "\n.page{position:relative;overflow:hidden;background:#fff;width:%1;"
                         "height:%2;margin:12pt auto}"
                         "\n.page div,.page img{position:absolute;margin:0;padding:0;border:0}"
                         "\n.t{overflow:hidden;white-space:pre}"
                         "\n.t span{position:absolute;white-space:pre}"
                         "\n@page{size:%1 %2;margin:0}"
                         "\n@media print{body{background:none}"
                         ".page{margin:0;break-after:page;page-break-after:always}"
                         ".page:last-child{break-after:auto;page-break-after:auto}}")
              .arg(width, height);
    // In the order of the tags: a hash's order changes from run to run, and the same report
    // must give the same page, byte for byte.
    QList<int> tags = m_markup.labels().keys();
    std::sort(tags.begin(), tags.end());
    for (const int tag : std::as_const(tags)) {
        // The tag comes from the same map's keys, so the lookup always finds it.
        const LabelAppearance &label = *m_markup.labels().constFind(tag);
        QString rule = QStringLiteral("width:%1;height:%2;font-family:%3;font-size:%4;color:%5")
                           .arg(points(label.width), points(label.height),
                                PageMarkup::fontFamilies(label.font),
                                points(PageMarkup::fontPixels(label.font)),
                                PageMarkup::colorName(label.fontColor));
        if (label.font.bold())
            rule += QStringLiteral(";font-weight:bold");
        if (label.font.italic())
            rule += QStringLiteral(";font-style:italic");
        // Each part begins with a space, so both flags give "text-decoration: underline
        // line-through" and one flag gives a single word after a space.
        if (label.font.underline() || label.font.strikeOut())
            rule += QStringLiteral(";text-decoration:%1%2")
                        .arg(label.font.underline() ? QStringLiteral(" underline") : QString(),
                             label.font.strikeOut() ? QStringLiteral(" line-through") : QString());
        // A transparent label gets no background, so band boxes beneath it show through.
        if (!label.transparent)
            rule += QStringLiteral(";background:%1").arg(PageMarkup::colorName(label.color));
        if (label.text3D)
            rule += QStringLiteral(";text-shadow:%1 %2 0 %3")
                        .arg(points(label.xOffs), points(label.yOffs),
                             PageMarkup::colorName(label.shadowColor));
        // The text's cell is as high as the font; the span is placed where the page painter
        // writes the text and turned about its top left corner, as the painter turns it.
        QString span = QStringLiteral("line-height:%1").arg(points(label.textHeight));
        // The sign is flipped because CSS rotate() turns clockwise for positive degrees: a label
        // angle of 90 becomes rotate(-90deg).
        if (label.angle != 0)
            span += QStringLiteral(";transform-origin:0 0;transform:rotate(%1deg)")
                        .arg(-label.angle);
        // The tag fills %1 first, then rule and span fill %2 and %3. Tag 3 gives ".l3{...}" and
        // ".l3 span{...}".
        css += QStringLiteral("\n.l%1{%2}\n.l%1 span{%3}").arg(tag).arg(rule, span);
    }
    return css + u'\n';
}

// Returns true while the stream has no error. Otherwise a failed flush supplies the system's
// reason, and a flush that succeeds leaves only "NAME: cut short".
bool HtmlPageWriter::checked()
{
    if (!m_xml.hasError())
        return true;
    QString error;
    if (m_output->flush(&error))
        error = QStringLiteral("%1: cut short").arg(m_output->target());
    return fail(error);
}

bool HtmlPageWriter::begin()
{
    QString error;
    if (!m_output->open(&error))
        return fail(error);
    m_xml.setDevice(m_output->device());
    // The HTML doctype goes first, ahead of the root element, so browsers use standards mode.
    m_xml.writeDTD(QStringLiteral("<!DOCTYPE html>"));
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeStartElement(QStringLiteral("html"));
    // The XHTML namespace keeps the file readable by XML tools.
    m_xml.writeDefaultNamespace(QStringLiteral("http://www.w3.org/1999/xhtml"));
    m_xml.writeStartElement(QStringLiteral("head"));
    m_xml.writeStartElement(QStringLiteral("meta"));
    m_xml.writeAttribute(QStringLiteral("charset"), QStringLiteral("utf-8"));
    m_xml.writeEndElement();
    m_xml.writeTextElement(QStringLiteral("title"), PageMarkup::xmlText(m_title));
    m_xml.writeStartElement(QStringLiteral("style"));
    m_xml.writeCharacters(styleSheet());
    m_xml.writeEndElement(); // style
    m_xml.writeEndElement(); // head
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeStartElement(QStringLiteral("body"));
    return checked();
}

// Page index 0 gets the id "page-1". Boxes, then pictures, then texts are written in that order.
// Absolutely positioned siblings without z-index stack in document order, so texts lie above
// pictures and band backgrounds.
bool HtmlPageWriter::writeSelectedPage(int index, const TStore &items, const TPStore &bands)
{
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeStartElement(QStringLiteral("div"));
    m_xml.writeAttribute(QStringLiteral("class"), QStringLiteral("page"));
    m_xml.writeAttribute(QStringLiteral("id"), QStringLiteral("page-%1").arg(index + 1));
    for (const PageLook::Box &box : m_markup.bandBoxes(bands))
        writeEmptyBox(m_xml,
                      placed(box.rect) + QStringLiteral(";background:")
                          + PageMarkup::colorName(box.color));
    for (const PageLook::Picture &picture : m_markup.pictures(items)) {
        m_xml.writeStartElement(QStringLiteral("img"));
        m_xml.writeAttribute(QStringLiteral("alt"), QString());
        m_xml.writeAttribute(QStringLiteral("style"), placed(picture.rect));
        // The data URL's bytes are turned into a string one byte per character.
        m_xml.writeAttribute(QStringLiteral("src"),
                             QString::fromLatin1(m_markup.dataUrl(picture.image)));
        m_xml.writeEndElement();
    }
    for (const PageMarkup::Text &text : m_markup.texts(items)) {
        m_xml.writeStartElement(QStringLiteral("div"));
        // "t" carries the shared text rules, and "l<tag>" the label's font, size and colours.
        m_xml.writeAttribute(QStringLiteral("class"), QStringLiteral("t l%1").arg(text.tag));
        m_xml.writeAttribute(QStringLiteral("style"),
                             QStringLiteral("left:%1;top:%2")
                                 .arg(points(text.topLeft.x()), points(text.topLeft.y())));
        // The span is absolute inside the text's div, so its left and top are measured from the
        // label's corner, not from the page.
        m_xml.writeStartElement(QStringLiteral("span"));
        m_xml.writeAttribute(
            QStringLiteral("style"),
            QStringLiteral("left:%1;top:%2").arg(points(text.origin.x()), points(text.origin.y())));
        m_xml.writeCharacters(text.text);
        m_xml.writeEndElement(); // span
        m_xml.writeEndElement(); // div
    }
    m_xml.writeEndElement(); // page
    if (!checked())
        return false;
    QString error;
    // The flush happens only while pagesWritten() is 0, so a reader sees the head and first page
    // early; later pages stay in the writer's buffers.
    if (pagesWritten() == 0 && !m_output->flush(&error))
        return fail(error);
    return true;
}

// The outcome is not used: the HTML holds only pages.
bool HtmlPageWriter::finish(const RunOutcome &)
{
    m_xml.writeCharacters(QStringLiteral("\n"));
    m_xml.writeEndElement(); // body
    m_xml.writeEndElement(); // html
    m_xml.writeEndDocument();
    if (!checked())
        return false;
    QString error;
    if (!m_output->finish(&error))
        return fail(error);
    // Only a committed file is recorded as written.
    m_files.append(m_output->target());
    return true;
}
