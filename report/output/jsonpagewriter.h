// JsonPageWriter: the page store as JSON (the format in pageexport.h), byte for byte what
// PageExport::pagesJson gives for the same pages.
//
// The document begins with the page count, the error code and the messages, which are known
// only when the run is over, so the pages wait in a spill file (no name on disk) until
// finish() writes the document.
#pragma once

#include "outputfile.h"
#include "pagewriter.h"
#include "spillfile.h"

#include <memory>

class JsonPageWriter : public PageWriter {
public:
    JsonPageWriter(std::unique_ptr<OutputFile> output, PageRange range)
        : PageWriter(range), m_output(std::move(output))
    {
    }
    ~JsonPageWriter() override { discard(); }

    bool begin() override { return true; }
    bool finish(const RunOutcome &outcome) override;
    void discard() override { m_output->discard(); }

protected:
    bool writeSelectedPage(int index, const TStore &items, const TPStore &bands) override;

private:
    std::unique_ptr<OutputFile> m_output;
    SpillFile m_pages;
};
