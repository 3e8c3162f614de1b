/*
 * Compares what a test produced against reference files under the test data's golden folder. Text
 * must match exactly as UTF-8, while images are compared pixel by pixel as RGB32 within a
 * tolerance. When UPDATE_GOLDEN is set, both comparisons first overwrite the reference with the
 * produced output, so the read that follows finds a match. A mismatch saves the produced output
 * beside the executable (for images, also a red difference map) and fills *failure. A match
 * deletes any such leftovers from earlier runs.
 */
#include "golden.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdlib>

namespace Golden {

namespace {

// TEST_DATA_DIR is joined to the literal at compile time, and `name` may include subfolders.
QString referencePath(const QString &name, const QString &extension)
{
    return QStringLiteral(TEST_DATA_DIR "/golden/") + name + extension;
}

// Beside the test executable, the golden subfolder folded into the name so that two
// references of one name in different folders do not overwrite each other's leftovers.
QString leftoverPath(const QString &name, const QString &suffix)
{
    // For example, "engine/pagestore_dump" becomes "engine-pagestore_dump".
    QString flat = name;
    flat.replace(u'/', u'-');
    return QDir(QCoreApplication::applicationDirPath()).filePath(flat + suffix);
}

bool updateRequested()
{
    // An unset or non-numeric value reads as 0, so only a nonzero integer requests a rewrite.
    return qEnvironmentVariableIntValue("UPDATE_GOLDEN") != 0;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old reference intact.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

// `diff -u` of the two files; empty when diff is not installed, then the caller shows both.
QString unifiedDiff(const QString &expectedPath, const QString &actualPath)
{
    if (QStandardPaths::findExecutable(QStringLiteral("diff")).isEmpty())
        return {};
    QProcess diff;
    diff.start(QStringLiteral("diff"), {QStringLiteral("-u"), expectedPath, actualPath});
    // After 30 seconds without finishing, the caller gets an empty diff and falls back to showing
    // both texts. The exit code is not checked; only the output is used.
    if (!diff.waitForFinished(30000))
        return {};
    return QString::fromUtf8(diff.readAllStandardOutput());
}

} // namespace

bool matchesText(const QString &name, const QString &actual, QString *failure)
{
    const QString path = referencePath(name, QStringLiteral(".txt"));
    const QString actualPath = leftoverPath(name, QStringLiteral(".actual.txt"));
    // After a successful rewrite, the read below returns exactly `actual`, so the test passes.
    if (updateRequested() && !writeFile(path, actual.toUtf8())) {
        *failure = QStringLiteral("cannot rewrite %1").arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A failure to save this leftover is ignored, since the missing reference is already being
        // reported.
        writeFile(actualPath, actual.toUtf8());
        *failure = QStringLiteral("no reference %1 (UPDATE_GOLDEN=1 writes it); produced:\n%2")
                       .arg(path, actual);
        return false;
    }
    const QString expected = QString::fromUtf8(file.readAll());
    if (expected == actual) {
        QFile::remove(actualPath); // a leftover of an earlier failure would mislead
        return true;
    }
    // The leftover must be on disk before diff can read it.
    writeFile(actualPath, actual.toUtf8());
    const QString diff = unifiedDiff(path, actualPath);
    *failure = diff.isEmpty()
        ? QStringLiteral("differs from %1; produced:\n%2\nexpected:\n%3")
              .arg(path, actual, expected)
        : QStringLiteral("differs from %1 (produced: %2):\n%3").arg(path, actualPath, diff);
    return false;
}

bool matchesImage(const QString &name, const QImage &actual, QString *failure,
                  ImageTolerance tolerance)
{
    const QString path = referencePath(name, QStringLiteral(".png"));
    const QString actualPath = leftoverPath(name, QStringLiteral(".actual.png"));
    const QString differencePath = leftoverPath(name, QStringLiteral(".diff.png"));
    if (updateRequested() && !actual.save(path)) {
        *failure = QStringLiteral("cannot rewrite %1").arg(path);
        return false;
    }
    // Both images are brought to one format so that pixel() values are comparable; only the red,
    // green and blue channels are checked below.
    const QImage produced = actual.convertToFormat(QImage::Format_RGB32);
    const QImage expected = QImage(path).convertToFormat(QImage::Format_RGB32);
    // QImage(path) is null when the file is missing or unreadable, and converting a null image
    // keeps it null.
    if (expected.isNull()) {
        produced.save(actualPath);
        *failure = QStringLiteral("no reference %1 (UPDATE_GOLDEN=1 writes it)").arg(path);
        return false;
    }
    if (expected.size() != produced.size()) {
        produced.save(actualPath);
        *failure = QStringLiteral("size %1x%2, reference %3 is %4x%5")
                       .arg(produced.width())
                       .arg(produced.height())
                       .arg(path)
                       .arg(expected.width())
                       .arg(expected.height());
        return false;
    }
    // The test is strictly greater than: with the default 64, channels 100 and 164 count as equal,
    // while 100 and 165 differ.
    const auto far = [&](int a, int b) { return std::abs(a - b) > tolerance.channelTolerance; };
    QImage difference(produced.size(), QImage::Format_RGB32);
    difference.fill(Qt::white);
    qint64 differing = 0;
    for (int y = 0; y < produced.height(); ++y) {
        for (int x = 0; x < produced.width(); ++x) {
            const QRgb a = produced.pixel(x, y);
            const QRgb e = expected.pixel(x, y);
            if (far(qRed(a), qRed(e)) || far(qGreen(a), qGreen(e)) || far(qBlue(a), qBlue(e))) {
                ++differing;
                difference.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    }
    // The product is taken in 64 bits and floored. For a 200x150 image with 5 per mille, 30000 * 5
    // / 1000 allows 150 differing pixels.
    const qint64 allowed
        = qint64(produced.width()) * produced.height() * tolerance.differingPixelsPerMille / 1000;
    if (differing <= allowed) {
        QFile::remove(actualPath);
        QFile::remove(differencePath);
        return true;
    }
    produced.save(actualPath);
    difference.save(differencePath);
    *failure = QStringLiteral("%1 pixels differ from %2 (at most %3 allowed); see %4 and %5")
                   .arg(differing)
                   .arg(path)
                   .arg(allowed)
                   .arg(actualPath, differencePath);
    return false;
}

} // namespace Golden
