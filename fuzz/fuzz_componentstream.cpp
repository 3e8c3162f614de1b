// The binary component stream: whatever the reader accepts, the writer writes back so that it
// reads to the same tree (binary -> tree -> binary -> tree), and the text form carries the same
// meaning (tree -> text -> tree).
#include "componentstream.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input
        = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<StreamObject> tree = BinaryComponentReader::fromBytes(input);
    if (!tree)
        return 0;

    const QByteArray written = BinaryComponentWriter::toBytes(*tree);
    FUZZ_CHECK(!written.isEmpty(), FuzzSupport::describe(*tree));
    StreamReadError error;
    const std::optional<StreamObject> reread = BinaryComponentReader::fromBytes(written, &error);
    FUZZ_CHECK(reread, error.message + u'\n' + FuzzSupport::describe(*tree));
    FUZZ_CHECK(*reread == *tree,
               FuzzSupport::describe(*tree) + u'\n' + FuzzSupport::describe(*reread));
    // Written once, the bytes are the writer's own and stay as they are.
    FUZZ_CHECK(BinaryComponentWriter::toBytes(*reread) == written, FuzzSupport::describe(*tree));

    const QString text = TextComponentForm::toText(*tree);
    const std::optional<StreamObject> fromText = TextComponentForm::fromText(text, &error);
    FUZZ_CHECK(fromText, error.message + u'\n' + text);
    FUZZ_CHECK(FuzzSupport::sameMeaning(*fromText, *tree),
               text + u'\n' + TextComponentForm::toText(*fromText));
    return 0;
}
