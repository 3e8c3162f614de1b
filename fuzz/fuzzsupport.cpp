/*
 * Implements the shared fuzzing helpers. initialise sets up the process once: it installs a
 * message handler that prints only fatal messages, starts an offscreen QApplication and installs
 * headless prompts that write into a buffer nobody reads. fail prints to stderr and aborts.
 * MemoryFile keeps one memfd-backed file that is emptied and rewritten for each input and opened
 * through a /proc path. sameMeaning walks two component trees together and uses sameValue and
 * flagsInText to ignore differences the text form cannot show.
 */
#include "fuzzsupport.h"

#include "componentstream.h"
#include "headlessprompts.h"

#include <QApplication>
#include <QBuffer>
#include <QDebug>
#include <QTemporaryDir>

#include <sys/mman.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace FuzzSupport {

namespace {

// Millions of inputs each make the readers warn; only a fatal message is worth printing.
void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Every other message type is dropped without any output, so only a fatal message reaches
    // stderr before the abort.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

// Declared ahead because sameValue and sameProperties call each other through collection items.
bool sameValue(const StreamValue &a, const StreamValue &b);

bool sameProperties(const QList<std::pair<QString, StreamValue>> &a,
                    const QList<std::pair<QString, StreamValue>> &b)
{
    // Properties are matched by position, so the same properties in a different order count as
    // different.
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a.at(i).first != b.at(i).first || !sameValue(a.at(i).second, b.at(i).second))
            return false;
    }
    return true;
}

double doubleOf(const StreamValue &value)
{
    // An extended value that still carries its raw bytes is converted from them; otherwise its
    // number field already holds the value.
    if (value.tag == ValueTag::Extended && value.hasExtendedBytes)
        return StreamEncoding::extendedToDouble(value.extended);
    return value.number;
}

bool sameValue(const StreamValue &a, const StreamValue &b)
{
    // Any two integer tags are equal when their whole numbers are, whatever width each was stored
    // in.
    if (a.isInteger() && b.isInteger())
        return a.integer == b.integer;
    if (a.isString() && b.isString())
        return a.text == b.text;
    if ((a.tag == ValueTag::Extended || a.tag == ValueTag::Double)
        && (b.tag == ValueTag::Extended || b.tag == ValueTag::Double)) {
        const double x = doubleOf(a);
        const double y = doubleOf(b);
        // NaN never equals itself, so two NaNs are counted as the same value here.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // Outside the integer, string and floating families, values with different tags always differ.
    if (a.tag != b.tag)
        return false;
    switch (a.tag) {
    case ValueTag::List:
        if (a.items.size() != b.items.size())
            return false;
        for (qsizetype i = 0; i < a.items.size(); ++i) {
            if (!sameValue(a.items.at(i), b.items.at(i)))
                return false;
        }
        return true;
    case ValueTag::Collection:
        if (a.collection.size() != b.collection.size())
            return false;
        for (qsizetype i = 0; i < a.collection.size(); ++i) {
            const StreamCollectionItem &x = a.collection.at(i);
            const StreamCollectionItem &y = b.collection.at(i);
            // An item's order is compared only when both items carry one.
            if (x.hasOrder != y.hasOrder || (x.hasOrder && x.order != y.order)
                || !sameProperties(x.properties, y.properties))
                return false;
        }
        return true;
    default:
        return a == b;
    }
}

// The flags the text form carries: the three it knows, and of those `inline` when an object is
// both inline and inherited.
int flagsInText(int filerFlags)
{
    // An object flagged both inherited and inline compares as inline alone, and bits outside the
    // three known flags are dropped.
    const int known = filerFlags & (FilerInherited | FilerChildPos | FilerInline);
    return (known & FilerInline) ? known & ~FilerInherited : known;
}

} // namespace

void initialise(int *argc, char ***argv)
{
    // Any later call returns at once, so only the first call creates the application.
    if (QCoreApplication::instance())
        return;
    // The offscreen platform applies only when the environment does not already choose one.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The handler is installed before the application exists, so messages from its startup are
    // already filtered.
    qInstallMessageHandler(quietMessages);
    new QApplication(*argc, *argv);
    // Messages of a load or a run go nowhere: nobody reads millions of them.
    static QBuffer discarded;
    // The buffer is static so it outlives every prompt that writes into it.
    discarded.open(QIODevice::WriteOnly);
    Prompts::install(new HeadlessPrompts(&discarded));
}

void fail(const char *what, const QString &detail)
{
    // stderr is flushed explicitly because abort does not run the normal flushing at exit.
    std::fprintf(stderr, "fuzz check failed: %s\n%s\n", what, qPrintable(detail));
    std::fflush(stderr);
    std::abort();
}

QString scratchDirectory()
{
    // Static, so it is created on the first call, gives the same path afterwards and is removed
    // when statics are destroyed at exit.
    static QTemporaryDir directory(QDir::tempPath() + QStringLiteral("/quill-fuzz-XXXXXX"));
    if (!directory.isValid())
        fail("scratch directory", directory.errorString());
    return directory.path();
}

// Any failure to create the file aborts, so every MemoryFile holds a valid descriptor.
MemoryFile::MemoryFile() : m_descriptor(memfd_create("quill-fuzz-input", 0))
{
    if (m_descriptor < 0)
        fail("memfd_create");
}

QString MemoryFile::write(const uint8_t *data, size_t size)
{
    // Truncating first drops the tail of a longer earlier input, and a short write counts as a
    // failure.
    if (ftruncate(m_descriptor, 0) != 0
        || (size > 0 && pwrite(m_descriptor, data, size, 0) != ssize_t(size)))
        fail("writing the in-memory file");
    // The path lets readers that accept only a file name open the in-memory file.
    return QStringLiteral("/proc/self/fd/%1").arg(m_descriptor);
}

bool sameMeaning(const StreamObject &a, const StreamObject &b)
{
    // The known flags already match at this point, so checking FilerChildPos on a alone is enough
    // to decide whether positions must match.
    if (flagsInText(a.filerFlags) != flagsInText(b.filerFlags)
        || ((a.filerFlags & FilerChildPos) && a.childPosition != b.childPosition)
        || a.className != b.className || a.name != b.name
        || a.properties.size() != b.properties.size() || a.children.size() != b.children.size())
        return false;
    for (qsizetype i = 0; i < a.properties.size(); ++i) {
        if (a.properties.at(i).name != b.properties.at(i).name
            || !sameValue(a.properties.at(i).value, b.properties.at(i).value))
            return false;
    }
    for (qsizetype i = 0; i < a.children.size(); ++i) {
        if (!sameMeaning(a.children.at(i), b.children.at(i)))
            return false;
    }
    return true;
}

QString describe(const StreamObject &tree)
{
    QString text;
    QDebug(&text) << tree;
    return text;
}

} // namespace FuzzSupport
