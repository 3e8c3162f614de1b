// PngPageWriter: each page as a PNG image at a resolution. Page k goes to BASE-k.png (k from
// 1, zero-padded to the width of the run's page count so that the names sort: BASE-01.png ...
// BASE-11.png), BASE being the file name without its .png ending.
//
// The page count is known only at the end of a run, so the images are written under temporary
// names beside their targets and take their names in finish().
#pragma once

#include "pagepainter.h"
#include "pagewriter.h"

#include <QList>

class PngPageWriter : public PageWriter {
public:
    PngPageWriter(const QString &fileName, const TReportEditor &report, PageRange range, int dpi);
    ~PngPageWriter() override;

    bool begin() override { return true; }
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    struct Written {
        int page;
        QString temporaryName;
    };

    QString m_base;
    PagePainter m_pagePainter;
    int m_dpi;
    QList<Written> m_written;
};
