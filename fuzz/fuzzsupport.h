// What the fuzz targets share: the process set up once (an application object, as report labels
// are widgets; no prompt ever shown), a check that stops the process with a message
// the fuzzer and the replay test both show, an in-memory file for the readers that take a file
// name, and the comparison of component trees by meaning.
#pragma once

#include "streamobject.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace FuzzSupport {

// Creates the application on the offscreen platform; messages and prompts go nowhere. The
// arguments must outlive the process, as libFuzzer's and main()'s do.
void initialise(int *argc, char ***argv);

// Stops the process with `what` on stderr: a finding of the fuzzer, a failure of the replay.
[[noreturn]] void fail(const char *what, const QString &detail = QString());

// A folder of the process's own, removed at exit.
QString scratchDirectory();

// A file whose contents live in memory; written anew for each input.
class MemoryFile {
public:
    MemoryFile();
    // Replaces the contents and returns a name that QFile opens.
    QString write(const uint8_t *data, size_t size);

private:
    int m_descriptor = -1;
};

// Equal up to the forms a value can take in the binary stream and not in the text form: any
// integer tag for the same whole number, any string tag for the same text, an extended value
// by the double it stands for; filer flags as the text form carries them (an object both inline
// and inherited is written as inline, one keyword per object; flag bits beyond the three known
// ones are not written).
bool sameMeaning(const StreamObject &a, const StreamObject &b);

QString describe(const StreamObject &tree);

} // namespace FuzzSupport

#define FUZZ_CHECK(condition, detail)                                                              \
    do {                                                                                           \
        if (!(condition))                                                                          \
            FuzzSupport::fail(#condition, detail);                                                 \
    } while (false)
