// HtmlPageWriter: the pages as one self-contained HTML file, written page by page.
//
// Each page is a block of the report page's size with its items absolutely positioned in
// points (a page pixel is 0.75 pt): the band backgrounds and borders as boxes, the pictures
// inline as PNG data URIs, the texts as real text (selectable, searchable) in a box of their
// label's size, each label's font (family with a generic fallback), size, style, colours,
// alignment, shadow and angle given once as a CSS class "l<Tag>". Printing the file gives the
// same pages: @page takes the page's size and every page but the last ends with a page break.
// The document is titled after the report.
//
// The file is XHTML-compatible (well-formed XML in the XHTML namespace), so XML tools read it
// too. Every text of the pages is written as escaped character data: nothing printed by a
// report becomes markup, a style or a URL.
#pragma once

#include "outputfile.h"
#include "pagemarkup.h"
#include "pagewriter.h"

#include <QXmlStreamWriter>

#include <memory>

class HtmlPageWriter : public PageWriter {
public:
    HtmlPageWriter(std::unique_ptr<OutputFile> output, const TReportEditor &report, PageRange range,
                   const QString &title);
    ~HtmlPageWriter() override { discard(); }

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override { m_output->discard(); }

    // Points for page pixels, as the file's styles give them ("7.5pt").
    static QString points(double pixels);

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    QString styleSheet() const;
    bool checked();

    std::unique_ptr<OutputFile> m_output;
    PageMarkup m_markup;
    QString m_title;
    QXmlStreamWriter m_xml;
};
