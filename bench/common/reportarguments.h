// The command line of the benchmark programs that run one report:
//   REPORT.qlr [--alias NAME=TARGET]... [OPTION VALUE]...
// Each alias is defined for the session as it is read; the options (each with one value) are
// those the program names.
#pragma once

#include "session.h"

#include <QHash>
#include <QStringList>
#include <QTextStream>

#include <exception>
#include <optional>

struct ReportArguments {
    QString reportFile;
    QHash<QString, QString> values; // by option, e.g. "-o"
};

// Null after a message on stderr (naming `program`) when the line is unusable.
inline std::optional<ReportArguments>
parseReportArguments(const QStringList &arguments, const QStringList &options, const char *program)
{
    ReportArguments parsed;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if ((argument == u"--alias" || options.contains(argument)) && i + 1 < arguments.size()) {
            const QString value = arguments.at(++i);
            if (argument != u"--alias") {
                parsed.values.insert(argument, value);
                continue;
            }
            const qsizetype equals = value.indexOf(u'=');
            if (equals <= 0) {
                QTextStream(stderr) << program << ": --alias takes NAME=TARGET\n";
                return std::nullopt;
            }
            try {
                TSession::instance().defineAlias(value.left(equals), value.mid(equals + 1));
            } catch (const std::exception &problem) {
                QTextStream(stderr)
                    << program << ": --alias " << value << ": " << problem.what() << "\n";
                return std::nullopt;
            }
        } else if (!argument.startsWith(u'-') && parsed.reportFile.isEmpty()) {
            parsed.reportFile = argument;
        } else {
            QTextStream(stderr) << program << ": unknown argument " << argument << "\n";
            return std::nullopt;
        }
    }
    if (parsed.reportFile.isEmpty())
        return std::nullopt;
    return parsed;
}
