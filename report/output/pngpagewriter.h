// PngPageWriter: each page as a PNG image at a resolution, in numbered files (BASE-01.png ...;
// see NumberedPageFiles).
#pragma once

#include "numberedpagefiles.h"
#include "pagepainter.h"
#include "pagewriter.h"

class PngPageWriter : public PageWriter {
public:
    PngPageWriter(const QString &fileName, const TReportEditor &report, PageRange range, int dpi);

    bool begin() override { return true; }
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    NumberedPageFiles m_pageFiles;
    PagePainter m_pagePainter;
    int m_dpi;
};
