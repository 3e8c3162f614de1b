// PngPageWriter: each page as a PNG image at a resolution. Page k goes to BASE-k.png (k from
// 1, zero-padded to the width of the run's page count so that the names sort: BASE-01.png ...
// BASE-11.png), BASE being the file name without its .png ending.
//
// The page count, and so the names, are known only at the end of a run: the encoded images wait
// in a spill file (no name on disk) until finish() writes them. Every image is written before
// any takes its name (OutputFile), so a failure leaves none of them behind.
#pragma once

#include "pagepainter.h"
#include "pagewriter.h"
#include "spillfile.h"

#include <QList>

class PngPageWriter : public PageWriter {
public:
    PngPageWriter(const QString &fileName, const TReportEditor &report, PageRange range, int dpi);

    bool begin() override { return true; }
    bool finish(const RunOutcome &outcome) override;
    void discard() override;

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    struct Encoded {
        int page;
        qint64 offset;
        qsizetype size;
    };

    QString m_base;
    PagePainter m_pagePainter;
    int m_dpi;
    SpillFile m_images;
    QList<Encoded> m_encoded;
};
