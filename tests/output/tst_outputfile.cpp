// OutputFile: a result appears under the target's name whole or not at all, and devices and
// pipes are written without anything created beside them.
#include "outputfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <thread>

#include <sys/stat.h>

namespace {

// Lists every entry, hidden and system ones included and sorted by name, so a dot-named temporary
// left beside the target shows up in the comparisons.
QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
}

QByteArray readAll(const QString &fileName)
{
    QFile file(fileName);
    // A file that cannot be opened reads as an empty array, so a missing result fails the
    // comparison that follows rather than the helper.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestOutputFile : public QObject {
    Q_OBJECT

private slots:
    void replacesAFileKeepingItsPermissions();
    void linkKeepsNamingTheReplacedFile();
    void uncommittedResultLeavesNothing();
    void pipeIsWrittenThrough();
    void missingFolderGivesTheSystemsReason();
};

// The first write creates the file and the second replaces it; the replacement must carry over the
// exact permission set and leave nothing but out.txt in the folder.
void TestOutputFile::replacesAFileKeepingItsPermissions()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.txt"));
    QString error;
    QVERIFY(OutputFile::write(target, "old", &error));
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QVERIFY(QFile::setPermissions(target, permissions));
    const QFile::Permissions before = QFile::permissions(target);
    QVERIFY2(OutputFile::write(target, "new", &error), qPrintable(error));
    QCOMPARE(readAll(target), QByteArray("new"));
    QCOMPARE(QFile::permissions(target), before);
    // Makes sure the permissions compared were really narrowed, without others' read, rather than
    // left at a default that a fresh file could also get.
    QVERIFY(!(before & QFile::ReadOther));
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("out.txt")});
}

void TestOutputFile::linkKeepsNamingTheReplacedFile()
{
    QTemporaryDir folder;
    const QString real = folder.filePath(QStringLiteral("real.txt"));
    const QString link = folder.filePath(QStringLiteral("link.txt"));
    QString error;
    QVERIFY(OutputFile::write(real, "old", &error));
    QVERIFY(QFile::link(real, link));
    // Writing through the link must replace the file it names and leave the link itself a link.
    QVERIFY2(OutputFile::write(link, "new", &error), qPrintable(error));
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readAll(real), QByteArray("new"));
}

void TestOutputFile::uncommittedResultLeavesNothing()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("out.pdf"));
    {
        // The output is prepared and half written but never committed, so leaving this scope must
        // remove the file at output.path().
        OutputFile output(target);
        QString error;
        QVERIFY2(output.prepare(&error), qPrintable(error));
        QFile file(output.path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("half a file");
        // The working file lies in the target's own folder, next to where the result would appear.
        QCOMPARE(QFileInfo(output.path()).absolutePath(), folder.path());
    }
    QCOMPARE(entries(folder.path()), QStringList());
}

void TestOutputFile::pipeIsWrittenThrough()
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath(QStringLiteral("pipe"));
    // Opening a named pipe waits for the other end, so the read runs on its own thread while this
    // thread writes.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QByteArray received;
    std::thread reader([&received, pipe] { received = readAll(pipe); });
    QString error;
    const bool written = OutputFile::write(pipe, "through the pipe", &error);
    reader.join();
    QVERIFY2(written, qPrintable(error));
    QCOMPARE(received, QByteArray("through the pipe"));
    // Only the pipe itself is in the folder: nothing was created beside it to write into first.
    QCOMPARE(entries(folder.path()), QStringList{QStringLiteral("pipe")});
}

void TestOutputFile::missingFolderGivesTheSystemsReason()
{
    QTemporaryDir folder;
    const QString target = folder.filePath(QStringLiteral("missing/out.pdf"));
    QString error;
    QVERIFY(!OutputFile::write(target, "never", &error));
    // The error is the target path followed by the system's reason for the failed open.
    QCOMPARE(error, target + QStringLiteral(": No such file or directory"));
    QCOMPARE(entries(folder.path()), QStringList());
}

QTEST_GUILESS_MAIN(TestOutputFile)
#include "tst_outputfile.moc"
