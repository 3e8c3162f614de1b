// The report file through both readers (the designer's and the preview component's), then the
// report read through the text form: what the readers accept, the text form must write so that
// it reads back to the same tree, and that tree must build the same report again.
#include "componentstream.h"
#include "componentstreamer.h"
#include "fuzzsupport.h"
#include "registration.h"
#include "reportfile.h"

#include <memory>

namespace {

void checkTextForm(const TReportEditor &report)
{
    const StreamObject tree = ComponentStreamer::write(report);
    const QString text = TextComponentForm::toText(tree);
    StreamReadError error;
    const std::optional<StreamObject> fromText = TextComponentForm::fromText(text, &error);
    FUZZ_CHECK(fromText, error.message + u'\n' + text);
    FUZZ_CHECK(FuzzSupport::sameMeaning(*fromText, tree),
               text + u'\n' + TextComponentForm::toText(*fromText));

    std::unique_ptr<TComponent> again;
    try {
        again.reset(ComponentStreamer::read(*fromText, nullptr));
    } catch (const EReadError &readError) {
        FuzzSupport::fail("the report's own tree reads back", QString::fromUtf8(readError.what()));
    }
    const StreamObject rewritten = ComponentStreamer::write(*again);
    FUZZ_CHECK(FuzzSupport::sameMeaning(rewritten, tree),
               text + u'\n' + TextComponentForm::toText(rewritten));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    registerReportClasses();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static FuzzSupport::MemoryFile file;
    const QString fileName = file.write(data, size);

    PrinterSettingsRecord printer;
    ReportFileResult designer = ReportFile::LoadForDesigner(fileName, &printer);
    FUZZ_CHECK(designer.failed() || designer.report, designer.detail);
    if (!designer.failed())
        checkTextForm(*designer.report);
    designer.report.reset();

    ReportFileResult preview = ReportFile::LoadForPreview(fileName, &printer);
    FUZZ_CHECK(preview.failed() || preview.report, preview.detail);
    if (!preview.failed())
        checkTextForm(*preview.report);
    return 0;
}
