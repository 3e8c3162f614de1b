// TextPageWriter: the texts of each page in reading order (PageExport::pageText), pages
// separated by a form feed, UTF-8.
#pragma once

#include "outputfile.h"
#include "pagewriter.h"

class TextPageWriter : public PageWriter {
public:
    TextPageWriter(OutputFile output, PageRange range)
        : PageWriter(range), m_output(std::move(output))
    {
    }
    ~TextPageWriter() override { discard(); }

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override { m_output.cancel(); }

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    bool write(const QByteArray &bytes);

    OutputFile m_output;
};
