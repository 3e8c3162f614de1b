// SvgPageWriter: each page as an SVG image, numbered like the PNG pages: page k goes to
// BASE-k.svg (k from 1, zero-padded to the width of the run's page count), BASE being the file
// name without its .svg ending.
//
// The image is the report page in page pixels (its viewBox), sized in points. Band backgrounds
// and borders are rectangles, pictures are embedded as PNG data URIs, and every text item is
// real text: a nested <svg> at the item's position of its label's size (clipping the text to it
// as the label does), holding the label's background and a <text> element placed, turned and
// styled as the page painter draws it. Texts are escaped character data.
//
// The names depend on the page count, known at the end of a run: the pages wait in a spill
// file until finish() writes them; every file is written before any takes its name.
#pragma once

#include "pagemarkup.h"
#include "pagewriter.h"
#include "spillfile.h"

#include <QList>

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
    struct Written {
        int page;
        qint64 offset;
        qsizetype size;
    };

    QString m_base;
    PageMarkup m_markup;
    SpillFile m_pages;
    QList<Written> m_written;
};
