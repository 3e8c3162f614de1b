/*
 * Maps request names to report files and describes them. resolve checks the name's form, then
 * follows links and requires the target to be a .qlr file directly in the canonical folder. names
 * lists only what resolve accepts, and describe caches each loaded description until the file's
 * time or size changes.
 */
#include "reportdirectory.h"

#include "editor.h"
#include "query.h"
#include "renderjob.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString ReportSuffix = QStringLiteral(".qlr");

} // namespace

ReportDirectory::ReportDirectory(const QString &path)
{
    const QFileInfo info(path);
    // A missing folder leaves m_path empty, so exists() fails and every name is refused.
    if (info.isDir())
        m_path = info.canonicalFilePath();
}

bool ReportDirectory::isWellFormedName(const QString &name)
{
    // The leading dot refuses . and .. as well as hidden files.
    if (name.isEmpty() || name.size() > 255 || name.startsWith(u'.'))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c == u'\x7f')
            return false;
    }
    return true;
}

std::optional<QString> ReportDirectory::resolve(const QString &name) const
{
    if (!exists() || !isWellFormedName(name))
        return std::nullopt;
    const QFileInfo info(QDir(m_path).filePath(name + ReportSuffix));
    // A symbolic link may lead to another report of the folder, never out of it.
    const QString target = info.canonicalFilePath();
    // Example: orders.qlr linking to sub/orders.qlr has the absolute path folder/sub and is
    // refused; a dangling link gives an empty canonical path.
    if (target.isEmpty() || !QFileInfo(target).isFile() || !target.endsWith(ReportSuffix)
        || QFileInfo(target).absolutePath() != m_path)
        return std::nullopt;
    return target;
}

QStringList ReportDirectory::names() const
{
    QStringList names;
    if (!exists())
        return names;
    const QStringList files = QDir(m_path).entryList(
        {QStringLiteral("*.qlr")}, QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &file : files) {
        const QString name = file.chopped(ReportSuffix.size());
        if (resolve(name))
            names.append(name);
    }
    return names;
}

ReportDirectory::Description ReportDirectory::describe(const QString &name)
{
    const std::optional<QString> fileName = resolve(name);
    if (!fileName)
        return {};
    const QFileInfo info(*fileName);
    CachedDescription &cached = m_descriptions[name];
    // size starts at -1, so a name seen for the first time always loads.
    if (cached.modified == info.lastModified() && cached.size == info.size())
        return cached.description;

    Description description;
    description.name = name;
    description.title = name;
    // Loading reads the file only; its datasets are not opened.
    RenderJob job(OutputFormat::Text);
    // A file that fails to load is cached as well, with loads false and its name as title.
    if (job.loadReport(*fileName)) {
        const TReportEditor &report = *job.report();
        description.loads = true;
        if (!report.Caption().trimmed().isEmpty())
            description.title = report.Caption().trimmed();
        for (int i = 0; i < report.FTables.Count(); ++i)
            description.datasets.append(report.FTables.Strings(i));
        description.asksDate = job.datedQuery() != nullptr;
    }
    cached = {info.lastModified(), info.size(), description};
    return description;
}
