/*
 * Holds each page's bytes in a spill file with its offset, then writes one numbered file per kept
 * page once the page count is known. All pages are written to temporary files before any is
 * committed.
 */
#include "numberedpagefiles.h"

#include "outputfile.h"

#include <QFile>

#include <memory>
#include <vector>

NumberedPageFiles::NumberedPageFiles(const QString &fileName, const QString &suffix)
    : m_base(fileName), m_suffix(suffix)
{
    // The ending is matched regardless of case: "Out.PNG" with suffix "png" gives base "Out".
    const QString ending = QLatin1Char('.') + suffix;
    if (m_base.endsWith(ending, Qt::CaseInsensitive))
        m_base.chop(ending.size());
}

QString NumberedPageFiles::provisionalName(int index) const
{
    // Not zero-padded, because the final width is unknown: index 0 gives "BASE-1.EXT".
    return QStringLiteral("%1-%2.%3").arg(m_base, QString::number(index + 1), m_suffix);
}

bool NumberedPageFiles::keep(int index, const QByteArray &bytes, QString *error)
{
    const qint64 offset = m_pages.append(bytes);
    if (offset < 0) {
        *error = QStringLiteral("%1: %2 (the pages' temporary file)")
                     .arg(provisionalName(index), m_pages.errorString());
        return false;
    }
    // Pages are recorded in the order kept, which is the order writeAll() writes them.
    m_kept.append({index, offset, bytes.size()});
    return true;
}

bool NumberedPageFiles::writeAll(int pageCount, QStringList *names, QString *error)
{
    // A page count of 11 gives 2 digits, so index 0 becomes "01". A count of 0 gives 1 digit.
    const int digits = int(QString::number(pageCount).size());
    std::vector<std::unique_ptr<OutputFile>> outputs;
    QStringList written;
    for (const Kept &page : std::as_const(m_kept)) {
        const QString number = QStringLiteral("%1").arg(page.page + 1, digits, 10, QChar(u'0'));
        const QString name = QStringLiteral("%1-%2.%3").arg(m_base, number, m_suffix);
        auto output = std::make_unique<OutputFile>(name);
        if (!output->prepare(error))
            return false;
        const QByteArray bytes = m_pages.read(page.offset, page.size);
        if (bytes.isNull()) {
            *error = QStringLiteral("%1: %2 (the pages' temporary file)")
                         .arg(name, m_pages.errorString());
            return false;
        }
        // Closed at once: a long report has more pages than a process may hold files open.
        QFile file(output->path());
        if (!file.open(QIODevice::WriteOnly)) {
            *error = QStringLiteral("%1: %2").arg(name, file.errorString());
            return false;
        }
        if (file.write(bytes) != bytes.size() || !file.flush()
            || file.error() != QFileDevice::NoError) {
            *error = QStringLiteral("%1: %2").arg(name, OutputFile::failureReason(file));
            return false;
        }
        file.close();
        outputs.push_back(std::move(output));
        written.append(name);
    }
    // Returning false before this point destroys the outputs, which removes their temporary files.
    for (const std::unique_ptr<OutputFile> &output : outputs) {
        if (!output->commit(error))
            return false;
    }
    *names = written;
    return true;
}

void NumberedPageFiles::clear()
{
    m_pages.close();
    m_kept.clear();
}
