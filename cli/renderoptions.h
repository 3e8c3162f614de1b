// The command line of `quill render`, parsed and checked before anything is loaded.
#pragma once

#include "renderjob.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct RenderOptions {
    // "-" as the report file or the output: standard input or standard output.
    static constexpr QStringView Standard = u"-";

    QString reportFile;
    QString output;
    OutputFormat format = OutputFormat::Pdf;
    QString pages; // the --pages text as given, empty without --pages
    int firstPage = 1; // 1-based, inclusive
    int lastPage = 0; // 0: to the last page
    int dpi = 96;
    QChar csvSeparator = u',';
    RenderJob::PdfEngine pdfEngine = RenderJob::PdfEngine::Quill;
    QList<AliasDefinition> aliases;
    QString aliasFile; // --aliases: read before the other aliases files
    std::optional<QDateTime> date;
    bool progress = false;
    bool quiet = false;
    bool help = false; // --help: nothing else is checked

    bool reportFromStdin() const { return reportFile == Standard; }
    bool outputToStdout() const { return output == Standard; }

    // Parses the arguments after "render". Returns nullopt and sets *error for unusable ones.
    // Without --format the output file's extension decides; an extension the tool does not
    // know is refused rather than guessed.
    static std::optional<RenderOptions> parse(const QStringList &arguments, QString *error);
};
