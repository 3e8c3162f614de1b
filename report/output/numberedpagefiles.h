// NumberedPageFiles: the pages of a run as one file each. Page k goes to BASE-k.EXT (k from 1,
// zero-padded to the width of the run's page count so that the names sort: BASE-01.png ...
// BASE-11.png), BASE being the output's file name without its .EXT ending.
//
// The page count, and so the names, are known only at the end of a run: the pages' bytes wait
// in a spill file (no name on disk) until writeAll() writes them. Every file is written before
// any takes its name (OutputFile), so a failure leaves none of them behind.
#pragma once

#include "spillfile.h"

#include <QList>
#include <QString>
#include <QStringList>

class NumberedPageFiles {
public:
    // `suffix` without its dot ("png").
    NumberedPageFiles(const QString &fileName, const QString &suffix);

    // The page's name while the page count is not known yet, for messages.
    QString provisionalName(int index) const;

    // Keeps page `index`'s bytes for writeAll(); false with `error` set when they cannot be kept.
    bool keep(int index, const QByteArray &bytes, QString *error);

    // Writes every kept page under its name; the names go to `names`.
    bool writeAll(int pageCount, QStringList *names, QString *error);

    // Forgets the kept pages.
    void clear();

private:
    struct Kept {
        int page;
        qint64 offset;
        qsizetype size;
    };

    QString m_base;
    QString m_suffix;
    SpillFile m_pages;
    QList<Kept> m_kept;
};
