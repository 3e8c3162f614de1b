// The text form ("object ... end"): whatever the reader accepts, it writes back to a text that
// reads to the same tree, and the binary writer takes it to bytes that read back the same.
#include "componentstream.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzSupport::initialise(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<StreamObject> tree = TextComponentForm::fromText(input);
    if (!tree)
        return 0;

    const QString text = TextComponentForm::toText(*tree);
    StreamReadError error;
    const std::optional<StreamObject> reread = TextComponentForm::fromText(text, &error);
    FUZZ_CHECK(reread, error.message + u'\n' + text);
    FUZZ_CHECK(*reread == *tree, text + u'\n' + TextComponentForm::toText(*reread));
    FUZZ_CHECK(TextComponentForm::toText(*reread) == text, text);

    // The binary writer refuses what its format cannot hold (a text with a character outside
    // Windows-1252 in a String tag, say); what it writes must read back.
    const QByteArray bytes = BinaryComponentWriter::toBytes(*tree);
    if (bytes.isEmpty())
        return 0;
    const std::optional<StreamObject> fromBytes = BinaryComponentReader::fromBytes(bytes, &error);
    FUZZ_CHECK(fromBytes, error.message + u'\n' + text);
    FUZZ_CHECK(FuzzSupport::sameMeaning(*fromBytes, *tree),
               text + u'\n' + TextComponentForm::toText(*fromBytes));
    return 0;
}
