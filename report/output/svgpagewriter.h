// SvgPageWriter: each page as an SVG image, in numbered files like the PNG pages (BASE-01.svg
// ...; see NumberedPageFiles).
//
// The image is the report page in page pixels (its viewBox), sized in points. Band backgrounds
// and borders are rectangles, pictures are embedded as PNG data URIs, and every text item is
// real text: a nested <svg> at the item's position of its label's size (clipping the text to it
// as the label does), holding the label's background and a <text> element placed, turned and
// styled as the page painter draws it. Texts are escaped character data.
#pragma once

#include "numberedpagefiles.h"
#include "pagemarkup.h"
#include "pagewriter.h"

class SvgPageWriter : public PageWriter {
public:
    SvgPageWriter(const QString &fileName, const TReportEditor &report, PageRange range);

    bool begin() override { return true; }
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

    // One page's image.
    QByteArray pageSvg(const TStore &items, const TPStore &bands);

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    NumberedPageFiles m_pageFiles;
    PageMarkup m_markup;
};
