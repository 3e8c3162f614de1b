// TextPageWriter: the texts of each page in reading order (PageExport::pageText), pages
// separated by a form feed, UTF-8.
#pragma once

#include "outputfile.h"
#include "pagewriter.h"

#include <memory>

class TextPageWriter : public PageWriter {
public:
    TextPageWriter(std::unique_ptr<OutputFile> output, PageRange range)
        : PageWriter(range), m_output(std::move(output))
    {
    }
    ~TextPageWriter() override { discard(); }

    bool begin() override;
    bool finish(const RunOutcome &outcome) override;
    void discard() override { m_output->discard(); }

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    std::unique_ptr<OutputFile> m_output;
};
