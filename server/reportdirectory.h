// ReportDirectory: the folder `quill serve` serves, and the one way a name from a request
// becomes a report file.
//
// A name is a file name inside the folder, without its .qlr extension: no path separators, no
// "..", nothing hidden, and after symbolic links are followed the file still lies directly in
// the folder. Whatever a client sends, no other file is opened.
#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class ReportDirectory {
public:
    // What GET /reports tells of a report.
    struct Description {
        QString name;
        QString title;
        QStringList datasets;
        bool asksDate = false;
        bool loads = false; // false: the file did not load (the render will say why)
    };

    explicit ReportDirectory(const QString &path);

    bool exists() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    // True when `name` has the form of a report name at all (a request naming anything else is
    // a bad request rather than an unknown report).
    static bool isWellFormedName(const QString &name);
    // The report file NAME.qlr inside the folder; nullopt when it does not exist there or leads
    // out of it.
    std::optional<QString> resolve(const QString &name) const;
    // The names of the reports, sorted.
    QStringList names() const;
    // The report's description, read again only when the file changed.
    Description describe(const QString &name);

private:
    struct CachedDescription {
        QDateTime modified;
        qint64 size = -1;
        Description description;
    };

    QString m_path; // canonical, empty when the folder does not exist
    QHash<QString, CachedDescription> m_descriptions;
};
