// Runs a fuzz target over files and folders of inputs without libFuzzer: the test suite replays
// each target's seeds and the inputs that once broke it, in every build and without sanitizers.
// A finding stops the process (abort), which fails the test. A folder that does not exist holds
// no inputs (a target that has never been broken has no regressions folder); replaying no input
// at all is a failure.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size);

namespace {

QStringList inputFiles(int argc, char **argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i) {
        const QString path = QFile::decodeName(argv[i]);
        const QFileInfo info(path);
        if (!info.exists())
            continue;
        if (!info.isDir()) {
            files.append(info.absoluteFilePath());
            continue;
        }
        const QDir folder(info.absoluteFilePath());
        for (const QString &name : folder.entryList(QDir::Files, QDir::Name))
            files.append(folder.filePath(name));
    }
    return files;
}

} // namespace

int main(int argc, char **argv)
{
    // Before the application object takes the arguments, and as absolute paths: a target may
    // change the working directory.
    const QStringList files = inputFiles(argc, argv);
    LLVMFuzzerInitialize(&argc, &argv);
    if (files.isEmpty()) {
        std::fprintf(stderr, "no inputs to replay\n");
        return 1;
    }
    for (const QString &fileName : files) {
        QFile file(fileName);
        if (!file.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(fileName), qPrintable(file.errorString()));
            return 1;
        }
        const QByteArray bytes = file.readAll();
        std::fprintf(stderr, "%s\n", qPrintable(fileName));
        LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t *>(bytes.constData()),
                               size_t(bytes.size()));
    }
    std::printf("%lld inputs replayed\n", static_cast<long long>(files.size()));
    return 0;
}
